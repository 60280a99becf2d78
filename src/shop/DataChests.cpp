/*
 * Keeps the fuel purchase counters and turns server answers into them. Start-up data replaces the
 * whole list through DataChests::ParseJson, while a purchase answer read by DataChestOpen merges
 * its "Status" into the registered DataChests. Both paths read an element with ParseJsonChest, and
 * lookups go by the chest type it derives from the type string.
 */
#include "shop/DataChests.h"

#include <any>
#include <string_view>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace {

constexpr std::string_view kBenzinKey = "ChestVar_Benzin", kDieselKey = "ChestVar_Diesel";

}  // namespace

DataChests* DataChests::Registered() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataChests>() : nullptr;
}

Menu::Chests::ChestInfo DataChests::ParseJsonChest(const engine::Json& element) {
  Menu::Chests::ChestInfo info;
  if (!element.is_object()) {
    Logger::LogError("A purchase counter is not an object; read as no purchases of no kind");
    return info;
  }
  info.chestOpenKey = J::GetString(element, "Type", "", "purchase counter");
  info.currentTakes = J::GetInt(element, "CurrentStatus", 0, "purchase counter");
  // A type string that matches neither key gives None but is still kept in chestOpenKey.
  info.chestType = info.chestOpenKey == kBenzinKey   ? Menu::ChestType::BenzinChest
                   : info.chestOpenKey == kDieselKey ? Menu::ChestType::DieselChest
                                                     : Menu::ChestType::None;
  return info;
}

void DataChests::ParseJson(const engine::Json& json) {
  // The old counters are cleared only once a list has been found, so data without one keeps them.
  if (const engine::Json* list = json.is_object() ? J::GetArray(json, "Chests", "Chests") : nullptr) {
    dataChests.clear();
    for (const auto& element : *list) dataChests.push_back(ParseJsonChest(element));
  }
  isSuccess = true;
  DataBase::ParseJson(json);
}

void DataChests::UpdateChestsFromJson(const engine::Json& array) {
  if (!array.is_array()) {
    Logger::LogError("A purchase counter list is not an array; the counters stay");
    return;
  }
  for (const auto& element : array) {
    const Menu::Chests::ChestInfo info = ParseJsonChest(element);
    // The server's number replaces the counter and is not added to it: with a benzin counter of 2,
    // a "CurrentStatus" of 3 leaves 3. Counters whose type is not in the array are untouched.
    if (auto* own = GetChestInfoByType(info.chestType)) {
      own->chestOpenKey = info.chestOpenKey;
      own->currentTakes = info.currentTakes;
    } else {
      // A kind the start-up data did not list: its counter starts here.
      dataChests.push_back(info);
    }
  }
}

// The result points into dataChests, so a later push_back or clear can invalidate it; use it at
// once and do not store it.
Menu::Chests::ChestInfo* DataChests::GetChestInfoByType(Menu::ChestType type) {
  for (auto& c : dataChests)
    if (c.chestType == type) return &c;
  return nullptr;
}

int32_t DataChests::TakesOf(Menu::ChestType type) {
  if (const auto* info = GetChestInfoByType(type)) return info->currentTakes;
  Logger::LogWarning("No purchase counter of chest type ", static_cast<int>(type), "; counting 0 purchases");
  return 0;
}

void DataChestOpen::LoadData(DataCallback callback, const DataArgs& args) {
  const auto type = ArgOr<Menu::ChestType>(args, 0, Menu::ChestType::BenzinChest);
  // Only DieselChest selects the diesel key; every other value, None included, is sent as benzin.
  parametrsLoadData = {{"ChestType", std::string(type == Menu::ChestType::DieselChest ? kDieselKey : kBenzinKey)}};
  DataBase::LoadData(callback, args);
}

void DataChestOpen::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "/chest/open";
  // An "error" key makes the answer a failure even when "Loot" is there too.
  const engine::Json* loot = json.is_object() && !J::Has(json, "error") ? J::GetArray(json, "Loot", ctx) : nullptr;
  isSuccess = loot != nullptr;
  if (!isSuccess) {
    // The previous purchase's loot must not be granted again for this answer.
    reciveLoot = nullptr;
    Logger::LogError("The fuel purchase answer carries no \"Loot\"; nothing is granted and nothing changes");
    DataBase::ParseJson(json);
    return;
  }
  auto* dm = DataManager::Instance();
  // "Gold" is the new balance, not a difference, and the current balance is the fallback for
  // reading it. Gold and counters are touched only after the loot check above, so a failed answer
  // leaves both alone.
  if (J::Has(json, "Gold"))
    if (auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr)
      money->SetGold(J::GetInt(json, "Gold", money->Gold(), ctx));
  if (const engine::Json* status = J::Find(json, "Status"))
    if (auto* chests = DataChests::Registered()) chests->UpdateChestsFromJson(*status);
  reciveLoot = Menu::Loot::FromArray(loot);
  DataBase::ParseJson(json);
}
