/*
 * Reads two kinds of gift pass answer into memory. One model asks for a single reward and keeps
 * the loot it gets; the other sends nothing itself and turns a "GiftPass" array into rows that are
 * looked up by campaign and mode. The two share no state, so taking a reward does not change the
 * rows.
 */
#include "modes/DataCompaignGifts.h"

#include <string>
#include <string_view>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

void DataCompaignGiftpass::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"CampaignID", std::to_string(ArgOr<int>(args, 0, 0))},
                       {"IsHeroic", std::to_string(ArgOr<int>(args, 1, 0))},
                       {"Cups", std::to_string(ArgOr<int>(args, 2, 0))}};
  DataBase::LoadData(callback, args);
}

void DataCompaignGiftpass::ParseJson(const engine::Json& json) {
  // Reset first, so that a reused model does not carry an earlier success into a refused answer.
  isSuccess = false;
  if (json.is_object() && !J::Has(json, "error")) {
    if (const engine::Json* element = J::GetObject(json, "Loot", "/giftpass/get")) {
      if (auto parsed = Menu::Loot::Parse(*element)) loot = *parsed;
      isSuccess = true;
    }
  }
  if (!isSuccess) Logger::LogError("The gift pass answer carries no \"Loot\" object; the last reward stays");
  DataBase::ParseJson(json);
}

void DataCompaignGifts::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "GiftPass";
  if (const engine::Json* rows = json.is_object() ? J::GetArray(json, "GiftPass", ctx) : nullptr) {
    std::vector<Menu::Compain::CompaignGiftsData> list;
    for (const auto& r : *rows) {
      if (!r.is_object()) continue;
      const engine::Json* heroic = J::Find(r, "IsHeroic");
      // The flag may come as a boolean or as a number: true and 1 both give Heroic, while false, 0
      // and a missing field give Regular.
      const bool isHeroic =
          heroic && (heroic->is_boolean() ? heroic->get<bool>() : J::GetInt(r, "IsHeroic", 0, ctx) != 0);
      list.push_back({J::GetInt(r, "CampaignID", 0, ctx),
                      isHeroic ? Menu::Compain::SeasonMode::Heroic : Menu::Compain::SeasonMode::Regular,
                      J::GetInt(r, "LootReceivedLevel", 0, ctx), J::GetInt(r, "CupsCollected", 0, ctx)});
    }
    // The rows are built aside and replaced in one step. An empty array still sets the optional,
    // which tells "read, but no rows" from "never read"; without an array the old rows stay.
    compaignGiftsData = std::move(list);
  }
  isSuccess = true;
  DataBase::ParseJson(json);
}

// A campaign can have one row per mode, so both keys must match. The pointer leads into the stored
// rows and ends with the next array read.
const Menu::Compain::CompaignGiftsData* DataCompaignGifts::GetCompaignGifts(int32_t compId,
                                                                            Menu::Compain::SeasonMode mode) const {
  if (!compaignGiftsData) return nullptr;
  for (const auto& row : *compaignGiftsData)
    if (row.compaignID == compId && row.campMod == mode) return &row;
  return nullptr;
}
