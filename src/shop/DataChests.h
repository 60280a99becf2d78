#pragma once
// The day's fuel purchases: DataChests keeps how many times the player has bought each fuel kind
// in the current server day (the n-th purchase takes the n-th rung of the fuel price ladder), and
// DataChestOpen buys the next rung ("/chest/open").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DataBase.h"
#include "data/Loot.h"

namespace Menu {

enum class ChestType { None = 0, BenzinChest = 1, DieselChest = 2 };

namespace Chests {

/// One purchase counter.
struct ChestInfo {
  ChestType chestType = ChestType::None;
  /// The server's type string ("ChestVar_Benzin" or "ChestVar_Diesel").
  std::string chestOpenKey;
  /// Purchases made in the current server day; also the index of the next rung.
  int32_t currentTakes = 0;
};

}  // namespace Chests
}  // namespace Menu

class DataChests : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Non; }
  /// {"Chests": [{"Type", "CurrentStatus"}]} replaces the counters; then the common tail.
  void ParseJson(const engine::Json& json) override;
  static Menu::Chests::ChestInfo ParseJsonChest(const engine::Json& element);
  /// Copies each element's counter into the counter of its type; a type without one gets one.
  void UpdateChestsFromJson(const engine::Json& array);
  /// The first counter of that type, or null.
  Menu::Chests::ChestInfo* GetChestInfoByType(Menu::ChestType type);
  /// Purchases of that type made today: 0 (with a log line) when the server sent no counter.
  int32_t TakesOf(Menu::ChestType type);

  std::vector<Menu::Chests::ChestInfo> dataChests;

  static DataChests* Registered();
};

class DataChestOpen : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::ChestOpen; }
  /// args: the chest type (Menu::ChestType). Form "ChestType".
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// {"Gold", "Status", "Loot"}: an answer without "Loot" is a failure that changes nothing (the
  /// previous purchase's loot is dropped, never granted twice). Then the common tail.
  void ParseJson(const engine::Json& json) override;

  /// The loot of the last successful answer (null after a failed one).
  std::shared_ptr<Menu::ILoot> reciveLoot;
};
