/*
 * Gives a menu view its shared life cycle: setup, opening, layering of its canvases, closing and
 * the way back to the view before it. Init must precede Open and Close, since it resolves the
 * authored parts and stores the manager and the animator they use. Open records a link to the
 * previous view, and Close can follow that link to reopen it through the manager. Destroy takes
 * back the panel click handlers that Init added.
 */
#include "ui/BaseView.h"

#include "core/Logger.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"
#include "engine/core/Json.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"
#include "ui/UIOpenCloseAnimator.h"

// Views name their panels and canvases relative to their own object, and a panel may sit beside
// the view rather than below it.
const Menu::WidgetTable BaseView::kWidgets{
    "BaseView",
    {
        {"topLeftPanel", &BaseView::topLeftPanel, "", Menu::WidgetFlags::Relative},
        {"topRightPanel", &BaseView::topRightPanel, "", Menu::WidgetFlags::Relative},
        {"canvases", &BaseView::canvases, "", Menu::WidgetFlags::Relative},
    }};

void BaseView::Configure(const engine::Json& v) {
  engine::json::Reader(v, "BaseView").Read("isWaterfall", isWaterfall);
  widgets_.Read(v);
}

// Skips references whose canvas is gone, so layer counts and sorting orders cover only live
// canvases and leave no gaps.
std::vector<engine::Canvas*> BaseView::Canvases() const {
  std::vector<engine::Canvas*> out;
  for (auto& c : canvases)
    if (auto* p = c.Get()) out.push_back(p);
  return out;
}

void BaseView::Init(Menu::UIManager* manager, DataManager* data) {
  // Views are authored inactive, so they have not woken when the manager initialises them:
  // their authored parts are found here rather than in Awake.
  widgets_.ResolveOnce(*this);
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
  // Tests the authored list itself, so entries that no longer point to a canvas do not trigger
  // this message.
  if (canvases.empty()) engine::Log::Error(GetGameObject()->Name(), " no canvaces assigne!");
}

void BaseView::Destroy() {
  if (auto* p = topLeftPanel.Get())
    p->UnsubscribeClick(Menu::TopPanel::ClickCallback::Bind(this, &BaseView::LeftTopPanelOnClick));
  if (auto* p = topRightPanel.Get())
    p->UnsubscribeClick(Menu::TopPanel::ClickCallback::Bind(this, &BaseView::RightTopPanelOnClick));
}

void BaseView::LeftTopPanelOnClick(Menu::PanelItemBase* item) {
  // Clicks are dropped while the view is locked, and a null item is ignored.
  if (!isViewLock && item) item->Execute();
}

void BaseView::RightTopPanelOnClick(Menu::PanelItemBase* item) {
  if (!isViewLock && item) item->Execute();
}

int BaseView::CountLayers() { return static_cast<int>(Canvases().size()); }

// Canvases get consecutive orders in list order: a start of 10 with three canvases gives 10, 11
// and 12. CountLayers returns 3 for them, so 13 is the next free order.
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

// Close leaves an animated view active so that its animation can play; the object is switched off
// here instead.
void BaseView::CloseAnimationCallback() { GetGameObject()->SetActive(false); }

// A view without a top left panel has no way back.
bool BaseView::IsBackAvailable() const {
  auto* p = topLeftPanel.Get();
  return p && p->IsBackAvailable();
}

void BaseView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  // Stored before the link is built, because the link keeps this info for reopening the view
  // later.
  openInfo = std::move(info);
  // Each link holds the one before it, so the whole path of opened views stays alive through the
  // newest link.
  parentView = std::make_shared<const ParentView>(std::move(parent), GetViewType(), openInfo);
  isOpened = true;
  GetGameObject()->SetActive(true);
  AnimationOpen();
  if (auto* p = topLeftPanel.Get()) p->Open();
  if (auto* p = topRightPanel.Get()) p->Open();
  UnlockButtons();
}

void BaseView::Close(bool isPreviousOpen) {
  // The reference turns empty if the view is destroyed, which the check after the handlers relies
  // on.
  engine::Ref<BaseView> self(this);
  if (auto* m = uiManager.Get(); m && !m->actionViewClose.Empty()) m->actionViewClose.Invoke(GetViewType());
  if (!self) return;  // a close handler destroyed the view
  isOpened = false;
  // Without an animator nothing would hide the view later, so it is switched off at once.
  if (opencloseAnimatorBase) AnimationClose();
  else GetGameObject()->SetActive(false);
  if (auto* p = topLeftPanel.Get()) p->Close();
  if (auto* p = topRightPanel.Get()) p->Close();
  // Keep the link alive here: reopening the previous view may replace ours.
  ParentViewPtr link = parentView;
  // A view opened without a parent has no previous link, so nothing is reopened.
  if (isPreviousOpen && link && link->previous) {
    const ParentViewPtr& previous = link->previous;
    // The previous view is reopened with its own info and its own parent, so the path gets
    // shorter: closing C in A, B, C reopens B with A behind it.
    if (auto* m = uiManager.Get()) m->OpenWindow(previous->viewType, previous->openInfo, previous->previous);
    else Logger::LogError(GetGameObject()->Name(), " has no UI manager to reopen its previous view");
  }
}
