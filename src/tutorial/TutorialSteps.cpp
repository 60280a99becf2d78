#include "tutorial/TutorialSteps.h"

#include <memory>

#include "core/FaderScreen.h"
#include "core/GameCore.h"
#include "core/Guides.h"
#include "core/Logger.h"
#include "core/ScreenLoader.h"
#include "core/SplashScreen.h"
#include "data/CarType.h"
#include "data/DataManager.h"
#include "data/Loot.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/ObjectPath.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/DataCompain.h"
#include "race/hud/UIGameplayManager.h"
#include "track/SkinsCarSave.h"
#include "tutorial/PointAt.h"
#include "tutorial/TutorialScreens.h"
#include "ui/BaseView.h"
#include "ui/FromRaceOpenInfo.h"
#include "ui/ParentView.h"
#include "ui/UIManager.h"

namespace Menu::Tutorial {

namespace {
constexpr const char* kMenuScene = "Menu";
// The pointer's name for a race on screen.
constexpr const char* kRaceView = "Race";
constexpr int kMenuReadyProgress = 98, kLoaderGoneProgress = 99;

TutorialScreens& Screens() { return engine::Hook<TutorialScreens>::Get(); }

void Advance(int stage) {
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, stage, -1);
}

bool IsViewOpen(Menu::ViewType type) {
  auto* ui = UIManager::Instance();
  auto* view = ui ? ui->GetViewController(type) : nullptr;
  return view && view->IsOpened();
}

/// Whether a loading screen (the start splash, the one after a race, the fader) stands over the scene.
bool IsLoadingScreenShown() {
  auto* sl = ScreenLoader::Instance();
  if (!sl) return false;
  const engine::Component* screens[] = {sl->StartScreen(), sl->FromGameplayScreen(), sl->FaderBar()};
  for (const engine::Component* screen : screens)
    if (screen && screen->GetGameObject()->ActiveInHierarchy()) return true;
  return false;
}

void OpenCampaignUnlessOpen() {
  if (!IsViewOpen(Menu::ViewType::Compaingns)) Screens().OpenCampaign();
}

void OpenWorkspaceUnlessOpen(int carId) {
  if (!IsViewOpen(Menu::ViewType::Workspace)) Screens().OpenWorkspace(carId);
}

/// Whether that part slot of that car is built (false without the car catalogue or the car).
bool IsPartBuilt(int carId, int slot) {
  CarDatabase* db = CarDatabase::Current();
  CarInfo* car = db ? db->GetCarInfoAtId(carId) : nullptr;
  if (!car || slot < 1 || slot > static_cast<int>(car->arrLoots.size())) return false;
  return car->arrLoots[static_cast<size_t>(slot - 1)] == 1;
}

}  // namespace

void LogMissingScreen(const char* what) {
  Logger::LogWarning("Tutorial: ", what, " is not in the game yet; the step waits for the player's report");
}

bool IsMenuReady() {
  auto* sl = ScreenLoader::Instance();
  const int progress = sl ? sl->GetProgress() : 100;
  auto* rt = engine::Runtime::Current();
  return progress > kMenuReadyProgress && rt && rt->Scenes().ActiveScene().Name() == kMenuScene;
}

// ---------------------------------------------------------------- step kinds

engine::Routine MenuReadyStep::Waiter() {
  co_await engine::WaitUntil{[] { return IsMenuReady(); }};
  if (ShowsOnMenuReady()) ShowAsAllowed();
  // A stage resumed after a restart wakes its first step even when its restore has already moved
  // on: that step is not the player's, and opens nothing.
  if (IsCurrent()) WaitForLoadMenu();
}

engine::Routine Radudera::LobbyCompanyStep::Waiter() {
  for (;;) {
    auto* sl = ScreenLoader::Instance();
    if (!sl || sl->CurrentActiveType() == ScreenLoader::SLType::None || sl->GetProgress() >= kLoaderGoneProgress) break;
    co_await engine::WaitSeconds{timeShow};
  }
  ShowAsAllowed();
}

void CloseBuildStep::WaitForLoadMenu() {
  if (IsViewOpen(Menu::ViewType::Workspace)) return;
  Screens().OpenWorkspace(kCarId);
  // A built slot's panel has nothing left to do: the workspace alone, with the arrow on its way on.
  if (!IsPartBuilt(kCarId, kSlot)) Screens().ClickOnPart(kSlot, "Turbine");
}

void Tamok::WinRewardStep::WaitForLoadMenu() {
  auto* ui = UIManager::Instance();
  if (!ui) {
    Logger::LogError("Tutorial: no menu to open the win screen in");
    return;
  }
  auto element = std::make_shared<Menu::LootElement>();
  element->resType = Menu::ResType::Silver;
  element->elCount = kSilver;
  auto open = std::make_shared<Menu::Reward::WinRewardOpen>();
  open->loot = std::make_shared<Menu::Loot>(element);
  open->stars = kStars;
  ui->OpenWindow(Menu::ViewType::WinReward, open);
}

engine::Routine NewSkinStep::Waiter() {
  // No early show: the popup comes first, the pointer after the delay.
  co_await engine::WaitUntil{[] { return IsMenuReady(); }};
  // Woken by a stage restore that has passed the stage (the skin is worn already): no popup.
  if (!IsCurrent()) co_return;
  Gameplay::SkinsCarSave::GetSave().SkinOpen(kCarId, kSkinId);
  // The popup's open button is what moves this step on; without the popup, or once the player
  // has left it another way (its continue), he would wait for a button that is not there, so the
  // step hands over to the skins item: the next tap there is that step's, not this one's.
  auto handOver = [this] {
    if (auto* t = tutorialBase.Get(); t && IsCurrent()) Advance(t->Stage());
  };
  if (!Screens().OpenNewSkinContent(kSkinId)) {
    handOver();
    co_return;
  }
  // The popup may wait in the queue behind another one: it has to have shown before its closing
  // means anything. The pointer shows after the step's delay.
  bool seen = false;
  const double showAt = engine::Time::GameTime() + timeShow;
  bool shown = false;
  for (;;) {
    const bool open = IsViewOpen(Menu::ViewType::PopupOpenNewContent);
    if (seen && !open) break;
    seen = seen || open;
    if (!shown && engine::Time::GameTime() >= showAt) {
      shown = true;
      ShowAsAllowed();
    }
    co_await engine::NextFrame{};
  }
  if (!shown) ShowAsAllowed();
  handOver();
}

void TakeNewCarStep::Configure(const engine::Json& v) {
  TStep::Configure(v);
  int type = static_cast<int>(carType);
  engine::json::Reader(v, "Menu::Tutorial::TakeNewCarStep").Read("carType", type);
  carType = Menu::CarTypeFromInt(type);
  if (carType == Menu::CarType::Non)
    Logger::LogError("TakeNewCarStep: car class ", type, " is none; the step waits for the take");
}

void TakeNewCarStep::OnFirstActive() {
  TStep::OnFirstActive();
  StartRoutine(WaitForTheCar());
}

engine::Routine TakeNewCarStep::WaitForTheCar() {
  const Menu::CarType type = carType;
  co_await engine::WaitUntil{[this, type] {
    CarDatabase* db = CarDatabase::Current();
    // The win screen's take is a report of this stage too: it goes first, or it would count
    // for the step after this one.
    return IsCurrent() && type != Menu::CarType::Non && db && db->IsCarTypeOpened(type) &&
           !IsViewOpen(Menu::ViewType::WinReward);
  }};
  if (auto* t = tutorialBase.Get()) t->Next(t->GetTutorType());
}

void NewSwampCompanyStep::WaitForLoadMenu() { OpenCampaignUnlessOpen(); }

void SelectSkinStep::WaitForLoadMenu() { Screens().LockSkinsScroll(); }

void WorkspaceOpenRestoreStep::WaitForLoadMenu() {
  OpenWorkspaceUnlessOpen(kCarId);
  Advance(-1);
}

void SkiperStageStep::Configure(const engine::Json& v) {
  TStep::Configure(v);
  engine::json::Reader(v, "Menu::Tutorial::SkiperStageStep").Read("stageNum", stageNum);
}

void SkiperStageStep::OnFirstActive() { Advance(stageNum); }

// ---------------------------------------------------------------- pointers

void PointerOnView::Configure(const engine::Json& v) {
  std::vector<std::string> names;
  std::string one;
  targets_.clear();
  engine::json::Reader(v, "Menu::Tutorial::PointerOnView")
      .Read("views", names)
      .Read("view", one)
      .Read("targets", targets_)
      .Read("forAnyStep", forAnyStep_);
  if (names.empty() && !one.empty()) names.push_back(one);
  screens_.clear();
  for (const std::string& name : names) {
    Screen s;
    if (name == kRaceView) s.race = true;
    else if (!(s.view = ViewTypeFromString(name)))
      Logger::LogError("Tutorial pointer: \"", name, "\" is no screen; its arrow never shows");
    screens_.push_back(s);
  }
}

void PointerOnView::Awake() {
  // The step this pointer shows for: the nearest step above it.
  for (engine::Transform* t = GetTransform().Parent(); t && !step_; t = t->Parent())
    step_ = t->GetGameObject()->GetComponent<TStep>();
  // A pointer of every step: the tutorial it sits in.
  for (engine::Transform* t = GetTransform().Parent(); t && forAnyStep_ && !tutorial_; t = t->Parent())
    tutorial_ = t->GetGameObject()->GetComponent<TutorialBase>();
}

bool PointerOnView::IsOnDisplay(Menu::ViewType view) {
  auto* ui = UIManager::Instance();
  // A queued popup (the new-car popup, the level-up) stands over whatever screen is on display
  // while it is open: that screen's arrow would stand beside the popup or under it.
  for (auto* v : ui ? ui->Views() : std::vector<BaseView*>{})
    if (v->IsWaterfall() && v->IsOpened()) return v->GetViewType() == view;
  auto* top = ui ? ui->TopView() : nullptr;
  return top && top->GetViewType() == view;
}

bool PointerOnView::IsViewOnTop(const ::BaseView& view) {
  auto* ui = UIManager::Instance();
  if (!ui || !view.IsOpened()) return false;
  for (auto* v : ui->Views())
    if (v != &view && v->IsWaterfall() && v->IsOpened()) return false;
  return view.IsWaterfall() || ui->TopView() == &view;
}

bool PointerOnView::IsRaceOnDisplay() {
  auto* rt = engine::Runtime::Current();
  if (UIManager::Instance() || !rt || rt->Scenes().ActiveScene().Name() != TutorialBase::kRaceScene) return false;
  // The race itself, not one of its windows: a caption over the track would stand out behind
  // the line-up, the pause or the finish window.
  auto* race = Gameplay::UIGameplayManagerBase::Current();
  return !(race && race->IsWindowOnScreen());
}

bool PointerOnView::CurrentStepLeavesIt() const {
  auto* t = tutorial_.Get();
  TStep* step = t && !t->IsTutorialComplete() ? t->CurrentStep() : nullptr;
  engine::GameObject* graphics = step ? step->activator.Get() : nullptr;
  if (!graphics || !graphics->ActiveInHierarchy()) return false;
  auto* own = graphics->GetComponentInChildren<PointerOnView>();
  if (!own) own = graphics->GetComponent<PointerOnView>();
  return !own || own->ShownArrow() == -1;
}

bool PointerOnView::StepIsCurrent() const {
  if (forAnyStep_) return CurrentStepLeavesIt();
  // A pointer outside a step (a test's) always counts as current.
  if (!step_) return true;
  auto* t = step_->tutorialBase.Get();
  // A stage restored after a restart activates its first step again after moving on: that
  // step is not the one the player is at, and shows nothing.
  return t && !t->IsTutorialComplete() && t->CurrentStep() == step_.Get();
}

int PointerOnView::ShownArrow() const {
  // Nothing points at a screen that the loading screen still hides, and a part tutorial
  // explaining the screen goes first: one guide at a time.
  if (!StepIsCurrent() || IsLoadingScreenShown() || Guides::PartTutorialOnScreen()) return -1;
  auto& t = GetTransform();
  for (size_t i = 0; i < screens_.size(); ++i) {
    const Screen& s = screens_[i];
    if (!(s.race ? IsRaceOnDisplay() : s.view && IsOnDisplay(*s.view))) continue;
    // An arrow that follows its control stands aside while that control is not on screen (the
    // build button of a closed part panel): a later arrow of the same screen points at the
    // control that leads to it.
    if (static_cast<int>(i) < t.ChildCount())
      if (auto* follow = t.GetChild(static_cast<int>(i))->GetGameObject()->GetComponent<PointAt>();
          follow && !follow->FindTarget() && HasLaterArrowOn(i))
        continue;
    return static_cast<int>(i);
  }
  return -1;
}

bool PointerOnView::HasLaterArrowOn(size_t i) const {
  for (size_t j = i + 1; j < screens_.size(); ++j)
    if (screens_[j].race == screens_[i].race && screens_[j].view == screens_[i].view) return true;
  return false;
}

std::string PointerOnView::PointedObject() const {
  if (!GetGameObject()->ActiveInHierarchy()) return {};
  const int shown = ShownArrow();
  if (shown < 0) return {};
  // An arrow that follows its button names the path it found on screen.
  auto& t = GetTransform();
  if (shown < t.ChildCount())
    if (auto* follow = t.GetChild(shown)->GetGameObject()->GetComponent<PointAt>()) {
      if (!follow->Target()) return {};
      for (const auto& path : follow->targets)
        if (engine::FindShown(path) == follow->Target()) return path;
    }
  return shown < static_cast<int>(targets_.size()) ? targets_[static_cast<size_t>(shown)] : std::string();
}

// The arrows are set as soon as the pointer shows, so that no frame draws the authored ones all
// at once, and again every frame as the screens change.
void PointerOnView::OnEnable() { Update(); }

void PointerOnView::Update() {
  auto& t = GetTransform();
  const int shown = ShownArrow();
  for (int i = 0; i < t.ChildCount(); ++i) {
    engine::GameObject* arrow = t.GetChild(i)->GetGameObject();
    if (arrow->ActiveSelf() != (i == shown)) arrow->SetActive(i == shown);
  }
}

}  // namespace Menu::Tutorial

// ---------------------------------------------------------------- restores

void WinStepRestore::RestoreStage() { Menu::Tutorial::Advance(-1); }

void BuiltPartStageRestore::Configure(const engine::Json& v) {
  engine::json::Reader(v, "BuiltPartStageRestore").Read("carId", carId).Read("slot", slot);
}

bool BuiltPartStageRestore::IsStageDone() const { return Menu::Tutorial::IsPartBuilt(carId, slot); }

void DoneStageRestore::RestoreStage() {
  auto* core = GameCore::Instance();
  auto* t = core ? core->GetTutorial() : nullptr;
  if (t && IsStageDone()) t->PassStage(t->GetTutorType());
}

void WornSkinStageRestore::Configure(const engine::Json& v) {
  engine::json::Reader(v, "WornSkinStageRestore").Read("carId", carId).Read("skin", skin);
}

bool WornSkinStageRestore::IsStageDone() const {
  CarDatabase* db = CarDatabase::Current();
  const CarInfo* car = db ? db->GetCarInfoAtId(carId) : nullptr;
  return car && car->stars > 0 && car->unicSkinPuted == skin;
}

void PassedLevelStageRestore::Configure(const engine::Json& v) {
  engine::json::Reader(v, "PassedLevelStageRestore").Read("campaign", campaign).Read("level", level);
}

bool PassedLevelStageRestore::IsStageDone() const {
  auto* dm = DataManager::Instance();
  auto* progress = dm ? dm->GetDataModel<DataCompain>() : nullptr;
  if (!progress) return false;
  // Read only: asking the model for a campaign it lacks would add one.
  for (const auto& c : progress->Compains())
    if (c->CompaignId() == campaign) {
      const DataCompain::Mission* m = c->GetMission(level);
      return m && m->UserStars() > 0;
    }
  return false;
}

void LearnNewCompanyStepRestore::RestoreStage() {
  CarDatabase* db = CarDatabase::Current();
  if (!db) {
    Logger::LogError("Tutorial restore: no car catalogue; the stage starts from its first step");
    return;
  }
  if (db->IsCarTypeOpened(Menu::CarType::Swamp)) Menu::Tutorial::Advance(7);
  if (db->IsCarTypeOpened(Menu::CarType::Snow)) Menu::Tutorial::Advance(8);
}
