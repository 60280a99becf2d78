#pragma once
// The balancing coach of the tutorial race. When the player's car is airborne and tilted beyond
// 60 degrees it slows the world to a tenth, stiffens the suspension, freezes the car's other
// physics parts, lets the pedals turn the car directly and points at the pedal that rights it;
// back within 20 degrees of level, everything returns to normal. Before the start it points at
// the gas pedal until the first press.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelJoint2D.h"

class CarController;

namespace engine {
class Rigidbody2D;
}

namespace Gameplay {

class UIManagerTutorial;
class BottomPanel;

class BalancingTutorial : public engine::Component {
 public:
  static constexpr float kFreezeTilt = 60.f, kReleaseTilt = 20.f, kTimeScale = 0.1f;
  static constexpr float kFrozenFrequency = 10.f, kTurnDegreesPerSecond = 400.f;
  /// Below this map progress (whole percent) the balancing preview shows.
  static constexpr int kPreviewBelowProgress = 90;

  /// {"pressGazInstance": template path of the pedal hint}
  void Configure(const engine::Json& values) override;

  /// Binds the coach to the player's car and the tutorial race display; it waits stopped.
  virtual void Init(CarController& car, UIManagerTutorial* ui);
  /// The count-down is about to start: the gas hint.
  virtual void OnPrepareStart();
  /// The race has gone: the coach starts watching.
  virtual void OnStartRace();
  /// Stops watching and unfreezes (the car finished or ran out of fuel).
  void Stop();
  void GazPress(bool pressed);
  void BreakPress(bool pressed);

  /// The signed tilt in degrees of the car body's up from the world's up (counter-clockwise
  /// positive).
  float Tilt() const;

  bool IsStopped() const { return isStop; }
  bool IsFrozen() const { return isFreeze; }
  /// The suspensions saved at the last freeze (given back when it ends).
  const engine::JointSuspension2D& SavedFront() const { return defSuspendingF; }
  const engine::JointSuspension2D& SavedRear() const { return defSuspendingR; }
  bool IsGasHintShown() const;
  bool IsBrakeHintShown() const;

 protected:
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void FreezWorld(bool gas);
  void UnFreezWorld();
  /// While frozen: both wheel joints back on the stiff spring if something else changed them.
  void HoldStiff();

  std::string pressGazInstance = "tutorial/PressPedalHint";
  engine::Ref<CarController> userCarController;
  engine::Ref<engine::Rigidbody2D> rd2D;
  engine::Ref<engine::WheelJoint2D> wheelJ2Df, wheelJ2Dr;
  engine::Ref<UIManagerTutorial> uITutirManager;
  engine::Ref<BottomPanel> bottomPanel;
  engine::Ref<engine::GameObject> uiGazEffect, uiBreackEffect;
  engine::JointSuspension2D defSuspendingF, defSuspendingR;
  float defaultFixeddeltaTime = 0.02f;
  bool isStop = true, isFreeze = false, isSlowTutorRotation = false;
  bool isRightNeedPress = false, isLeftNeedPress = false;
  bool isGazPress = false, isBackPress = false, isUserGazPressAfterGameStart = false;

 private:
  void Unsubscribe();
  static void SetHint(const engine::Ref<engine::GameObject>& hint, bool show);
  bool subscribed_ = false;
};

}  // namespace Gameplay
