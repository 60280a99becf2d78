#pragma once
// The race display: one per race scene, added by the race manager of the mode. It builds the
// display from templates (the start light, the dashboard with the pedals, the skill button, and
// the windows and screen items of the mode), owns the pedal and skill events through which the
// player reaches the car, takes the race manager's race time, start-boost verdict and fuel end,
// and leaves the scene (back to the menu, or the race again).
#include <string>

#include "car/RaceHooks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/missions/CarStatus.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class FinishWindow;
class MarathoneWindow;
class PrepareStartWindow;
class TrafficLight;
class TutorPrepareStartWindow;

namespace Gameplay {

class BottomPanel;
class CarTitle;
class DashboardBase;
class GameplayManagerBase;
class MapProgress;
class PauseWindow;
class SkillBtn;
class TimerOut;

class UIGameplayManagerBase : public engine::Component, public RaceUiEvents {
 public:
  // gazActionPress, breakActionPress and onSkillClick come with RaceUiEvents.
  engine::Ref<TrafficLight> trafficLight;
  /// Nothing assigns it: the cars get their titles from the race manager.
  engine::Ref<CarTitle> cartitleInst;
  engine::Ref<GameplayManagerBase> gameplayManager;
  engine::Ref<Gameplay::DashboardBase> dashboardBase;
  /// The race scene's screen canvas: screen items are created below it.
  engine::Ref<engine::GameObject> uiScreenCanvParent;
  engine::Ref<SkillBtn> skillBtn;

  Gameplay::DashboardBase* DashboardBase() const { return dashboardBase.Get(); }
  /// Set once the scene is being left; from then on ToMenu and Reload do nothing.
  bool IsLock() const { return isLock; }
  void SetIsLock(bool lock) { isLock = lock; }

  virtual Gameplay::DashboardBase* InstanceDashbord() = 0;
  /// Builds the display (screenCanvas: the scene's screen canvas; one is made without it).
  virtual void Init(GameplayManagerBase* manager, engine::GameObject* screenCanvas);
  virtual CarTitle* GetInstCarTitle() { return cartitleInst.Get(); }
  /// The player's start gear at the go signal: 0 below the green zone, 1 inside, 2 above.
  virtual void CarBoosted(int mod) { (void)mod; }
  /// The race time in whole milliseconds, as seconds.
  virtual void TickRaceTime(float seconds) { (void)seconds; }
  virtual void UserFuelEnd() {}
  virtual TrafficLight* GetTrafficLIght() { return trafficLight.Get(); }
  /// Shows or hides the start light's number.
  virtual void ActiveTrafficLight(bool active);

  /// A screen item ("race/ScreenItems/" + name, below the screen canvas) or a window
  /// ("race/Windows/" + name, at the scene root with its own canvas); null when missing.
  engine::GameObject* InstanceUiResource(const std::string& name, bool isScreenParentNeed);
  void SetNumStepTrafficLight(int step);
  /// Back to the menu scene behind the progress-bar loading screen (once).
  void ToMenu();
  /// The race scene again behind the fader (once).
  void Reload();
  /// The player gave up after the fuel ran out: the race manager finishes the player with
  /// place 4 (unless the car has already crossed the line).
  void SurranderAfterFuelEnd();

  /// The race manager's stages show, hide and stop the skill button.
  void ShowSkillButton(bool show);
  void StopSkillButton();

  // RaceUiEvents
  IDashboardFeed* AddParamsUpdater(CarController& car) override;

  /// The desktop's back key in the race (the pause window in the modes that have one).
  virtual void BackKey() {}

  /// The display of the race on screen; null outside a race.
  static UIGameplayManagerBase* Current() { return current_.Get(); }
  /// Whether one of the race's windows (the line-up, the pause, the finish) is on screen.
  virtual bool IsWindowOnScreen() const { return false; }

 protected:
  /// The desktop keys: Space or Up presses the skill button, Escape is the back key.
  void Update() override;
  void OnDestroy() override;
  /// The dashboard as the modes' bottom panel (set-up stops without one).
  BottomPanel* CreateBottomPanel();

  bool isLock = false;
  /// Whether a window of the display is on screen.
  static bool Shown(const engine::Component* window);

 private:
  static engine::Ref<UIGameplayManagerBase> current_;
};

/// What every race mode's display adds: the bottom panel, the progress strip, and (but for the
/// tutorial) the pause button and window.
class UIGameplayManagerMode : public UIGameplayManagerBase {
 public:
  engine::Ref<BottomPanel> bottomPanel;
  engine::Ref<PauseWindow> pausePanel;
  engine::Ref<engine::Button> pauseBtn;
  engine::Ref<Gameplay::MapProgress> mapProgress;

  Gameplay::DashboardBase* InstanceDashbord() override;
  void TickRaceTime(float seconds) override;
  void UserFuelEnd() override;
  void CarBoosted(int mod) override;

  /// The pause button: opens the pause window once the start light has completed (the index is
  /// not used); refused while the light counts.
  void PauseOpen(int index);
  /// Resumes: the pause window counts the race back in.
  void PauseClose();
  void ActiveMapProgressScreen(bool active);
  void ActivePauseBtn(bool active);
  /// Opens the pause window while its button is on screen, and closes it (or its leave question)
  /// when it is open; the line-up, the countdown and the finish have no pause button, so it does
  /// nothing there.
  void BackKey() override;
  bool IsWindowOnScreen() const override;

 protected:
  /// The steps shared by the modes' set-up: pause window and button when wanted, the progress
  /// strip with its reporting step, the number hidden, the bottom panel bound.
  void InitPauseAndProgress(bool withPause, int progressStep);
  void BindBottomPanel();
};

/// The campaign, event and tournament displays: preparation and finish windows.
class UIGameplayManagerStandard : public UIGameplayManagerMode {
 public:
  engine::Ref<PrepareStartWindow> prepareStartWindow;
  engine::Ref<::FinishWindow> finishWindow;
  void Init(GameplayManagerBase* manager, engine::GameObject* screenCanvas) override;
  bool IsWindowOnScreen() const override;
};

class UIGameplayManagerCompaign : public UIGameplayManagerStandard {
 public:
  bool IsCampaignUi() const override { return true; }
};
class UIGameplayManagerEvent : public UIGameplayManagerStandard {};
class UIGameplayManagerTournament : public UIGameplayManagerStandard {};

class UIManagerMarathone : public UIGameplayManagerMode {
 public:
  engine::Ref<::MarathoneWindow> marathoneWindow;
  engine::Ref<TimerOut> timerOut;
  /// The marathon's required time, seconds.
  float maxTimeOut = 0;

  void Init(GameplayManagerBase* manager, engine::GameObject* screenCanvas) override;
  void TickRaceTime(float seconds) override;
  /// The level's required time, milliseconds.
  void SetTimeOut(int milliseconds);
  void ActiveTopScreenItems(bool active);
  bool IsWindowOnScreen() const override;
};

class UIManagerTutorial : public UIGameplayManagerMode {
 public:
  engine::Ref<::TutorPrepareStartWindow> prepareStartWindow;
  engine::Ref<::FinishWindow> finishWindow;
  /// Set by the tutorial race manager and shown by the balancing tutorial.
  engine::Ref<engine::GameObject> balancingPreview;

  void Init(GameplayManagerBase* manager, engine::GameObject* screenCanvas) override;
  bool IsWindowOnScreen() const override;
  /// The progress strip's percentage, truncated toward zero.
  int MapProgress() const;
};

}  // namespace Gameplay
