/*
 * Builds the race display from templates and passes calls between the race manager, the player's
 * keys and the widgets on screen. A mode's Init runs the base Init first, which stores the manager
 * and screen canvas and creates the start light, dashboard and skill button; the mode then adds
 * its windows, the progress strip and, last, the bottom panel's binding. Widgets are kept in Ref
 * fields and tested before use, so a missing template costs its own feature while the other calls
 * go on. ToMenu and Reload share isLock, so the scene is left once, whichever comes first.
 */
#include "race/hud/UIGameplayManager.h"

#include "car/CarController.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/ResourceController.h"
#include "core/ScreenLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "race/hud/Dashboard.h"
#include "race/hud/MapProgress.h"
#include "race/hud/RaceText.h"
#include "race/hud/SkillBtn.h"
#include "race/hud/TrafficLight.h"
#include "race/hud/UIParamsUpdater.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/windows/FinishWindow.h"
#include "race/windows/MarathoneWindow.h"
#include "race/windows/PauseWindow.h"
#include "race/windows/PrepareStartWindow.h"
#include "race/windows/TutorPrepareStartWindow.h"

namespace Gameplay {

namespace {
constexpr int kMenuScene = 1;
constexpr int kRaceScene = 2;
// Where the race display's templates are: screen items below the screen canvas, windows with
// their own canvas at the scene root.
constexpr const char* kScreenItems = "race/ScreenItems/";
constexpr const char* kWindows = "race/Windows/";
// The progress strip reports the race's progress in steps of this many percent (100: never).
constexpr int kNoProgressReports = 100;
constexpr int kTutorialProgressStep = 2;

// With a GameCore the scene changes behind the loading screen given by type. Without one the
// runtime loads the scene directly and type has no effect; with neither, only the time scale is
// reset.
void LoadScene(int index, ScreenLoader::SLType type) {
  // A paused race leaves at normal speed.
  engine::Time::SetTimeScale(1);
  if (auto* core = GameCore::Instance()) {
    core->LoadScene(index, type, ScreenLoader::ScreenVariantType::FromGameplay);
  } else if (auto* rt = engine::Runtime::Current()) {
    rt->Scenes().LoadSceneAsync(index);
  }
}

/// The component T of a created item; an error when the template lacks it.
template <class T>
T* ItemComponent(engine::GameObject* item, const char* name) {
  // A null item gives null without this error; the message is kept for a template that loaded but
  // has no T.
  T* c = item ? item->GetComponent<T>() : nullptr;
  if (item && !c) Logger::LogError("The race display's ", name, " has no ", name, " component");
  return c;
}

/// A screen canvas for a race scene that has none, so the screen items still show.
engine::GameObject* MakeScreenCanvas() {
  // The object needs no cleanup here: it becomes uiScreenCanvParent and the parent of the screen
  // items. The match value 0.5 weighs screen width and height equally when scaling.
  auto* g = engine::GameObject::Create("RaceScreenCanvas");
  g->AddComponent<engine::RectTransform>();
  auto* canvas = g->AddComponent<engine::Canvas>();
  canvas->SetSortingLayerName("UI");
  auto* scaler = g->AddComponent<engine::CanvasScaler>();
  scaler->SetMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetMatchWidthOrHeight(0.5f);
  return g;
}
}  // namespace

// ---------------------------------------------------------------- base

engine::Ref<UIGameplayManagerBase> UIGameplayManagerBase::current_;

// Asks for the state in the hierarchy, so a window that is active itself but sits below a hidden
// parent counts as not shown. Null, as for a window the mode never created, gives false.
bool UIGameplayManagerBase::Shown(const engine::Component* window) {
  return window && window->GetGameObject()->ActiveInHierarchy();
}

void UIGameplayManagerBase::Init(GameplayManagerBase* manager, engine::GameObject* screenCanvas) {
  // Set before the items are created, so Current() already answers while they are being set up.
  current_ = this;
  gameplayManager = manager;
  if (!screenCanvas) {
    Logger::LogWarning("The race scene has no screen canvas; the race display makes its own");
    screenCanvas = MakeScreenCanvas();
  }
  // Must be set before the first InstanceUiResource call with a screen parent, since that call
  // reads the parent from this field.
  uiScreenCanvParent = screenCanvas;
  trafficLight = ItemComponent<TrafficLight>(InstanceUiResource("TrafficLight", true), "TrafficLight");
  if (trafficLight) trafficLight->Init(manager, this);
  // A virtual call: the mode decides which dashboard is made. The result is kept as the base type
  // here, and BindBottomPanel later casts it back to the modes' panel.
  dashboardBase = InstanceDashbord();
  skillBtn = ItemComponent<SkillBtn>(InstanceUiResource("SkillBtn", true), "SkillBtn");
  if (skillBtn) skillBtn->Init(TypeSkill::Speedup, this);
  isLock = false;
}

// The flag picks both the folder and the parent: ("PauseBtn", true) loads
// "race/ScreenItems/PauseBtn" below the screen canvas, ("PausePanelCanv", false) loads
// "race/Windows/PausePanelCanv" with no parent. The unload comes after the instance has been made.
engine::GameObject* UIGameplayManagerBase::InstanceUiResource(const std::string& name, bool isScreenParentNeed) {
  engine::Transform* parent = nullptr;
  if (isScreenParentNeed && uiScreenCanvParent) parent = &uiScreenCanvParent->GetTransform();
  auto* item = ResourceController::LoadObj((isScreenParentNeed ? kScreenItems : kWindows) + name).Instantiate(parent);
  ResourceController::UnloadAllResource();
  return item;
}

void UIGameplayManagerBase::ActiveTrafficLight(bool active) {
  if (trafficLight) trafficLight->ActiveNumState(active);
}

void UIGameplayManagerBase::SetNumStepTrafficLight(int step) {
  if (trafficLight) trafficLight->SetNum(step);
}

void UIGameplayManagerBase::ToMenu() {
  if (isLock) return;
  // Locked before the load begins, so a second press, or a Reload during the load, returns at the
  // check above.
  isLock = true;
  LoadScene(kMenuScene, ScreenLoader::SLType::ProgressBar);
  if (auto* sl = ScreenLoader::Instance()) sl->SetProgress(51);
}

void UIGameplayManagerBase::Reload() {
  if (isLock) return;
  isLock = true;
  LoadScene(kRaceScene, ScreenLoader::SLType::Fader);
}

// Does nothing without a manager. A manager without an entry for the player still gets the
// surrender, because only a finished entry stops it.
void UIGameplayManagerBase::SurranderAfterFuelEnd() {
  auto* m = gameplayManager.Get();
  if (!m) return;
  // A car that coasted over the line meanwhile has finished; it does not surrender as well.
  if (const CarStatus* user = m->UserEntry(); user && user->isFinish) return;
  m->SurrendedFuelEnd();
}

void UIGameplayManagerBase::ShowSkillButton(bool show) {
  if (skillBtn) skillBtn->GetGameObject()->SetActive(show);
}

void UIGameplayManagerBase::StopSkillButton() {
  if (skillBtn) skillBtn->Stop();
}

// The feed is a component of the car's own object, so that object owns it and the caller only
// borrows the returned pointer.
IDashboardFeed* UIGameplayManagerBase::AddParamsUpdater(CarController& car) {
  auto* feed = car.GetGameObject()->AddComponent<UIParamsUpdater>();
  feed->Init(&car, this);
  return feed;
}

void UIGameplayManagerBase::Update() {
  using engine::Input;
  using engine::KeyCode;
  // Both keys share one condition, so pressing them in the same frame clicks once. A hidden skill
  // button ignores them, which keeps the keys in step with ShowSkillButton.
  if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Up))
    if (auto* skill = skillBtn.Get(); skill && skill->GetGameObject()->ActiveInHierarchy()) skill->Click();
  if (Input::GetKeyDown(KeyCode::Escape)) BackKey();
}

// Only a scale of exactly 0 is changed; any other scale is left as it stands.
void UIGameplayManagerBase::OnDestroy() {
  // Leaving a paused race in any way never leaves the game standing still.
  if (engine::Time::TimeScale() == 0) engine::Time::SetTimeScale(1);
}

BottomPanel* UIGameplayManagerBase::CreateBottomPanel() {
  return ItemComponent<BottomPanel>(InstanceUiResource("BottomPanel", true), "BottomPanel");
}

// ---------------------------------------------------------------- the modes

Gameplay::DashboardBase* UIGameplayManagerMode::InstanceDashbord() { return CreateBottomPanel(); }

// Ticks that arrive before BindBottomPanel has run, or when it found no panel, are dropped, as
// bottomPanel is still null.
void UIGameplayManagerMode::TickRaceTime(float seconds) {
  if (bottomPanel && bottomPanel->timerTxt) bottomPanel->timerTxt->SetText(RaceText::General(seconds));
}

void UIGameplayManagerMode::UserFuelEnd() {
  if (bottomPanel) bottomPanel->SurrendBtnOpen();
}

void UIGameplayManagerMode::CarBoosted(int mod) {
  if (bottomPanel) bottomPanel->CarBoostDetect(mod);
}

// A light that has never counted also reads as completed, so this test alone does not hold back a
// pause before the start. It does refuse a new pause while the light counts a paused race back in.
void UIGameplayManagerMode::PauseOpen(int) {
  if (!pausePanel || !trafficLight || !trafficLight->IsCompleted()) return;
  pausePanel->Open();
}

void UIGameplayManagerMode::PauseClose() {
  if (pausePanel) pausePanel->Close();
}

// The open window is handled before the button, so one key press closes one thing: the leave
// question, else the window. Only with the window closed can the key open it, and then under the
// same conditions as a click on the button.
void UIGameplayManagerMode::BackKey() {
  auto* pause = pausePanel.Get();
  if (!pause) return;
  if (pause->IsOpen()) {
    // The leave question is answered "no" first; the window itself resumes the race.
    if (pause->ynDialog && pause->ynDialog->ActiveSelf()) pause->YNDialogClick(false);
    else PauseClose();
    return;
  }
  if (auto* button = pauseBtn.Get(); button && button->GetGameObject()->ActiveInHierarchy() && button->IsInteractable())
    PauseOpen(0);
}

void UIGameplayManagerMode::ActiveMapProgressScreen(bool active) {
  if (mapProgress) mapProgress->SetProgressLiderbordActive(active);
}

void UIGameplayManagerMode::ActivePauseBtn(bool active) {
  if (pauseBtn) pauseBtn->GetGameObject()->SetActive(active);
}

// With withPause false, pausePanel and pauseBtn stay null, which by itself turns BackKey and
// PauseOpen into no-ops. The base Init must have run, since the manager and the screen canvas are
// read here.
void UIGameplayManagerMode::InitPauseAndProgress(bool withPause, int progressStep) {
  auto* m = gameplayManager.Get();
  if (withPause) {
    pausePanel = ItemComponent<PauseWindow>(InstanceUiResource("PausePanelCanv", false), "PausePanelCanv");
    if (pausePanel) pausePanel->Init(m, this);
    pauseBtn = ItemComponent<engine::Button>(InstanceUiResource("PauseBtn", true), "PauseBtn");
    if (pauseBtn)
      pauseBtn->onClick.Add([self = engine::Ref<UIGameplayManagerMode>(this)] {
        // The handler holds a Ref instead of a bare this, so a click that comes after the display
        // is gone does nothing.
        if (self) self->PauseOpen(0);
      });
  }
  mapProgress = ItemComponent<Gameplay::MapProgress>(InstanceUiResource("MapProgress", true), "MapProgress");
  if (mapProgress) mapProgress->Init(m, progressStep);
}

void UIGameplayManagerMode::BindBottomPanel() {
  // Done before the panel check, so the light's number is hidden even when the set-up stops below.
  ActiveTrafficLight(false);
  // Reads what InstanceDashbord returned during the base Init, so this fails if it is called
  // earlier. A dashboard of another type casts to null as well.
  bottomPanel = dynamic_cast<BottomPanel*>(DashboardBase());
  if (!bottomPanel) {
    Logger::LogError("The race display's dashboard is not a bottom panel; the race cannot be driven");
    return;
  }
  bottomPanel->Init(this, gameplayManager.Get());
}

// The order matters: the base Init supplies the canvas and dashboard that the later steps use, and
// the panel is bound once the windows, pause button and progress strip exist.
void UIGameplayManagerStandard::Init(GameplayManagerBase* manager, engine::GameObject* screenCanvas) {
  UIGameplayManagerBase::Init(manager, screenCanvas);
  prepareStartWindow = ItemComponent<PrepareStartWindow>(InstanceUiResource("CompaignPrepareStartCanv", false),
                                                         "CompaignPrepareStartCanv");
  if (prepareStartWindow) prepareStartWindow->Init(manager);
  finishWindow =
      ItemComponent<::FinishWindow>(InstanceUiResource("CompaignRaceFinishCanv", false), "CompaignRaceFinishCanv");
  if (finishWindow) finishWindow->Init(manager);
  InitPauseAndProgress(true, kNoProgressReports);
  BindBottomPanel();
}

void UIManagerMarathone::Init(GameplayManagerBase* manager, engine::GameObject* screenCanvas) {
  UIGameplayManagerBase::Init(manager, screenCanvas);
  marathoneWindow = ItemComponent<::MarathoneWindow>(InstanceUiResource("MarathoneCanv", false), "MarathoneCanv");
  if (marathoneWindow) marathoneWindow->Init(manager);
  InitPauseAndProgress(true, kNoProgressReports);
  // Created here without a limit; the time is given to it later by SetTimeOut.
  timerOut = ItemComponent<TimerOut>(InstanceUiResource("TimerOut", true), "TimerOut");
  BindBottomPanel();
}

bool UIGameplayManagerMode::IsWindowOnScreen() const { return Shown(pausePanel.Get()); }

// Adds this mode's own windows to the pause window checked by the mode class. A new window in a
// mode has to be added to its override, or it will not be reported.
bool UIGameplayManagerStandard::IsWindowOnScreen() const {
  return UIGameplayManagerMode::IsWindowOnScreen() || Shown(prepareStartWindow.Get()) || Shown(finishWindow.Get());
}

bool UIManagerMarathone::IsWindowOnScreen() const {
  return UIGameplayManagerMode::IsWindowOnScreen() || Shown(marathoneWindow.Get());
}

void UIManagerMarathone::TickRaceTime(float seconds) {
  UIGameplayManagerMode::TickRaceTime(seconds);
  // Passes the time left: with a limit of 90 seconds and 30.5 run, the timer gets 59.5. Past the
  // limit the value goes negative, as nothing is clamped here.
  if (timerOut) timerOut->TickTimer(maxTimeOut - seconds);
}

// Dividing as float keeps fractions, so 90500 gives 90.5 seconds. Call it before the race time
// ticks, because maxTimeOut is 0 until then.
void UIManagerMarathone::SetTimeOut(int milliseconds) {
  maxTimeOut = static_cast<float>(milliseconds) / 1000.f;
  if (timerOut) timerOut->Init(gameplayManager.Get(), milliseconds);
}

void UIManagerMarathone::ActiveTopScreenItems(bool active) {
  // Disables the button component and leaves its object active, unlike ActivePauseBtn, which
  // switches the whole object.
  if (pauseBtn) pauseBtn->SetEnabled(active);
  ActiveMapProgressScreen(active);
  if (timerOut) timerOut->GetGameObject()->SetActive(active);
}

void UIManagerTutorial::Init(GameplayManagerBase* manager, engine::GameObject* screenCanvas) {
  UIGameplayManagerBase::Init(manager, screenCanvas);
  prepareStartWindow = ItemComponent<::TutorPrepareStartWindow>(InstanceUiResource("TutorPrepareStartCanv", false),
                                                                "TutorPrepareStartCanv");
  if (prepareStartWindow) prepareStartWindow->Init(manager);
  finishWindow =
      ItemComponent<::FinishWindow>(InstanceUiResource("CompaignRaceFinishCanv", false), "CompaignRaceFinishCanv");
  if (finishWindow) finishWindow->Init(manager);
  // The tutorial has no pause window or button, and its progress strip reports in steps of 2
  // percent.
  InitPauseAndProgress(false, kTutorialProgressStep);
  BindBottomPanel();
}

bool UIManagerTutorial::IsWindowOnScreen() const {
  return UIGameplayManagerMode::IsWindowOnScreen() || Shown(prepareStartWindow.Get()) || Shown(finishWindow.Get());
}

// Without a progress strip the result is 0, the same as at the start of the race.
int UIManagerTutorial::MapProgress() const { return mapProgress ? mapProgress->GetCurrentProgressUser() : 0; }

}  // namespace Gameplay
