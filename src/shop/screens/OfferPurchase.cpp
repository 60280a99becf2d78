/*
 * Looks up the money and market models through the DataManager singleton when they are needed, so
 * nothing here keeps state between calls. Held and Left give the amount owned and what a price
 * would leave of it, and SetMoney writes a final amount back. A model that is not registered is no
 * error: lookups then give 0 or null, and writes do nothing.
 */
#include "shop/screens/OfferPurchase.h"

#include <algorithm>
#include <climits>

#include "core/Analytics.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/LookupTables.h"
#include "modes/DataTextQuest.h"
#include "shop/screens/ShopView.h"
#include "ui/BaseView.h"
#include "ui/MenuChrome.h"
#include "ui/UIManager.h"

namespace Menu::Shop::Purchase {

namespace {
constexpr int32_t kQuestSilverSpent = 14;
constexpr int32_t kQuestShopPurchase = 13;
}  // namespace

int32_t Held(CurrencyType currency) {
  auto* dm = DataManager::Instance();
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  return money ? money->GetCurrencyCount(static_cast<ResType>(currency)) : 0;
}

// The cast comes before the product, so the sum runs in 64 bits: 50,000 units at 50,000 make
// 2,500,000,000, too much for an int32_t. A negative result is the shortfall: 100 held and 3 units
// at 40 give -20.
int64_t Left(int32_t held, int32_t units, int32_t unitPrice) {
  return static_cast<int64_t>(held) - static_cast<int64_t>(units) * unitPrice;
}

void Report(const ShopProduct& offer, int32_t held) {
  Analytics::Send("market_buy_" + offer.marketID);
  Analytics::Send("currency_" + std::string(ToString(offer.currency)) + "_" + std::to_string(held));
}

// Takes the final amount, not a change, and clamps it before narrowing: 3,000,000,000 is stored as
// 2,147,483,647.
void SetMoney(CurrencyType currency, int64_t amount) {
  auto* dm = DataManager::Instance();
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  if (!money) return;
  money->SetCurrencyCount(static_cast<ResType>(currency),
                          static_cast<int32_t>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX)));
}

bool OpenedOverShop(const BaseView* popup) {
  auto link = popup ? popup->GetParentView() : nullptr;
  return link && link->previous && link->previous->viewType == ViewType::Shop;
}

void CountQuests(const ShopProduct& offer, const BaseView* popup) {
  if (offer.currency == CurrencyType::Silver) DataTextQuest::Advance(kQuestSilverSpent, offer.amount);
  if (OpenedOverShop(popup) && offer.amount > 0) DataTextQuest::Advance(kQuestShopPurchase);
}

void ShowMarketAgain() {
  auto* ui = UIManager::Instance();
  if (!HasView(ui, ViewType::Shop)) return;
  if (auto* shop = dynamic_cast<ShopView*>(ui->GetViewController(ViewType::Shop))) shop->MarketReloaded();
}

// Empty entries are skipped. The shared pointer keeps the offer alive for the caller even if the
// market drops it.
std::shared_ptr<ShopProduct> OfferOf(const std::string& marketId) {
  auto* dm = DataManager::Instance();
  auto* market = dm ? dm->GetDataModel<DataShop>() : nullptr;
  if (!market) return nullptr;
  for (const auto& offer : market->GetAllShopProducts())
    if (offer && offer->marketID == marketId) return offer;
  return nullptr;
}

}  // namespace Menu::Shop::Purchase
