#include "ui/UIManager.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "core/Guides.h"
#include "core/Logger.h"
#include "core/ScreenLoader.h"
#include "data/DataManager.h"
#include "data/DataPing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StateReport.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/JsonAccess.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "ui/SharedPopupInfos.h"
#include "ui/TopPanel.h"

namespace Menu {

engine::Ref<UIManager> UIManager::instance_;

std::optional<Waterfall> UIManager::PullPendingReward() {
  auto* dm = DataManager::Instance();
  auto* ping = dm ? dm->GetDataModel<DataPing>() : nullptr;
  auto reward = ping ? ping->PullAwailableReward() : nullptr;
  if (!reward) return std::nullopt;
  auto info = std::make_shared<RewardPoolPopupInfo>();
  info->reward = reward;
  return Waterfall{reward->viewType, info};
}

void UIManager::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "UIManager");
  hasViewList_ = r.Find("views") && r.Find("views")->is_array();
  widgets_.Read(v);
  if (auto* c = r.Find("windowOpenAnimationCurve"))
    windowOpenAnimationCurve = engine::AnimationCurve::FromJson(*c, "windowOpenAnimationCurve");
  if (auto* c = r.Find("windowCloseAnimationCurve"))
    windowCloseAnimationCurve = engine::AnimationCurve::FromJson(*c, "windowCloseAnimationCurve");
}

// The views and the toast strip may sit on other roots of the menu scene.
const WidgetTable UIManager::kWidgets{
    "UIManager",
    {
        {"views", &UIManager::listViewControllers, "", WidgetFlags::Relative | WidgetFlags::SceneRoot},
        {"helperSkipCanv", &UIManager::helperSkipCanv, "", WidgetFlags::Relative},
        {"notifications", &UIManager::notifications, "", WidgetFlags::Relative | WidgetFlags::SceneRoot},
    }};

void UIManager::CollectViews() {
  if (hasViewList_) return;
  // Without an authored list: every view of the manager's scene, in hierarchy order.
  if (auto* scene = GetGameObject()->GetScene())
    for (auto* root : scene->RootObjects())
      for (auto* view : root->GetComponentsInChildren<BaseView>(true)) listViewControllers.emplace_back(view);
}

void UIManager::Awake() {
  instance_ = this;
  widgets_.Resolve(*this);
  CollectViews();
  DataManager* data = DataManager::Instance();
  for (auto* view : Views()) view->Init(this, data);
  isActive = true;

  engine::Ref<UIManager> self(this);
  engine::StateReport::Set("menu", [self]() {
    auto* m = self.Get();
    return m ? m->StateJson() : engine::Json::object();
  });
}

void UIManager::OnDestroy() {
  for (auto* view : Views()) view->Destroy();
  isActive = false;
  if (instance_.Get() == this) {
    instance_.Reset();
    engine::StateReport::Remove("menu");
  }
}

std::vector<BaseView*> UIManager::Views() const {
  std::vector<BaseView*> out;
  for (auto& r : listViewControllers)
    if (auto* v = r.Get()) out.push_back(v);
  return out;
}

BaseView* UIManager::FindView(ViewType type, const char* notFoundMessage) {
  for (auto* view : Views())
    if (view->GetViewType() == type) return view;
  Logger::LogError(notFoundMessage, ToString(type));
  return nullptr;
}

BaseView* UIManager::GetViewController(ViewType type) { return FindView(type, "Vew controller not found 1:"); }

BaseView* UIManager::OpenInPlace(ViewType type, OpenInfoPtr openInfo) {
  // Left open underneath, the screen on display would still be drawn (the lobby over the
  // workspace's stand).
  BaseView* current = OpenedView();
  if (current && current->IsOpened() && !current->IsWaterfall() && current->GetViewType() != type) {
    ParentViewPtr back = current->GetParentView();
    CloseWindow(current->GetViewType(), false);
    return OpenWindow(type, std::move(openInfo), std::move(back));
  }
  return OpenWindow(type, std::move(openInfo));
}

BaseView* UIManager::OpenWindow(ViewType type, OpenInfoPtr openInfo, ParentViewPtr parent) {
  BaseView* view = FindView(type, "Vew controller not found 2:");
  if (!view) return nullptr;
  if (view->IsWaterfall()) {
    // A queued popup always opens without a parent.
    listWaterfalls.push_back(Waterfall{type, std::move(openInfo)});
    return view;
  }
  if (!view->IsOpened()) {
    view->AssigneLayers(maxLayerIterator);
    maxLayerIterator += view->CountLayers();
    view->Open(std::move(openInfo), std::move(parent));
  }
  // An open view asked for again (a popup over it closing back to it) is the current one again,
  // so that the back key and GetParentView go on along its chain.
  openedView = view;
  return view;
}

void UIManager::CloseWindow(ViewType type, bool isPreviousOpen) {
  for (auto* view : Views())
    if (view->GetViewType() == type) {
      view->Close(isPreviousOpen);
      return;
    }
}

void UIManager::CloseAllWindows() {
  for (auto* view : Views())
    if (view->IsOpened()) view->Close(false);
  maxLayerIterator = 0;
}

namespace {

// Where a view is drawn, back to front: canvases drawn by a camera (a screen with car models)
// under every overlay canvas, then by sorting layer, then by order; a view is as far in front as
// its frontmost canvas. A view without canvases is drawn nowhere.
using DrawPlace = std::tuple<int, int, int>;
DrawPlace PlaceOf(const BaseView& view) {
  DrawPlace place{INT_MIN, INT_MIN, INT_MIN};
  for (auto* c : view.Canvases())
    place = std::max(place, DrawPlace{c->GetRenderMode() == engine::RenderMode::ScreenSpaceOverlay ? 1 : 0,
                                      engine::SortingLayers::Index(c->SortingLayerName()), c->SortingOrder()});
  return place;
}

}  // namespace

BaseView* UIManager::Topmost(bool withQueuedPopups) const {
  BaseView* top = nullptr;
  DrawPlace topPlace;
  for (auto* v : Views()) {
    if (!v->IsOpened() || (!withQueuedPopups && v->IsWaterfall())) continue;
    const DrawPlace place = PlaceOf(*v);
    if (!top || place > topPlace) {
      top = v;
      topPlace = place;
    }
  }
  return top;
}

ParentViewPtr UIManager::GetParentView() const {
  auto* v = openedView.Get();
  return v ? v->GetParentView() : nullptr;
}

std::vector<Waterfall> UIManager::GetWaterfallsAvailable(ViewType type) const {
  std::vector<Waterfall> out;
  for (auto& w : listWaterfalls)
    if (w.viewType == type) out.push_back(w);
  for (auto* view : Views())
    if (view->GetViewType() == type && view->GetGameObject()->ActiveInHierarchy() && view->IsWaterfall())
      out.push_back(Waterfall{type, view->GetParamAvailable()});
  return out;
}

BaseView* UIManager::OpenBuyFuelPopup(std::function<void()> onClose) {
  auto info = std::make_shared<PopupFuelEmptyOpenInfo>();
  info->onClose = std::move(onClose);
  info->eventLog = "buyFuel";
  return OpenWindow(ViewType::PopupFuelEmpty, info, nullptr);
}

BaseView* UIManager::OpenGoldOffer(int32_t count, std::function<void()> onDone) {
  auto info = std::make_shared<Shop::ShopBigBunnerOpenInfo>();
  info->resType = ResType::Gold;
  info->count = count;
  info->onCloseCallback = onDone;
  info->onBuyCallback = std::move(onDone);
  return OpenWindow(ViewType::PopupShopBigBunner, info, nullptr);
}

BaseView* UIManager::OpenInfoView(const std::string& titleKey, const std::string& descKey, ParentViewPtr parent) {
  auto info = std::make_shared<PopupInfoOI>();
  info->titleKey = titleKey;
  info->descKey = descKey;
  return OpenWindow(ViewType::PopupInfo, info, std::move(parent));
}

BaseView* UIManager::OpenConfirmationPopup(const std::string& questionKey, std::function<void()> onYes,
                                           std::function<void()> onNo) {
  auto info = std::make_shared<ConfirmationOI>();
  info->questionKey = questionKey;
  info->onYesClick = std::move(onYes);
  info->onNoClick = std::move(onNo);
  return OpenWindow(ViewType::PopupConfirmation, info, nullptr);
}

BaseView* UIManager::OpenRewardPopup(const std::string& title, std::shared_ptr<ILoot> loot, bool isTakePossible,
                                     std::function<void()> onTake) {
  auto info = std::make_shared<PopupRewardOpenInfo>();
  info->title = title;
  info->loot = std::move(loot);
  info->isTakePossible = isTakePossible;
  info->onTakeCallback = std::move(onTake);
  return OpenWindow(ViewType::PopupReward, info, nullptr);
}

void UIManager::ShowNotification(NotifyType notifyType, const std::string& title) {
  auto* strip = notifications.Get();
  if (!strip) {
    Logger::LogWarning("No toast strip for ", title);
    return;
  }
  NotificationInfo info;
  info.notifyType = notifyType;
  info.title = title;
  strip->AddNotification(info);
}

int UIManager::LoaderProgress() {
  // A menu scene run without the persistent loading screen (a developer scene, a test) has
  // nothing covering it.
  auto* loader = ScreenLoader::Instance();
  return loader ? loader->GetProgress() : 100;
}

void UIManager::Update() {
  timerElapsed += engine::Time::DeltaTime();
  if (!isActive || LoaderProgress() < kMinLoaderProgress) return;
  if (timerElapsed > kWaterfallPeriod) {
    timerElapsed -= kWaterfallPeriod;
    PumpWaterfall();
  }
  HandleBackKey();
}

void UIManager::PumpWaterfall() {
  // A story line goes first: the next queued popup opens once the line's window has closed,
  // rather than over the text the player is reading.
  if (Menu::Tutorial::Guides::StoryLineOnScreen()) return;
  for (auto* view : Views())
    if (view->IsWaterfall() && view->IsOpened()) return;
  if (listWaterfalls.empty()) {
    std::optional<Waterfall> pending = PullPendingReward();
    if (!pending) return;
    listWaterfalls.push_back(std::move(*pending));
  }
  Logger::Log("waterfall ", listWaterfalls.size(), " isNewOpen ", "True");
  Waterfall head = listWaterfalls.front();
  listWaterfalls.erase(listWaterfalls.begin());
  // A request whose view is missing is dropped (after its log line) so the queue goes on.
  BaseView* view = GetViewController(head.viewType);
  if (!view) return;
  view->AssigneLayers(maxLayerIterator);
  view->ChangeSortingLayer("UIWaterfall");
  maxLayerIterator += view->CountLayers();
  view->Open(std::move(head.param), nullptr);
}

void UIManager::HandleBackKey() {
  // Once per press, on the view the player sees in front (a popup over a screen, or the screen
  // itself once the popup is gone; openedView may be a popup that has closed), and only as that
  // view's own back item would: a popup without one keeps the key from the screen under it. A
  // panel the view shows in front of itself (a zoom, a chooser) takes the key first, as its own
  // close. Not while the view's buttons are locked (a request or an ad it started is under way),
  // nor while the overlay's message or waiter covers the menu.
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (auto* overlay = NotificationCanv::Instance(); overlay && (overlay->IsMessageShown() || overlay->IsWaiterShown()))
    return;
  BaseView* view = FrontView();
  if (!view || view->IsViewLock()) return;
  if (view->HandleBackKeyForPanelInFront()) return;
  TopPanel* panel = view->TopLeftPanel();
  PanelItemBase* back = panel ? panel->BackItem() : nullptr;
  if (!back) return;
  view->LeftTopPanelOnClick(back);
}

engine::Json UIManager::StateJson() const {
  engine::Json j = engine::Json::object();
  auto* opened = openedView.Get();
  j["openedView"] = opened ? ToString(opened->GetViewType()) : std::string();
  engine::Json open = engine::Json::array();
  for (auto* view : Views())
    if (view->IsOpened()) open.push_back(ToString(view->GetViewType()));
  j["openViews"] = open;
  engine::Json popups = engine::Json::array();
  for (auto* view : Views())
    if (view->IsOpened() && view->IsWaterfall()) popups.push_back(ToString(view->GetViewType()));
  j["openPopups"] = popups;
  engine::Json queued = engine::Json::array();
  for (auto& w : listWaterfalls) queued.push_back(ToString(w.viewType));
  j["waterfalls"] = queued;
  j["maxOrder"] = maxLayerIterator;
  return j;
}

}  // namespace Menu
