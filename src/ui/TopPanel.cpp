/*
 * Passes a view's open, close and click wiring on to the item components of its strip. Init has to
 * come first, because it binds the item list that the other panel calls loop over. A click goes
 * from the engine button through the item's Click to its onClick event, and from there to the
 * callbacks subscribed through the panel. A separate component shifts a popup's strip, frame by
 * frame, onto the matching counter of an open view.
 */
#include "ui/TopPanel.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace Menu {

const WidgetTable TopPanel::kWidgets{"TopPanel", {{"items", &TopPanel::panelItemBases, "", WidgetFlags::Relative}}};

void TopPanel::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "TopPanel");
  // A value that is not an array counts as no list, so BindItems falls back to the search.
  hasItemList_ = r.Find("items") && r.Find("items")->is_array();
  widgets_.Read(v);
}

void TopPanel::BindItems() {
  // The panel sits inside an inactive view when it is initialised, so its items are looked
  // up here rather than when it wakes; without a list every item below the panel is one.
  if (widgets_.Resolved()) return;
  widgets_.Resolve(*this);
  if (!hasItemList_)
    for (auto* item : GetGameObject()->GetComponentsInChildren<PanelItemBase>(true)) panelItemBases.emplace_back(item);
}

// Built anew on each call without the references that no longer resolve, so callers need no null
// check.
std::vector<PanelItemBase*> TopPanel::Items() const {
  std::vector<PanelItemBase*> out;
  for (auto& r : panelItemBases)
    if (auto* p = r.Get()) out.push_back(p);
  return out;
}

void TopPanel::Init(UIManager* manager, DataManager* data, BaseView* view) {
  BindItems();
  uIManager = manager;
  baseView = view;
  for (auto* item : Items()) item->Init(manager, data, view);
}

void TopPanel::Open() {
  for (auto* item : Items()) item->Open();
}

void TopPanel::Close() {
  for (auto* item : Items()) item->Close();
}

// The event passes the clicked item along, so one callback serves the whole strip.
void TopPanel::SubscribeClick(const ClickCallback& callback) {
  for (auto* item : Items()) item->onClick.Add(callback);
}

void TopPanel::UnsubscribeClick(const ClickCallback& callback) {
  for (auto* item : Items()) item->onClick.Remove(callback);
}

PanelItemBase* TopPanel::GetPanel(PanelItemType type) const {
  for (auto* item : Items())
    if (item->GetPanelItemType() == type) return item;
  return nullptr;
}

// Changes only the object, not isOpened. The base Open activates the object again, so hiding an
// item has to follow Open.
void TopPanel::SetActiveItem(PanelItemType type, bool active) {
  if (auto* item = GetPanel(type)) item->GetGameObject()->SetActive(active);
}

// The match is a case-sensitive substring: "BtnBack" is found, "back" is not.
PanelItemBase* TopPanel::BackItem() const {
  for (auto* item : Items())
    if (item->GetGameObject()->Name().find("Back") != std::string::npos) return item;
  return nullptr;
}

void TopPanel::OnDestroy() {
  for (auto* item : Items()) item->Close();
}

void PanelItemBase::Init(UIManager* manager, DataManager* data, BaseView* view) {
  uIManager = manager;
  dataManager = data;
  baseView = view;
  // On a repeated Init the old handler must go before Bind overwrites it, or one click would raise
  // onClick twice.
  if (auto* old = dynamic_cast<engine::Button*>(button_.Get())) old->onClick.Remove(buttonHandler_);
  if (auto* b = GetGameObject()->GetComponent<engine::Button>()) {
    buttonHandler_ = engine::Action<>::Bind(this, &PanelItemBase::Click);
    b->onClick.Add(buttonHandler_);
    button_ = b;
  }
}

void PanelItemBase::Open() {
  isOpened = true;
  GetGameObject()->SetActive(true);
}

void PanelItemBase::Close() {
  isOpened = false;
  GetGameObject()->SetActive(false);
}

void PanelItemBase::Click() {
  PanelItemBase* self = this;
  onClick.Invoke(self);
}

void PanelItemBase::OnDestroy() {
  if (auto* b = dynamic_cast<engine::Button*>(button_.Get())) b->onClick.Remove(buttonHandler_);
}

void BackPanelItem::Execute() {
  BaseView* view = baseView.Get();
  if (!view || view->IsViewLock()) return;
  view->LockButtons();
  // The manager looks the view up by type, so the first view of that type is closed.
  if (auto* m = uIManager.Get()) m->CloseWindow(view->GetViewType(), true);
}

// ---------------------------------------------------------------- a popup's counters over the screen's

void TopPanelOverScreen::Awake() {
  if (auto* me = GetGameObject()->GetComponent<engine::RectTransform>()) authored_ = me->AnchoredPosition();
}

void TopPanelOverScreen::LateUpdate() {
  auto* me = GetGameObject()->GetComponent<engine::RectTransform>();
  auto* own = GetGameObject()->GetComponent<TopPanel>();
  engine::Transform* up = GetTransform().Parent();
  auto* parent = up ? up->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!me || !own || !parent) return;
  // The strip lays its shown counters out from its right end: the last one shown stands there.
  PanelItemBase* shown = nullptr;
  for (auto* item : own->Items())
    if (item->GetGameObject()->ActiveInHierarchy()) shown = item;
  const engine::RectTransform* under = nullptr;
  auto* ui = UIManager::Instance();
  // Without a manager or a shown counter the loop has nothing to visit. The first open view in
  // lookup order with an active counter of that type wins, not the frontmost.
  for (auto* view : ui&& shown ? ui->Views() : std::vector<BaseView*>{}) {
    TopPanel* theirs = view->TopRightPanel();
    if (!view->IsOpened() || !theirs || theirs == own) continue;
    PanelItemBase* same = theirs->GetPanel(shown->GetPanelItemType());
    if (same && same->GetGameObject()->ActiveInHierarchy()) {
      under = same->GetGameObject()->GetComponent<engine::RectTransform>();
      break;
    }
  }
  const engine::Rect screen = under ? under->ScreenRect() : engine::Rect{};
  // No counter found, or one without width, puts the strip back and so undoes an earlier shift.
  if (screen.width <= 0) {
    me->SetAnchoredPosition(authored_);
    return;
  }
  // The screen counter's right edge in the parent's space, where the strip's right end (its
  // pivot) is placed from its anchor.
  const engine::UiMatrix toLocal = parent->ToScreen().Inverse();
  // Taking the larger x of two opposite corners gives the right edge even if the transform mirrors
  // x.
  const float right = std::max(toLocal.Apply({screen.x, screen.y}).x, toLocal.Apply({screen.XMax(), screen.YMax()}).x);
  const engine::Rect pr = parent->Rect();
  // With a parent rect from x -400, 800 wide, and an anchor of 1, anchorX is 400; a right edge at
  // 250 then gives an anchored x of -150.
  const float anchorX = pr.x + pr.width * me->AnchorMin().x;
  me->SetAnchoredPosition({right - anchorX, authored_.y});
}

}  // namespace Menu
