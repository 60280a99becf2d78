/*
 * Runs the first-run tutorial as a cursor, stageIterator and stepIterator, over stages built from
 * authored paths. Configure stores the paths, Bind turns them into step references, and Init
 * places the cursor after the last saved stage and waits for the player's data before the first
 * step is activated. From then on progress goes through NextTo, which hides the old step, moves
 * the cursor, saves a finished stage and activates the next step. A step object that becomes
 * active starts its own delay and then shows its graphics if the driver allows them. The skip
 * button's visibility is recomputed each frame from a stored wish and from what is on screen.
 */
#include "core/TutorialBase.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/Guides.h"
#include "core/Logger.h"
#include "core/StartupBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StateReport.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/ObjectPath.h"

namespace Menu::Tutorial {

// ---------------------------------------------------------------- step

void TStep::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Tutorial::TStep")
      .Read("isSkipAvailable", isSkipAvailable)
      .Read("timeShow", timeShow)
      .Read("waitsForRaceResult", waitsForRaceResult)
      .Read("reportedBy", reportedBy);
  widgets_.Read(v);
}

// Compares object identity with the step under the driver's cursor, so it is false before Init has
// handed over the owner and once the tutorial is complete.
bool TStep::IsCurrent() const {
  auto* t = tutorialBase.Get();
  return t && !t->IsTutorialComplete() && t->CurrentStep() == this;
}

// Names must match exactly. A step with an empty list gives false for every name; callers tell
// that case apart with CurrentStepWantsNamedReport.
bool TStep::IsReportedBy(std::string_view report) const {
  return std::find(reportedBy.begin(), reportedBy.end(), report) != reportedBy.end();
}

const Menu::WidgetTable TStep::kWidgets{"Menu::Tutorial::TStep",
                                        {{"activator", &TStep::activator, "", Menu::WidgetFlags::Relative}}};

void TStep::Awake() { widgets_.Resolve(*this); }

void TStep::Start() { OnFirstActive(); }

void TStep::Init(TutorialBase* owner) { tutorialBase = owner; }

void TStep::ShowGraphic(bool show) {
  if (auto* a = activator.Get()) a->SetActive(show);
}

// A step without an owner, or whose owner is gone, may not show graphics.
bool TStep::GraphicsAllowed() const {
  auto* t = tutorialBase.Get();
  return t && t->IsShowGraphic();
}

void TStep::ShowAsAllowed() { ShowGraphic(GraphicsAllowed()); }

void TStep::OnFirstActive() {
  if (!IsStepContainGraphic()) return;
  // The activator is hidden at once so that nothing flashes up before the delay has run.
  ShowGraphic(false);
  StartRoutine(Waiter());
}

engine::Routine TStep::Waiter() {
  co_await engine::WaitSeconds{timeShow};
  // Permission is read after the wait, not before it, so graphics that were forbidden during the
  // delay stay hidden when it ends.
  ShowAsAllowed();
}

// ---------------------------------------------------------------- stage

void TStage::Init(TutorialBase* owner) {
  for (auto& s : steps)
    if (auto* step = s.Get()) step->Init(owner);
}

// An index outside the stage is ignored, and so is a slot whose step object was not found.
// Activating the object is what sets off the step's own Start and delay.
void TStage::ActiveStep(int i) {
  if (!IsStepAvailable(i)) return;
  if (auto* s = steps[static_cast<size_t>(i)].Get()) s->GetGameObject()->SetActive(true);
}

void TStage::DeactiveStep(int i) {
  if (!IsStepAvailable(i)) return;
  if (auto* s = steps[static_cast<size_t>(i)].Get()) s->GetGameObject()->SetActive(false);
}

// A missing step counts as not skippable, like an index outside the stage.
bool TStage::IsSkip(int i) const {
  if (!IsStepAvailable(i)) return false;
  auto* s = steps[static_cast<size_t>(i)].Get();
  return s && s->isSkipAvailable;
}

void TStage::Restore() {
  if (auto* r = restore.Get()) r->RestoreStage();
  // Step 0 becomes active after the restore, also when the restore already moved on.
  ActiveStep(0);
}

// ---------------------------------------------------------------- race rules

void TutorialRaceRules::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Tutorial::TutorialRaceRules").Read("fuel", fuel);
}

// Looks for the rules on the current step's own object. Null means that the race runs without
// tutorial limits, so callers must handle it: it covers no core, no tutorial, a complete one, a
// missing step and a step without rules.
const TutorialRaceRules* TutorialRaceRules::Current() {
  auto* core = GameCore::Instance();
  auto* tutor = core ? core->GetTutorial() : nullptr;
  if (!tutor || tutor->IsTutorialComplete()) return nullptr;
  auto* step = tutor->CurrentStep();
  return step ? step->GetGameObject()->GetComponent<TutorialRaceRules>() : nullptr;
}

}  // namespace Menu::Tutorial

// ---------------------------------------------------------------- driver

// The skip button's object may sit beside the driver; its button is looked for below it.
const Menu::WidgetTable TutorialBase::kWidgets{"TutorialBase",
                                               {
                                                   {"skipBtn", &TutorialBase::skipBtn, "", Menu::WidgetFlags::Relative},
                                                   Menu::OnClick("skipBtn", &TutorialBase::SkipTutorial),
                                               }};

void TutorialBase::Configure(const engine::Json& v) {
  // Cleared first so that configuring again replaces the stages instead of appending to them.
  stagePaths_.clear();
  widgets_.Read(v);
  const engine::Json* list = engine::json::GetArray(v, "stages", "TutorialBase");
  if (!list) return;
  for (auto& s : *list) {
    StagePaths paths;
    if (s.is_object())
      engine::json::Reader(s, "tutorial stage").Read("steps", paths.steps).Read("restore", paths.restore);
    else Logger::LogError("A tutorial stage is not an object; it has no steps");
    // An entry that is not an object is still added, with empty paths, so that the stages after it
    // keep the index that saved progress refers to.
    stagePaths_.push_back(std::move(paths));
  }
}

void TutorialBase::Awake() {
  // The tutorial runs through the loader, race and menu scenes.
  engine::GameObject::DontDestroyOnLoad(GetGameObject());
  Bind();
  // The report callback holds a reference that can expire, not a bare pointer, and gives an empty
  // value when the driver is gone.
  engine::Ref<TutorialBase> self(this);
  engine::StateReport::Set("tutorial", [self]() {
    auto* t = self.Get();
    if (!t) return engine::Json();
    auto* step = t->CurrentStep();
    return engine::Json{{"stage", t->Stage()},
                        {"step", t->Step()},
                        {"complete", t->IsTutorialComplete()},
                        {"stepObject", step ? step->GetGameObject()->Name() : std::string()},
                        {"arrowTarget", t->ArrowTarget()},
                        {"saved", engine::Prefs::GetInt(kTutorialStagesKey, -1)}};
  });
}

void TutorialBase::OnDestroy() { engine::StateReport::Remove("tutorial"); }

// Called from both Awake and Init, because either may come first; bound_ makes the second call do
// nothing. Configure must have run before the first call, since the paths are not read again
// afterwards.
void TutorialBase::Bind() {
  if (bound_) return;
  bound_ = true;
  stages.clear();
  for (auto& paths : stagePaths_) {
    TStage stage;
    for (auto& p : paths.steps) {
      engine::GameObject* obj = engine::FindRelative(*GetGameObject(), p);
      auto* step = obj ? obj->GetComponent<Menu::Tutorial::TStep>() : nullptr;
      // A missing step object keeps its place, so the stage's step numbers stay as authored.
      if (!step) Logger::LogError("Tutorial step ", p, " is missing; that step waits without graphics");
      stage.steps.emplace_back(step);
    }
    if (!paths.restore.empty()) {
      engine::GameObject* obj = engine::FindRelative(*GetGameObject(), paths.restore);
      stage.restore = obj ? obj->GetComponent<Menu::Tutorial::TRestoreBase>() : nullptr;
      if (!stage.restore) Logger::LogError("Tutorial restore ", paths.restore, " is missing");
    }
    stages.push_back(std::move(stage));
  }
  widgets_.Resolve(*this);
  // Needs the button resolved just above, and keeps it hidden until a step asks for it.
  SetSkipVisible(false);
}

// Places the cursor from saved progress. With a saved value of 1, stages 0 and 1 are marked
// complete and the tutorial resumes at stage 2, step 0; with -1 it starts at stage 0. If no stage
// is left after the saved one, the tutorial finishes at once.
void TutorialBase::Init() {
  Bind();
  int saved = engine::Prefs::GetInt(kTutorialStagesKey, -1);
  if (saved < -1) {
    Logger::LogWarning("Saved tutorial stage ", saved, " is out of range; the tutorial starts over");
    saved = -1;
  }
  for (int i = 0; i < static_cast<int>(stages.size()); ++i) {
    auto& stage = stages[static_cast<size_t>(i)];
    stage.Init(this);
    if (i <= saved) stage.isComplete = true;
  }
  stageIterator = saved + 1;
  stepIterator = 0;
  if (stageIterator < static_cast<int>(stages.size())) StartRoutine(LoadScreenWeiter());
  else FinishTutorial();
  ShowGraphic(true);
}

// Checks straight away and then every 0.3 seconds until static and user data are loaded, because a
// restore judges the player's state and would see nothing useful earlier.
engine::Routine TutorialBase::LoadScreenWeiter() {
  for (;;) {
    if (engine::Hook<IStartupBackend>::Get().IsStaticAndUserDataLoaded()) break;
    co_await engine::WaitSeconds{0.3};
  }
  if (stageIterator >= 0 && stageIterator < static_cast<int>(stages.size()))
    stages[static_cast<size_t>(stageIterator)].Restore();
  // Asked again after the restore, which may have moved the cursor to another step or stage.
  auto* step = CurrentStep();
  SetSkipVisible(step && step->isSkipAvailable);
}

// Null has several meanings: the cursor is past the last stage, the step index is outside the
// stage, or the step's object is missing. Callers check it before use.
Menu::Tutorial::TStep* TutorialBase::CurrentStep() const {
  if (stageIterator < 0 || stageIterator >= static_cast<int>(stages.size())) return nullptr;
  auto& stage = stages[static_cast<size_t>(stageIterator)];
  return stage.IsStepAvailable(stepIterator) ? stage.steps[static_cast<size_t>(stepIterator)].Get() : nullptr;
}

// Asks the step's own pointer first and falls back to the shared ones when it names nothing. Both
// are skipped unless the step's graphics are really visible in the hierarchy.
std::string TutorialBase::ArrowTarget() const {
  auto* step = CurrentStep();
  engine::GameObject* graphics = step ? step->activator.Get() : nullptr;
  if (isTutorialComplete || !graphics || !graphics->ActiveInHierarchy()) return {};
  if (auto* pointer = graphics->GetComponent<Menu::Tutorial::TPointer>())
    if (std::string target = pointer->PointedObject(); !target.empty()) return target;
  // Off the road the arrow shared by every step shows the way back.
  for (auto* shared : GetGameObject()->GetComponentsInChildren<Menu::Tutorial::TPointer>())
    if (std::string target = shared->PointedObject(); !target.empty()) return target;
  return {};
}

// Stores the wish apart from the result, so the button can return by itself when a race or a guide
// that held it back has ended.
void TutorialBase::SetSkipVisible(bool visible) {
  skipWanted_ = visible;
  ShowSkipWhereAllowed();
}

bool TutorialBase::IsRaceOnScreen() {
  auto* rt = engine::Runtime::Current();
  return rt && rt->Scenes().ActiveScene().Name() == kRaceScene;
}

void TutorialBase::ShowSkipWhereAllowed() {
  // Never over a race's pedals and buttons: during a race the skip waits for the menu. Like the
  // step's arrows it stays away while a story line or a part tutorial guides the player.
  const bool show =
      skipWanted_ && !IsRaceOnScreen() && isShowGraphic && !Menu::Tutorial::Guides::PartTutorialOnScreen();
  if (auto* b = skipBtn.Get(); b && b->ActiveSelf() != show) b->SetActive(show);
}

// Scene changes and guides do not notify the driver, so the button's conditions are checked every
// frame.
void TutorialBase::Update() { ShowSkipWhereAllowed(); }

// May call back into NextTo through PassStage when the stage's work is already done. The recursion
// moves on one stage at a time and ends at a stage with work left or at the end of the tutorial.
void TutorialBase::ActivateStep() {
  if (stageIterator < 0 || stageIterator >= static_cast<int>(stages.size())) return;
  auto& stage = stages[static_cast<size_t>(stageIterator)];
  // A stage whose work the player has already done (another way than the arrows', or before a
  // restart) is passed rather than asked for again.
  if (auto* r = stage.restore.Get(); r && r->IsStageDone()) {
    PassStage(GetTutorType());
    return;
  }
  stage.ActiveStep(stepIterator);
  SetSkipVisible(stage.IsSkip(stepIterator));
}

void TutorialBase::DeactivateStep() {
  if (stageIterator < 0 || stageIterator >= static_cast<int>(stages.size())) return;
  stages[static_cast<size_t>(stageIterator)].DeactiveStep(stepIterator);
  SetSkipVisible(false);
}

void TutorialBase::Restore() { ActivateStep(); }

void TutorialBase::Next(TutorType type) { NextTo(type, stepIterator + 1); }

// Aims one past the last step, which NextTo reads as the end of the stage. In a stage of three
// steps it asks for step 3, whatever the current step is.
void TutorialBase::PassStage(TutorType type) {
  if (stageIterator < 0 || stageIterator >= static_cast<int>(stages.size())) return;
  NextTo(type, static_cast<int>(stages[static_cast<size_t>(stageIterator)].steps.size()));
}

// Searches forward from the current step and never back. If steps 0 and 2 both name a report and
// the cursor is at 1, the answer is 2.
int TutorialBase::StepReportedBy(std::string_view report) const {
  if (isTutorialComplete || stageIterator < 0 || stageIterator >= static_cast<int>(stages.size())) return -1;
  const auto& steps = stages[static_cast<size_t>(stageIterator)].steps;
  for (int i = std::max(stepIterator, 0); i < static_cast<int>(steps.size()); ++i)
    if (auto* s = steps[static_cast<size_t>(i)].Get(); s && s->IsReportedBy(report)) return i;
  return -1;
}

// Looks at the whole stage, including steps already passed, unlike StepReportedBy.
bool TutorialBase::StageWaitsFor(std::string_view report) const {
  if (stageIterator < 0 || stageIterator >= static_cast<int>(stages.size())) return false;
  for (const auto& s : stages[static_cast<size_t>(stageIterator)].steps)
    if (auto* step = s.Get(); step && step->IsReportedBy(report)) return true;
  return false;
}

bool TutorialBase::CurrentStepWantsNamedReport() const {
  auto* step = CurrentStep();
  return step && !step->reportedBy.empty();
}

// All forward movement comes through here. The cursor only goes forward within a stage, so a late
// or repeated report for a step already passed changes nothing, nor does one for another tutorial
// type.
void TutorialBase::NextTo(TutorType type, int step) {
  if (isTutorialComplete || type != GetTutorType()) return;
  if (stageIterator < 0 || stageIterator >= static_cast<int>(stages.size())) return;
  if (step <= stepIterator) return;
  // Must come before the cursor moves, because DeactivateStep works on the step under it.
  if (stages[static_cast<size_t>(stageIterator)].IsStepAvailable(stepIterator)) DeactivateStep();
  stepIterator = step;
  auto& stage = stages[static_cast<size_t>(stageIterator)];
  if (!stage.IsStepAvailable(stepIterator)) {
    stage.isComplete = true;
    // Saved before the increment, so the stored number is the stage just completed and Init can
    // resume at the one after it.
    SaveStage(stageIterator);
    ++stageIterator;
    stepIterator = 0;
    if (stageIterator >= static_cast<int>(stages.size())) {
      FinishTutorial();
      return;
    }
  }
  ActivateStep();
}

// Remembers the flag as well as applying it, so that a step still in its delay obeys it when the
// wait ends.
void TutorialBase::ShowGraphic(bool show) {
  isShowGraphic = show;
  if (auto* step = CurrentStep()) step->ShowGraphic(show);
}

void TutorialBase::SaveStage(int stage) {
  Menu::Analytics::Send("loader6_hardtutor_stage" + std::to_string(stage));
  engine::Prefs::SetInt(kTutorialStagesKey, stage);
}

// Setting isTutorialComplete closes the way for later reports: NextTo and StepReportedBy both turn
// them down from here on.
void TutorialBase::FinishTutorial() {
  GameSettings::gameSettingSaves.SetIsHardTutorialComplete(true);
  isTutorialComplete = true;
  Menu::Analytics::Send("loader6_hardtutor_finish");
}

// The step is deactivated first, which also hides the skip button. The cursor stays where it was,
// so CurrentStep can still return a step afterwards; completion has to be tested separately.
void TutorialBase::SkipTutorial() {
  DeactivateStep();
  FinishTutorial();
}

// Touches the completion marks and the stored number; the cursor of the running tutorial is left
// alone.
void TutorialBase::ResetVerions() {
  for (auto& s : stages) s.isComplete = false;
  engine::Prefs::SetInt(kTutorialStagesKey, -1);
}
