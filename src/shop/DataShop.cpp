#include "shop/DataShop.h"

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace Menu {

ShopTabType ShopTabTypeFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, ShopTabType> names[] = {
      {"Promo", ShopTabType::Promo},
      {"Chest", ShopTabType::Chest},
      {"Gold", ShopTabType::Gold},
      {"ClanPoint", ShopTabType::ClanPoint},
      {"MarathonCoin", ShopTabType::MarathonCoin},
      {"Campaign3Point", ShopTabType::Campaign3Point}};
  for (auto& [n, tab] : names)
    if (n == name) return tab;
  return ShopTabType::Daily;
}

}  // namespace Menu

std::shared_ptr<Menu::Shop::ShopProduct> DataShop::ParseShopProduct(const engine::Json& entry) {
  namespace J = engine::json;
  constexpr std::string_view ctx = "market entry";
  auto product = std::make_shared<Menu::Shop::ShopProduct>();
  product->marketID = J::GetString(entry, "MarketID", "", ctx);
  if (const engine::Json* price = J::GetObject(entry, "Price", ctx)) {
    product->currency = static_cast<Menu::CurrencyType>(J::GetInt(*price, "MoneyType", 0, ctx));
    product->amount = J::GetInt(*price, "Amount", 0, ctx);
  }
  if (const engine::Json* loot = J::GetArray(entry, "Product", ctx); loot && !loot->empty())
    product->loot = Menu::Loot::FromArray(loot);
  return product;
}

void DataShop::TabJsonParse(const engine::Json* array, Menu::ShopTabType tab) {
  Menu::Shop::TabData data;
  data.tabType = tab;
  if (array && array->is_array())
    for (auto& entry : *array)
      if (entry.is_object()) data.shopProducts.push_back(ParseShopProduct(entry));
  for (auto& [type, existing] : shopDatas)
    if (type == tab) {
      existing = std::move(data);
      return;
    }
  shopDatas.emplace_back(tab, std::move(data));
}

void DataShop::ParseJson(const engine::Json& json) {
  namespace J = engine::json;
  isSuccess = json.is_object() && !json.contains("error");
  if (const engine::Json* tabs = json.is_object() ? J::GetObject(json, "Data", "market answer") : nullptr)
    for (auto& [name, tab] : tabs->items())
      TabJsonParse(tab.is_object() ? J::GetArray(tab, "List", "market answer") : nullptr,
                   Menu::ShopTabTypeFromName(name));
  DataBase::ParseJson(json);
}

const Menu::Shop::TabData* DataShop::GetTabData(Menu::ShopTabType tab) const {
  for (auto& [type, data] : shopDatas)
    if (type == tab) return &data;
  return nullptr;
}

std::vector<std::shared_ptr<Menu::Shop::ShopProduct>> DataShop::GetAllShopProducts() const {
  std::vector<std::shared_ptr<Menu::Shop::ShopProduct>> all;
  for (auto& [type, data] : shopDatas) all.insert(all.end(), data.shopProducts.begin(), data.shopProducts.end());
  return all;
}
