/*
 * Draws the shop's offer tiles and opens the popup for the one clicked. SetDataItem stores the
 * offer, lets the base write the price and the enabled state, and then fills in what the variant
 * adds; GetInfo collects title, sprites and price in shopItemInfo, which some tiles then draw
 * from. A click hands the same offer object to a big or small popup, together with callbacks that
 * lead back to the tile. Tiles with a countdown rewrite it from a ticker that runs between
 * OnEnable and OnDisable.
 */
#include "shop/screens/ShopItems.h"

#include "core/GameCore.h"
#include "core/LocalizedFormat.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "data/IngredientDatabase.h"
#include "data/LookupTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "shop/screens/ShopText.h"
#include "shop/screens/ShopView.h"
#include "ui/FormatIntText.h"
#include "ui/Price.h"
#include "ui/SharedPopupInfos.h"
#include "ui/StarsUI.h"
#include "ui/UIManager.h"

namespace Menu::Shop {

namespace {

// Must equal the constant of the same name in ShopBanners.cpp, or the tile and its popup would
// show different numbers of collects left.
constexpr int32_t kCollectsADay = 5;

CarInfo* CarAt(int32_t id) {
  auto* db = CarDatabase::Current();
  return db ? db->GetCarInfoAtId(id) : nullptr;
}

void SetSprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
  // An empty name leaves the current sprite in place, so a tile keeps its picture when the data
  // brings none.
  if (auto* i = image.Get(); i && !sprite.empty()) i->SetSprite(sprite);
}

std::string ShortCount(int32_t n) { return KFormatIntText::Parse(n, true, 5); }

// The tiles read the key "itemInfos", the banners "itemInfo". The order of the entries is their
// meaning, since EntryOf finds them by position.
std::vector<OneModItemInfo> ReadEntries(const engine::Json& v) {
  std::vector<OneModItemInfo> out;
  auto it = v.find("itemInfos");
  if (it == v.end() || !it->is_array()) return out;
  for (const auto& e : *it) {
    if (!e.is_object()) continue;
    out.push_back({ReadString(e, "title"), ReadString(e, "bigIcon"), ReadBool(e, "isBest")});
  }
  return out;
}

// The entry of sub-mod 1 to 6; null outside that range or beyond the authored entries.
const OneModItemInfo* EntryOf(const std::vector<OneModItemInfo>& entries, int32_t subMod) {
  if (subMod < 1 || subMod > 6 || static_cast<size_t>(subMod) > entries.size()) return nullptr;
  // Sub-mod 1 is index 0. The pointer reaches into the caller's list, so it is good only until
  // that list changes, for instance through another Configure.
  return &entries[static_cast<size_t>(subMod - 1)];
}

// Shows the big icon object of the chosen entry and hides the others'.
void ShowEntry(engine::Component& tile, const std::vector<OneModItemInfo>& entries, const OneModItemInfo* chosen) {
  // The chosen entry is recognised by its address, so it must point into this same list, not to a
  // copy. Null hides every icon.
  for (const auto& e : entries)
    if (auto* g = FindAuthored(tile, e.bigIcon)) g->SetActive(&e == chosen);
}

}  // namespace

// Gives an empty string when the data manager, its currency table or the entry is missing.
std::string CurrencyIcon(CurrencyType currency) {
  auto* dm = DataManager::Instance();
  const CurrencyInfo* info =
      dm && dm->resourceDatabase ? dm->resourceDatabase->GetCurrencyInfoAtType(currency) : nullptr;
  return info ? info->icon : std::string();
}

// The tiles describe an offer by this one element, even if the loot holds more. It is null without
// loot or with an empty list, and the pointer is borrowed: it lasts no longer than the offer's
// loot.
const LootElement* FirstElement(const ShopProduct& offer) {
  return offer.loot && !offer.loot->resOnTypes.empty() ? offer.loot->resOnTypes.front().get() : nullptr;
}

// ---------------------------------------------------------------- the shared tile

const WidgetTable ShopItemBase::kWidgets{"ShopItemBase",
                                         {
                                             {"redAlert", &ShopItemBase::redAlert},
                                             {"price", &ShopItemBase::price},
                                             {"title", &ShopItemBase::title},
                                             {"icon", &ShopItemBase::icon},
                                             {"background", &ShopItemBase::background},
                                             {"count", &ShopItemBase::count},
                                             {"timer", &ShopItemBase::timer},
                                             {"description", &ShopItemBase::description},
                                             {"buttonText", &ShopItemBase::buttonText},
                                             {"tierText", &ShopItemBase::tierText},
                                             {"statsCount", &ShopItemBase::statsCount},
                                             {"shardIcon", &ShopItemBase::shardIcon},
                                             {"carIcon", &ShopItemBase::carIcon},
                                             {"statsIcon", &ShopItemBase::statsIcon},
                                             {"tierPlate", &ShopItemBase::tierPlate},
                                             {"highlight", &ShopItemBase::highlight},
                                             {"x2Block", &ShopItemBase::x2Block},
                                             {"crossedBlock", &ShopItemBase::crossedBlock},
                                             {"plainBlock", &ShopItemBase::plainBlock},
                                             {"bestBlock", &ShopItemBase::bestBlock},
                                             {"simpleBlock", &ShopItemBase::simpleBlock},
                                             {"smallChest", &ShopItemBase::smallChest},
                                             {"bigChest", &ShopItemBase::bigChest},
                                             {"gift9", &ShopItemBase::gift9},
                                             {"gift25", &ShopItemBase::gift25},
                                             {"timerBlock", &ShopItemBase::timerBlock},
                                             {"fade", &ShopItemBase::fade},
                                             {"buyButton", &ShopItemBase::buyButton},
                                             {"greenAlert", &ShopItemBase::greenAlert},
                                             {"statsBlock", &ShopItemBase::statsBlock},
                                             {"crossedCount", &ShopItemBase::crossedCount},
                                             {"plainCount", &ShopItemBase::plainCount},
                                             {"starsUI", &ShopItemBase::starsUI},
                                             OnClick("button", &ShopItemBase::TakeClick, ".", WidgetFlags::IfPresent),
                                         }};

// Only takes in the authored values; the widgets themselves are looked up later by ResolveOnce.
void ShopItemBase::Configure(const engine::Json& v) { widgets_.Read(v); }

void ShopItemBase::Awake() { widgets_.ResolveOnce(*this); }

// Not a plain query: it replaces the tile's offer. Variants fill their fields of shopItemInfo
// first and call this last, to add the proposal and return a copy. The member is not reset between
// calls, so a field that is not written again keeps its earlier value.
ShopItemInfo ShopItemBase::GetInfo(std::shared_ptr<ShopProduct> offer) {
  shopProduct = std::move(offer);
  if (shopProduct) shopItemInfo.proposal = shopProduct->proposal;
  return shopItemInfo;
}

void ShopItemBase::Init(ShopTabPanel* panel, BaseView* shop, DataManager* data) {
  // Repeated in Awake and SetDataItem, so the widgets are bound whichever of the three runs first.
  widgets_.ResolveOnce(*this);
  shopTabPanel = panel;
  parentBaseView = shop;
  dataManager = data;
}

void ShopItemBase::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  widgets_.ResolveOnce(*this);
  shopProduct = std::move(offer);
  if (auto* p = price.Get(); p && shopProduct)
    p->SetCurrency(shopProduct->currency, static_cast<float>(shopProduct->amount));
  // Must come after the offer is stored, because the enabled state is read from it.
  SetEnabled();
}

void ShopItemBase::SetDataItem(std::shared_ptr<ShopProduct> offer, BaseView* view) {
  // Kept for the click, which takes the popup's parent view from it.
  parentBaseView = view;
  SetDataItem(std::move(offer));
}

// Without an offer, or for one without options, isEnabled keeps the value it had.
void ShopItemBase::SetEnabled() {
  // Offers without options (wasFirstBuy -1) carry no disabled flag of their own.
  if (shopProduct && shopProduct->serverOptions.wasFirstBuy != -1)
    isEnabled = shopProduct->serverOptions.isDisabled != 1;
}

void ShopItemBase::SetActive(bool active) {
  // Variants narrow the request before they call this, so the flag holds their result and not what
  // the caller first asked for.
  isActive = active;
  GetGameObject()->SetActive(active);
}

// Reads the alert object itself instead of a stored flag, so the answer follows the last
// ShowRedAlert. A tile without an alert widget gives 0.
int ShopItemBase::GetRedAlert() const {
  auto* g = redAlert.Get();
  return g && g->ActiveSelf() ? 1 : 0;
}

void ShopItemBase::ShowRedAlert(bool show) { Show(redAlert, show); }

std::string ShopItemBase::GetMarketId() const { return shopProduct ? shopProduct->marketID : std::string(); }

void ShopItemBase::RefreshTab() {
  if (auto* p = shopTabPanel.Get()) p->UpdateTabData();
}

// param reaches the banner without a type, so it must be what that banner casts it to, or null.
// overShop makes the shop's parent view the parent of the popup; with no shop set, the popup gets
// null just as if overShop were false.
void ShopItemBase::OpenBigPopup(std::function<void()> onBuy, std::shared_ptr<void> param, bool overShop, bool sound) {
  if (!shopProduct) return;
  if (sound) SoundController::PlaySingle(SoundClipType::ClickButton);
  auto* ui = UIManager::Instance();
  if (!ui) return;
  auto info = std::make_shared<ShopBigBunnerOpenInfo>();
  // The popup gets the offer object itself, not a copy, so a change to its server options there is
  // seen by the tile as well.
  info->shopProduct = shopProduct;
  info->onBuyCallback = std::move(onBuy);
  // The callback may run long after the click, so it holds a reference that is tested on use
  // instead of a bare this.
  engine::Ref<ShopItemBase> self(this);
  info->onCloseCallback = [self] {
    if (auto* t = self.Get()) t->OnCloseCallback();
  };
  info->param = std::move(param);
  auto* shop = parentBaseView.Get();
  ui->OpenWindow(ViewType::PopupShopBigBunner, info, overShop && shop ? shop->GetParentView() : nullptr);
}

void ShopItemBase::TakeClick() {
  engine::Ref<ShopItemBase> self(this);
  // The common click: no param, no parent view, the click sound, and a purchase that goes to the
  // tile's OnBuyCallback.
  OpenBigPopup(
      [self] {
        if (auto* t = self.Get()) t->OnBuyCallback();
      },
      nullptr, false, true);
}

// ---------------------------------------------------------------- timed tiles

void TimedShopItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  ShopItemBase::SetDataItem(std::move(offer));
  // Writes the time, or hides an ended offer, at once instead of at the next call of the ticker.
  Tick();
}

// False without an offer, and still false in the second at which the end time equals the server
// time.
bool TimedShopItem::Ended() const { return shopProduct && shopProduct->serverOptions.endTime < Timer::ServerTimeNow(); }

void TimedShopItem::Tick() {
  if (!shopProduct) return;
  if (Ended()) {
    // Switches the object directly and not through SetActive, so isActive is not changed by the
    // offer running out.
    GetGameObject()->SetActive(false);
    return;
  }
  // With an end time of 5000 and a server time of 4910 the timer gets 90 seconds.
  Write(timer,
        Timer::GetTimerFormat(static_cast<int32_t>(shopProduct->serverOptions.endTime - Timer::ServerTimeNow())));
}

// The ticker follows the object's enabling, not the data, so it may run before an offer is set;
// Tick then returns at once.
void TimedShopItem::OnEnable() { tick_.Start(SafeAction<>::Callback::Bind(this, &TimedShopItem::Tick)); }

void TimedShopItem::OnDisable() { tick_.Stop(); }

// ---------------------------------------------------------------- car-shard tiles (3 to 6)

CarInfo* ModItemCarExtention::Car() const {
  // On these tiles the sub-mod is the car's id.
  return shopProduct ? CarAt(shopProduct->proposal.staticOptions.subModID) : nullptr;
}

ShopItemInfo ModItemCarExtention::GetInfo(std::shared_ptr<ShopProduct> offer) {
  shopProduct = std::move(offer);
  // A car is found only when there is an offer, which is why the amount can be read below without
  // another check.
  if (CarInfo* car = Car()) {
    shopItemInfo.title = car->DisplayName();
    shopItemInfo.sprite = car->DefaultIcon();
    shopItemInfo.shardIcon = car->shardIcon;
    shopItemInfo.price = static_cast<float>(shopProduct->amount);
    if (auto* s = starsUI.Get()) s->SetStars(*car);
  }
  shopItemInfo.discountPrice = -1;
  if (shopProduct) shopItemInfo.currencyIcon = CurrencyIcon(shopProduct->currency);
  // The parameter was moved from at the top and is empty by now, so the stored offer is passed on.
  // The same holds for the other variants that move it first.
  return ShopItemBase::GetInfo(shopProduct);
}

void ModItemCarExtention::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  // The offer is copied here, not moved, because GetInfo needs it again on the next line.
  ShopItemBase::SetDataItem(offer);
  // Called for its side effect: it fills shopItemInfo, from which the sprites and the title below
  // are drawn.
  GetInfo(offer);
  SetSprite(carIcon, shopItemInfo.sprite);
  SetSprite(shardIcon, shopItemInfo.shardIcon);
  Write(title, shopItemInfo.title);
  Tick();
}

void ModItemCarExtention::FillStats() {
  if (!shopProduct) return;
  if (CarInfo* car = Car()) SetSprite(statsIcon, car->shardIcon);
  const LootElement* first = FirstElement(*shopProduct);
  // An offer without a loot element clears the count, so that the number of an earlier offer does
  // not stay.
  Write(statsCount, first ? std::to_string(first->elCount) : std::string());
}

void ThreeModBigItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  ModItemCarExtention::SetDataItem(std::move(offer));
  // Comes second because it reads the offer that the call above stores.
  FillStats();
}

void FourModBigItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  // Stored here because the early exit below skips the base, while FillStats and SetActive both
  // read the offer.
  shopProduct = offer;
  if (shopProduct && shopProduct->serverOptions.wasFirstBuy == 1) {
    // Bought once: only the stats block is filled and the tile stays hidden.
    FillStats();
    GetGameObject()->SetActive(false);
    return;
  }
  ModItemCarExtention::SetDataItem(std::move(offer));
  FillStats();
}

void FourModBigItem::SetActive(bool active) {
  // A request to show is granted only while the offer is neither bought nor over, so a caller that
  // shows every tile of a tab cannot bring back one hidden by SetDataItem or Tick.
  ShopItemBase::SetActive(active && !(shopProduct && shopProduct->serverOptions.wasFirstBuy == 1) && !Ended());
}

void FiveModBigItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  ModItemCarExtention::SetDataItem(std::move(offer));
  // The upper end, 50, is also written in FiveModBanner::Open; the two must change together for
  // the tile and the popup to agree.
  Write(count, Localized("mk_from_to", {RangeFrom(), 50}));
}

// ---------------------------------------------------------------- currency and pack tiles

void OneModBigItem::Configure(const engine::Json& v) {
  ShopItemBase::Configure(v);
  // Has to be read before the first offer arrives, or Redraw finds no entry and leaves the title
  // alone.
  itemInfos = ReadEntries(v);
}

void OneModBigItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  ShopItemBase::SetDataItem(std::move(offer));
  Redraw();
}

// Works from the stored offer alone, so it can be run again whenever the offer's options have
// changed.
void OneModBigItem::Redraw() {
  if (!shopProduct) return;
  const OneModItemInfo* entry = EntryOf(itemInfos, shopProduct->proposal.staticOptions.subModID);
  // Also called with a null entry, which hides all the icons; only the title then keeps its text.
  ShowEntry(*this, itemInfos, entry);
  if (entry) Write(title, Localizer::GetTextLocalize(entry->title));
  const LootElement* first = FirstElement(*shopProduct);
  if (!first) {
    // The count stays unwritten: an offer of this kind is meant to carry what it sells.
    Logger::LogError("Error in DB. OneModItem loot error!");
    return;
  }
  // The first purchase pays twice: the tile then shows the doubled amount the player gets, with
  // the plain amount struck out beside it, as the banner does.
  const bool doubled = shopProduct->serverOptions.wasFirstBuy == 0;
  // For a count of 1200 with wasFirstBuy 0 the tile shows 2400 beside a struck-out 1200. With
  // wasFirstBuy 1 or -1 it shows 1200 alone. The amounts are shortened only after this sum.
  const int32_t gets = doubled ? AddCount(first->elCount, first->elCount) : first->elCount;
  Show(highlight, doubled);
  Show(x2Block, doubled);
  Show(crossedBlock, doubled);
  Show(plainBlock, true);
  // The best mark gives way to the doubling, so the two are not shown together.
  Show(bestBlock, !doubled && entry && entry->isBest);
  Write(crossedCount, ShortCount(first->elCount));
  Write(plainCount, ShortCount(gets));
  Write(count, ShortCount(gets));
}

void TwoModBigItem::Configure(const engine::Json& v) {
  ShopItemBase::Configure(v);
  itemInfos = ReadEntries(v);
}

void TwoModBigItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  ShopItemBase::SetDataItem(std::move(offer));
  if (!shopProduct) return;
  const TwoModItemInfo* entry = EntryOf(itemInfos, shopProduct->proposal.staticOptions.subModID);
  ShowEntry(*this, itemInfos, entry);
  // With an entry exactly one of the two blocks is shown. Without one both stay as they were,
  // while the count below is still written.
  if (entry) {
    Write(title, Localizer::GetTextLocalize(entry->title));
    Show(bestBlock, entry->isBest);
    Show(simpleBlock, !entry->isBest);
  }
  const LootElement* first = FirstElement(*shopProduct);
  Write(count, first ? ShortCount(first->elCount) : std::string());
}

// ---------------------------------------------------------------- chests (7 to 9)

namespace {

// The range comes from the offer's static options, not from its loot.
std::string ShardRange(const ShopProduct& offer) {
  return Localized("mk_fromN1toN2_shards",
                   {offer.proposal.staticOptions.minShardsCount, offer.proposal.staticOptions.maxShardsCount});
}

// The small (sub-mod 1) or big (sub-mod 2) chest object of a chest tile; null for other sub-mods.
engine::GameObject* ChestOf(const engine::Ref<engine::GameObject>& small, const engine::Ref<engine::GameObject>& big,
                            int32_t subMod) {
  return subMod == 1 ? small.Get() : subMod == 2 ? big.Get() : nullptr;
}

// The sprite of the first image on or under the object.
std::string SpriteUnder(engine::GameObject* g) {
  if (!g) return {};
  if (auto* i = g->GetComponent<engine::Image>()) return i->Sprite();
  // The object's own image goes first, then its direct children in order; deeper levels are not
  // searched.
  for (int c = 0; c < g->GetTransform().ChildCount(); ++c)
    if (auto* i = g->GetTransform().GetChild(c)->GetGameObject()->GetComponent<engine::Image>()) return i->Sprite();
  return {};
}

std::string TitleUnder(engine::GameObject* g) {
  if (!g) return {};
  // The first child with a text wins, and that text is used as a localisation key, so the object
  // must hold the key and not finished wording. Unlike in SpriteUnder, the object itself is not
  // looked at.
  for (int c = 0; c < g->GetTransform().ChildCount(); ++c)
    if (auto* t = g->GetTransform().GetChild(c)->GetGameObject()->GetComponent<engine::Text>())
      return Localizer::GetTextLocalize(t->GetText());
  return {};
}

}  // namespace

ShopItemInfo SevenModBigItem::GetInfo(std::shared_ptr<ShopProduct> offer) {
  shopProduct = std::move(offer);
  if (shopProduct)
    if (engine::GameObject* chest = ChestOf(smallChest, bigChest, shopProduct->proposal.staticOptions.subModID)) {
      shopItemInfo.title = TitleUnder(chest);
      shopItemInfo.sprite = SpriteUnder(chest);
      if (auto* b = background.Get()) shopItemInfo.background = b->Sprite();
    }
  if (shopProduct) {
    shopItemInfo.currencyIcon = CurrencyIcon(shopProduct->currency);
    shopItemInfo.price = static_cast<float>(shopProduct->amount);
  }
  return ShopItemBase::GetInfo(shopProduct);
}

void SevenModBigItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  ShopItemBase::SetDataItem(std::move(offer));
  if (!shopProduct) return;
  const int32_t subMod = shopProduct->proposal.staticOptions.subModID;
  // The base has already written the price and the enabled state by now; for other sub-mods the
  // chests and texts are left untouched.
  if (subMod != 1 && subMod != 2) return;
  Show(smallChest, subMod == 1);
  Show(bigChest, subMod == 2);
  Write(title, TitleUnder(ChestOf(smallChest, bigChest, subMod)));
  Write(description, ShardRange(*shopProduct));
}

void EightModBigItem::Configure(const engine::Json& v) {
  TimedShopItem::Configure(v);
  // Emptied so that a second Configure does not double the list; ChosenType takes the first match
  // in it.
  chestTypes.clear();
  if (auto it = v.find("chestTypes"); it != v.end() && it->is_array())
    for (const auto& e : *it) {
      if (!e.is_object()) continue;
      EightModChestType t;
      t.carType = static_cast<CarType>(ReadInt(e, "carType"));
      t.chestSprite = ReadString(e, "chestSprite");
      t.itemBG = ReadString(e, "itemBG");
      t.titleLocale = ReadString(e, "titleLocale");
      chestTypes.push_back(std::move(t));
    }
}

const EightModChestType* EightModBigItem::ChosenType() const {
  // Sand is the answer when the loot has no shards or their car is unknown.
  CarType type = CarType::Sand;
  if (shopProduct && shopProduct->loot)
    for (const auto& e : shopProduct->loot->resOnTypes)
      if (e && e->resType == ResType::Shard) {
        if (CarInfo* car = CarAt(e->elId)) type = car->carType;
        // Only the first shard element counts, whether or not its car was found: an ingredient,
        // shards of car 7 and shards of car 9 give the type of car 7.
        break;
      }
  for (const auto& t : chestTypes)
    if (t.carType == type) return &t;
  // Null when no chest is authored for the type. Otherwise the pointer reaches into chestTypes and
  // lasts until the next Configure.
  return nullptr;
}

ShopItemInfo EightModBigItem::GetInfo(std::shared_ptr<ShopProduct> offer) {
  shopProduct = std::move(offer);
  // ChosenType looks at the stored offer, so the assignment above has to come first.
  if (const EightModChestType* t = ChosenType()) {
    shopItemInfo.title = Localizer::GetTextLocalize(t->titleLocale);
    shopItemInfo.sprite = t->chestSprite;
    shopItemInfo.background = t->itemBG;
  }
  if (shopProduct) {
    shopItemInfo.currencyIcon = CurrencyIcon(shopProduct->currency);
    shopItemInfo.price = static_cast<float>(shopProduct->amount);
  }
  return ShopItemBase::GetInfo(shopProduct);
}

void EightModBigItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  ShopItemBase::SetDataItem(offer);
  // Fills shopItemInfo for the lines below. If no chest type matches, they draw whatever it held
  // before.
  GetInfo(offer);
  SetSprite(icon, shopItemInfo.sprite);
  SetSprite(background, shopItemInfo.background);
  Write(title, shopItemInfo.title);
  if (shopProduct) Write(description, ShardRange(*shopProduct));
  Tick();
}

// Keeps an ended offer hidden even when the whole tab is switched on.
void EightModBigItem::SetActive(bool active) { ShopItemBase::SetActive(active && !Ended()); }

void EightModBigItem::TakeClick() {
  std::shared_ptr<void> type;
  // The popup gets its own copy, so it does not depend on the tile's list. Without a matching type
  // it gets null, which EightModBanner accepts.
  if (const EightModChestType* t = ChosenType()) type = std::make_shared<EightModChestType>(*t);
  engine::Ref<EightModBigItem> self(this);
  OpenBigPopup(
      [self] {
        // A purchase only refreshes the tab here; the tile's own OnBuyCallback is not involved.
        if (auto* t = self.Get()) t->RefreshTab();
      },
      type, true, false);
}

ShopItemInfo NineModBigItem::GetInfo(std::shared_ptr<ShopProduct> offer) {
  shopProduct = std::move(offer);
  // Title, icon and background are taken from what the tile is showing, since this variant has no
  // data of its own for them.
  shopItemInfo.title = title ? title->GetText() : std::string();
  if (auto* i = icon.Get()) shopItemInfo.sprite = i->Sprite();
  if (auto* b = background.Get()) shopItemInfo.background = b->Sprite();
  if (shopProduct) {
    shopItemInfo.currencyIcon = CurrencyIcon(shopProduct->currency);
    shopItemInfo.price = static_cast<float>(shopProduct->amount);
  }
  return ShopItemBase::GetInfo(shopProduct);
}

void NineModBigItem::SetDataItem(std::shared_ptr<ShopProduct> offer) { TimedShopItem::SetDataItem(std::move(offer)); }

void NineModBigItem::SetActive(bool active) { ShopItemBase::SetActive(active && !Ended()); }

// ---------------------------------------------------------------- car, gift, collect

void TenModBigItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  ShopItemBase::SetDataItem(std::move(offer));
  if (!shopProduct) return;
  // The car's name heads the tile, as it does on the other car offers.
  if (CarInfo* car = CarAt(shopProduct->proposal.staticOptions.subModID)) {
    SetSprite(carIcon, car->DefaultIcon());
    Write(title, car->DisplayName());
  }
  // Writes the offer's amount, not a loot count as the other tiles do.
  Write(count, std::to_string(shopProduct->amount));
}

ShopItemInfo ElevenModBigItem::GetInfo(std::shared_ptr<ShopProduct> offer) {
  shopProduct = std::move(offer);
  // Without an offer, as for every sub-mod other than 1, the level 25 gift is described.
  engine::GameObject* gift =
      shopProduct && shopProduct->proposal.staticOptions.subModID == 1 ? gift9.Get() : gift25.Get();
  shopItemInfo.sprite = SpriteUnder(gift);
  shopItemInfo.title = TitleUnder(gift);
  shopItemInfo.price = -1;
  shopItemInfo.discountPrice = -1;
  return ShopItemBase::GetInfo(shopProduct);
}

void ElevenModBigItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  ShopItemBase::SetDataItem(std::move(offer));
  if (!shopProduct) return;
  const bool nine = shopProduct->proposal.staticOptions.subModID == 1;
  Show(gift9, nine);
  Show(gift25, !nine);
}

ShopItemInfo TwelveModBigItem::GetInfo(std::shared_ptr<ShopProduct> offer) {
  // A free collect has no price to report, so both fields are set to -1 and the offer's amount is
  // not copied.
  shopItemInfo.price = -1;
  shopItemInfo.discountPrice = -1;
  return ShopItemBase::GetInfo(std::move(offer));
}

void TwelveModBigItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  ShopItemBase::SetDataItem(std::move(offer));
  if (!shopProduct) return;
  Write(count, "(" + std::to_string(kCollectsADay - shopProduct->serverOptions.count) + ")");
  // Cleared before Tick, which does nothing once the tile is ready. While the wait lasts Tick
  // writes only the time, so UpdateState is still needed after it to set the button text and the
  // alert.
  isReady_ = false;
  Tick();
  UpdateState();
}

void TwelveModBigItem::SetActive(bool active) {
  // The tile goes away only below zero: a count of 5 still shows "(0)", a count of 6 hides it.
  ShopItemBase::SetActive(active && !(shopProduct && kCollectsADay - shopProduct->serverOptions.count < 0));
}

void TwelveModBigItem::Tick() {
  // Once ready, the tile stops checking the time until new data or a purchase clears the flag.
  if (isReady_ || !shopProduct) return;
  const int64_t left = shopProduct->serverOptions.nextAvailable - Timer::ServerTimeNow();
  if (left <= 0) {
    isReady_ = true;
    UpdateState();
    return;
  }
  Write(timer, Timer::GetTimerFormat(static_cast<int32_t>(left)));
}

void TwelveModBigItem::UpdateState() {
  // The alert set here is what GetRedAlert reports, so a collect that is ready counts as 1 and a
  // waiting one as 0.
  Show(timerBlock, !isReady_);
  Write(buttonText, Localizer::GetTextLocalize(isReady_ ? "mk_free" : "mk_mod12_btn_soon"));
  ShowRedAlert(isReady_);
}

void TwelveModBigItem::TakeClick() {
  engine::Ref<TwelveModBigItem> self(this);
  // Opens during the wait as well; the banner itself decides between its wait and collect buttons.
  OpenBigPopup(
      [self] {
        if (auto* t = self.Get()) t->OnBuyCallback();
      },
      nullptr, true, true);
}

void TwelveModBigItem::OnBuyCallback() {
  // Lets the next Tick look at nextAvailable again, which TwelveModBanner takes from the confirmed
  // answer.
  isReady_ = false;
  // Counted before the tab is refreshed, so a tile drawn from this offer goes from "(3)" to "(2)".
  if (shopProduct) ++shopProduct->serverOptions.count;
  RefreshTab();
}

void TwelveModBigItem::OnEnable() { tick_.Start(SafeAction<>::Callback::Bind(this, &TwelveModBigItem::Tick)); }

void TwelveModBigItem::OnDisable() { tick_.Stop(); }

// ---------------------------------------------------------------- ingredient and shard offers

void SmallItem::SetDataItem(std::shared_ptr<ShopProduct> offer) {
  ShopItemBase::SetDataItem(std::move(offer));
  if (!shopProduct) return;
  const LootElement* first = FirstElement(*shopProduct);
  // Hidden first, so that an alert from the previous offer does not outlast a return below or a
  // change to shards, which have none.
  Show(greenAlert, false);
  if (!first) return;
  // The tier plate belongs to ingredients; a car's shards have none.
  if (auto* plate = tierPlate.Get()) plate->GetGameObject()->SetActive(first->resType == ResType::Ingredient);
  if (first->resType == ResType::Shard) {
    if (CarInfo* car = CarAt(first->elId)) {
      Write(title, car->DisplayName());
      SetSprite(icon, car->shardIcon);
    }
  } else if (first->resType == ResType::Ingredient) {
    auto* dm = DataManager::Instance();
    if (dm && dm->resIngrDatabase) {
      // Name, icon, plate and tier all come from this one lookup by the element's id, so they
      // belong together.
      const IngredientDatabase::RankIngr rank = dm->resIngrDatabase->GetShopIngredientIcon(first->elId);
      SetSprite(icon, rank.icon);
      SetSprite(tierPlate, rank.bg);
      Write(title, rank.name);
      Write(tierText, std::to_string(rank.tirNum));
    }
    auto* cars = CarDatabase::Current();
    // Shown only if the car database reports a need for the ingredient and the offer is not
    // disabled.
    Show(greenAlert, cars && cars->CheckNeedIngredient(first->elId) && shopProduct->serverOptions.isDisabled != 1);
  }
  Write(count, std::to_string(first->elCount));
}

void SmallItem::SetEnabled() {
  // The base goes first because it sets isEnabled, which the click tests.
  ShopItemBase::SetEnabled();
  // Stricter than isEnabled: an offer without options loses its buy button and is faded, while
  // isEnabled just keeps its value.
  const bool buyable =
      shopProduct && shopProduct->serverOptions.wasFirstBuy != -1 && shopProduct->serverOptions.isDisabled != 1;
  Show(buyButton, buyable);
  Show(fade, !buyable);
}

void SmallItem::TakeClick() {
  if (!isEnabled || !shopProduct) return;
  // The tutorial step is taken before the popup is asked for, so it counts even if no UI manager
  // exists.
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Tamok, -1, -1);
  SoundController::PlaySingle(SoundClipType::ClickButton);
  auto* ui = UIManager::Instance();
  if (!ui) return;
  auto info = std::make_shared<ShopSmallBunnerOpenInfo>();
  info->shopProduct = shopProduct;
  engine::Ref<SmallItem> self(this);
  info->onBuyCallback = [self] {
    if (auto* t = self.Get()) t->OnBuyCallback();
  };
  auto* shop = parentBaseView.Get();
  ui->OpenWindow(ViewType::PopupShopSmallBunner, info, shop ? shop->GetParentView() : nullptr);
}

void SmallItem::OnBuyCallback() {
  // Reads the disabled flag again, so the button and the fade follow the offer's state after the
  // purchase.
  SetEnabled();
  // Cleared without asking whether the ingredient is still needed; the next SetDataItem decides
  // that anew.
  Show(greenAlert, false);
}

}  // namespace Menu::Shop
