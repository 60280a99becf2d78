#pragma once
// The first-run tutorial driver: a fixed sequence of stages made of steps, advanced by the
// screens of the whole game, with progress saved per completed stage.
//
// The tutorial is one object built from an authored template. Each step is its own object under
// the tutorial's canvas, inactive until its turn; a stage lists its steps (and an optional
// restore) by their paths under the tutorial object.
#include <string>
#include <string_view>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TutorialBase;

/// What a screen reports to the tutorial: a player's action, or a control on the way into a race
/// (the lobby's campaign button, the campaign choice, a level start, the select-car start, the
/// workspace's quick start).
enum class TutorialReport { Action, TowardsRace };

namespace Menu::Tutorial {

/// One step: shown after its delay when it has graphics; the screen the player is meant to use
/// reports the action that completes it.
class TStep : public engine::Component {
 public:
  /// {"isSkipAvailable": bool, "timeShow": seconds, "activator": path under the step,
  /// "waitsForRaceResult": bool, "reportedBy": [names of the reports that complete it]}
  void Configure(const engine::Json& values) override;

  void Init(TutorialBase* owner);
  /// Whether this is the step the tutorial is at now.
  bool IsCurrent() const;
  bool IsStepContainGraphic() const { return activator.Get() != nullptr; }
  void ShowGraphic(bool show);

  engine::Ref<TutorialBase> tutorialBase;
  bool isSkipAvailable = false;
  float timeShow = 1.f;
  engine::Ref<engine::GameObject> activator;
  /// The step waits for a race's result (the win screen's take, the lose screen's close): the
  /// reports on the way into a race do not complete it.
  bool waitsForRaceResult = false;
  /// The reports, by name, that complete this step; empty: any report of its stage does (see
  /// GameCore::NextStepTutorial).
  std::vector<std::string> reportedBy;
  bool IsReportedBy(std::string_view report) const;

 protected:
  void Awake() override;
  void Start() override;
  /// Runs once, when the step object first becomes active: a step with graphics hides them and
  /// starts its waiting routine; one without does nothing.
  virtual void OnFirstActive();
  /// The base routine: the graphics appear after timeShow, when graphics may show then.
  virtual engine::Routine Waiter();
  /// Whether the tutorial lets graphics show now.
  bool GraphicsAllowed() const;
  /// Shows the activator (when there is one) as the tutorial allows.
  void ShowAsAllowed();

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// A step's pointer graphics: which object of the screens the arrow on display points at, so
/// that the state report can name it.
class TPointer : public engine::Component {
 public:
  /// The path of the object that the arrow on display points at; empty when no arrow shows.
  virtual std::string PointedObject() const = 0;
};

/// Runs when the tutorial resumes at its stage; may advance at once when the player's state
/// shows that the stage's first action already happened.
class TRestoreBase : public engine::Component {
 public:
  virtual void RestoreStage() = 0;
  /// Whether the player's state shows all of the stage's work done, however it was done: the
  /// tutorial then passes the stage whenever one of its steps becomes current.
  virtual bool IsStageDone() const { return false; }
};

/// On a step: what the race run while that step is current may give the player (the tutorial's
/// lost race gets too little fuel to reach the finish). Authored: {"fuel": units}.
class TutorialRaceRules : public engine::Component {
 public:
  void Configure(const engine::Json& values) override;
  /// The most fuel the player's car starts the race with, in the car's fuel units (about one a
  /// second on the gas pedal); negative: the car's own tank.
  float fuel = -1.f;
  /// The rules on the running tutorial's current step (none once the tutorial is complete).
  static const TutorialRaceRules* Current();
};

/// One stage: its steps in order and its optional restore.
struct TStage {
  bool isComplete = false;
  std::vector<engine::Ref<TStep>> steps;
  engine::Ref<TRestoreBase> restore;

  void Init(TutorialBase* owner);
  void ActiveStep(int i);
  void DeactiveStep(int i);
  bool IsSkip(int i) const;
  bool IsStepAvailable(int i) const { return i >= 0 && i < static_cast<int>(steps.size()); }
  /// The restore first (when there is one), then step 0 becomes active.
  void Restore();
};

}  // namespace Menu::Tutorial

class TutorialBase : public engine::Component {
 public:
  enum class TutorType : int32_t { Tamok = 0, Original = 1, Radudera = 2 };
  using TStage = Menu::Tutorial::TStage;

  /// {"stages": [{"steps": [step paths], "restore": path}], "skipBtn": path}
  void Configure(const engine::Json& values) override;

  /// Reads the saved stage and starts from the stage after it once the player's data are in.
  virtual void Init();
  /// Advances one step when the type is this tutorial's own and it is not complete.
  virtual void Next(TutorType type);
  /// Moves on to that step of the current stage (past its last one: the next stage), as Next
  /// does one step at a time; a step at or before the current one changes nothing.
  void NextTo(TutorType type, int step);
  /// Passes the rest of the current stage at once: its work is done.
  void PassStage(TutorType type);
  /// The first step of the current stage, from the current one on, that the named report
  /// completes (-1: none); and whether the current step waits for named reports only.
  int StepReportedBy(std::string_view report) const;
  /// Whether a step of the current stage names that report.
  bool StageWaitsFor(std::string_view report) const;
  bool CurrentStepWantsNamedReport() const;
  /// Activates the current step.
  virtual void Restore();
  virtual TutorType GetTutorType() const = 0;

  /// The race scene's name: none of the tutorial's menu controls shows over it.
  static constexpr const char* kRaceScene = "Race";

  int Stage() const { return stageIterator; }
  int Step() const { return stepIterator; }
  bool IsTutorialComplete() const { return isTutorialComplete; }
  bool IsShowGraphic() const { return isShowGraphic; }
  const std::vector<TStage>& Stages() const { return stages; }
  /// Whether the step of the current stage and step exists.
  Menu::Tutorial::TStep* CurrentStep() const;
  /// The path of the object that the current step's arrow on screen points at; empty when no
  /// arrow shows (no graphics yet, hidden for a dialogue, or none on this screen).
  std::string ArrowTarget() const;
  void ShowGraphic(bool show);
  void SkipTutorial();
  /// Marks every stage not done and forgets the saved stage (a debugging aid).
  void ResetVerions();

  int stageIterator = 0;
  int stepIterator = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void FinishTutorial();
  void SaveStage(int stage);
  void ActivateStep();
  void DeactivateStep();
  /// Shows or hides the skip button as the current step allows; it stays hidden while a race
  /// is on screen.
  void SetSkipVisible(bool visible);
  void Update() override;
  engine::Routine LoadScreenWeiter();

  std::vector<TStage> stages;
  engine::Ref<engine::GameObject> skipBtn;
  bool isTutorialComplete = false;
  bool isShowGraphic = true;

 private:
  void Bind();
  struct StagePaths {
    std::vector<std::string> steps;
    std::string restore;
  };
  static bool IsRaceOnScreen();
  void ShowSkipWhereAllowed();
  std::vector<StagePaths> stagePaths_;
  bool bound_ = false;
  bool skipWanted_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The only tutorial that ever runs.
class RaduderaTutorial : public TutorialBase {
 public:
  TutorType GetTutorType() const override { return TutorType::Radudera; }
};

/// The device-store key with the index of the last completed stage (-1 when absent).
inline constexpr const char* kTutorialStagesKey = "tutorial_stages";
