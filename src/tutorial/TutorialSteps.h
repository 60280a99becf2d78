#pragma once
// The step kinds the hard tutorial's template is built from, and its stage restores. Most
// steps wait until the menu is on screen, then show their graphics and, for some, open the
// screen the player is to use next; that screen reports the player's action itself.
#include <optional>
#include <vector>

#include "core/TutorialBase.h"
#include "data/CarType.h"
#include "ui/ViewType.h"

class BaseView;

namespace Menu::Tutorial {

/// Whether the menu is on screen: the loading screen past 98 and the active scene "Menu".
bool IsMenuReady();

/// A step that waits for the menu, shows its graphics as allowed and runs its menu action.
class MenuReadyStep : public TStep {
 protected:
  engine::Routine Waiter() override;
  /// Runs once the menu is ready.
  virtual void WaitForLoadMenu() {}
  /// Whether the activator is shown when the menu is ready (false: the kind shows it itself).
  virtual bool ShowsOnMenuReady() const { return true; }
};

namespace Radudera {
class RaduderaEmptyStep : public TStep {};

/// Graphics once the loading screen is gone or past 99, checked every timeShow seconds.
class LobbyCompanyStep : public TStep {
 protected:
  engine::Routine Waiter() override;
};
}  // namespace Radudera

class JustwaitStep : public TStep {};

/// Opens the workspace on car 1 and clicks its "Turbine" slot, unless the workspace is open (and
/// clicks no slot that is built already).
class CloseBuildStep : public MenuReadyStep {
 public:
  static constexpr int kCarId = 1, kSlot = 1;

 protected:
  void WaitForLoadMenu() override;
};

namespace Tamok {
/// Opens the win screen with 10000 silver and two stars.
class WinRewardStep : public MenuReadyStep {
 public:
  static constexpr int kSilver = 10000, kStars = 2;

 protected:
  void WaitForLoadMenu() override;
};
}  // namespace Tamok

/// Opens skin 1 of car 1 and shows it in the new-content popup; graphics after timeShow.
class NewSkinStep : public MenuReadyStep {
 public:
  static constexpr int kCarId = 1, kSkinId = 1;

 protected:
  engine::Routine Waiter() override;
};

/// Waits for a new car's take, reported by the car's popup. The car is the player's only once the
/// take's answer has come, and a restart can come between (the win screen left before its take,
/// the car's popup taken at the next start): once the player owns a car of the class, and no win
/// screen waits for its take, the step moves on by itself. Authored: {"carType": class number}.
class TakeNewCarStep : public TStep {
 public:
  void Configure(const engine::Json& values) override;
  Menu::CarType carType = Menu::CarType::Swamp;

 protected:
  void OnFirstActive() override;

 private:
  engine::Routine WaitForTheCar();
};

/// Opens the campaign screen unless it is open (the three kinds differ only in their graphics).
class NewSwampCompanyStep : public MenuReadyStep {
 protected:
  void WaitForLoadMenu() override;
};
class ToGarageStep : public NewSwampCompanyStep {};
class ToQuestStep : public NewSwampCompanyStep {};

/// Locks the workspace's skin list.
class SelectSkinStep : public MenuReadyStep {
 protected:
  void WaitForLoadMenu() override;
};

/// Opens the workspace on car 5001 unless it is open, then moves on at once.
class WorkspaceOpenRestoreStep : public MenuReadyStep {
 public:
  static constexpr int kCarId = 5001;

 protected:
  void WaitForLoadMenu() override;
  bool ShowsOnMenuReady() const override { return false; }
};

/// Completes its stage's current step as soon as it is active, when that stage is stageNum.
class SkiperStageStep : public TStep {
 public:
  /// {"stageNum": int} besides the step's own values.
  void Configure(const engine::Json& values) override;
  int stageNum = 0;

 protected:
  void OnFirstActive() override;
};

}  // namespace Menu::Tutorial

/// A stage resumed after a restart skips its first step.
class WinStepRestore : public Menu::Tutorial::TRestoreBase {
 public:
  void RestoreStage() override;
};

/// A restore of a stage whose work shows in the player's state: after a restart it passes the
/// stage once IsStageDone says that work is done.
class DoneStageRestore : public Menu::Tutorial::TRestoreBase {
 public:
  void RestoreStage() override;
};

/// The stage of the first part is done once that part is built, whichever way the player went
/// about it: after a restart, and whenever one of the stage's steps becomes current, the
/// tutorial passes the rest of the stage. Authored: {"carId": int, "slot": int} (1 and 1).
class BuiltPartStageRestore : public DoneStageRestore {
 public:
  void Configure(const engine::Json& values) override;
  bool IsStageDone() const override;
  int carId = 1, slot = 1;
};

/// The skins' stage is done once the car wears its new skin, whichever way the player put it on
/// (the workspace reached from the garage, the skin equipped before the stage, a quit before the
/// stage's last step): after a restart, and whenever one of the stage's steps becomes current, the
/// tutorial passes the rest of the stage. Authored: {"carId": int, "skin": the skin's number on
/// the car} (1 and 1).
class WornSkinStageRestore : public DoneStageRestore {
 public:
  void Configure(const engine::Json& values) override;
  bool IsStageDone() const override;
  int carId = 1, skin = 1;
};

/// The first campaign race's stage is done once its level is passed, whichever way the player
/// won it: the race's result pays its reward, so a quit on the win screen before its take leaves
/// nothing of the stage to do, and a second race would be another level's. After a restart, and
/// whenever one of the stage's steps becomes current, the tutorial passes the rest of the stage.
/// Authored: {"campaign": id, "level": number} (the main campaign's first level).
class PassedLevelStageRestore : public DoneStageRestore {
 public:
  void Configure(const engine::Json& values) override;
  bool IsStageDone() const override;
  int campaign = 8, level = 1;
};

/// Stages 7 and 8 ask for a swamp-class and a snow-class car: owning one already moves on.
class LearnNewCompanyStepRestore : public Menu::Tutorial::TRestoreBase {
 public:
  void RestoreStage() override;
};

namespace Menu::Tutorial {

/// On a step's pointer: one arrow (a child, in order) per screen named in "views"; the arrow of
/// the screen on display shows and the others hide, so that a player who wanders off is not
/// shown a button that is not there (the tutorial's template puts, on the other screens of its
/// road, an arrow at the way back). "Race" names a running race (no menu on screen). Nothing
/// shows while the step the pointer belongs to is not the tutorial's current one, nor while the
/// loading screen stands over the scene.
/// A pointer outside the steps ("forAnyStep") serves every step: it shows while the current
/// step shows its graphics and that step's own pointer has no arrow on the screen on display.
/// A screen may have several arrows: the first whose control is on screen shows (an arrow that
/// follows its control by path counts as off screen while the control is), so that the arrow
/// points at the control that leads to a hidden one.
/// Authored: {"views": [Menu::ViewType names or "Race"], "targets": [the path of the object each
/// arrow points at, "" for a caption], "forAnyStep": bool} ({"view": name} for one arrow).
class PointerOnView : public TPointer {
 public:
  void Configure(const engine::Json& values) override;
  std::string PointedObject() const override;
  /// Whether that screen is the one on display.
  static bool IsOnDisplay(Menu::ViewType view);
  /// Whether that view is open with nothing over it: no view above it and no queued popup.
  static bool IsViewOnTop(const ::BaseView& view);
  /// Whether a race is on screen (the race scene, no menu).
  static bool IsRaceOnDisplay();
  /// The arrow that shows now (-1: none).
  int ShownArrow() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Screen {
    std::optional<Menu::ViewType> view;
    bool race = false;
  };
  bool StepIsCurrent() const;
  /// Whether an arrow after arrow i shows on the same screen (the way to i's control).
  bool HasLaterArrowOn(size_t i) const;
  /// For a pointer of every step: whether the current step shows graphics and no arrow of its own.
  bool CurrentStepLeavesIt() const;
  std::vector<Screen> screens_;
  std::vector<std::string> targets_;
  engine::Ref<TStep> step_;
  engine::Ref<TutorialBase> tutorial_;
  bool forAnyStep_ = false;
};

}  // namespace Menu::Tutorial
