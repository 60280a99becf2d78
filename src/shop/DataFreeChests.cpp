/*
 * Reads the answers for the ad chest and the timed fuel chest into their models. Each reward
 * answer is checked for its required parts before its loot is replaced, then handed to the common
 * tail. The fuel window lives only in DataFuelChestReward: its own reward answer and
 * DataFuelChestTimings both write it through SetTimings.
 */
#include "shop/DataFreeChests.h"

#include "core/Logger.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

void DataAdsReward::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "ad chest reward answer";
  const engine::Json* rewards = json.is_object() ? J::GetArray(json, "Loot", ctx) : nullptr;
  isSuccess = rewards && J::Has(json, "NextAvailable");
  if (isSuccess) {
    NextAvailable = J::GetInt(json, "NextAvailable", NextAvailable, ctx);
    loot = Menu::Loot::FromArray(rewards);
  } else {
    Logger::LogError("The ad chest reward answer lacks \"NextAvailable\" or \"Loot\"; nothing is granted");
  }
  DataBase::ParseJson(json);
}

// Sets only the time; the loot and the success flag belong to reward answers and stay as they are.
void DataAdsReward::ParseSection(const engine::Json& section) {
  if (section.is_object() && J::Has(section, "NextAvailable"))
    NextAvailable = J::GetInt(section, "NextAvailable", NextAvailable, "VideoReward");
  else Logger::LogError("The user-data section VideoReward lacks \"NextAvailable\"; the ad chest keeps its time");
}

bool DataFuelChestReward::SetTimings(const engine::Json& window) {
  constexpr std::string_view ctx = "fuel chest window";
  if (!window.is_object() || !J::Has(window, "Opens") || !J::Has(window, "Close")) {
    Logger::LogError("A fuel chest window lacks \"Opens\" or \"Close\"; the known window stays");
    return false;
  }
  // Both numbers are read before the assignment, so each fallback is the matching end of the old
  // window.
  timings = {J::GetInt(window, "Opens", timings.startTime, ctx), J::GetInt(window, "Close", timings.endTime, ctx)};
  return true;
}

void DataFuelChestReward::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "fuel chest reward answer";
  const engine::Json* window = json.is_object() ? J::GetObject(json, "EnergyChest", ctx) : nullptr;
  const engine::Json* rewards = json.is_object() ? J::GetArray(json, "Loot", ctx) : nullptr;
  // SetTimings must stay last in this chain because it writes the window: an answer with
  // "EnergyChest" but no "Loot" stops at rewards and leaves the known window in place.
  isSuccess = window && rewards && SetTimings(*window);
  if (isSuccess) loot = Menu::Loot::FromArray(rewards);
  else Logger::LogError("The fuel chest reward answer lacks \"EnergyChest\" or \"Loot\"; nothing is granted");
  DataBase::ParseJson(json);
}

void DataFuelChestTimings::ParseJson(const engine::Json& json) {
  auto* dm = DataManager::Instance();
  auto* reward = dm ? dm->GetDataModel<DataFuelChestReward>() : nullptr;
  const engine::Json* window =
      json.is_object() ? J::GetObject(json, "EnergyChest", "fuel chest window answer") : nullptr;
  // The window is stored in the reward model, so without that model the answer fails even if it is
  // well formed.
  isSuccess = reward && window && reward->SetTimings(*window);
  // Only the absent window is logged here, since SetTimings logs an incomplete one itself.
  if (!window) Logger::LogError("The fuel chest window answer lacks \"EnergyChest\"; the known window stays");
  DataBase::ParseJson(json);
}
