#pragma once
// The market: the offers the server currently makes, by tab, each with its market id, its price,
// the player's state of it and what it gives, joined with its row of the static shop table. The
// start-up data fills the chest tab ("MarketAwake"); the market request ("/market/getlist_gzip")
// replaces the tabs it names and orders every tab. The offer popups search it for an offer that
// sells what the player lacks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/DataBase.h"
#include "data/Loot.h"
#include "data/ShopEventTables.h"
#include "engine/core/JsonFwd.h"

namespace Menu {

enum class ShopTabType : int32_t {
  Daily = 0,
  Promo = 1,
  Chest = 2,
  Gold = 4,
  ClanPoint = 5,
  MarathonCoin = 6,
  Campaign3Point = 7,
  Shards = 8,
};

/// The tab of a tab name of the answer ("Daily" for a name it does not list).
ShopTabType ShopTabTypeFromName(std::string_view name);
/// The value name ("Chest").
std::string_view ToString(ShopTabType tab);

/// The currency a price names, by its number or by its value name ("Gold"); none for a number
/// that is no currency and a name that is none.
std::optional<CurrencyType> CurrencyTypeFromJson(const engine::Json& value);

namespace Shop {

/// The player's state of one offer. Times are UTC seconds since 1970.
struct ServerOptions {
  /// How many times the offer has been taken.
  int32_t count = 0;
  /// 0 while the player has never bought the offer; -1 when the entry carried no options.
  int32_t wasFirstBuy = -1;
  int32_t isFree = 0;
  /// When the offer can be taken again.
  int32_t nextAvailable = 0;
  /// Non-zero when the offer can no longer be taken.
  int32_t isDisabled = 0;
  /// When the offer ends.
  int32_t endTime = 0;
};

/// One offer. Offers are shared: screens and popups keep them and change their options after a
/// purchase until the next market answer replaces them.
struct ShopProduct {
  std::string marketID;
  /// The price currency; 0 when the entry has no price.
  CurrencyType currency = static_cast<CurrencyType>(0);
  /// The price of one unit in that currency.
  int32_t amount = 0;
  /// The offer's row of the static shop table (its mod, priority, one-time flag, default contents).
  Static::Proposal proposal;
  ServerOptions serverOptions;
  /// What the offer gives: the entry's own contents, or the static row's very bundle.
  LootPtr loot = std::make_shared<Loot>();
};

struct TabData {
  ShopTabType tabType = ShopTabType::Daily;
  /// In display order.
  std::vector<std::shared_ptr<ShopProduct>> shopProducts;
};

struct MarketOptions {
  /// UTC seconds until which the current selection of daily offers is valid.
  int32_t poolValidTill = 0;
};

}  // namespace Shop
}  // namespace Menu

class DataShop : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Shop; }
  /// {"Data": {tab name: {"List": [entry, ...]}, ...}, "MarketOptions": {"PoolValidTill"}}: each
  /// named tab is rebuilt, in answer order, and then every tab is ordered. An answer without
  /// "Data" changes nothing. Then the common tail.
  void ParseJson(const engine::Json& json) override;
  /// Rebuilds one tab from an entry array (null gives an empty tab); a tab seen for the first
  /// time takes the next place. The tab is not ordered here.
  void TabJsonParse(const engine::Json* array, Menu::ShopTabType tab);
  /// One entry {"MarketID", "Price": {"MoneyType", "Amount"}, "Options": {...}, "Product": [...]};
  /// null, with a log line, for an entry whose price names no currency or is negative, since
  /// such an offer cannot be paid for.
  static std::shared_ptr<Menu::Shop::ShopProduct> ParseShopProduct(const engine::Json& entry);
  /// Orders every tab by its rule: the daily tab gold offers without shards first, then gold
  /// shard offers, then silver offers (others leave it); the point tabs shard offers first;
  /// every other tab by the static row's priority, highest first. Ties keep their order.
  void SortTabDatas();

  /// The tab's data, or null when it was never received.
  const Menu::Shop::TabData* GetTabData(Menu::ShopTabType tab) const;
  /// Every offer, tab after tab in the order they were first received.
  std::vector<std::shared_ptr<Menu::Shop::ShopProduct>> GetAllShopProducts() const;
  /// An offer that gives at least count of the kind (the gold tab for silver and gold, the chest
  /// tab for everything else): the first that does, else the last that gives less, else null.
  std::shared_ptr<Menu::Shop::ShopProduct> SearchShopProductByResCount(Menu::ResType type, int32_t count) const;
  /// The same for a currency that the market sells (silver, gold, clan, marathon and campaign-3
  /// points); null for any other.
  std::shared_ptr<Menu::Shop::ShopProduct> SearchShopProductByResCount(Menu::CurrencyType currency,
                                                                       int32_t count) const;

  /// The tabs in the order they were first received.
  const std::vector<std::pair<Menu::ShopTabType, Menu::Shop::TabData>>& ShopDatas() const { return shopDatas; }

  Menu::Shop::MarketOptions marketOptions;

 private:
  std::vector<std::pair<Menu::ShopTabType, Menu::Shop::TabData>> shopDatas;
};
