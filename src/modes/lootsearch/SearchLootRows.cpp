/*
 * Fills the loot search's rows and carries out their clicks: a campaign level, a small shop offer,
 * a big shop offer and an event, with two small layout helpers. A row reads its authored values in
 * Configure, resolves its widgets once, takes its data, and then answers with an order value for
 * sorting. Campaign and small shop rows share one button lock that lives in the screen: a click
 * takes it, and either the click itself or a popup's callback gives it back. Popups can outlast a
 * row, so callbacks hold weak references and check them before use.
 */
#include "modes/lootsearch/SearchLootRows.h"

#include <algorithm>
#include <type_traits>

#include "core/LocalizedFormat.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/Timer.h"
#include "data/CampaignTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/IngredientDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/campaign/CompainView.h"
#include "modes/events/EventPopups.h"
#include "modes/lootsearch/SearchLootView.h"
#include "race/missions/CompainGPM.h"
#include "ui/ModePopupInfos.h"
#include "ui/Price.h"
#include "ui/RewardThings.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace {

// A widget may be absent from the layout; these helpers then do nothing, which is why callers pass
// references without checking them first.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.Get()) o->SetActive(on);
}
// For a component the whole object it sits on is switched, not the component alone.
template <class C>
void Show(const engine::Ref<C>& c, bool on) {
  if (auto* o = c.Get()) o->GetGameObject()->SetActive(on);
}
template <class C>
bool Shown(const engine::Ref<C>& c) {
  auto* o = c.Get();
  // The type test has to happen at compile time, because a GameObject is asked directly while a
  // component is asked through its object.
  if constexpr (std::is_same_v<C, engine::GameObject>) return o && o->ActiveSelf();
  else return o && o->GetGameObject()->ActiveSelf();
}

void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (auto* l = t.Get()) l->SetText(s);
}

void SetSprite(const engine::Ref<engine::Image>& img, const std::string& sprite) {
  if (auto* i = img.Get()) i->SetSprite(sprite);
}

void ClickSound() { Menu::SoundController::PlaySingle(Menu::SoundClipType::ClickButton); }

// Gives null when there is no current car database, so each caller tests the result before reading
// names or icons.
CarInfo* CarOf(int32_t id) {
  auto* db = CarDatabase::Current();
  return db ? db->GetCarInfoAtId(id) : nullptr;
}

// The campaign with this id burns Diesel; FuelTypeOf gives Benzin for every other id.
constexpr int32_t kCampaignDiesel = 3;
// Stands in on a shop row's timer when the offer's next-available time is not in the future.
constexpr int32_t kTimerFallback = 86399;
constexpr int32_t kSetCount = 3, kSetLevels = 30;
// Offers of mod 5 show these fixed bounds, 5 to 50, in place of the count in their loot.
constexpr int32_t kRangeMod = 5, kRangeFrom = 5, kRangeTo = 50;

}  // namespace

namespace Menu::SearchIngr {

// The names are indexed by the SearchItemType value, so their order must match that enum, and a
// new enum value needs a new name here before a row may return it.
engine::Json ISRBase::StateJson() {
  static const char* const kKinds[] = {"Compaign", "ShopSmall", "Event"};
  return {{"kind", kKinds[static_cast<int>(GetItemType())]},
          {"order", GetGlobalOrder()},
          {"name", GetGameObject()->Name()}};
}

// ------------------------------------------------------------------------------ campaign row

const Menu::WidgetTable CompainISRItem::kWidgets{
    "Menu::SearchIngr::CompainISRItem",
    {
        {"noOpenBg", &CompainISRItem::noOpenBg},
        {"openedNormalBg", &CompainISRItem::openedNormalBg},
        {"openedHeroicBg", &CompainISRItem::openedHeroicBg},
        {"borderHeroicBg", &CompainISRItem::borderHeroicBg},
        {"compNameBg", &CompainISRItem::compNameBg},
        {"compName", &CompainISRItem::compName},
        {"seasonAndLevel", &CompainISRItem::seasonAndLevel},
        {"lockGroup", &CompainISRItem::lockGroup},
        {"raceBtn", &CompainISRItem::raceBtn},
        {"instantlyBtn", &CompainISRItem::instantlyBtn},
        {"buyTriesBtn", &CompainISRItem::buyTriesBtn},
        {"triesIcon", &CompainISRItem::triesIcon},
        {"thingsBlock", &CompainISRItem::thingsBlock},
        Menu::OnClick("raceButton", &CompainISRItem::ClickNormalRace).Or("raceBtn"),
        Menu::OnClick("instantlyButton", &CompainISRItem::ClickInstansyRace).Or("instantlyBtn"),
        Menu::OnClick("buyTriesButton", &CompainISRItem::ClickBuytries).Or("buyTriesBtn"),
    }};

void CompainISRItem::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::SearchIngr::CompainISRItem");
  // Emptied first so that configuring the row a second time replaces the palettes instead of
  // adding to them.
  colorsStatus.clear();
  if (const engine::Json* list = r.Find("colorsStatus"); list && list->is_array())
    for (const auto& c : *list) {
      // UpdateData picks these entries by position: 0 for a locked level, 1 for an open regular
      // one, 2 for an open heroic one. A skipped entry therefore moves the later ones down by one.
      if (!c.is_object()) continue;
      const engine::json::Reader e = r.Child(c);
      SearchCompaignColorsStatus s;
      s.bgColor = e.Colour("bgColor", s.bgColor);
      s.titleColor = e.Colour("titleColor", s.titleColor);
      s.textColor = e.Colour("textColor", s.textColor);
      colorsStatus.push_back(s);
    }
  // Position matters here too: 0 colours a spent try and 1 a remaining one. An unreadable colour
  // becomes white rather than being dropped, so the entries after it keep their places.
  triesColorsStatus.clear();
  if (const engine::Json* list = r.Find("triesColorsStatus"); list && list->is_array())
    for (const auto& c : *list)
      triesColorsStatus.push_back(engine::json::AsColour(c).value_or(engine::Color{1, 1, 1, 1}));
  widgets_.Read(v);
}

// Has to run before SetData, because UpdateData uses the sought type and id stored here to mark
// the matching element in the things block.
void CompainISRItem::Init(Menu::ResType resType, int32_t resId, SearchLootView* view) {
  widgets_.ResolveOnce(*this);
  selectedResType = resType;
  selectedResId = resId;
  searchView = engine::Ref<SearchLootView>(view);
}

SearchLootView* CompainISRItem::View() const { return searchView.Get(); }

// The record is null for a level that has not been opened. The row keeps the raw pointer and reads
// it again on later refreshes and clicks, so the record has to stay alive as long as the row uses
// it.
void CompainISRItem::SetData(const Menu::SearchLoot::FindedLoot& found, DataCompain::IMissionReadData* record) {
  compID = found.sourceID;
  level = found.sourceSubID;
  findedLoot = found;
  mission = record;
  UpdateData();
}

void CompainISRItem::SetTitleItem(const std::string& name) { Write(compName, name); }

Menu::ResType CompainISRItem::FuelTypeOf(int32_t compId) {
  return compId == kCampaignDiesel ? Menu::ResType::Diesel : Menu::ResType::Benzin;
}

// The zero counts mean that the list names kinds of resource, not amounts. The fuel is chosen by
// campaign id here, without looking at the level's requirement row.
std::vector<Menu::LootElement> CompainISRItem::GetRequireResources() {
  return {{FuelTypeOf(compID), 0, 0}, {Menu::ResType::Powder, 0, 0}};
}

// Depends on the status, heroic flag and fuel cost that UpdateData works out, so the value is
// meaningful once SetData has run. Refreshing a row can change it; the row does not re-sort the
// list itself.
int32_t CompainISRItem::GetGlobalOrder() {
  return CompainOrder(isHeroic, status_ == CompaignIRSStatus::NoOpen, fuelNeeded, level);
}

// Rebuilds the whole row from the stored record and loot. It runs from SetData and again after
// fuel is bought or an instant race is done, so it must give the same result when repeated on
// unchanged data.
void CompainISRItem::UpdateData() {
  widgets_.ResolveOnce(*this);
  // A level without its mission record has not been opened: no stars, tries or buttons.
  status_ = StatusOfStars(mission ? std::optional<int32_t>(mission->UserStars()) : std::nullopt);
  // Level 1000 itself still counts as regular; 1001 is the first heroic one.
  isHeroic = level > kHeroicLevelBase;
  // Only what the search is about is shown of the level's reward, the sought element first.
  auto cut = std::make_shared<Menu::Loot>();
  // The elements go into a new Loot because the found one is held by pointer and shared with the
  // caller; removing elements in place would change the caller's copy as well.
  if (findedLoot.loot)
    for (const auto& e : findedLoot.loot->GetAvailableRes())
      if (e && (e->resType == Menu::ResType::Ingredient || e->resType == Menu::ResType::Shard)) cut->AddRes(e);
  // Later refreshes filter this already reduced loot again, which removes nothing more.
  findedLoot.loot = cut;
  if (auto* block = thingsBlock.Get()) {
    block->SetLoot(*cut);
    block->SetSelectItem(selectedResType, selectedResId);
  }
  isLock = status_ == CompaignIRSStatus::NoOpen;
  const bool heroicBg = !isLock && isHeroic;
  Show(noOpenBg, isLock);
  Show(lockGroup, isLock);
  Show(openedNormalBg, !isLock && !isHeroic);
  Show(openedHeroicBg, heroicBg);
  // The heroic border also shows on a locked heroic level, while the heroic background waits until
  // the level is open.
  Show(borderHeroicBg, isHeroic);
  // Without a record the 0 does not bring up the purchase button, because ButtonsOf asks for an
  // opened level first.
  const int32_t triesLeft = mission ? mission->HeroicDataInfo().userTriesLeft : 0;
  for (size_t i = 0; i < triesIcon.size(); ++i)
    if (auto* icon = triesIcon[i].Get()) {
      icon->GetGameObject()->SetActive(heroicBg);
      // With 2 tries left and three icons, icons 0 and 1 take the remaining colour and icon 2 the
      // spent one. A value of -1 means unlimited and lights them all.
      const bool left = static_cast<int32_t>(i) < triesLeft || triesLeft == -1;
      if (triesColorsStatus.size() >= 2) icon->SetColor(triesColorsStatus[left ? 1 : 0]);
    }
  // A locked heroic level uses the locked palette, since heroicBg is already false for it. If the
  // palette has too few entries, the authored colours stay.
  const size_t colours = isLock ? 0 : heroicBg ? 2 : 1;
  if (colours < colorsStatus.size()) {
    const SearchCompaignColorsStatus& c = colorsStatus[colours];
    if (auto* g = compNameBg.Get()) g->SetColor(c.bgColor);
    if (auto* t = compName.Get()) t->SetColor(c.titleColor);
    if (auto* t = seasonAndLevel.Get()) t->SetColor(c.textColor);
  }
  const CompainButtons buttons = ButtonsOf(status_, isHeroic, triesLeft);
  Show(buyTriesBtn, buttons.buyTries);
  Show(instantlyBtn, buttons.instantly);
  Show(raceBtn, buttons.race);
  // Players see heroic levels counted from 1, so 1005 is written as 5. The stored level keeps its
  // full number for lookups and for starting the race.
  const int32_t visualLevel = isHeroic ? level - kHeroicLevelBase : level;
  Write(seasonAndLevel, " " + Localizer::GetTextLocalize("sch_level") + " " + std::to_string(visualLevel));
  // A locked level is ordered by its number, so its cost is not looked up and fuelNeeded keeps its
  // previous value.
  if (!isLock) {
    auto* dm = DataManager::Instance();
    const CompaignReq* req =
        dm && dm->compainsReqDatabase ? dm->compainsReqDatabase->GetCompRequareAtLevel(compID, level) : nullptr;
    // The table's lookup logs a level without a requirement row; such a level costs nothing.
    fuelNeeded = req ? req->energy.elCount : 0;
  }
}

// Compares the player's balances with the level's requirement row. Without a row the cost is 0 and
// the fuel follows the campaign id; without the money model the answer is false. With a cost of 6,
// a balance of 6 passes and 5 fails. An instant race also needs at least one powder.
bool CompainISRItem::IsEnoughResources(int32_t compId, int32_t lvl, bool instant) {
  auto* money = DataModel<DataMoney>();
  if (!money) return false;
  auto* dm = DataManager::Instance();
  const CompaignReq* req =
      dm && dm->compainsReqDatabase ? dm->compainsReqDatabase->GetCompRequareAtLevel(compId, lvl) : nullptr;
  const Menu::ResType fuel = req ? req->energy.resType : FuelTypeOf(compId);
  const int32_t cost = req ? req->energy.elCount : 0;
  if (money->GetResCount(fuel, -1) < cost) return false;
  return !instant || money->GetResCount(Menu::ResType::Powder, -1) > 0;
}

// The row may be destroyed while the popup is open, so the callback holds a reference it can test
// instead of a bare this.
void CompainISRItem::OpenBuyFuel() {
  auto* ui = Menu::UIManager::Instance();
  if (!ui) return;
  ui->OpenBuyFuelPopup([self = engine::Ref<CompainISRItem>(this)] {
    if (auto* r = self.Get()) r->UpdateData();
  });
}

void CompainISRItem::ClickNormalRace() {
  auto* view = View();
  if (!view || view->IsViewLock()) return;
  // Checked before the lock is taken, so this early return has nothing to release.
  if (!IsEnoughResources(compID, level, false)) {
    OpenBuyFuel();
    return;
  }
  // From here every way out must unlock the buttons, including the one where no mission could be
  // made.
  view->LockButtons();
  auto* ui = Menu::UIManager::Instance();
  auto mission = Menu::Compain::MakeCampaignMission(compID, level, view->GetParentView());
  if (!mission || !ui) {
    view->UnlockButtons();
    return;
  }
  // The car selection is opened before the search closes, and it receives the search's own parent,
  // so the search screen does not become part of the chain behind it.
  engine::Hook<Menu::Compain::ISelectCarOpener>::Get().Open(*ui, mission, view->GetParentView());
  ui->CloseWindow(Menu::ViewType::SearchLoot, false);
  // No popup callback exists on this path, so the click releases its own lock.
  view->UnlockButtons();
}

void CompainISRItem::ClickInstansyRace() {
  auto* view = View();
  auto* ui = Menu::UIManager::Instance();
  if (!view || view->IsViewLock() || !ui) return;
  if (!mission || !IsEnoughResources(compID, level, true)) {
    OpenBuyFuel();
    return;
  }
  // The lock outlives this method: it is held until the popup runs one of the two callbacks below,
  // and each of them releases it.
  view->LockButtons();
  auto info = std::make_shared<PopupInstantlyRaceOpenInfo>();
  info->mission = mission;
  info->reqPowders = 1;
  info->fuelType = Menu::ResType::Benzin;
  engine::Ref<SearchLootView> v(view);
  info->onCloseCallback = [v] {
    if (auto* s = v.Get()) s->UnlockButtons();
  };
  // After the race the row is refreshed first, because the stars and tries in its record may have
  // changed, and then the info panel. The screen and the row are looked up separately, so losing
  // one does not stop the update of the other.
  info->onInstRaceCallback = [v, self = engine::Ref<CompainISRItem>(this)] {
    if (auto* s = v.Get()) s->UnlockButtons();
    if (auto* r = self.Get()) r->UpdateData();
    if (auto* s = v.Get()) s->UpdateSearchInfoPanel();
  };
  ui->OpenWindow(Menu::ViewType::PopupInstantlyRace, info, view->GetParentView());
}

// The popup is built from the mission record, so a row without one ignores the click. Neither
// callback touches the row: both go through the screen, one by TakeBackControl and the other by
// releasing the lock taken here.
void CompainISRItem::ClickBuytries() {
  auto* view = View();
  auto* ui = Menu::UIManager::Instance();
  if (!view || view->IsViewLock() || !ui || !mission) return;
  view->LockButtons();
  engine::Ref<SearchLootView> v(view);
  auto info = Menu::PopupTryReset::ForCampaignLevel(
      *mission,
      [v] {
        if (auto* s = v.Get()) s->TakeBackControl();
      },
      [v] {
        if (auto* s = v.Get()) s->UnlockButtons();
      });
  ui->OpenWindow(Menu::ViewType::PopupMissionHeroTryReset, info, nullptr);
}

// The button flags are read from the widgets rather than from ButtonsOf, so a button missing from
// the layout reports false even when the rules would show it.
engine::Json CompainISRItem::StateJson() {
  engine::Json j = ISRBase::StateJson();
  j["compId"] = compID;
  j["level"] = level;
  j["status"] = static_cast<int>(status_);
  j["race"] = Shown(raceBtn);
  j["instantly"] = Shown(instantlyBtn);
  j["buyTries"] = Shown(buyTriesBtn);
  j["title"] = compName.Get() ? compName.Get()->GetText() : std::string();
  return j;
}

// ------------------------------------------------------------------------------ shop row

const Menu::WidgetTable ShopSmallISRItem::kWidgets{"Menu::SearchIngr::ShopSmallISRItem",
                                                   {
                                                       {"fader", &ShopSmallISRItem::fader},
                                                       {"bg", &ShopSmallISRItem::bg},
                                                       {"resIcon", &ShopSmallISRItem::resIcon},
                                                       {"shardsBgIcon", &ShopSmallISRItem::shardsBgIcon},
                                                       {"shardsIcon", &ShopSmallISRItem::shardsIcon},
                                                       {"carIcon", &ShopSmallISRItem::carIcon},
                                                       {"nameTxt", &ShopSmallISRItem::nameTxt},
                                                       {"desc", &ShopSmallISRItem::desc},
                                                       {"priceResCount", &ShopSmallISRItem::priceResCount},
                                                       {"setCount", &ShopSmallISRItem::setCount},
                                                       {"levelCount", &ShopSmallISRItem::levelCount},
                                                       {"timerTime", &ShopSmallISRItem::timerTime},
                                                       {"price", &ShopSmallISRItem::price},
                                                       {"priceResIcon", &ShopSmallISRItem::priceResIcon},
                                                       {"priceShardsIcon", &ShopSmallISRItem::priceShardsIcon},
                                                       {"timerGroup", &ShopSmallISRItem::timerGroup},
                                                       Menu::OnClick("button", &ShopSmallISRItem::TakeClick, "."),
                                                   }};

// A sprite key that is absent keeps the value the member already has.
void ShopSmallISRItem::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::SearchIngr::ShopSmallISRItem");
  resourceBgSp = r.String("resourceBgSp", resourceBgSp);
  shardsBgSp = r.String("shardsBgSp", shardsBgSp);
  shardsBlueBgSp = r.String("shardsBlueBgSp", shardsBlueBgSp);
  shardsPurpleBgSp = r.String("shardsPurpleBgSp", shardsPurpleBgSp);
  widgets_.Read(v);
}

void ShopSmallISRItem::Init(SearchLootView* view, DataManager* data) {
  widgets_.ResolveOnce(*this);
  ingrView = engine::Ref<SearchLootView>(view);
  dataManager = data;
}

SearchLootView* ShopSmallISRItem::View() const { return ingrView.Get(); }

// Decides whether an offer gets a row at all. A wasFirstBuy of -1 marks an offer without server
// options. An offer that becomes disabled while its row exists is not removed here: UpdateData
// fades it and TakeClick ignores it.
bool ShopSmallISRItem::IsShown(const Menu::Shop::ShopProduct& offer) {
  if (offer.serverOptions.wasFirstBuy == -1 || offer.serverOptions.isDisabled == 1) return false;
  switch (offer.currency) {
    case CurrencyType::Free:
    case CurrencyType::Silver:
    case CurrencyType::Gold:
    case CurrencyType::MaraphonePoint:
      return true;
    default:
      return false;
  }
}

// Chooses the layout, which stays fixed for the offer, and leaves the contents to UpdateData,
// which can then be repeated after a purchase. A null offer leaves the widgets as they were.
void ShopSmallISRItem::SetData(std::shared_ptr<Menu::Shop::ShopProduct> offer) {
  widgets_.ResolveOnce(*this);
  shopProduct = std::move(offer);
  if (!shopProduct) return;
  // An offer without server options is laid out as a single resource whatever its mod says.
  const bool hasOptions = shopProduct->serverOptions.wasFirstBuy != -1;
  itemType =
      ShopItemKindOfMod(hasOptions ? std::optional<int32_t>(shopProduct->proposal.staticOptions.modID) : std::nullopt);
  const bool set = itemType == ItemType::Set;
  SetSprite(bg, itemType == ItemType::Single ? resourceBgSp : shardsBgSp);
  SetSprite(shardsBgIcon, itemType == ItemType::Random ? shardsPurpleBgSp : shardsBlueBgSp);
  Show(setCount, set);
  Show(levelCount, set);
  Show(carIcon, set);
  // For the non-set kinds both icons are switched on at first; UpdateData then keeps the one that
  // fits the offer's first element.
  Show(resIcon, !set);
  Show(shardsIcon, !set);
  Show(priceShardsIcon, true);
  UpdateData();
}

void ShopSmallISRItem::UpdateData() {
  if (!shopProduct) return;
  Show(fader, shopProduct->serverOptions.isDisabled == 1);
  // The conditional yields a temporary vector, and binding it to a const reference keeps it alive
  // to the end of the method. An offer without loot gives an empty list, so the branches below
  // need no separate null test.
  const auto& elements = shopProduct->loot ? shopProduct->loot->GetAvailableRes() : std::vector<LootElementPtr>{};
  if (itemType == ItemType::Set) {
    // A set is described by its first shard element, which names the car and gives the count. Null
    // elements are passed over.
    const auto shard = std::find_if(elements.begin(), elements.end(),
                                    [](const LootElementPtr& e) { return e && e->resType == Menu::ResType::Shard; });
    if (shard != elements.end()) {
      if (CarInfo* car = CarOf((*shard)->elId)) {
        Write(nameTxt, car->DisplayName());
        SetSprite(carIcon, car->LargeIcon().value_or(car->DefaultIcon()));
        SetSprite(priceShardsIcon, car->shardIcon);
      }
      Write(priceResCount, std::to_string((*shard)->elCount));
    }
    // These two numbers are the same for every set, 3 and 30; they are not taken from the offer.
    Write(setCount, std::to_string(kSetCount));
    Write(levelCount, std::to_string(kSetLevels));
  } else if (!elements.empty() && elements.front()) {
    // A single or random offer is described by its first element alone; further elements are not
    // written on the row.
    const LootElement& first = *elements.front();
    const bool ingredient = first.resType == Menu::ResType::Ingredient;
    Show(resIcon, ingredient);
    Show(priceResIcon, ingredient);
    Show(shardsIcon, !ingredient);
    Show(priceShardsIcon, !ingredient);
    if (ingredient) {
      // Falls back to the global manager when Init was given none.
      DataManager* dm = dataManager ? dataManager : DataManager::Instance();
      if (dm && dm->resIngrDatabase) {
        const IngredientDatabase::RankIngr rank = dm->resIngrDatabase->GetShopIngredientIcon(first.elId);
        Write(nameTxt, rank.name);
        SetSprite(resIcon, rank.icon);
        SetSprite(priceResIcon, rank.icon);
      }
    } else if (first.resType == Menu::ResType::Shard) {
      if (CarInfo* car = CarOf(first.elId)) {
        Write(nameTxt, car->DisplayName());
        SetSprite(shardsIcon, car->shardIcon);
        SetSprite(priceShardsIcon, car->shardIcon);
      }
    }
    // A plain count is written in short form, while an encoded one such as 500020 reads as 5 and
    // 20 and becomes "5-20". Mod 5 skips the decoding and uses the fixed bounds.
    Write(priceResCount, shopProduct->proposal.staticOptions.modID == kRangeMod
                             ? Menu::Localized("mk_from_to", {kRangeFrom, kRangeTo})
                             : RangeCountText(first.elCount));
  }
  if (auto* p = price.Get()) p->SetCurrency(shopProduct->currency, static_cast<float>(shopProduct->amount));
  // A time that has passed, or was never set, gives 0 or less and would make no sensible timer, so
  // the fallback is written. The row writes this text once per refresh and does not count it down
  // itself.
  const int64_t left = shopProduct->serverOptions.nextAvailable - Timer::ServerTimeNow();
  Write(timerTime, Timer::GetTimerFormat(left > 0 ? static_cast<int32_t>(left) : kTimerFallback));
  Write(desc, "");
}

// The currency is cast straight to a resource type, so both enums must keep equal numbers for the
// currencies that IsShown accepts. A free offer requires nothing.
std::vector<Menu::LootElement> ShopSmallISRItem::GetRequireResources() {
  if (!shopProduct || shopProduct->amount == 0) return {};
  return {{static_cast<Menu::ResType>(shopProduct->currency), 0, 0}};
}

// Silver at 1250 gives 5012 and gold at 250 gives 8002. A row without an offer gives 0, which puts
// it below every shop row that has one.
int32_t ShopSmallISRItem::GetGlobalOrder() {
  return shopProduct ? ShopSmallOrder(shopProduct->currency, shopProduct->amount) : 0;
}

void ShopSmallISRItem::TakeClick() {
  auto* view = View();
  auto* ui = Menu::UIManager::Instance();
  if (!view || view->IsViewLock() || !ui || !shopProduct) return;
  view->LockButtons();
  // A faded offer stays clickable but opens nothing: the lock is returned at once and no click
  // sound plays.
  if (shopProduct->serverOptions.isDisabled == 1) {
    view->UnlockButtons();
    return;
  }
  ClickSound();
  auto self = engine::Ref<ShopSmallISRItem>(this);
  auto onBuy = [self] {
    if (auto* r = self.Get()) r->OnBuyCallback();
  };
  auto onClose = [self] {
    if (auto* r = self.Get()) r->OnCloseCallback();
  };
  // Single offers use the small banner popup, sets and random amounts the big one. Both get the
  // same callbacks, which release the lock taken above.
  if (itemType == ItemType::Single) {
    auto info = std::make_shared<Menu::Shop::ShopSmallBunnerOpenInfo>();
    info->shopProduct = shopProduct;
    info->onBuyCallback = onBuy;
    info->onCloseCallback = onClose;
    ui->OpenWindow(Menu::ViewType::PopupShopSmallBunner, info, view->GetParentView());
  } else {
    auto info = std::make_shared<Menu::Shop::ShopBigBunnerOpenInfo>();
    info->shopProduct = shopProduct;
    info->onBuyCallback = onBuy;
    info->onCloseCallback = onClose;
    ui->OpenWindow(Menu::ViewType::PopupShopBigBunner, info, view->GetParentView());
  }
}

void ShopSmallISRItem::OnCloseCallback() {
  if (auto* v = View()) v->UnlockButtons();
}

// The row is refreshed even when the screen is gone. UpdateData reads the same shared offer again,
// so one that the purchase disabled now shows its fader; the info panel follows last.
void ShopSmallISRItem::OnBuyCallback() {
  auto* v = View();
  if (v) v->UnlockButtons();
  UpdateData();
  if (v) v->UpdateSearchInfoPanel();
}

engine::Json ShopSmallISRItem::StateJson() {
  engine::Json j = ISRBase::StateJson();
  j["marketId"] = shopProduct ? shopProduct->marketID : std::string();
  j["shopKind"] = static_cast<int>(itemType);
  // Reports the text as displayed, so a range appears here as written on the row and not as its
  // encoded number.
  j["count"] = priceResCount.Get() ? priceResCount.Get()->GetText() : std::string();
  j["faded"] = Shown(fader);
  return j;
}

// ------------------------------------------------------------------------------ big-offer row

const Menu::WidgetTable ShopBigISRItem::kWidgets{"Menu::SearchIngr::ShopBigISRItem",
                                                 {
                                                     {"price", &ShopBigISRItem::price},
                                                     {"nameBanner", &ShopBigISRItem::nameBanner},
                                                     {"buttonText", &ShopBigISRItem::buttonText},
                                                     {"discountGO", &ShopBigISRItem::discountGO},
                                                     Menu::OnClick("button", &ShopBigISRItem::TakeClick, "."),
                                                 }};

void ShopBigISRItem::Configure(const engine::Json& v) { widgets_.Read(v); }

// Takes offer and screen in a single call and fills the row once; there is no separate refresh as
// in the small shop row.
void ShopBigISRItem::Init(std::shared_ptr<Menu::Shop::ShopProduct> offer, SearchLootView* view) {
  widgets_.ResolveOnce(*this);
  shopProduct = std::move(offer);
  searchLootView = engine::Ref<SearchLootView>(view);
  if (!shopProduct) return;
  // An amount of 0 marks a free offer: its price is hidden and the button says collect instead of
  // buy.
  const bool paid = shopProduct->amount != 0;
  Show(price, paid);
  if (auto* p = price.Get(); p && paid) p->SetCurrency(shopProduct->currency, static_cast<float>(shopProduct->amount));
  Write(buttonText, Localizer::GetTextLocalize(paid ? "buy" : "collect"));
  Show(discountGO, false);
}

std::vector<Menu::LootElement> ShopBigISRItem::GetRequireResources() {
  if (!shopProduct || shopProduct->amount == 0) return {};
  return {{static_cast<Menu::ResType>(shopProduct->currency), 0, 0}};
}

// Gold at 500 gives 18005: 5 for the amount, 8000 for the currency and 10000 for being a big row.
int32_t ShopBigISRItem::GetGlobalOrder() {
  return shopProduct ? ShopBigOrder(shopProduct->currency, shopProduct->amount) : 0;
}

// Unlike the small shop row, this one neither takes the screen's lock nor passes callbacks, so
// nothing has to be released when the popup closes. Without a screen the popup opens with no
// parent.
void ShopBigISRItem::TakeClick() {
  auto* ui = Menu::UIManager::Instance();
  auto* view = searchLootView.Get();
  if (!ui || !shopProduct) return;
  ClickSound();
  auto info = std::make_shared<Menu::Shop::ShopBigBunnerOpenInfo>();
  info->shopProduct = shopProduct;
  ui->OpenWindow(Menu::ViewType::PopupShopBigBunner, info, view ? view->GetParentView() : nullptr);
}

// ------------------------------------------------------------------------------ small parts

const Menu::WidgetTable ISRIngr::kWidgets{"Menu::SearchIngr::ISRIngr",
                                          {{"icon", &ISRIngr::icon}, {"count", &ISRIngr::count}}};

void ISRIngr::Configure(const engine::Json& v) { widgets_.Read(v); }

const Menu::WidgetTable SizeSetter::kWidgets{"Menu::SearchIngr::SizeSetter",
                                             {
                                                 {"targetTransform", &SizeSetter::targetTransform},
                                                 {"allWidthTransform", &SizeSetter::allWidthTransform},
                                                 {"otherTransform", &SizeSetter::otherTransform},
                                             }};

void SizeSetter::Configure(const engine::Json& v) {
  shift = engine::json::Reader(v, "Menu::SearchIngr::SizeSetter").Float("shift", shift);
  widgets_.Read(v);
}

// Sets the target's width once, at start, so later changes to the other two transforms are not
// followed. All three must be present, otherwise the authored width stays.
void SizeSetter::Start() {
  widgets_.ResolveOnce(*this);
  auto* target = targetTransform.Get();
  auto* all = allWidthTransform.Get();
  auto* other = otherTransform.Get();
  if (!target || !all || !other) return;
  // Positions count with their sign. With a full width of 800, the other element 200 wide at -10,
  // the target at 20 and a shift of 5, the result is 800 - 200 + 10 + 20 - 5 = 625.
  const float width =
      all->Rect().width - other->Rect().width - other->AnchoredPosition().x + target->AnchoredPosition().x - shift;
  target->SetSizeWithCurrentAnchors(0, width);
}

}  // namespace Menu::SearchIngr

// ------------------------------------------------------------------------------ event row

const Menu::WidgetTable EventISRItem::kWidgets{"EventISRItem",
                                               {
                                                   {"activeTitleTxt", &EventISRItem::activeTitleTxt},
                                                   {"unactiveTitleTxt", &EventISRItem::unactiveTitleTxt},
                                                   {"activeBGGO", &EventISRItem::activeBGGO},
                                                   {"unactiveBGGO", &EventISRItem::unactiveBGGO},
                                                   {"activeElemetnsGO", &EventISRItem::activeElemetnsGO},
                                                   {"unactiveElemetnsGO", &EventISRItem::unactiveElemetnsGO},
                                                   {"eventMainImage", &EventISRItem::eventMainImage},
                                                   {"eventTimer", &EventISRItem::eventTimer},
                                                   Menu::OnClick("button", &EventISRItem::OnClickEventItem, "."),
                                                   Menu::OnClick("infoButton", &EventISRItem::OnInfoClick),
                                               }};

void EventISRItem::Configure(const engine::Json& v) { widgets_.Read(v); }

// The static data has to be fetched before the timer is set, because the timer receives it, and
// the car picture further down depends on it too.
void EventISRItem::Init(EventDataPtr event, SearchLootView* view) {
  widgets_.ResolveOnce(*this);
  eventData = std::move(event);
  searchLootView = engine::Ref<SearchLootView>(view);
  if (!eventData) return;
  auto* dm = DataManager::Instance();
  const Menu::Static::EvStatic* st =
      dm && dm->eventLootDatabase ? dm->eventLootDatabase->GetMissionAtEvent(eventData->eventID) : nullptr;
  // The row keeps its own copy, and the timer gets a pointer to that copy rather than into the
  // table. An event without static data leaves it empty, and the timer then gets null.
  eventStatic = st ? std::optional<Menu::Static::EvStatic>(*st) : std::nullopt;
  if (auto* t = eventTimer.Get())
    t->SetTimer(eventData, eventStatic ? &*eventStatic : nullptr, engine::WhileAlive(this, &EventISRItem::SetState));
  else SetState(Menu::Events::EventTimeState::none);
  // Without a display entry the title stays empty, and an event at location 1 falls through to the
  // car picture below.
  const Menu::Static::EventDBInfo* display =
      dm && dm->eventDatabase ? dm->eventDatabase->GetEventInfoAtID(eventData->eventID) : nullptr;
  eventTitleTxt = display ? Localizer::GetTextLocalize(display->titleEvent) : std::string();
  Write(activeTitleTxt, eventTitleTxt);
  Write(unactiveTitleTxt, eventTitleTxt);
  auto* img = eventMainImage.Get();
  if (!img) return;
  if (eventData->locationID == 1 && display) {
    img->SetSprite(display->searchSprite);
    return;
  }
  // The other locations show the car the event pays for; an unknown car shows no picture.
  CarInfo* car = eventStatic ? CarOf(eventStatic->GetCarID()) : nullptr;
  img->GetGameObject()->SetActive(car != nullptr);
  if (car) img->SetSprite(car->LargeIcon().value_or(car->DefaultIcon()));
  else Logger::Log("Loot search: event ", eventData->eventID, " has no known car; no picture");
}

// The active and inactive sets of widgets exclude each other, and any state other than Ready shows
// the inactive one. The event timer calls this, and Init does so directly when the row has no
// timer.
void EventISRItem::SetState(Menu::Events::EventTimeState state) {
  state_ = state;
  const bool ready = state == Menu::Events::EventTimeState::Ready;
  Show(activeBGGO, ready);
  Show(activeElemetnsGO, ready);
  Show(activeTitleTxt, ready);
  Show(unactiveBGGO, !ready);
  Show(unactiveElemetnsGO, !ready);
  Show(unactiveTitleTxt, !ready);
}

void EventISRItem::OnClickEventItem() {
  auto* ui = Menu::UIManager::Instance();
  auto* view = searchLootView.Get();
  if (!ui || !view || !eventData) return;
  ClickSound();
  // The parent is read before the search closes, so that the events screen opens under the same
  // parent the search had.
  ParentViewPtr parent = view->GetParentView();
  ui->CloseWindow(Menu::ViewType::SearchLoot, false);
  auto info = std::make_shared<Menu::Events::EventOpenInfo>();
  info->locationId = eventData->locationID;
  info->eventId = eventData->eventID;
  ui->OpenWindow(Menu::ViewType::Events, info, parent);
}

// The reward popup is given this row's own click handler, so going on from the popup takes the
// same route to the events screen as tapping the row.
void EventISRItem::OnInfoClick() {
  auto* ui = Menu::UIManager::Instance();
  if (!ui || !eventData) return;
  auto info = std::make_shared<Menu::Events::PopupEventRewardOpenInfo>();
  info->eventName = eventTitleTxt;
  info->eventData = eventData;
  info->clickCallback = engine::WhileAlive(this, &EventISRItem::OnClickEventItem);
  ui->OpenWindow(Menu::ViewType::PopupEventReward, info, nullptr);
}

engine::Json EventISRItem::StateJson() {
  engine::Json j = ISRBase::StateJson();
  // An id of 0 means the row was given no event.
  j["eventId"] = eventData ? eventData->eventID : 0;
  j["ready"] = state_ == Menu::Events::EventTimeState::Ready;
  j["title"] = eventTitleTxt;
  return j;
}
