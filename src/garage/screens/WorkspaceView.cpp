/*
 * Shows one car at a time on a world-space stand, with the upgrade block or the skins list beside
 * it, and routes the player on to the lobby, the campaign or the loot search. Init creates the
 * stand once, outside the interface. Opening the view then picks a car, builds it on the stand,
 * raises the canvases above it and hands the same car to the upgrade block. Switching cars repeats
 * that path after the canvas orders are reset, because the raise adds to the current orders. The
 * exits close this view before opening the next, and leaving empties the stand and restores the
 * camera size.
 */
#include "garage/screens/WorkspaceView.h"

#include <algorithm>
#include <cmath>

#include "car/CarController.h"
#include "car/CarSettingsUpgrade.h"
#include "car/ICarVisualize.h"
#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/ResourceController.h"
#include "core/SoundController.h"
#include "core/TutorialBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/CarSetting.h"
#include "garage/screens/CarUpgrade.h"
#include "garage/screens/Skins.h"
#include "ui/ParentView.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"

using Menu::Analytics;
using Menu::SoundClipType;
using Menu::SoundController;
using Menu::Workspace::WorkspaceOpenInfo;

// ---------------------------------------------------------------- the stand

void WorkspaceCarScene::Configure(const engine::Json& values) {
  // Any other array length leaves the offset untouched, and an entry that is not a number keeps
  // the old value of that axis alone.
  if (auto* a = engine::json::GetArray(values, "offset", "WorkspaceCarScene"); a && a->size() == 2)
    offset = {static_cast<float>(engine::json::AsDouble((*a)[0]).value_or(offset.x)),
              static_cast<float>(engine::json::AsDouble((*a)[1]).value_or(offset.y))};
}

// Instantiates the named car template as a child of the stand. A template without a CarController
// is destroyed at once, so a failed load leaves no stray object behind and the caller only has to
// test for null.
CarController* WorkspaceCarScene::LoadCar(const std::string& name) {
  auto tpl = ResourceController::LoadCar(name);
  engine::GameObject* obj = tpl ? tpl.Instantiate(&GetTransform()) : nullptr;
  auto* controller = obj ? obj->GetComponent<CarController>() : nullptr;
  if (!controller) {
    Logger::LogError("Car isn't find ", name);
    if (obj) engine::GameObject::DestroyImmediate(obj);
    return nullptr;
  }
  return controller;
}

// Does not remove a car already standing: carOnStand would be overwritten and the old object left
// in the scene, so DestroyPrevCar has to run first, as OpenStand does. The stand itself is active
// even when no car could be placed.
void WorkspaceCarScene::InitStand(const std::string& carName, engine::Vector2) {
  GetGameObject()->SetActive(true);
  auto* db = CarDatabase::Current();
  CarInfo* car = db ? db->GetCarInfoAtName(carName) : nullptr;
  if (!car || !car->carSetting) {
    Logger::LogError("Workspace: no car named ", carName, "; the stand stays empty");
    return;
  }
  // A car without a template leaves the stand empty; the block stays usable.
  CarController* controller = LoadCar(car->SettingName());
  if (!controller) return;
  engine::GameObject* obj = controller->GetGameObject();
  carOnStand = obj;
  carController = controller;
  auto& t = obj->GetTransform();
  // A deeper body lifts the car further. With offset.y 0 and yMin -0.5 the car sits at 0 - 1.86 +
  // 0.5 + 0.9 = -0.46.
  const float yMin = controller->GetSettings().rectBodycar.yMin;
  t.SetLocalPosition({offset.x, offset.y - 1.86f + std::fabs(yMin) + 0.9f, 0});
  t.SetLocalRotation(10);
  const engine::Vector2 s = t.LocalScale();
  t.SetLocalScale({s.x + 0.3f * s.x, s.y + 0.3f * s.x});
  // The part bonuses go into the upgrade before the controller is initialised with it, so the car
  // on show is set up with the player's own parts.
  CarSettingsUpgrade upgrade;
  upgrade.isUser = true;
  upgrade.SetPartBonusCoeff(car->listPartsData);
  controller->InitControllerForMenu(*car->carSetting, upgrade);
  if (auto* vis = controller->carVisualize) {
    vis->ChangeLayerCar("UI");
    // Read before ChangeOrder shifts the car; taken afterwards it would include the canvas order,
    // and OpenStand would raise the canvases too far.
    carOrderMax = vis->GetMaxOrder();
  }
}

void WorkspaceCarScene::ChangeOrder(int minOrder) {
  // Only renumbers: carOrderMax stays the car's own highest order (see OpenStand).
  if (auto* c = carController.Get(); c && c->carVisualize) c->AddOrder(minOrder);
}

// Also zeroes carOrderMax, so if the next car fails to load, the previous car's orders are not
// counted again.
void WorkspaceCarScene::DestroyPrevCar() {
  if (auto* o = carOnStand.Get()) engine::GameObject::DestroyImmediate(o);
  carOnStand = nullptr;
  carController = nullptr;
  carOrderMax = 0;
}

void WorkspaceCarScene::CloseStand() {
  DestroyPrevCar();
  GetGameObject()->SetActive(false);
}

void WorkspaceCarScene::OnDestroy() { carOnStand = nullptr; }

// The skin is remembered even when the stand is empty.
void WorkspaceCarScene::SetSkin(int skin) {
  shownSkin_ = skin;
  if (auto* c = carController.Get()) c->SetSkin(skin);
}

void WorkspaceCarScene::SetEnableCar(bool enabled) {
  if (auto* o = carOnStand.Get()) o->SetActive(enabled);
}

// A car hidden by ShowStand gets neither the punch sound nor the downward push.
void WorkspaceCarScene::Impuls() {
  auto* c = carController.Get();
  if (!c || !c->GetGameObject()->ActiveInHierarchy()) return;
  SoundController::PlaySingle(SoundClipType::CarPunch);
  if (auto* body = c->rdBody.Get()) body->AddForce({0, -kImpulse}, engine::ForceMode2D::Impulse);
}

// ---------------------------------------------------------------- the view

OpenInfoPtr IWorkspaceLinks::CampaignOpenInfo() {
  Logger::LogWarning("Workspace: the campaign's open-info is not installed; the campaign opens without one");
  return nullptr;
}

// A null info is what OpenSearchResWindow treats as no search to go to, so this default keeps the
// player in the workspace.
OpenInfoPtr IWorkspaceLinks::SearchLootOpenInfo(const Menu::LootElement&, int, int, int) { return nullptr; }

// The two factors of 100 cancel out. An aspect of 2.1653 gives exactly 3.28, and narrower screens
// get a larger size: 1920 by 1080 is 1.778, so 0.3875 / 2.653 × 3.28 + 3.28 is about 3.76. A
// height of zero or less falls back to the default instead of dividing by it.
float WorkspaceView::CameraSizeFor(float w, float h) {
  if (h <= 0) return kDefaultCameraSize;
  return (2.1653f - w / h) * 100.f / 2.653f * 3.28f / 100.f + 3.28f;
}

void WorkspaceView::Configure(const engine::Json& values) {
  BaseView::Configure(values);
  const engine::json::Reader r(values, "WorkspaceView");
  standPrefab_ = r.String("carScenePrefab", standPrefab_);
  widgets_.Read(values);
}

// With the paths listed here the upgrade block lies under Content, so switching Content off for
// the skins list hides the block as well.
const Menu::WidgetTable WorkspaceView::kWidgets{
    "WorkspaceView",
    {
        {"carUpgrade", &WorkspaceView::carUpgrade, "Content/CarUpgrade", Menu::WidgetFlags::Required},
        {"workspaceContentGO", &WorkspaceView::workspaceContentGO, "Content"},
        {"skins", &WorkspaceView::skins, "Skins"},
        {"trLeftBlock", &WorkspaceView::trLeftBlock, "Content"},
        {"leftArrowBtn", &WorkspaceView::leftArrowBtn, "LeftArrow"},
        {"rightArrowBtn", &WorkspaceView::rightArrowBtn, "RightArrow"},
        {"standFloor", &WorkspaceView::standFloor, "Background/Floor"},
        Menu::OnClick("leftArrowBtn", &WorkspaceView::ClickLeft, "LeftArrow", Menu::WidgetFlags::IfPresent),
        Menu::OnClick("rightArrowBtn", &WorkspaceView::ClickRight, "RightArrow", Menu::WidgetFlags::IfPresent),
        Menu::OnClick("homeBtn", &WorkspaceView::GoToHome, "HomeButton", Menu::WidgetFlags::IfPresent),
    }};

// Widgets are resolved first because carUpgrade is used further down. The stand stays inactive
// until InitStand switches it on.
void WorkspaceView::Init(Menu::UIManager* manager, DataManager* data) {
  widgets_.Resolve(*this);
  // The stand lives in the world, outside the interface, for the whole run of the view.
  if (engine::GameObject* stand = engine::Templates::Instantiate(standPrefab_, nullptr)) {
    carScene = stand->GetComponent<WorkspaceCarScene>();
    if (!carScene) carScene = stand->AddComponent<WorkspaceCarScene>();
    stand->SetActive(false);
  } else {
    Logger::LogError("Workspace: no stand template ", standPrefab_, "; cars are not shown");
  }
  if (auto* u = carUpgrade.Get()) u->Init(this, data);
  BaseView::Init(manager, data);
}

void WorkspaceView::ShowStand(bool shown) {
  if (auto* s = carScene.Get()) s->SetEnableCar(shown);
  if (auto* floor = standFloor.Get()) floor->SetActive(shown);
}

// The stand was created without a parent, so it does not go away with the view's own objects and
// is destroyed here.
void WorkspaceView::Destroy() {
  if (auto* s = carScene.Get()) engine::GameObject::Destroy(s->GetGameObject());
  BaseView::Destroy();
}

// Canvases from the fourth on share one order: five canvases starting at 10 get 10, 11, 12, 13,
// 13.
void WorkspaceView::AssigneLayers(int startLayer) {
  const auto list = Canvases();
  for (size_t i = 0; i < list.size(); ++i)
    list[i]->SetSortingOrder(startLayer + static_cast<int>(std::min<size_t>(i, 3)));
}

void WorkspaceView::Open(OpenInfoPtr openInfo, ParentViewPtr parentView) {
  if (auto* cam = engine::Camera::Main())
    cam->SetOrthographicSize(
        CameraSizeFor(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())));
  UnlockButtons();
  // A null info or one of another type casts to null and is replaced by a default one, so the code
  // below can use workspaceOpenInfo without a check.
  workspaceOpenInfo = std::dynamic_pointer_cast<WorkspaceOpenInfo>(openInfo);
  if (!workspaceOpenInfo) workspaceOpenInfo = std::make_shared<WorkspaceOpenInfo>();
  auto* db = CarDatabase::Current();
  carIds = db ? db->GetCarIdsByPowerSort() : std::vector<int32_t>{};
  carInfo = db ? db->GetCarInfoAtId(workspaceOpenInfo->clickCarId) : nullptr;
  if (!carInfo && db && !carIds.empty()) {
    Logger::LogWarning("Workspace: car ", workspaceOpenInfo->clickCarId, " is not in the catalogue; showing car ",
                       carIds.front());
    carInfo = db->GetCarInfoAtId(carIds.front());
  }
  // Written back so that the info names the car really shown, also after the fallback to the first
  // car.
  if (carInfo) workspaceOpenInfo->clickCarId = carInfo->Id();
  OpenStand();
  if (auto* u = carUpgrade.Get(); u && carInfo) u->Open(carInfo);
  Analytics::Send("workspace_open");
  BaseView::Open(workspaceOpenInfo, std::move(parentView));
}

void WorkspaceView::OpenStand() {
  auto* stand = carScene.Get();
  if (!stand || !carInfo) return;
  stand->DestroyPrevCar();
  stand->InitStand(carInfo->SettingName());
  // The car is drawn from canvas 1's order up by its own orders; the canvases after it are raised
  // past the car and the menu's counter past them, by the car's own highest order, so that each
  // car put on the stand moves the counter on by the same few orders.
  const auto list = Canvases();
  // With orders 10, 11, 12, 13 and a car whose highest order is 20, the car is shifted by 11 and
  // the last two canvases become 33 and 34. Canvas 0 is left alone, which lets ClickArrow renumber
  // from its order; without that reset a second such car would push 33 on to 54.
  for (size_t i = 1; i < list.size(); ++i) {
    if (i == 1) stand->ChangeOrder(list[1]->SortingOrder());
    else list[i]->SetSortingOrder(list[i]->SortingOrder() + stand->CarOrderMax() + 1);
  }
  if (auto* ui = GetUIManager()) ui->AddToMaxOrder(stand->CarOrderMax() + 5);
  // The skins list puts the car's equipped skin on the stand.
  if (auto* list = SkinsList()) list->OnOpenStand(this, carInfo, stand);
  else stand->SetSkin(carInfo->unicSkinPuted);
}

void WorkspaceView::ClickLeft() { ClickArrow(-1); }
void WorkspaceView::ClickRight() { ClickArrow(1); }

// Steps through the cars in power order without wrapping round: left from index 0 gives -1 and
// right from the last gives the size, and both do nothing. The index is signed so that -1 can be
// recognised. The new car is looked up before anything closes, so a failed lookup leaves the
// current one in place.
void WorkspaceView::ClickArrow(int direction) {
  if (!carInfo || isViewLock) return;
  const auto at = std::find(carIds.begin(), carIds.end(), carInfo->Id());
  if (at == carIds.end()) return;
  const long next = (at - carIds.begin()) + direction;
  if (next < 0 || next >= static_cast<long>(carIds.size())) return;
  auto* db = CarDatabase::Current();
  CarInfo* car = db ? db->GetCarInfoAtId(carIds[static_cast<size_t>(next)]) : nullptr;
  if (!car) return;
  if (auto* u = carUpgrade.Get()) u->Close();
  carInfo = car;
  workspaceOpenInfo->clickCarId = car->Id();
  // The canvases go back to the view's own orders before the new car takes its place.
  AssigneLayers(Canvases().empty() ? 0 : Canvases().front()->SortingOrder());
  OpenStand();
  if (auto* u = carUpgrade.Get()) u->Open(carInfo);
}

// Empties the stand and puts back the default camera size, which Open had fitted to this screen's
// aspect.
void WorkspaceView::Close(bool isPreviousOpen) {
  // Leaving the workspace from the skins list puts the equipped skin back, as leaving the list does.
  if (skinsShown_) OpenWorkspaceContent();
  if (auto* u = carUpgrade.Get()) u->Close();
  if (auto* s = carScene.Get()) s->CloseStand();
  if (auto* cam = engine::Camera::Main()) cam->SetOrthographicSize(kDefaultCameraSize);
  BaseView::Close(isPreviousOpen);
}

void WorkspaceView::GoToHome() {
  if (isViewLock) return;
  // Locked before leaving so that a second tap does not start another exit; Open unlocks the
  // buttons again.
  LockButtons();
  Analytics::Send("workSpace_btnHome");
  auto* ui = GetUIManager();
  if (!ui) return;
  ui->CloseWindow(Menu::ViewType::Workspace, false);
  // Home is the lobby: the workspace was opened in its place, so it comes back.
  ui->OpenWindow(Menu::ViewType::Lobby, nullptr, nullptr);
}

void WorkspaceView::OpenCompaignWindow() {
  if (isViewLock) return;
  LockButtons();
  if (auto* core = GameCore::Instance()) {
    // Both tutorial stages are reported, since either may be the one that waits for this step.
    for (int stage : {4, 6})
      core->NextStepTutorial(TutorialBase::TutorType::Radudera, stage, -1, TutorialReport::TowardsRace);
  }
  Analytics::Send("workspace_radudera");
  SoundController::PlaySingle(SoundClipType::ClickButton);
  auto* ui = GetUIManager();
  if (!ui) return;
  ui->CloseWindow(Menu::ViewType::Workspace, false);
  // The campaign gets the lobby as its parent, not the workspace that has just been closed.
  auto lobby = std::make_shared<const ParentView>(nullptr, Menu::ViewType::Lobby, nullptr);
  ui->OpenWindow(Menu::ViewType::Compaingns, engine::Hook<IWorkspaceLinks>::Get().CampaignOpenInfo(), lobby);
}

void WorkspaceView::OpenSearchResWindow(OpenInfoPtr info) {
  if (isViewLock) return;
  LockButtons();
  auto* ui = GetUIManager();
  // Leave only for a loot search that exists, so the player is never left on nothing.
  if (!ui || !ui->GetViewController(Menu::ViewType::SearchLoot) || !info) {
    Logger::LogWarning("Workspace: the loot search is not installed yet; staying in the workspace");
    UnlockButtons();
    return;
  }
  Analytics::Send("workspace_opensearh");
  SoundController::PlaySingle(SoundClipType::ClickButton);
  // Copied before the window closes, so the search still receives the workspace's own parent
  // whatever closing does to the member.
  ParentViewPtr parent = parentView;
  ui->CloseWindow(Menu::ViewType::Workspace, false);
  ui->OpenWindow(Menu::ViewType::SearchLoot, std::move(info), parent);
}

void WorkspaceView::ImpulseToCar() {
  if (auto* s = carScene.Get()) s->Impuls();
}

// Looked up on each call; null when the skins object is absent or carries no Skins component, so
// callers test it.
Menu::Workspace::Skins* WorkspaceView::SkinsList() const {
  auto* g = skins.Get();
  return g ? g->GetComponent<Menu::Workspace::Skins>() : nullptr;
}

void WorkspaceView::LockSkinsScroll() {
  if (auto* list = SkinsList()) list->LockScroll();
  else Logger::LogWarning("Workspace: no skins list; nothing to lock");
}

// The list's object is activated before OnOpen runs on it. The quests item stays hidden until
// OpenWorkspaceContent brings it back.
void WorkspaceView::OpenSkinsContent() {
  if (auto* g = workspaceContentGO.Get()) g->SetActive(false);
  if (auto* g = skins.Get()) g->SetActive(true);
  // Shown again while open (the skins item tapped twice), the list is rebuilt, not doubled.
  if (auto* list = SkinsList()) {
    if (skinsShown_) list->OnClose();
    list->OnOpen();
  }
  skinsShown_ = true;
  if (auto* p = TopLeftPanel()) p->SetActiveItem(Menu::TopPanel::PanelItemType::Quests, false);
}

// Undoes OpenSkinsContent, closing the list while its object is still active.
void WorkspaceView::OpenWorkspaceContent() {
  if (auto* p = TopLeftPanel()) p->SetActiveItem(Menu::TopPanel::PanelItemType::Quests, true);
  if (auto* list = SkinsList()) list->OnClose();
  if (auto* g = skins.Get()) g->SetActive(false);
  if (auto* g = workspaceContentGO.Get()) g->SetActive(true);
  skinsShown_ = false;
}

void WorkspaceView::RightTopPanelOnClick(Menu::PanelItemBase* item) {
  if (item && item->GetPanelItemType() == Menu::TopPanel::PanelItemType::WorkspaceSkins) OpenSkinsContent();
  BaseView::RightTopPanelOnClick(item);
}

// Back is offered to the skins list first, then to an open upgrade panel, and reaches the base
// view only if neither takes it. Other items go straight to the base.
void WorkspaceView::LeftTopPanelOnClick(Menu::PanelItemBase* item) {
  const bool back = item && item->GetPanelItemType() == Menu::TopPanel::PanelItemType::Back;
  if (back && skinsShown_) {
    OpenWorkspaceContent();
    return;
  }
  // An open upgrade panel is what the player looks at: back does what its close does, and
  // nothing while it counts an upgrade down, rather than leaving the car half upgraded on screen.
  if (auto* u = carUpgrade.Get(); back && !isViewLock && u && u->ClosePanel()) return;
  BaseView::LeftTopPanelOnClick(item);
}

// "car" is -1 when no car is shown, and "cameraSize" is left out when there is no main camera.
engine::Json WorkspaceView::StateJson() const {
  engine::Json j{{"open", IsOpened()}, {"car", carInfo ? carInfo->Id() : -1}, {"skins", skinsShown_}};
  if (auto* cam = engine::Camera::Main()) j["cameraSize"] = cam->OrthographicSize();
  return j;
}
