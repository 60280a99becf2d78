/*
 * Turns market answers into tabs of shared offers, orders them and searches them. ParseJson passes
 * each named tab to TabJsonParse, which builds its offers with ParseShopProduct and joins each to
 * its static row; SortTabDatas runs once all named tabs are in. The searches walk a tab in its
 * stored order, so that ordering also decides which offer they return.
 */
#include "shop/DataShop.h"

#include <algorithm>

#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/LookupTables.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace Menu {

namespace {
// The tabs an answer names; the shards tab has no name there.
constexpr std::pair<std::string_view, ShopTabType> kTabNames[] = {
    {"Daily", ShopTabType::Daily},         {"Promo", ShopTabType::Promo},
    {"Chest", ShopTabType::Chest},         {"Gold", ShopTabType::Gold},
    {"ClanPoint", ShopTabType::ClanPoint}, {"MarathonCoin", ShopTabType::MarathonCoin},
    {"Campaign3Point", ShopTabType::Campaign3Point}};
}  // namespace

ShopTabType ShopTabTypeFromName(std::string_view name) {
  for (auto& [n, tab] : kTabNames)
    if (n == name) return tab;
  return ShopTabType::Daily;
}

// The shards tab is absent from the name table, so its name is supplied here.
std::string_view ToString(ShopTabType tab) {
  for (auto& [n, t] : kTabNames)
    if (t == tab) return n;
  return tab == ShopTabType::Shards ? "Shards" : "Unknown";
}

std::optional<CurrencyType> CurrencyTypeFromJson(const engine::Json& value) {
  // A number or name counts as a currency only if it matches an entry here, so a new currency must
  // be added to this list before prices may use it.
  static constexpr CurrencyType kAll[] = {CurrencyType::Free,           CurrencyType::Silver,
                                          CurrencyType::Gold,           CurrencyType::UserXP,
                                          CurrencyType::Powder,         CurrencyType::ClanPoint,
                                          CurrencyType::MaraphonePoint, CurrencyType::Compaign3Point,
                                          CurrencyType::BigChestPoint,  CurrencyType::RealMoney};
  if (value.is_string()) {
    const auto& name = value.get_ref<const std::string&>();
    for (CurrencyType c : kAll)
      if (ToString(c) == name) return c;
    return std::nullopt;
  }
  // The comparison is made in 64 bits, without narrowing the input, so an outsized number cannot
  // wrap round to a listed currency.
  if (auto n = J::AsInt64(value))
    for (CurrencyType c : kAll)
      if (static_cast<int64_t>(c) == *n) return c;
  return std::nullopt;
}

}  // namespace Menu

namespace {

using Menu::ResType;
using Menu::Shop::ShopProduct;

// Only the first element decides: a bundle of gold followed by shards is not a shard offer for the
// ordering.
bool FirstIsShard(const ShopProduct& p) {
  // An empty bundle counts as one without shards.
  if (!p.loot || p.loot->resOnTypes.empty()) return false;
  const auto& first = p.loot->resOnTypes.front();
  return first && first->resType == ResType::Shard;
}

// Without the static table the offer still gets a row, marked by the market id "Empty" and mod id
// 0, so callers need no separate missing case.
Menu::Static::Proposal ProposalOf(const std::string& marketID) {
  auto* dm = DataManager::Instance();
  if (dm && dm->shopStaticDatabase) return dm->shopStaticDatabase->GetProposalAtId(marketID);
  Logger::LogError("No static shop table for the offer ", marketID, "; it is shown without its row");
  Menu::Static::Proposal empty;
  empty.marketID = "Empty";
  empty.staticOptions.modID = 0;
  return empty;
}

Menu::Shop::ServerOptions ReadOptions(const engine::Json& o) {
  constexpr std::string_view ctx = "market offer options";
  Menu::Shop::ServerOptions s;
  s.count = J::GetInt(o, "Count", 0, ctx);
  // An options object without "WasFirstBuy" reads as 0, while an entry with no options object
  // never gets here and keeps the default of -1.
  s.wasFirstBuy = J::GetInt(o, "WasFirstBuy", 0, ctx);
  s.isFree = J::GetInt(o, "IsFree", 0, ctx);
  s.nextAvailable = J::GetInt(o, "NextAvailable", 0, ctx);
  s.isDisabled = J::GetInt(o, "Disabled", 0, ctx);
  s.endTime = J::GetInt(o, "End", 0, ctx);
  return s;
}

}  // namespace

std::shared_ptr<ShopProduct> DataShop::ParseShopProduct(const engine::Json& entry) {
  constexpr std::string_view ctx = "market entry";
  auto product = std::make_shared<ShopProduct>();
  product->marketID = J::GetString(entry, "MarketID", "", ctx);
  // An entry without a price object is kept, with currency 0 and amount 0; only a price that is
  // present but unusable drops the offer.
  if (const engine::Json* price = J::GetObject(entry, "Price", ctx)) {
    const engine::Json* money = J::Find(*price, "MoneyType");
    const auto currency = money ? Menu::CurrencyTypeFromJson(*money) : std::nullopt;
    if (!currency) {
      // Kept, it would either never be payable or pass the money check as if it were free.
      Logger::LogWarning("Market offer ", product->marketID, " is priced in ", money ? money->dump() : "nothing",
                         ", which is no currency; the offer is left out");
      return nullptr;
    }
    product->currency = *currency;
    product->amount = J::GetInt(*price, "Amount", 0, ctx);
    if (product->amount < 0) {
      Logger::LogWarning("Market offer ", product->marketID, " has a negative price; the offer is left out");
      return nullptr;
    }
  }
  product->proposal = ProposalOf(product->marketID);
  if (const engine::Json* options = J::GetObject(entry, "Options", ctx)) product->serverOptions = ReadOptions(*options);
  // The contents come from the entry, else from the static row, else from a new empty bundle. The
  // second case shares the row's bundle instead of copying it, so changing product->loot there
  // would change it for every other holder.
  if (const engine::Json* loot = J::GetArray(entry, "Product", ctx); loot && !loot->empty())
    product->loot = Menu::Loot::FromArray(loot);
  else
    product->loot = product->proposal.loot ? product->proposal.loot : std::make_shared<Menu::Loot>();
  return product;
}

// The tab is built aside and moved in whole. A dropped entry costs only itself; the other offers
// of the tab remain.
void DataShop::TabJsonParse(const engine::Json* array, Menu::ShopTabType tab) {
  Menu::Shop::TabData data;
  data.tabType = tab;
  if (array && array->is_array()) {
    for (auto& entry : *array) {
      if (!entry.is_object()) {
        Logger::LogWarning("Market entry is not an object; skipped");
        continue;
      }
      if (auto product = ParseShopProduct(entry)) data.shopProducts.push_back(std::move(product));
    }
  } else if (array && !array->is_null()) {
    Logger::LogWarning("Market tab ", static_cast<int>(tab), " is not a list; the tab is empty");
  }
  // Replacing in place keeps the tab's position in shopDatas, on which the order of
  // GetAllShopProducts depends.
  for (auto& [type, existing] : shopDatas)
    if (type == tab) {
      existing = std::move(data);
      return;
    }
  shopDatas.emplace_back(tab, std::move(data));
}

void DataShop::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "market answer";
  const engine::Json* tabs = json.is_object() ? J::GetObject(json, "Data", ctx) : nullptr;
  isSuccess = tabs != nullptr;
  if (!tabs) {
    Logger::LogWarning("Market answer without \"Data\"; the market stays as it was");
  } else {
    // A named tab that is no object, or has no "List", passes null and so ends up empty, whereas a
    // tab the answer does not name keeps its offers.
    for (auto& [name, tab] : tabs->items())
      TabJsonParse(tab.is_object() ? J::Find(tab, "List") : nullptr, Menu::ShopTabTypeFromName(name));
    if (const engine::Json* options = J::GetObject(json, "MarketOptions", ctx))
      marketOptions.poolValidTill = J::GetInt(*options, "PoolValidTill", marketOptions.poolValidTill, ctx);
    SortTabDatas();
  }
  DataBase::ParseJson(json);
}

void DataShop::SortTabDatas() {
  using Menu::CurrencyType;
  using Menu::ShopTabType;
  for (auto& [type, data] : shopDatas) {
    auto& list = data.shopProducts;
    // The groups picked for one tab must not overlap: an offer matched twice would be listed
    // twice, and one matched by no group is dropped when sorted replaces the list.
    std::vector<std::shared_ptr<ShopProduct>> sorted;
    // Each group in the order it had.
    auto take = [&](auto pick) {
      for (auto& p : list)
        if (pick(*p)) sorted.push_back(p);
    };
    switch (type) {
      case ShopTabType::Daily:
        // For example, silver A, gold shard B, gold C and a real-money D become C, B, A, and D is
        // gone from the tab.
        take([](const ShopProduct& p) { return p.currency == CurrencyType::Gold && !FirstIsShard(p); });
        take([](const ShopProduct& p) { return p.currency == CurrencyType::Gold && FirstIsShard(p); });
        take([](const ShopProduct& p) { return p.currency == CurrencyType::Silver; });
        break;
      case ShopTabType::ClanPoint:
      case ShopTabType::MarathonCoin:
      case ShopTabType::Campaign3Point:
        // The two conditions are exact opposites, so no offer of a point tab is lost or doubled.
        take([](const ShopProduct& p) { return FirstIsShard(p); });
        take([](const ShopProduct& p) { return !FirstIsShard(p); });
        break;
      default:
        sorted = list;
        // Priorities 5, 9, 5 come out as 9, 5, 5 with the two fives in their earlier order. The
        // comparison must stay strict, as the sort requires.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
          return a->proposal.staticOptions.priority > b->proposal.staticOptions.priority;
        });
        break;
    }
    list = std::move(sorted);
  }
}

// The pointer goes into shopDatas, and adding a tab can move its elements, so do not keep it
// across a market answer.
const Menu::Shop::TabData* DataShop::GetTabData(Menu::ShopTabType tab) const {
  for (auto& [type, data] : shopDatas)
    if (type == tab) return &data;
  return nullptr;
}

std::vector<std::shared_ptr<ShopProduct>> DataShop::GetAllShopProducts() const {
  std::vector<std::shared_ptr<ShopProduct>> all;
  for (auto& [type, data] : shopDatas) all.insert(all.end(), data.shopProducts.begin(), data.shopProducts.end());
  return all;
}

// With count 100, amounts 50, 80, 300, 500 return the 300 offer; amounts 80, 50 return the 50 one,
// because the fallback is the last smaller offer and not the largest. Each element is compared
// alone: two elements of 60 in one bundle do not satisfy 100.
std::shared_ptr<ShopProduct> DataShop::SearchShopProductByResCount(Menu::ResType type, int32_t count) const {
  const bool money = type == ResType::Silver || type == ResType::Gold;
  const Menu::Shop::TabData* tab = GetTabData(money ? Menu::ShopTabType::Gold : Menu::ShopTabType::Chest);
  if (!tab) return nullptr;
  std::shared_ptr<ShopProduct> fallback;
  for (const auto& product : tab->shopProducts) {
    if (!product->loot) continue;
    for (const auto& element : product->loot->resOnTypes) {
      if (!element || element->resType != type) continue;
      if (element->elCount >= count) return product;
      fallback = product;
    }
  }
  return fallback;
}

std::shared_ptr<ShopProduct> DataShop::SearchShopProductByResCount(Menu::CurrencyType currency, int32_t count) const {
  using Menu::CurrencyType;
  switch (currency) {
    case CurrencyType::Silver:
    case CurrencyType::Gold:
    case CurrencyType::ClanPoint:
    case CurrencyType::MaraphonePoint:
    case CurrencyType::Compaign3Point:
      // The cast relies on these five currencies having the same numbers in ResType, so
      // renumbering either enum would make the search look for the wrong kind. Silver and gold
      // then search the gold tab, the point currencies the chest tab.
      return SearchShopProductByResCount(static_cast<ResType>(currency), count);
    default:
      return nullptr;
  }
}
