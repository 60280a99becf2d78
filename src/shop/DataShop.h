#pragma once
// The market: the offers the server currently makes, by tab, each with its market id, its price
// and what it gives. The start-up data fills the chest tab ("MarketAwake"); the market request
// ("/market/getlist_gzip") replaces the tabs it names.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/DataBase.h"
#include "data/Loot.h"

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

namespace Shop {

/// One offer.
struct ShopProduct {
  std::string marketID;
  /// The price currency; 0 when the entry has no price.
  CurrencyType currency = static_cast<CurrencyType>(0);
  /// The price in that currency.
  int32_t amount = 0;
  /// What the offer gives.
  std::shared_ptr<Loot> loot = std::make_shared<Loot>();
};

struct TabData {
  ShopTabType tabType = ShopTabType::Daily;
  std::vector<std::shared_ptr<ShopProduct>> shopProducts;
};

}  // namespace Shop
}  // namespace Menu

class DataShop : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Shop; }
  /// {"Data": {tab name: {"List": [entry, ...]}, ...}}: each named tab is rebuilt, in answer
  /// order; then the common tail.
  void ParseJson(const engine::Json& json) override;
  /// Rebuilds one tab from an entry array (null gives an empty tab); a tab seen for the first
  /// time takes the next place.
  void TabJsonParse(const engine::Json* array, Menu::ShopTabType tab);
  /// One entry {"MarketID", "Price": {"MoneyType", "Amount"}, "Product": [reward elements]}.
  static std::shared_ptr<Menu::Shop::ShopProduct> ParseShopProduct(const engine::Json& entry);

  /// The tab's data, or null when it was never received.
  const Menu::Shop::TabData* GetTabData(Menu::ShopTabType tab) const;
  /// Every offer, tab after tab in the order they were first received.
  std::vector<std::shared_ptr<Menu::Shop::ShopProduct>> GetAllShopProducts() const;

 private:
  std::vector<std::pair<Menu::ShopTabType, Menu::Shop::TabData>> shopDatas;
};
