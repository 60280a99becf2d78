#pragma once
// The race dashboard: the two pedals (touches, several at once, and the keys), the race time,
// speed and gear, the low-fuel icon, the three dials with the tachometer's green start-boost
// zone, and the surrender button that appears once the fuel has run out.
#include <set>
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class RPMBoostAnimation;
class RPMRotateUi;

namespace Gameplay {

class GameplayManagerBase;
class UIGameplayManagerBase;

/// The dashboard of a race display.
class DashboardBase : public engine::Component {
 public:
  virtual void Init(UIGameplayManagerBase* display, GameplayManagerBase* manager);
  virtual void SetActive(bool active) = 0;

 protected:
  engine::Ref<UIGameplayManagerBase> uIGameplayManager;
  engine::Ref<GameplayManagerBase> gameplayManager;
};

/// Passes a pedal's pointer presses and releases to the dashboard (one per pedal, added by the
/// dashboard when it wakes).
class PedalTouch : public engine::Component, public engine::PointerHandler {
 public:
  engine::Event<engine::PointerEventData&> onDown, onUp;
  uint32_t HandledPointerEvents() const override { return Down | Up; }
  void OnPointerDown(engine::PointerEventData& e) override { onDown.Invoke(e); }
  void OnPointerUp(engine::PointerEventData& e) override { onUp.Invoke(e); }
};

class BottomPanel : public DashboardBase {
 public:
  /// {"timerTxt", "speedTxt", "numTrans", "fuelLowIcon", "tutorBoostZone", "surrendedFuelEnd",
  ///  "dashboardTransform", "gazTransform", "breakTransform", "tachometer", "fuelmeter",
  ///  "speedmeter", "rpmBoostAnimation", "greenZomeTachometer"}: paths of the parts below the
  ///  panel's object (the dials have none until the dashboard draws them).
  void Configure(const engine::Json& values) override;

  engine::Ref<engine::Text> timerTxt, speedTxt, numTrans;
  engine::Ref<::RPMRotateUi> tachometer, fuelmeter, speedmeter;
  engine::Ref<::RPMBoostAnimation> rpmBoostAnimation;
  engine::Ref<engine::Image> greenZomeTachometer, fuelLowIcon;
  engine::Ref<engine::GameObject> tutorBoostZone;
  engine::Ref<engine::Button> surrendedFuelEnd;

  void Init(UIGameplayManagerBase* display, GameplayManagerBase* manager) override;
  void SetActive(bool active) override;

  // The pedals' pointer handlers (the event data is not read).
  void GazPEDown(engine::PointerEventData& e);
  void GazPEUp(engine::PointerEventData& e);
  void BreakPEDown(engine::PointerEventData& e);
  void BreakPEUp(engine::PointerEventData& e);
  bool IsGasHeld() const { return !gasHolders_.empty(); }
  bool IsBrakeHeld() const { return !brakeHolders_.empty(); }

  /// The go signal's start-boost verdict: 0 below the green zone, 1 inside, 2 above.
  void CarBoostDetect(int mod);
  /// The green zone as fractions of the tachometer's scale.
  void SetRPMBoostZoneMinMaxValue(float start, float end);
  /// The fuel ran out: shows the surrender button; without a tap the player surrenders after
  /// 5 s of game time.
  void SurrendBtnOpen();
  /// The surrender button (or its timeout): the player gives up with place 4.
  void SurrendedClick();
  bool IsSurrenderOffered() const;

  engine::RectTransform* GetDashboardTransform() const;
  engine::RectTransform* GetGazTransform() const;
  engine::RectTransform* GetBreakTransform() const;

  /// Seconds between the fuel end and the automatic surrender.
  static constexpr double kSurrenderWait = 5.0;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// A press or release of one source (a pointer id, or a key) on a pedal; the pedal's event is
  /// raised when the first source presses it and when the last one lets go.
  void Hold(std::set<int>& holders, int source, bool down, bool gas);
  void ReleaseAll();
  void OnStage2();
  engine::Routine SurrendedWait();

  engine::Ref<engine::RectTransform> dashboardTransform, gazTransform, breakTransform;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  std::set<int> gasHolders_, brakeHolders_;
  engine::RoutineHandle surrendWait_;
  bool surrendered_ = false;
  engine::Action<> stage2Handler_;
};

}  // namespace Gameplay
