#include "ui/BaseView.h"

#include "core/Logger.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ObjectPath.h"
#include "engine/io/JsonAccess.h"
#include "engine/core/Json.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"
#include "ui/UIOpenCloseAnimator.h"

namespace {

engine::GameObject* Resolve(engine::GameObject& self, const std::string& path) {
  if (path.empty() || path == ".") return &self;
  return engine::FindRelative(self, path);
}

}  // namespace

void BaseView::Configure(const engine::Json& v) {
  leftPanelPath_.clear();
  rightPanelPath_.clear();
  canvasPaths_.clear();
  engine::json::Reader(v, "BaseView")
      .Read("isWaterfall", isWaterfall)
      .Read("topLeftPanel", leftPanelPath_)
      .Read("topRightPanel", rightPanelPath_)
      .Read("canvases", canvasPaths_);
  bound_ = false;
}

void BaseView::BindAuthored() {
  // Views are authored inactive, so they have not woken when the manager initialises them:
  // their authored parts are found here rather than in Awake.
  if (bound_) return;
  bound_ = true;
  engine::GameObject& self = *GetGameObject();
  auto panel = [&](const std::string& path) -> Menu::TopPanel* {
    if (path.empty()) return nullptr;
    engine::GameObject* g = Resolve(self, path);
    auto* p = g ? g->GetComponent<Menu::TopPanel>() : nullptr;
    if (!p) Logger::LogError(self.Name(), " has no top panel at ", path);
    return p;
  };
  topLeftPanel = panel(leftPanelPath_);
  topRightPanel = panel(rightPanelPath_);
  canvases.clear();
  for (auto& path : canvasPaths_) {
    engine::GameObject* g = Resolve(self, path);
    auto* c = g ? g->GetComponent<engine::Canvas>() : nullptr;
    if (c) canvases.emplace_back(c);
    else Logger::LogError(self.Name(), " has no canvas at ", path);
  }
}

std::vector<engine::Canvas*> BaseView::Canvases() const {
  std::vector<engine::Canvas*> out;
  for (auto& c : canvases)
    if (auto* p = c.Get()) out.push_back(p);
  return out;
}

void BaseView::Init(Menu::UIManager* manager, DataManager* data) {
  BindAuthored();
  if (auto* anim = GetGameObject()->GetComponent<Menu::UIOpenCloseAnimatorBase>()) {
    opencloseAnimatorBase = anim;
    anim->Init(manager, this);
  }
  uiManager = manager;
  dataManager = data;
  if (auto* p = topLeftPanel.Get()) {
    p->Init(manager, data, this);
    p->SubscribeClick(Menu::TopPanel::ClickCallback::Bind(this, &BaseView::LeftTopPanelOnClick));
  }
  if (auto* p = topRightPanel.Get()) {
    p->Init(manager, data, this);
    p->SubscribeClick(Menu::TopPanel::ClickCallback::Bind(this, &BaseView::RightTopPanelOnClick));
  }
  if (canvases.empty()) engine::Log::Error(GetGameObject()->Name(), " no canvaces assigne!");
}

void BaseView::Destroy() {
  if (auto* p = topLeftPanel.Get())
    p->UnsubscribeClick(Menu::TopPanel::ClickCallback::Bind(this, &BaseView::LeftTopPanelOnClick));
  if (auto* p = topRightPanel.Get())
    p->UnsubscribeClick(Menu::TopPanel::ClickCallback::Bind(this, &BaseView::RightTopPanelOnClick));
}

void BaseView::LeftTopPanelOnClick(Menu::PanelItemBase* item) {
  if (!isViewLock && item) item->Execute();
}

void BaseView::RightTopPanelOnClick(Menu::PanelItemBase* item) {
  if (!isViewLock && item) item->Execute();
}

int BaseView::CountLayers() { return static_cast<int>(Canvases().size()); }

void BaseView::AssigneLayers(int startLayer) {
  int i = 0;
  for (auto* c : Canvases()) c->SetSortingOrder(startLayer + i++);
}

void BaseView::ChangeSortingLayer(const std::string& sortingLayerName) {
  for (auto* c : Canvases()) c->SetSortingLayerName(sortingLayerName);
}

void BaseView::AssigneL(bool isUp) { ChangeSortingLayer(isUp ? "UI" : "UIDown"); }

void BaseView::AnimationOpen() {
  if (auto* a = opencloseAnimatorBase.Get()) a->OpenAnimationStart();
}

void BaseView::AnimationClose() {
  if (auto* a = opencloseAnimatorBase.Get()) a->CloseAnimationStart();
}

void BaseView::CloseAnimationCallback() { GetGameObject()->SetActive(false); }

bool BaseView::IsBackAvailable() const {
  auto* p = topLeftPanel.Get();
  return p && p->IsBackAvailable();
}

void BaseView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  openInfo = std::move(info);
  parentView = std::make_shared<const ParentView>(std::move(parent), GetViewType(), openInfo);
  isOpened = true;
  GetGameObject()->SetActive(true);
  AnimationOpen();
  if (auto* p = topLeftPanel.Get()) p->Open();
  if (auto* p = topRightPanel.Get()) p->Open();
  UnlockButtons();
}

void BaseView::Close(bool isPreviousOpen) {
  engine::Ref<BaseView> self(this);
  if (auto* m = uiManager.Get(); m && !m->actionViewClose.Empty()) m->actionViewClose.Invoke(GetViewType());
  if (!self) return;  // a close handler destroyed the view
  isOpened = false;
  if (opencloseAnimatorBase) AnimationClose();
  else GetGameObject()->SetActive(false);
  if (auto* p = topLeftPanel.Get()) p->Close();
  if (auto* p = topRightPanel.Get()) p->Close();
  // Keep the link alive here: reopening the previous view may replace ours.
  ParentViewPtr link = parentView;
  if (isPreviousOpen && link && link->previous) {
    const ParentViewPtr& previous = link->previous;
    if (auto* m = uiManager.Get()) m->OpenWindow(previous->viewType, previous->openInfo, previous->previous);
    else Logger::LogError(GetGameObject()->Name(), " has no UI manager to reopen its previous view");
  }
}
