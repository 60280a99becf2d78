#pragma once
// The marathon's window and timer. The window shows the level and the required time before the
// run, and after it the player's time in the win or fail colour. The timer on the race screen
// counts the required time down from the go signal, turns red once it has passed and beeps
// through the last six seconds.
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "race/missions/CarStatus.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Gameplay {
class GameplayManagerBase;
class RaceWItem;
}  // namespace Gameplay

class MarathoneWindow : public engine::Component {
 public:
  enum class ModWindow : int32_t { PrepareStart = 0, Finish = 1 };

  struct Settings {
    engine::Color winColor{0.35f, 0.9f, 0.35f, 1}, failColor{1, 0.3f, 0.3f, 1};
  };
  /// Paths ("titleFinish", "titleStart", "reqTime", "finishTime", "userItem", "startBtn",
  /// "continueBtn", "firstOpenGroupAnim", "secondOpenGroupAnim") and "winColor", "failColor".
  void Configure(const engine::Json& values) override;
  const Settings& GetSettings() const { return settings_; }

  void Init(Gameplay::GameplayManagerBase* manager);
  /// level: the level number; reqTime: the required time, milliseconds.
  void Open(ModWindow mode, int level, float reqTime, const Gameplay::CarStatus& player);
  void Close();
  /// The start button.
  void ClickStage2();
  /// The continue button: back to the menu.
  void ClickNext();

  /// A run counts as won when it finished within the required time (exactly on it included); a
  /// run that ran out of fuel, or never finished, is failed.
  static bool IsWin(float reqTime, const Gameplay::CarStatus& player);
  std::string FinishTimeText() const;
  engine::Color FinishTimeColor() const;
  std::string TitleText(ModWindow mode) const;

  static constexpr double kSecondGroupDelay = 1.25;

 protected:
  void Awake() override;
  /// Finds the parts by their paths (once): the window may sit in one that is authored hidden,
  /// so they are found before the first use rather than when the object first shows.
  void Bind() { widgets_.ResolveOnce(*this); }

 private:
  engine::Routine ShowSecondGroup();

  Settings settings_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Text> titleFinish, titleStart, reqTime, finishTime;
  engine::Ref<Gameplay::RaceWItem> userItem;
  engine::Ref<engine::GameObject> startBtn, continueBtn, firstOpenGroupAnim, secondOpenGroupAnim;
  std::string levelCach;
  engine::Ref<Gameplay::GameplayManagerBase> gameplayManager;
  bool isLock = false;
};

namespace Gameplay {

class TimerOut : public engine::Component {
 public:
  /// {"time": path of the text, "lowTimeAnim": path of the low-time warning's animator}
  void Configure(const engine::Json& values) override;

  /// reqMilliseconds: the marathon's required time.
  void Init(GameplayManagerBase* manager, int reqMilliseconds);
  /// t: the required time minus the race time, seconds (negative once it has passed).
  void TickTimer(float t);

  bool IsRed() const { return isRed; }
  bool IsWork() const { return isWork; }
  bool IsLowTimeWarning() const;
  std::string Text() const;

  static inline const engine::Color kRed{1, 0.268f, 0.268f, 1};

 protected:
  void Awake() override;
  /// Finds the parts by their paths (once): the timer may sit in a window that is authored hidden.
  void Bind() { widgets_.ResolveOnce(*this); }
  void OnDestroy() override;

 private:
  void OnGo() { isWork = true; }
  void OnFinish();
  void SetWarning(bool on);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Text> time;
  engine::Ref<engine::Animator> lowTimeAnim;
  bool isRed = false, isWork = false, warning_ = false;
  float counterLowSound = 6;
  engine::Ref<GameplayManagerBase> gameplayManager;
  engine::Action<> goHandler_, finishHandler_;
};

}  // namespace Gameplay
