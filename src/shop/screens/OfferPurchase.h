#pragma once
// The steps that the big offer popup's banners and the small offer popup share when an offer is
// bought for in-game currency: the money check before the request, the analytics of a purchase,
// the local mirror of the price once the server has confirmed it, the shop's daily quests, and
// what the server's market shows after a purchase that is not confirmed.
#include <cstdint>
#include <memory>
#include <string>

#include "data/Loot.h"
#include "shop/DataShop.h"

class BaseView;

namespace Menu::Shop::Purchase {

/// The player's amount of the currency (the largest int for Free, -1 for one the player does
/// not hold).
int32_t Held(CurrencyType currency);
/// held − units × the unit price, without overflow.
int64_t Left(int32_t held, int32_t units, int32_t unitPrice);
/// Sends "market_buy_" + the market id and "currency_<name>_<held>".
void Report(const ShopProduct& offer, int32_t held);
/// Stores the currency's amount after a confirmed purchase (kept within the 32-bit range).
void SetMoney(CurrencyType currency, int64_t amount);
/// The shop's quests of a confirmed purchase: 14 by the unit price when it was paid in silver,
/// then 13 by one when the popup was opened over the shop screen and the price is above 0.
void CountQuests(const ShopProduct& offer, const BaseView* popup);
/// Whether the popup was opened with the shop screen's link as its parent.
bool OpenedOverShop(const BaseView* popup);

/// After a purchase not confirmed, with the market list loaded again: an open shop screen builds
/// its tiles and badges again from it.
void ShowMarketAgain();
/// The market's offer with that market id (the first, tab after tab), or null.
std::shared_ptr<ShopProduct> OfferOf(const std::string& marketId);

}  // namespace Menu::Shop::Purchase
