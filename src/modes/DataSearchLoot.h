#pragma once
// Where a resource the player lacks can be won or bought: the campaign levels whose reward holds
// it, the events that give it and the market offers that sell it, as the server lists them for
// one ingredient or one car's shards ("/data/searchres").
#include <cstdint>
#include <memory>
#include <vector>

#include "data/DataBase.h"
#include "data/Loot.h"
#include "data/ResType.h"
#include "shop/DataShop.h"

namespace Menu {

enum class FindedLootType : int32_t { CompaignMission = 0, Event = 1, Shop = 2 };

namespace SearchLoot {

/// One place where the sought resource can be had.
struct FindedLoot {
  FindedLootType sourceType = FindedLootType::CompaignMission;
  /// The campaign id or the event id.
  int32_t sourceID = 0;
  /// The campaign level (above 1000 for a heroic level) or the event level.
  int32_t sourceSubID = 0;
  /// The level's reward (campaign entries only).
  LootPtr loot = std::make_shared<Loot>();
  /// The offers that sell it (shop entries only), in the server's order.
  std::vector<std::shared_ptr<Shop::ShopProduct>> shopProducts;
};

class DataSearchLoot : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::SearchLoot; }
  /// args[0] the resource type (a Menu::ResType or its number), args[1] the id (ingredient id or
  /// car id): sent as "ID" and "SubID" in decimal and kept in searchType and searchResId.
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// {"Data": [entry, ...] or null}: the list is rebuilt from the entries in answer order, an
  /// entry by its "Source" ("Campaign" {"TypeID", "Level", "Loot"}, "Events" {"TypeID", "Level"},
  /// "Market" {"Loot": [{"MP": offer}]}); an entry of any other source is skipped with a log
  /// line, and so is an offer the market could not read. An answer that is not an object changes
  /// nothing. Then the common tail.
  void ParseJson(const engine::Json& json) override;

  /// The arguments of the last request.
  ResType searchType = ResType::Ingredient;
  int32_t searchResId = 0;
  /// The places found, in the server's order.
  std::vector<FindedLoot> findedLoots;
};

}  // namespace SearchLoot
}  // namespace Menu
