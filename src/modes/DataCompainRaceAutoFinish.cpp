/*
 * Finishes a level without a race: LoadData stores the request and sends it, and ParseJson spreads
 * the answer over the fuel, powder, tries and quest models. The stored source id, level, count and
 * mission kind must still be those of the request when the answer arrives, since they decide which
 * model gets the tries record. The answer is checked in full before the first model is touched.
 */
#include "modes/DataCompainRaceAutoFinish.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/Logger.h"
#include "data/CampaignTables.h"
#include "data/DataArgs.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "modes/DataCompain.h"
#include "modes/DataEvents.h"
#include "modes/DataTextQuest.h"

namespace J = engine::json;

namespace {

constexpr std::string_view kCtx = "/mission/auto";
// Daily quests an instant campaign race advances: one campaign win, and the fuel spent.
constexpr int32_t kQuestCampaignWin = 2, kQuestFuelSpent = 15;

// The fuel one race of a campaign level costs (its requirement row); 0 without one.
int64_t LevelFuelCost(int32_t compId, int32_t level) {
  auto* dm = DataManager::Instance();
  const CompaignReq* req =
      dm && dm->compainsReqDatabase ? dm->compainsReqDatabase->GetCompRequareAtLevel(compId, level) : nullptr;
  // A missing manager, table or row ends here alike, so the quest gains no fuel but the race
  // result still stands.
  if (!req) Logger::LogWarning("No requirement row for campaign ", compId, " level ", level, "; its fuel counts 0");
  return req ? req->energy.elCount : 0;
}

}  // namespace

void DataCompainRaceAutoFinish::LoadData(DataCallback callback, const DataArgs& args) {
  sourceID = ArgOr<int>(args, 0, 0);
  level = ArgOr<int>(args, 1, 0);
  count = ArgOr<int>(args, 2, 1);
  missionPrepareType = ArgOr<Menu::MissionPrepareType>(args, 3, Menu::MissionPrepareType::Compaign);
  parametrsLoadData = {
      {"CampaignID", std::to_string(sourceID)}, {"Level", std::to_string(level)}, {"Count", std::to_string(count)}};
  DataBase::LoadData(callback, args);
}

void DataCompainRaceAutoFinish::ParseJson(const engine::Json& json) {
  // Stays false through both early returns and turns true only after every part has been applied.
  isSuccess = false;
  if (!json.is_object() || json.contains("error")) {
    Logger::LogWarning("Instant race of ", sourceID, " level ", level, " was refused; nothing changes");
    DataBase::ParseJson(json);
    return;
  }
  // A part-answer would pay a reward without its price, or take the price without a reward.
  for (const char* key : {"Energy", "Powder", "Loot"})
    if (!json.contains(key)) {
      Logger::LogError("Instant race answer lacks \"", key, "\"; nothing changes");
      DataBase::ParseJson(json);
      return;
    }
  if (auto* energy = DataModel<DataEnergy>()) energy->UserEnergyUpdate(json);
  if (auto* money = DataModel<DataMoney>()) money->SetPowder(J::GetInt(json, "Powder", money->Powder(), kCtx));
  const engine::Json* tries = J::Find(json, "HeroicData") ? J::GetObject(json, "HeroicData", kCtx) : nullptr;
  if (missionPrepareType == Menu::MissionPrepareType::Compaign) {
    // Both conditions are needed: level 1005 with a record updates its tries, while regular level
    // 5 ignores one.
    if (level > DataCompain::kHeroicBase && tries)
      if (auto* campaigns = DataModel<DataCompain>()) {
        const EventData::HeroicData record(*tries);
        campaigns->UpdateHeroicData(sourceID, level, record.userTriesLeft, record.buyedToday, record.resetTime);
      }
    DataTextQuest::Advance(kQuestCampaignWin);
    // The product is 64-bit and a negative count becomes 0, so a cost of 6 with count 3 gives 18.
    // The next line caps the total at INT32_MAX before narrowing it.
    const int64_t fuel = LevelFuelCost(sourceID, level) * std::max<int64_t>(count, 0);
    DataTextQuest::Advance(kQuestFuelSpent, static_cast<int32_t>(std::min<int64_t>(fuel, INT32_MAX)));
  } else if (missionPrepareType == Menu::MissionPrepareType::Event) {
    // Here sourceID is an event id, and the tries belong to the whole event, so the level plays no
    // part.
    if (!tries) Logger::LogWarning("Instant race answer of event ", sourceID, " has no tries record; the tries stay");
    else if (auto* events = DataEvents::Registered()) events->UpdateTries(sourceID, EventData::HeroicData(*tries));
  }
  loot = Menu::Loot::FromArray(J::GetArray(json, "Loot", kCtx));
  isSuccess = true;
  DataBase::ParseJson(json);
}
