/*
 * Fills the variants of the big offer popup from the offer each one holds: Open reads the sub-mod,
 * the first loot element or the server options, then switches the authored objects and writes
 * their texts. Banners with a countdown end Open with one direct Tick and then start a ticker,
 * which OnDisable stops. Purchase answers arrive in OnBuyCallback, where two variants first update
 * the offer's server options and then hand the answer to the base.
 */
#include "shop/screens/ShopBanners.h"

#include "core/LocalizedFormat.h"
#include "core/Localizer.h"
#include "core/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/DataTextQuest.h"
#include "shop/DataShopBuy.h"
#include "ui/FormatIntText.h"
#include "ui/Price.h"

namespace Menu::Shop {

namespace {

constexpr int32_t kQuestFreeCollect = 12;
// The banner shows this number less the collects already counted in the offer: 2 done reads "(3)".
constexpr int32_t kCollectsADay = 5;
// The player levels from which the two level gifts can be taken.
constexpr int32_t kGiftLevelNine = 9, kGiftLevelTwentyFive = 25;

// An entry's place in the array decides which sub-mod it serves, so the authored order matters. A
// missing or non-array "itemInfo" gives an empty list; an element that is no object is dropped,
// and those after it move up one place.
std::vector<TwoModItemInfo> ReadItemInfo(const engine::Json& v) {
  std::vector<TwoModItemInfo> out;
  if (auto it = v.find("itemInfo"); it != v.end() && it->is_array())
    for (const auto& e : *it)
      if (e.is_object()) out.push_back({ReadString(e, "title"), ReadString(e, "bigIcon"), ReadBool(e, "isBest")});
  return out;
}

// Shows the chosen sub-mod's icon object (1 to 6) and writes its localised title.
void ShowEntry(BunnerVarientBase& banner, const std::vector<TwoModItemInfo>& entries, int32_t subMod,
               const engine::Ref<engine::Text>& title) {
  // Entry 0 belongs to sub-mod 1, so sub-mod 3 turns on the icon at index 2 and turns off the
  // others. A sub-mod without an entry hides them all and leaves the title as it was.
  for (size_t i = 0; i < entries.size(); ++i)
    if (auto* g = FindAuthored(banner, entries[i].bigIcon)) g->SetActive(static_cast<int32_t>(i) + 1 == subMod);
  if (subMod >= 1 && subMod <= 6 && static_cast<size_t>(subMod) <= entries.size())
    Write(title, Localizer::GetTextLocalize(entries[static_cast<size_t>(subMod - 1)].title));
}

// A null offer counts as not ended, so a caller still needs its own null check before it reads the
// time. An end time equal to the server time is still running.
bool Ended(const ShopProduct* offer) { return offer && offer->serverOptions.endTime < Timer::ServerTimeNow(); }

// Meant for an offer that has just passed the Ended test, since the difference is negative after
// the end. An end time of 1000 at server time 940 formats 60 seconds.
std::string Countdown(const ShopProduct& offer) {
  return Timer::GetTimerFormat(static_cast<int32_t>(offer.serverOptions.endTime - Timer::ServerTimeNow()));
}

}  // namespace

// ---------------------------------------------------------------- 1 and 2: packs

void OneModBanner::Configure(const engine::Json& v) {
  BunnerVarientBase::Configure(v);
  itemInfo = ReadItemInfo(v);
}

void OneModBanner::Open() {
  if (!shopProduct) return;
  ShowEntry(*this, itemInfo, shopProduct->proposal.staticOptions.subModID, title);
  const LootElement* first = FirstElement(*shopProduct);
  // Without a loot element the amount and the currency value both fall back to 0, so the prices
  // are still written and show nothing left from an earlier offer.
  const int32_t n = first ? first->elCount : 0;
  const auto kind = static_cast<CurrencyType>(first ? static_cast<int32_t>(first->resType) : 0);
  const bool doubled = shopProduct->serverOptions.wasFirstBuy == 0;
  Show(x2Block, doubled);
  Show(discountBlock, doubled);
  Show(realBlock, !doubled);
  // All three prices are written whichever blocks are visible. With a count of 500 and wasFirstBuy
  // 0 the player sees 1000 beside a crossed 500; afterwards only the plain 500 remains.
  if (auto* p = discountPrice.Get()) p->SetCurrency(kind, static_cast<float>(AddCount(n, n)));
  if (auto* p = crossedPrice.Get()) p->SetCurrency(kind, static_cast<float>(n));
  if (auto* p = realPrice.Get()) {
    p->SetCurrency(kind, static_cast<float>(n));
    p->SetFaded(doubled);
  }
}

void OneModBanner::OnBuyCallback(IData* answer) {
  auto* bought = dynamic_cast<DataShopBuy*>(answer);
  // Only 0 turns into 1 here; any other value, such as -1, is left alone. An answer of another
  // type fails the cast above and is merely passed on.
  if (bought && bought->isSucces && shopProduct && shopProduct->serverOptions.wasFirstBuy == 0)
    shopProduct->serverOptions.wasFirstBuy = 1;
  BunnerVarientBase::OnBuyCallback(answer);
}

void TwoModBanner::Configure(const engine::Json& v) {
  BunnerVarientBase::Configure(v);
  itemInfo = ReadItemInfo(v);
}

void TwoModBanner::Open() {
  if (!shopProduct) return;
  ShowEntry(*this, itemInfo, shopProduct->proposal.staticOptions.subModID, title);
  const LootElement* first = FirstElement(*shopProduct);
  Write(count, first ? KFormatIntText::Parse(first->elCount, true, 5) : std::string());
}

// ---------------------------------------------------------------- 3 to 6: car banners

CarInfo* BannerCarExtension::Car() const {
  // On the car banners the sub-mod is a car id, not a variant number. The result is null without a
  // database or an offer, so callers test it.
  auto* db = CarDatabase::Current();
  return db && shopProduct ? db->GetCarInfoAtId(shopProduct->proposal.staticOptions.subModID) : nullptr;
}

void BannerCarExtension::Open() {
  if (CarInfo* car = Car()) {
    if (auto* i = carImage.Get()) i->SetSprite(car->DefaultIcon());
    Show(lightCarBack, true);
    Write(title, car->DisplayName());
  }
  // Run once by hand so that the time is written, or an ended offer hidden, without relying on
  // when the ticker first calls.
  Tick();
  tick_.Start(SafeAction<>::Callback::Bind(this, &BannerCarExtension::Tick));
}

void BannerCarExtension::OnDisable() { tick_.Stop(); }

void BannerCarExtension::Tick() {
  if (!shopProduct) return;
  if (Ended(shopProduct.get())) {
    GetGameObject()->SetActive(false);
    return;
  }
  Write(timer, Countdown(*shopProduct));
}

void BannerCarExtension::FillStats() {
  if (CarInfo* car = Car())
    if (auto* i = statsIcon.Get()) i->SetSprite(car->shardIcon);
  const LootElement* first = shopProduct ? FirstElement(*shopProduct) : nullptr;
  Write(statsCount, first ? std::to_string(first->elCount) : std::string());
}

void ThreeModBanner::Open() {
  BannerCarExtension::Open();
  FillStats();
}

void FourModBanner::Open() {
  BannerCarExtension::Open();
  FillStats();
}

void FiveModBanner::Open() {
  BannerCarExtension::Open();
  // Only the lower end comes from RangeFrom; the upper end is fixed at 50, as on the tile of the
  // same offer.
  Write(description, Localized("mk_from_to_shards", {RangeFrom(), 50}));
}

// ---------------------------------------------------------------- 7 to 9: chests

void SevenModBanner::Configure(const engine::Json& v) {
  BunnerVarientBase::Configure(v);
  // Emptied first so that configuring again replaces the paths instead of appending to them.
  titles_.clear();
  if (auto it = v.find("titles"); it != v.end() && it->is_array())
    for (const auto& t : *it)
      if (t.is_string()) titles_.push_back(t.get<std::string>());
}

void SevenModBanner::Open() {
  if (!shopProduct) return;
  const int32_t subMod = shopProduct->proposal.staticOptions.subModID;
  if (subMod != 1 && subMod != 2) return;
  const size_t which = subMod == 1 ? 0 : 1;
  for (size_t i = 0; i < titles_.size(); ++i)
    if (auto* g = FindAuthored(*this, titles_[i])) {
      // Index 0 is the small chest's title object and index 1 the big one's. The title reference
      // is moved to the chosen object's text, so later writes to it land on the visible one.
      g->SetActive(i == which);
      if (i == which) title = g->GetComponent<engine::Text>();
    }
  Show(smallChest, subMod == 1);
  Show(bigChest, subMod == 2);
}

void EightModBanner::Open() {
  // The cast checks nothing: whoever opens this banner must pass an EightModChestType or null.
  // EightModBigItem::TakeClick passes a copy of its chosen type.
  if (auto type = std::static_pointer_cast<EightModChestType>(param)) {
    Write(title, Localizer::GetTextLocalize(type->titleLocale));
    if (auto* i = icon.Get(); i && !type->chestSprite.empty()) i->SetSprite(type->chestSprite);
  }
  Tick();
  tick_.Start(SafeAction<>::Callback::Bind(this, &EightModBanner::Tick));
}

CarType EightModBanner::GetChestCarType() const {
  auto type = std::static_pointer_cast<EightModChestType>(param);
  return type ? type->carType : CarType::Non;
}

void EightModBanner::Tick() {
  if (Ended(shopProduct.get())) GetGameObject()->SetActive(false);
  else if (shopProduct) Write(timer, Countdown(*shopProduct));
}

void EightModBanner::OnDisable() { tick_.Stop(); }

void NineModBanner::Open() {
  if (shopProduct) {
    const int32_t subMod = shopProduct->proposal.staticOptions.subModID;
    Show(smallChest, subMod == 1);
    // Every sub-mod other than 1 shows the big chest here, while SevenModBanner leaves its objects
    // untouched for values other than 1 and 2.
    Show(bigChest, subMod != 1);
  }
  Tick();
  tick_.Start(SafeAction<>::Callback::Bind(this, &NineModBanner::Tick));
}

void NineModBanner::Tick() {
  if (Ended(shopProduct.get())) GetGameObject()->SetActive(false);
  else if (shopProduct) Write(timer, Countdown(*shopProduct));
}

void NineModBanner::OnDisable() { tick_.Stop(); }

// ---------------------------------------------------------------- 11 and 12

void ElevenModBanner::Open() {
  if (!shopProduct) return;
  const bool nine = shopProduct->proposal.staticOptions.subModID == 1;
  Show(gift9, nine);
  Show(gift25, !nine);
  const int32_t level = PlayerLevel();
  const int32_t opensAt = nine ? kGiftLevelNine : kGiftLevelTwentyFive;
  // Reaching the level is enough: at level 9 the first gift can be taken, at level 8 the line is
  // filled with 9 and 8.
  const bool take = level >= opensAt;
  if (auto* b = buyBtn.Get()) b->GetGameObject()->SetActive(take);
  // Below its level the gift has no button: the line says when it can be taken.
  if (auto* d = description.Get()) {
    d->GetGameObject()->SetActive(!take);
    if (!take) d->SetText(Localized("mk_gift_locked", {opensAt, level}));
  }
}

void TwelveModBanner::Open() {
  if (!shopProduct) return;
  Write(count, "(" + std::to_string(kCollectsADay - shopProduct->serverOptions.count) + ")");
  // Cleared before Tick, because SetState ignores an unchanged state: without this a reopened
  // banner could keep the buttons of its last opening.
  state_ = CollectState::none;
  Tick();
  tick_.Start(SafeAction<>::Callback::Bind(this, &TwelveModBanner::Tick));
}

void TwelveModBanner::Tick() {
  if (!shopProduct) return;
  const int64_t left = shopProduct->serverOptions.nextAvailable - Timer::ServerTimeNow();
  // With exactly 0 seconds left the banner still waits. The ticker goes on after ready, so a later
  // nextAvailable brings the wait button back.
  if (left < 0) {
    SetState(CollectState::ready);
    return;
  }
  SetState(CollectState::wait);
  Write(timer, Timer::GetTimerFormat(static_cast<int32_t>(left)));
}

void TwelveModBanner::SetState(CollectState state) {
  if (state == state_) return;
  state_ = state;
  Show(waitButton, state == CollectState::wait);
  Show(collectButton, state == CollectState::ready);
}

void TwelveModBanner::OnDisable() { tick_.Stop(); }

void TwelveModBanner::OnBuyCallback(IData* answer) {
  DataTextQuest::Advance(kQuestFreeCollect);
  auto* bought = dynamic_cast<DataShopBuy*>(answer);
  if (bought && bought->isSucces && shopProduct) shopProduct->serverOptions.nextAvailable = bought->nextAvailable;
  BunnerVarientBase::OnBuyCallback(answer);
}

}  // namespace Menu::Shop
