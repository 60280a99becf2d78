/*
 * Runs the loot search screen: it takes the sought resource from its open-info, asks the search
 * model where it can be found and shows one sorted row per place. Configure reads the row
 * templates, and Open hides the old rows, may put a win popup on top and starts the load. The load
 * ends in OpenAfterRequestCallback, which fills the list, sorts it and unlocks the buttons. Hidden
 * rows wait in a cache between searches; campaign rows are reused from it, while shop and event
 * rows are destroyed and made anew. A head panel shows the sought element and its car beside the
 * list.
 */
#include "modes/lootsearch/SearchLootView.h"

#include <climits>

#include "core/Analytics.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/DataCompain.h"
#include "modes/DataEvents.h"
#include "modes/DataSearchLoot.h"
#include "modes/campaign/CompainView.h"
#include "ui/RewardThings.h"
#include "ui/UIManager.h"

using Menu::SearchIngr::ISRBase;
using Menu::SearchIngr::SearchItemType;

namespace {

// Tolerates an unbound or destroyed object, so optional widgets need no check at the call.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.Get()) o->SetActive(on);
}

// Each name's position must equal its SearchItemType value: Configure casts the parsed index to
// the enum, and MakeRow indexes this array by the enum for its log line. Reordering one side alone
// would give templates the wrong kind.
constexpr const char* kRowTypes[] = {"Compaign", "ShopSmall", "Event"};

}  // namespace

namespace Menu::SearchLoot {

// ------------------------------------------------------------------------------ head

const Menu::WidgetTable SearchInfoPanel::kWidgets{"Menu::SearchLoot::SearchInfoPanel",
                                                  {
                                                      {"staticThings", &SearchInfoPanel::staticThings},
                                                      {"carImage", &SearchInfoPanel::carImage},
                                                  }};

void SearchInfoPanel::Configure(const engine::Json& v) { widgets_.Read(v); }

void SearchInfoPanel::Init(const Menu::LootElement& element, int32_t carId) {
  // Init runs again on each search, hence the resolve-once form.
  widgets_.ResolveOnce(*this);
  if (auto* block = staticThings.Get()) block->Init();
  elementToSearch = element;
  dataMoney = DataModel<DataMoney>();
  auto* db = CarDatabase::Current();
  // Stays null when the catalogue is absent or does not know the id; the picture is then hidden
  // and IsCarReady answers false.
  carInfo = db ? db->GetCarInfoAtId(carId) : nullptr;
  if (auto* img = carImage.Get()) {
    img->GetGameObject()->SetActive(carInfo != nullptr);
    if (carInfo) img->SetSprite(carInfo->LargeIcon().value_or(carInfo->DefaultIcon()));
    else Logger::LogWarning("Loot search: car ", carId, " is not in the catalogue; no picture");
  }
  UpdateData();
}

void SearchInfoPanel::UpdateData() {
  auto* block = staticThings.Get();
  if (!block) return;
  // Wraps a copy of the element as a loot of one entry, the form the block takes; elementToSearch
  // itself is not shared with it.
  Menu::Loot sought(std::make_shared<Menu::LootElement>(elementToSearch));
  block->SetLoot(sought);
}

// A car with 0 stars, or one missing from the catalogue, is not ready.
bool SearchInfoPanel::IsCarReady() const { return carInfo && carInfo->stars > 0; }

// Reaching the sought count is enough: for a count of 30, holding 29 gives false and 30 gives
// true. Without the money model the answer is false.
bool SearchInfoPanel::IsResReady() const {
  return dataMoney && dataMoney->GetResCount(elementToSearch.resType, elementToSearch.elId) >= elementToSearch.elCount;
}

}  // namespace Menu::SearchLoot

// ------------------------------------------------------------------------------ screen

const Menu::WidgetTable SearchLootView::kWidgets{
    "SearchLootView",
    {
        {"searchItemsContainer", &SearchLootView::searchItemsContainer, "", Menu::WidgetFlags::Required},
        {"searchInfoPanel", &SearchLootView::searchInfoPanel},
        {"contentEmptyMessage", &SearchLootView::contentEmptyMessage},
        Menu::OnClick("closeButton", &SearchLootView::ClickClose),
    }};

void SearchLootView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
  // Emptied first, so that configuring twice does not list the templates twice.
  instIRSs.clear();
  const engine::json::Reader r(v, "SearchLootView");
  if (const engine::Json* list = r.Find("instIRSs"); list && list->is_array())
    for (const auto& entry : *list) {
      if (!entry.is_object()) continue;
      const engine::json::Reader e = r.Child(entry);
      RowTemplate t;
      // The index found in the list becomes the enum value, so "Event" gives 2; the last argument
      // makes index 0, a campaign row, the default.
      t.itemType = static_cast<SearchItemType>(e.Enum("itemType", {kRowTypes[0], kRowTypes[1], kRowTypes[2]}, 0));
      t.path = e.String("template", "");
      // An entry without a path is dropped here, so MakeRow does not have to check for one.
      if (!t.path.empty()) instIRSs.push_back(std::move(t));
    }
}

void SearchLootView::Init(Menu::UIManager* manager, DataManager* data) {
  widgets_.Resolve(*this);
  BaseView::Init(manager, data);
}

// Null when there is no open-info or it is of another kind; callers must check.
std::shared_ptr<Menu::SearchLoot::SearchLootOpenInfo> SearchLootView::Info() const {
  return std::dynamic_pointer_cast<Menu::SearchLoot::SearchLootOpenInfo>(openInfo);
}

// Writes the race result into the open-info held by the link, not into a live screen; Open reads
// the reward from such an info later. Returns false and changes nothing when the link is null,
// leads to another screen or carries another kind of info.
bool SearchLootView::DeliverOutcome(const std::shared_ptr<ParentView>& link, const Menu::Race::RaceOutcome& o) {
  auto info = link && link->viewType == Menu::ViewType::SearchLoot
                  ? std::dynamic_pointer_cast<Menu::SearchLoot::SearchLootOpenInfo>(link->openInfo)
                  : nullptr;
  if (!info) return false;
  Menu::Compain::WriteCampaignOutcome(*info, o);
  return true;
}

void SearchLootView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  Menu::Analytics::Send("search_open");
  // Opened first, so that the win screen of a race goes over it under its link.
  BaseView::Open(info, std::move(parent));
  // Stays locked until the rows are listed, so each early return below has to unlock.
  LockButtons();
  Show(contentEmptyMessage, false);
  auto oi = Info();
  if (!oi) {
    if (info) Logger::LogError("The loot search was opened with another kind of open-info; nothing is sought");
    UnlockButtons();
    return;
  }
  auto* ui = uiManager.Get();
  // The open-info lets go of the mission: the mission holds this screen's link.
  gpmTmp = std::move(oi->GPM);
  oi->GPM = nullptr;
  if (oi->loot && ui) {
    auto win = std::make_shared<Menu::Reward::WinRewardOpen>();
    win->loot = oi->loot;
    win->lootChest = oi->lootChest;
    win->chestLoot = oi->lootChest;
    win->stars = oi->stars;
    win->GPM = gpmTmp;
    win->isFromRace = true;
    // Holds a Ref and looks it up when called, so closing the popup after this screen is gone does
    // nothing.
    win->onCloseCallback = [self = engine::Ref<SearchLootView>(this)] {
      if (auto* v = self.Get()) v->OnWinRewardClose();
    };
    ui->OpenWindow(Menu::ViewType::WinReward, win, GetParentView());
  } else {
    // With no popup there is no close callback to clear the mission later, so it is dropped now.
    gpmTmp = nullptr;
  }
  // The reward is shown once: a later reopen only searches.
  oi->loot = nullptr;
  oi->lootChest = nullptr;
  oi->isFromRace = false;
  // Rows of the previous search are only hidden and parked here; OpenAfterRequestCallback decides
  // which are reused and which destroyed. Refs whose row is already gone are left out.
  for (auto& row : listSearchIngrResult)
    if (auto* r = row.Get()) {
      r->GetGameObject()->SetActive(false);
      searchIngrResultCach.push_back(row);
    }
  listSearchIngrResult.clear();
  if (auto* head = searchInfoPanel.Get()) head->Init(oi->searchLootElement, oi->carId);
  auto* model = DataModel<Menu::SearchLoot::DataSearchLoot>();
  if (!model) {
    Logger::LogError("Loot search: the search model is missing; nothing is listed");
    Show(contentEmptyMessage, true);
    UnlockButtons();
    return;
  }
  // The rest of the opening happens in the callback, which also unlocks the buttons.
  model->LoadData(DataCallback::Bind(this, &SearchLootView::OpenAfterRequestCallback),
                  {oi->searchLootElement.resType, oi->searchLootElement.elId});
}

// The mission is kept just as long as the win popup needs it.
void SearchLootView::OnWinRewardClose() { gpmTmp = nullptr; }

// Makes a row under the container from the first template of the kind; later templates of that
// kind are not tried, even if the first fails. Returns null when the container, template or
// component is missing, so callers must check.
template <class T>
T* SearchLootView::MakeRow(SearchItemType type) {
  auto* container = searchItemsContainer.Get();
  if (!container) return nullptr;
  for (const auto& t : instIRSs) {
    if (t.itemType != type) continue;
    engine::GameObject* obj = engine::Templates::Instantiate(t.path, &container->GetTransform());
    if (!obj) return nullptr;
    auto* row = obj->GetComponent<T>();
    if (!row) {
      Logger::LogError("Loot search row template ", t.path, " has no row of its kind; not used");
      engine::GameObject::Destroy(obj);
    }
    return row;
  }
  Logger::LogError("Loot search: no row template of kind ", kRowTypes[static_cast<int>(type)]);
  return nullptr;
}

void SearchLootView::OpenAfterRequestCallback(IData*) {
  auto* model = DataModel<Menu::SearchLoot::DataSearchLoot>();
  auto* campaigns = DataModel<DataCompain>();
  auto* events = DataModel<DataEvents>();
  auto* dm = DataManager::Instance();
  // Shop and event rows are made for each search; the hidden ones of earlier searches go now.
  for (auto it = searchIngrResultCach.begin(); it != searchIngrResultCach.end();) {
    auto* r = it->Get();
    if (r && r->GetItemType() == SearchItemType::Compaign) {
      ++it;
      continue;
    }
    if (r) engine::GameObject::Destroy(r->GetGameObject());
    // Erasing yields the next position, which is why the loop header has no increment. Refs to
    // rows already destroyed are removed here too.
    it = searchIngrResultCach.erase(it);
  }
  // Without a model the list is empty, so the loop body, which uses model unchecked, does not run.
  const auto& found = model ? model->findedLoots : std::vector<Menu::SearchLoot::FindedLoot>{};
  for (const auto& entry : found) {
    switch (entry.sourceType) {
      case Menu::FindedLootType::CompaignMission: {
        Menu::SearchIngr::CompainISRItem* row = nullptr;
        // Takes the first parked campaign row and leaves the loop at once, since the erase
        // invalidates the iterator. With 5 parked and 3 levels found, 3 are reused and 2 stay
        // hidden in the cache.
        for (auto it = searchIngrResultCach.begin(); it != searchIngrResultCach.end(); ++it)
          if (auto* r = dynamic_cast<Menu::SearchIngr::CompainISRItem*>(it->Get())) {
            row = r;
            searchIngrResultCach.erase(it);
            break;
          }
        if (!row) row = MakeRow<Menu::SearchIngr::CompainISRItem>(SearchItemType::Compaign);
        // Leaves the switch only; the next found entry is still handled.
        if (!row) break;
        row->Init(model->searchType, model->searchResId, this);
        row->SetData(entry, campaigns ? campaigns->GetMission(entry.sourceID, entry.sourceSubID) : nullptr);
        // Sub-ids above kHeroicBase are heroic levels and get the other title; a sub-id equal to
        // it still counts as regular.
        row->SetTitleItem(Localizer::GetTextLocalize(
            entry.sourceSubID > DataCompain::kHeroicBase ? "lb_starmode" : "lb_company_upper"));
        // Needed for reused rows, which Open had hidden.
        row->GetGameObject()->SetActive(true);
        listSearchIngrResult.emplace_back(row);
        break;
      }
      case Menu::FindedLootType::Shop:
        for (const auto& offer : entry.shopProducts) {
          if (!offer || !Menu::SearchIngr::ShopSmallISRItem::IsShown(*offer)) continue;
          auto* row = MakeRow<Menu::SearchIngr::ShopSmallISRItem>(SearchItemType::ShopSmall);
          // Ends this entry's offers, as they all need the same template.
          if (!row) break;
          row->Init(this, dm);
          row->SetData(offer);
          row->SetTitleItem("");
          listSearchIngrResult.emplace_back(row);
        }
        break;
      case Menu::FindedLootType::Event: {
        EventDataPtr event;
        // The search does not stop at a match, so if two events shared an id, the later one would
        // be used.
        if (events)
          for (const auto& e : events->events)
            if (e && e->eventID == entry.sourceID) event = e;
        if (!event) {
          Logger::Log("Loot search: event ", entry.sourceID, " is not among the player's events; no row");
          break;
        }
        auto* row = MakeRow<EventISRItem>(SearchItemType::Event);
        if (!row) break;
        row->Init(event, this);
        row->SetTitleItem("");
        listSearchIngrResult.emplace_back(row);
        break;
      }
    }
  }
  // Judged by rows made, not by places found: if the only finds are an offer that IsShown rejects
  // and an unknown event, the message appears.
  Show(contentEmptyMessage, listSearchIngrResult.empty());
  Sorting();
  UnlockButtons();
}

// Collects one order value per row, gets back the row indexes in display order and rebuilds the
// list from them. If the indexes come back as 2, 0, 1, the third row becomes Row0.
void SearchLootView::Sorting() {
  std::vector<int32_t> orders;
  orders.reserve(listSearchIngrResult.size());
  // A destroyed row still gets a value, so that positions in orders match those in the list.
  for (auto& row : listSearchIngrResult) orders.push_back(row.Get() ? row.Get()->GetGlobalOrder() : INT32_MIN);
  std::vector<engine::Ref<ISRBase>> sorted;
  // The indexes refer to the old list, so the new one is built apart and swapped in afterwards.
  for (size_t at : Menu::SearchIngr::SortedByGlobalOrder(orders)) sorted.push_back(listSearchIngrResult[at]);
  listSearchIngrResult = std::move(sorted);
  for (size_t i = 0; i < listSearchIngrResult.size(); ++i)
    if (auto* r = listSearchIngrResult[i].Get()) {
      r->GetTransform().SetSiblingIndex(static_cast<int>(i));
      // Named by display place, so that a script can reach each row.
      r->GetGameObject()->SetName("Row" + std::to_string(i));
    }
  // Hidden rows go after the shown ones, under names no script looks for.
  for (size_t i = 0; i < searchIngrResultCach.size(); ++i)
    if (auto* r = searchIngrResultCach[i].Get()) r->GetGameObject()->SetName("Cached" + std::to_string(i));
}

void SearchLootView::UpdateSearchInfoPanel() {
  if (auto* head = searchInfoPanel.Get()) head->UpdateData();
}

// Refreshes the head and the rows in place when control returns; it neither searches again nor
// re-sorts, so the rows keep their places even if their order values have changed.
void SearchLootView::TakeBackControl() {
  BaseView::TakeBackControl();
  UpdateSearchInfoPanel();
  for (auto& row : listSearchIngrResult)
    if (auto* r = row.Get()) r->UpdateData();
}

void SearchLootView::ClickClose() {
  if (isViewLock) return;
  if (auto* ui = uiManager.Get()) ui->CloseWindow(GetViewType(), true);
}

// The event is sent here rather than in ClickClose, so closing by another route through this
// method is counted as well.
void SearchLootView::Close(bool isPreviousOpen) {
  Menu::Analytics::Send("search_btnBack");
  BaseView::Close(isPreviousOpen);
}

// A missing message object counts as not shown.
bool SearchLootView::IsEmptyMessageShown() const {
  auto* g = contentEmptyMessage.Get();
  return g && g->ActiveSelf();
}

// Rows are reported in display order, and "sought" stays null when there is no search open-info.
// "cached" counts the parked rows, which after a finished search are the spare campaign ones.
engine::Json SearchLootView::StateJson() const {
  engine::Json rows = engine::Json::array();
  for (const auto& row : listSearchIngrResult)
    if (auto* r = row.Get()) rows.push_back(r->StateJson());
  auto oi = Info();
  engine::Json sought = nullptr;
  if (oi)
    sought = {{"type", static_cast<int>(oi->searchLootElement.resType)},
              {"id", oi->searchLootElement.elId},
              {"count", oi->searchLootElement.elCount},
              {"carId", oi->carId}};
  return {{"open", IsOpened()},
          {"sought", sought},
          {"rows", rows},
          {"cached", searchIngrResultCach.size()},
          {"emptyMessage", IsEmptyMessageShown()}};
}
