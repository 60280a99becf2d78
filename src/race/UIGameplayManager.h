#pragma once
// The race display: pedal events from the keys (or the automation's held keys), the start
// light, and the few windows a race needs (prepare, pause, out of fuel, finish), found by their
// paths in the race UI template.
#include <functional>
#include <string>

#include "car/RaceHooks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "race/CarStatus.h"

namespace engine {
class Text;
}

class PrepareStartWindow;
class TrafficLight;

namespace Gameplay {

class DashboardBase;
class FinishWindow;
class GameplayManagerBase;
class MarathoneWindow;
class SkillBtn;
class TutorPrepareStartWindow;

/// The start light: after one second it shows maxStep, ..., 1, timeStep seconds apart, then
/// completes. Waits are in real time, so it also counts a paused race back in.
class TrafficLight {
 public:
  std::function<void()> onStart, onComplete;
  std::function<void(int)> onStepChange;
  int maxStep = 0, cntdown = 0;
  double timeStep = 1;
  bool IsCompleted() const { return cntdown == maxStep; }
  /// Starts a count on owner (a running count is stopped first).
  void StartTrafficLight(engine::Component& owner, int maxStep, double timeStep);
  void Stop(engine::Component& owner);

 private:
  engine::RoutineHandle routine_;
};

class UIGameplayManagerBase : public engine::Component, public RaceUiEvents {
 public:
  /// {"prepareWindow", "finishWindow", "pauseWindow", "fuelEndWindow", "pauseButton",
  ///  "bottomPanel", "trafficLight", "raceTimeText"}: paths below the template root;
  /// "skillButton": the template of the skill button ("race/SkillBtn").
  void Configure(const engine::Json& values) override;

  virtual void Init(GameplayManagerBase* manager, engine::GameObject* screenParent);
  /// The race time in seconds, shown in the bottom panel.
  void TickRaceTime(float seconds);
  /// Offers the player to give up after running out of fuel.
  void UserFuelEnd();
  /// Back to the menu scene through the loading screen.
  void ToMenu();
  /// The race scene again with the same record.
  void Reload();

  void OpenPrepareWindow(bool open);
  void OpenFinishWindow(const CarStatus* userEntry);
  void CloseFinishWindow();
  void ShowPauseButton(bool show);
  void ShowBottomPanel(bool show);
  void ShowTrafficLight(bool show);
  void ShowTrafficNumber(int number);
  void CarBoosted(int mode) { (void)mode; }

  TrafficLight trafficLight;
  // Stub for the other half: the display's start light and dashboard.
  virtual ::TrafficLight* GetTrafficLIght() { return nullptr; }
  virtual void ActiveTrafficLight(bool) {}
  void SetNumStepTrafficLight(int) {}
  Gameplay::DashboardBase* DashboardBase() const { return nullptr; }
  /// The skill button (a screen item of its own until the dashboard hosts it).
  engine::Ref<SkillBtn> skillBtn;
  void ShowSkillButton(bool show);
  /// After the player's race the skill button stays inert.
  void StopSkillButton();
  float raceTime = 0;
  bool IsPaused() const { return paused_; }

  // Buttons, also for tests.
  void ClickPrepareStart();
  void ClickPrepareExit();
  void ClickPause();
  void ClickResume();
  void ClickPauseExit();
  void ClickGiveUp();
  void ClickFinishNext();

 protected:
  void Update() override;
  void OnDestroy() override;

  engine::Ref<GameplayManagerBase> manager_;

 private:
  engine::GameObject* Find(const std::string& path) const;
  void SetActive(const std::string& path, bool on);
  void SetText(const std::string& path, const std::string& text);

  std::string prepareWindow_ = "PrepareWindow", finishWindow_ = "FinishWindow", pauseWindow_ = "PauseWindow",
              fuelEndWindow_ = "FuelEndWindow", pauseButton_ = "PauseButton", bottomPanel_ = "BottomPanel",
              trafficLight_ = "TrafficLight", raceTimeText_ = "BottomPanel/Time";
  std::string skillButton_ = "race/SkillBtn";
  bool gas_ = false, brake_ = false;
  /// Each window's buttons act once until the window opens again.
  bool prepareLock_ = false, finishLock_ = false, pauseLock_ = false;
  bool paused_ = false;
  bool leaving_ = false;
};

// Stub for the other half: the per-mode displays' interface as the race managers use it.
class UIGameplayManagerMode : public UIGameplayManagerBase {
 public:
  void ActivePauseBtn(bool show) { ShowPauseButton(show); }
  void ActiveMapProgressScreen(bool) {}
};
class UIGameplayManagerStandard : public UIGameplayManagerMode {
 public:
  engine::Ref<::PrepareStartWindow> prepareStartWindow;
  engine::Ref<FinishWindow> finishWindow;
};
class UIGameplayManagerCompaign : public UIGameplayManagerStandard {
 public:
  bool IsCampaignUi() const override { return true; }
};
class UIGameplayManagerEvent : public UIGameplayManagerStandard {};
class UIGameplayManagerTournament : public UIGameplayManagerStandard {};
class UIManagerMarathone : public UIGameplayManagerMode {
 public:
  engine::Ref<MarathoneWindow> marathoneWindow;
  void SetTimeOut(int) {}
};
class UIManagerTutorial : public UIGameplayManagerMode {
 public:
  engine::Ref<TutorPrepareStartWindow> prepareStartWindow;
  engine::Ref<FinishWindow> finishWindow;
  engine::Ref<engine::GameObject> balancingPreview;
};

}  // namespace Gameplay
