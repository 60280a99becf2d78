/*
 * Asks the server where one resource can be had and turns the answer into a list of places.
 * LoadData keeps the sought type and id beside the request parameters, and ParseJson rebuilds
 * findedLoots, choosing by each entry's source which fields to read. Market entries go through
 * ReadMarket, which collects their offers. Bad entries are dropped one at a time, so the rest of
 * the answer still counts.
 */
#include "modes/DataSearchLoot.h"

#include <string>
#include <string_view>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace Menu::SearchLoot {

namespace {

constexpr std::string_view kCtx = "loot search";

// The resource type may come as the enum or as its number.
ResType TypeArg(const DataArgs& args) {
  // The pointer form of any_cast gives null on another type instead of throwing, so a plain number
  // falls through to the line below.
  if (!args.empty())
    if (auto* t = std::any_cast<ResType>(&args[0])) return *t;
  return static_cast<ResType>(ArgOr<int>(args, 0, 0));
}

void ReadMarket(const engine::Json& entry, FindedLoot& found) {
  const engine::Json* list = J::Find(entry, "Loot");
  if (!list || !list->is_array()) {
    // A missing or null "Loot" is accepted quietly as no offers; only a value of another type is
    // logged.
    if (list && !list->is_null()) Logger::LogWarning("Loot search market entry's \"Loot\" is not a list; no offers");
    return;
  }
  for (const auto& item : *list) {
    const engine::Json* mp = item.is_object() ? J::Find(item, "MP") : nullptr;
    if (!mp || !mp->is_object()) {
      Logger::LogWarning("Loot search market item without an \"MP\" offer; skipped");
      continue;
    }
    // An offer that comes back null is left out, so shopProducts holds no null pointers.
    if (auto offer = DataShop::ParseShopProduct(*mp)) found.shopProducts.push_back(std::move(offer));
  }
}

}  // namespace

void DataSearchLoot::LoadData(DataCallback callback, const DataArgs& args) {
  searchType = TypeArg(args);
  searchResId = ArgOr<int>(args, 1, 0);
  parametrsLoadData = {{"ID", std::to_string(static_cast<int32_t>(searchType))},
                       {"SubID", std::to_string(searchResId)}};
  DataBase::LoadData(callback, args);
}

void DataSearchLoot::ParseJson(const engine::Json& json) {
  if (!json.is_object()) {
    Logger::LogError("Loot search answer is not an object; the last places found stay");
    // An empty object stands in for the unusable answer, so the common tail still runs.
    DataBase::ParseJson(engine::Json::object());
    return;
  }
  // Cleared only once the answer is known to be an object. A missing or null "Data" therefore ends
  // in an empty list without a log line.
  findedLoots.clear();
  const engine::Json* data = J::Find(json, "Data");
  if (data && data->is_array()) {
    for (const auto& entry : *data) {
      if (!entry.is_object()) {
        Logger::LogWarning("Loot search entry is not an object; skipped");
        continue;
      }
      const std::string source = J::GetString(entry, "Source", {}, kCtx);
      FindedLoot found;
      if (source == "Campaign") {
        found.sourceType = FindedLootType::CompaignMission;
        found.sourceID = J::GetInt(entry, "TypeID", 0, kCtx);
        found.sourceSubID = J::GetInt(entry, "Level", 0, kCtx);
        // When no loot comes back, the entry keeps the empty Loot it was built with, so the
        // pointer is not null.
        if (auto loot = Loot::FromArray(J::Find(entry, "Loot"))) found.loot = std::move(loot);
      } else if (source == "Events") {
        found.sourceType = FindedLootType::Event;
        found.sourceID = J::GetInt(entry, "TypeID", 0, kCtx);
        found.sourceSubID = J::GetInt(entry, "Level", 0, kCtx);
      } else if (source == "Market") {
        found.sourceType = FindedLootType::Shop;
        ReadMarket(entry, found);
      } else {
        // Storing it as a campaign entry would show a level that does not exist.
        Logger::LogWarning("Loot search entry of unknown source \"", source, "\"; skipped");
        continue;
      }
      findedLoots.push_back(std::move(found));
    }
  } else if (data && !data->is_null()) {
    Logger::LogWarning("Loot search \"Data\" is not a list; nothing found");
  }
  DataBase::ParseJson(json);
}

}  // namespace Menu::SearchLoot
