#include "race/missions/RaceRequests.h"

#include <algorithm>

#include "core/Logger.h"
#include "data/CampaignTables.h"
#include "data/CdnBase.h"
#include "data/DataArgs.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/DataCompain.h"
#include "modes/DataEvents.h"
#include "modes/DataMarathon.h"
#include "modes/DataTextQuest.h"
#include "modes/DataTournament.h"

namespace J = engine::json;

namespace {

DataCompain* Campaigns() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataCompain>() : nullptr;
}

void ApplyHeroicData(int id, int level, const engine::Json& heroic, const char* context) {
  if (auto* campaigns = Campaigns())
    campaigns->UpdateHeroicData(id, level, J::GetInt(heroic, "TriesLeft", 0, context),
                                J::GetInt(heroic, "BuysToday", 0, context),
                                J::GetInt64(heroic, "ResetTime", 0, context));
}

void QuestProgress(int questId, int amount = 1) { DataTextQuest::Advance(questId, amount); }

// Daily quests the race advances.
constexpr int kQuestCampaignWin = 2, kQuestHeroicWin = 19, kQuestCampaign8Fuel = 15;
// A first place (two stars) advances these two, in this order.
constexpr int kQuestsOfTwoStars[] = {4, 17};
// The campaign whose fuel spent counts for a quest.
constexpr int kFuelQuestCampaign = 8;

// The fuel a campaign level costs (the campaign requirement table); 0 without a row.
int LevelFuelCost(int compId, int level) {
  auto* dm = DataManager::Instance();
  const CompaignReq* req =
      dm && dm->compainsReqDatabase ? dm->compainsReqDatabase->GetCompRequareAtLevel(compId, level) : nullptr;
  return req ? req->energy.elCount : 0;
}

}  // namespace

// ---------------------------------------------------------------- result record

std::string Menu::Race::RaceResultForJson::ToJson() const {
  nlohmann::ordered_json j;
  j["MapID"] = MapID;
  j["CarID"] = CarID;
  j["Time"] = Time;
  j["Place"] = Place;
  j["Track"] = Track;
  j["IsBoostUsed"] = IsBoostUsed;
  j["FailStatus"] = FailStatus;
  j["PercCompleted"] = PercCompleted;
  j["Bots"] = Bots;
  return j.dump();
}

// ---------------------------------------------------------------- DataRaceStart

void DataRaceStart::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"CampaignID", std::to_string(ArgOr<int>(args, 0, 0))},
                       {"Level", std::to_string(ArgOr<int>(args, 1, 0))}};
  DataBase::LoadData(callback, args);
}

void DataRaceStart::ParseJson(const engine::Json& json) {
  ++generation_;
  pendingCallback_ = nullptr;
  pendingGroup_ = pendingBot_ = -1;
  if (json.contains("error")) {
    isSuccess = false;
    DataBase::ParseJson(json);
    return;
  }
  isSuccess = true;
  // The start took the race's fuel: the answer carries the fuel state.
  if (json.contains("Energy"))
    if (auto* dm = DataManager::Instance())
      if (auto* energy = dm->GetDataModel<DataEnergy>()) energy->UserEnergyUpdate(json);
  const int id = J::GetInt(json, "CampaignID", 0, "race start");
  const int level = J::GetInt(json, "Level", 0, "race start");
  // A heroic try (level above 1000) took one of the level's tries.
  if (level > 1000) {
    if (auto* heroic = json.contains("HeroicData") ? J::GetObject(json, "HeroicData", "race start") : nullptr)
      ApplyHeroicData(id, level, *heroic, "race start");
    else Logger::LogWarning("Heroic start answer for ", id, "/", level, " has no HeroicData");
  }

  prepareRaces.clear();
  const engine::Json* bots = json.contains("Bots") ? J::GetArray(json, "Bots", "race start") : nullptr;
  // Without opponents (no "Bots", or not a list) the race still runs: one empty group, so every
  // mode finds the group it reads and the player races alone.
  PrepareRace group;
  if (bots) {
    for (const auto& b : *bots) {
      if (!b.is_object()) {
        Logger::LogWarning("Race start opponent is not an object; skipped");
        continue;
      }
      PrepareBotForRace bot;
      bot.idBot = J::GetInt(b, "ID", 0, "race start bot");
      bot.carPower = J::GetInt(b, "CarPower", 0, "race start bot");
      if (auto* info = J::GetObject(b, "BotInfo", "race start bot")) {
        bot.cdnUrl = J::GetString(*info, "Fn", "", "race start bot");
        bot.nameBot = J::GetString(*info, "Nickname", "", "race start bot");
        bot.country = J::GetString(*info, "Country", "", "race start bot");
        bot.finishTime = J::GetInt(*info, "TimerSec", 0, "race start bot");
      }
      if (auto* car = J::GetObject(b, "Car", "race start bot")) {
        bot.idCarBot = J::GetInt(*car, "ID", 0, "race start bot");
        bot.idAvatar = bot.idCarBot;
        bot.carLevel = J::GetInt(*car, "Level", 0, "race start bot");
        bot.carSet = J::GetInt(*car, "Set", 0, "race start bot");
        bot.carStars = J::GetInt(*car, "Stars", 0, "race start bot");
      }
      group.prepareBotForRaces.push_back(std::move(bot));
    }
  }
  auto& racers = group.prepareBotForRaces;
  if (const size_t most = MostOpponents(); racers.size() > most) {
    // The window shows a row for each racer, and each opponent's file is fetched before the race:
    // an answer naming hundreds would hold the start for as many downloads.
    Logger::LogError("Race start answer names ", racers.size(), " opponents; the race takes the first ", most,
                     " and drops the rest");
    racers.resize(most);
  }
  prepareRaces.push_back(std::move(group));
  if (!bots) {
    // No opponents and no tracks to wait for: the answer's common handling (its "Ach" list)
    // runs with the answer itself.
    Logger::LogWarning("Race start answer has no opponents; the race runs without them");
    DataBase::ParseJson(json);
    return;
  }

  // The caller hears back once every track is in.
  pendingCallback_ = callbackLoadData;
  callbackLoadData = nullptr;
  NextTrack();
}

CDNDataCompaignBotTracks* DataRaceStart::TrackSource() {
  if (trackSource_) return trackSource_;
  if (auto* t = RaceModels::Tracks()) return t;
  if (!ownSource_) ownSource_ = std::make_unique<CDNDataCompaignBotTracks>();
  return ownSource_.get();
}

void DataRaceStart::NextTrack() {
  for (size_t g = 0; g < prepareRaces.size(); ++g) {
    auto& bots = prepareRaces[g].prepareBotForRaces;
    for (size_t i = 0; i < bots.size(); ++i) {
      if (bots[i].botRout || bots[i].isTrackDropped) continue;
      pendingGroup_ = static_cast<int>(g);
      pendingBot_ = static_cast<int>(i);
      const uint64_t gen = generation_;
      // The track source answers later, perhaps after this model is gone: its life token and
      // the start's generation are checked first.
      DataCallback cb = [this, life = LifeToken(), gen](IData* d) {
        if (life.expired() || gen != generation_) return;  // gone, or an answer of an earlier start
        OnTrack(d);
      };
      TrackSource()->LoadData(cb, {bots[i].cdnUrl, static_cast<int>(g)});
      return;
    }
  }
  Finish();
}

void DataRaceStart::OnTrack(IData* data) {
  auto* model = dynamic_cast<CDNDataCompaignBotTracks*>(data);
  const auto* enemy = model ? model->GetEnemy() : nullptr;
  if (pendingGroup_ >= 0 && pendingGroup_ < static_cast<int>(prepareRaces.size())) {
    auto& bots = prepareRaces[static_cast<size_t>(pendingGroup_)].prepareBotForRaces;
    const std::string file = bots[static_cast<size_t>(pendingBot_)].cdnUrl;
    if (enemy) {
      // The track goes to the opponent whose id the file names (to each of them, when the answer
      // names one opponent more than once).
      std::shared_ptr<Gameplay::BotRout> track = CrossSceneData::DeserializeCarStampBase64ToClass(enemy->trackBase64);
      if (track && track->carBehaviur->empty()) track.reset();
      bool matched = false;
      for (auto& b : bots) {
        if (b.idBot != enemy->enemyID || b.botRout || b.isTrackDropped) continue;
        matched = true;
        if (track) b.botRout = track;
        else b.isTrackDropped = true;
      }
      if (!matched) Logger::LogError("Downloaded track ", enemy->enemyID, " matches no opponent; dropped");
      else if (!track)
        Logger::LogError("Track of opponent ", enemy->enemyID, " does not decode; it races without a ghost");
      else Logger::Log("Opponent ", enemy->enemyID, " track samples: ", track->carBehaviur->size());
    }
    // One download settles every opponent that names this file, so each file is fetched once. A
    // file that could not be had (refused, missing, failing after its retries, not a track file)
    // takes its opponents out of the race; the race neither waits for them nor fetches it again.
    for (auto it = bots.begin(); it != bots.end();) {
      if (it->cdnUrl != file || it->botRout || it->isTrackDropped) {
        ++it;
      } else if (!enemy) {
        Logger::LogError("Track of opponent ", it->idBot, " could not be had; the opponent leaves the race");
        it = bots.erase(it);
      } else {
        it->isTrackDropped = true;  // the file is another opponent's
        ++it;
      }
    }
  }
  pendingGroup_ = pendingBot_ = -1;
  NextTrack();
}

size_t DataRaceStart::MostOpponents() {
  constexpr size_t kWithoutTemplate = 3;
  // The racer rows of the window that lines the race up, the player's row first (the template's
  // file is read once and kept).
  if (auto doc = engine::Templates::LoadJson("templates/race/Windows/CompaignPrepareStartCanv.json"))
    if (auto* components = J::GetArray(*doc, "components", "preparation window"))
      for (const auto& c : *components)
        if (auto* rows = J::GetArray(c, "listItems", "preparation window"); rows && !rows->empty())
          return rows->size() - 1;
  Logger::LogError("The preparation window's template lists no racer rows; a race takes ", kWithoutTemplate,
                   " opponents");
  return kWithoutTemplate;
}

void DataRaceStart::Finish() {
  callbackLoadData = pendingCallback_;
  pendingCallback_ = nullptr;
  DataBase::ParseJson(engine::Json::object());
  callbackLoadData = nullptr;
}

// ---------------------------------------------------------------- DataRaceFinish

int32_t DataRaceFinish::ReadFinishStars(const engine::Json& json) {
  // 2 first place, 1 second, -1 third (rewarded, then shown the lose screen), 0 lost. -1 is a
  // place, not a count below 0: it reaches the win screen as it came.
  constexpr int32_t kMostStars = 2, kThirdPlace = -1;
  const int32_t stars = J::GetInt(json, "Stars", 0, "race finish");
  if (stars > kMostStars) {
    Logger::LogWarning("Race finish answer gives ", stars, " stars; read as ", kMostStars);
    return kMostStars;
  }
  if (stars < kThirdPlace) {
    Logger::LogWarning("Race finish answer gives ", stars, " stars, below a third place's -1; read as 0");
    return 0;
  }
  return stars;
}

void DataRaceFinish::LoadData(DataCallback callback, const DataArgs& args) {
  sourceID = ArgOr<int>(args, 0, 0);
  level = ArgOr<int>(args, 1, 0);
  const std::string result = ArgOr<std::string>(args, 2, std::string());
  missionPrepareType = ArgOr<Menu::MissionPrepareType>(args, 3, Menu::MissionPrepareType::None);
  const bool video = ArgOr<bool>(args, 4, false);
  carID = ArgOr<int>(args, 5, 0);
  // A failed answer must not leave the last race's stars and rewards for this race to show or
  // grant again.
  resultStars = 0;
  loot.reset();
  lootChest.reset();
  isLevelPassed = false;
  parametrsLoadData = {{"CampaignID", std::to_string(sourceID)},
                       {"Level", std::to_string(level)},
                       {"Data", result},
                       {"Video", video ? "1" : "0"}};
  DataBase::LoadData(callback, args);
}

void DataRaceFinish::ParseJson(const engine::Json& json) {
  if (!json.is_object() || json.empty() || json.contains("error")) {
    isSuccess = false;
    DataBase::ParseJson(json);
    return;
  }
  isSuccess = true;
  if (auto* db = CarDatabase::Current())
    if (auto* car = db->GetCarInfoAtId(carID)) car->races += 1;
  resultStars = ReadFinishStars(json);
  // The progress a third place makes is a lost race's: it opens nothing and counts for nothing.
  const int32_t progressStars = std::max(resultStars, 0);
  switch (missionPrepareType) {
    case Menu::MissionPrepareType::Compaign: {
      auto* campaigns = Campaigns();
      isLevelPassed = campaigns ? campaigns->UpdateMission(sourceID, level, progressStars) : false;
      if (auto* heroic = json.contains("HeroicData") ? J::GetObject(json, "HeroicData", "race finish") : nullptr)
        ApplyHeroicData(sourceID, level, *heroic, "race finish");
      onRaceFinishResult.Invoke(resultStars > 0);
      if (resultStars > 0) QuestProgress(level > 1000 ? kQuestHeroicWin : kQuestCampaignWin);
      if (resultStars == 2)
        for (int quest : kQuestsOfTwoStars) QuestProgress(quest);
      // Sent whatever the fuel: a level without a fuel cost reports the unchanged value.
      if (sourceID == kFuelQuestCampaign) QuestProgress(kQuestCampaign8Fuel, LevelFuelCost(sourceID, level));
      break;
    }
    case Menu::MissionPrepareType::Marathon:
      // The whole answer: the model reads its "MaratonData" object.
      if (json.contains("MaratonData"))
        if (auto* marathon = DataMarathon::Registered()) marathon->ParseJson(json);
      break;
    case Menu::MissionPrepareType::Event:
      if (auto* events = DataEvents::Registered()) events->RaiseLevelStars(sourceID, level, progressStars);
      break;
    case Menu::MissionPrepareType::Tournament:
      // The whole answer: the model reads its "Tournament" object.
      if (auto* dm = DataManager::Instance())
        if (auto* tournament = dm->GetDataModel<DataTournament>()) tournament->ParseJson(json);
      break;
    default:
      break;
  }
  if (auto* a = json.contains("Loot") ? J::GetArray(json, "Loot", "race finish") : nullptr)
    loot = Menu::Loot::FromArray(a);
  if (auto* a = json.contains("LootChest") ? J::GetArray(json, "LootChest", "race finish") : nullptr)
    lootChest = Menu::Loot::FromArray(a);
  DataBase::ParseJson(json);
}

// ---------------------------------------------------------------- DataMissionRating

void DataMissionRating::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"CampaignID", std::to_string(ArgOr<int>(args, 0, 0))},
                       {"Level", std::to_string(ArgOr<int>(args, 1, 0))}};
  DataBase::LoadData(callback, args);
}

void DataMissionRating::ParseJson(const engine::Json& json) {
  isSuccess = json.is_object();
  minTime = maxTime = 0;
  const engine::Json* data = isSuccess && json.contains("Data") ? J::GetArray(json, "Data", "mission rating") : nullptr;
  if (data && !data->empty()) {
    const engine::Json& first = data->front();
    const engine::Json& last = data->back();
    minTime = first.is_object() ? J::GetInt(first, "T", 0, "mission rating") : 0;
    maxTime = last.is_object() ? J::GetInt(last, "T", 0, "mission rating") : 0;
  }
  DataBase::ParseJson(json);
}

// ---------------------------------------------------------------- registry access

namespace RaceModels {

DataRaceStart* Start() { return DataModel<DataRaceStart>(); }
DataRaceFinish* Finish() { return DataModel<DataRaceFinish>(); }
CDNDataCompaignBotTracks* Tracks() { return DataModel<CDNDataCompaignBotTracks>(); }
DataMissionRating* Rating() { return DataModel<DataMissionRating>(); }

}  // namespace RaceModels
