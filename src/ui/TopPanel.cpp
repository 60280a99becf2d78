#include "ui/TopPanel.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Selectable.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace Menu {

const WidgetTable TopPanel::kWidgets{"TopPanel", {{"items", &TopPanel::panelItemBases, "", WidgetFlags::Relative}}};

void TopPanel::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "TopPanel");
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

void TopPanel::SetActiveItem(PanelItemType type, bool active) {
  if (auto* item = GetPanel(type)) item->GetGameObject()->SetActive(active);
}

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
  if (auto* m = uIManager.Get()) m->CloseWindow(view->GetViewType(), true);
}

}  // namespace Menu
