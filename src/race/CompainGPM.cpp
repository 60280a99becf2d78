/*
 * Sends the start and finish requests of a campaign race and turns each answer into one bool for
 * the caller. The start answer fills missionInfo with the bots the race is then set up from. At
 * the finish the pending race record becomes the result JSON, and the answer goes first to
 * LastRace, then on success to RaceReward, and last to the menu callback. The answer lambdas hold
 * the mission weakly and use what it keeps in its members.
 */
#include "race/CompainGPM.h"

#include "core/Logger.h"
#include "race/GameplayManagerBase.h"
#include "race/RaceReward.h"
#include "race/RaceRequests.h"
#include "engine/core/Json.h"

namespace Menu::Race {

void CompainGPM::StartRequestToServer(std::function<void(bool)> callback) {
  callbackStart = std::move(callback);
  auto* start = RaceModels::Start();
  if (!start) {
    Logger::LogError("No race-start model; the race cannot start");
    if (callbackStart) callbackStart(false);
    return;
  }
  // An answer that arrives after the mission object is gone is dropped, and callbackStart then
  // never runs.
  std::weak_ptr<GaragePrepareMissionBase> self = weak_from_this();
  DataCallback cb = [self](IData* data) {
    auto s = std::static_pointer_cast<CompainGPM>(self.lock());
    if (!s) return;
    auto* model = dynamic_cast<DataRaceStart*>(data);
    const bool ok = model && model->IsSuccess();
    if (ok) {
      // Only the first prepared race counts; an empty list clears the bots of an earlier start.
      s->missionInfo.prepareBotsForRace =
          model->prepareRaces.empty() ? std::vector<PrepareBotForRace>{} : model->prepareRaces.front().prepareBotForRaces;
      Logger::Log("compaign", s->compaignId, "_normalRace_", s->compaignLevel);
    }
    if (s->callbackStart) s->callbackStart(ok);
  };
  start->LoadData(cb, {static_cast<int>(compaignId), static_cast<int>(compaignLevel)});
}

std::string CompainGPM::BuildResultJson() const {
  RaceResultForJson r;
  if (auto* record = CrossSceneData::crossGameplay.get()) {
    const RaceInfo& info = *record->listRace;
    const RaceFinish& fin = *record->raceComplete;
    r.CarID = fin.carID;
    r.MapID = info.mapID;
    r.Place = fin.rankFinish;
    r.Time = fin.secontFinish;
    r.IsBoostUsed = fin.isBoostTaked ? 1 : 0;
    // Running out of fuel outranks leaving: both flags give 1, isExit alone gives 3, neither gives
    // 0.
    r.FailStatus = fin.isFuelEnd ? 1 : fin.isExit ? 3 : 0;
    r.PercCompleted = fin.procTrackAccident;
    r.Track = CrossSceneData::SerializeCarStampClassToBase64(*fin.carStampBehaviurs, *fin.carStampControls);
  }
  // Bot ids come from the mission, so they are sent even without a record.
  for (const auto& bot : missionInfo.prepareBotsForRace) r.Bots.push_back(bot.idBot);
  return r.ToJson();
}

void CompainGPM::FinishRequestToServer(std::function<void(bool)> callback) {
  callbackToMenu = std::move(callback);
  auto* finish = RaceModels::Finish();
  auto* record = CrossSceneData::crossGameplay.get();
  if (!finish || !record) {
    Logger::LogError("No race-finish model or race record; no result is sent");
    if (callbackToMenu) callbackToMenu(false);
    return;
  }
  isRewardX2 = record->IsX2Reward();
  const int carId = record->raceComplete->carID;
  std::weak_ptr<GaragePrepareMissionBase> self = weak_from_this();
  DataCallback cb = [self](IData* data) {
    auto s = std::static_pointer_cast<CompainGPM>(self.lock());
    if (!s) return;
    auto* model = dynamic_cast<DataRaceFinish*>(data);
    const bool ok = model && model->IsSuccess();
    // Set before Hand, so that whoever takes the loot sees the doubling flag.
    if (model && model->loot) model->loot->isX2Reward = s->isRewardX2;
    if (model) Logger::Log("compaign", s->compaignId, "_raceFinish_", s->compaignLevel, "_", model->resultStars);
    // A failed answer is recorded and reported too, but it hands out no reward.
    LastRace::RecordAnswer(ok, model ? model->resultStars : 0);
    if (ok) RaceReward::Hand(model->loot, model->lootChest);
    if (s->callbackToMenu) s->callbackToMenu(ok);
  };
  finish->LoadData(cb, {static_cast<int>(compaignId), static_cast<int>(compaignLevel), BuildResultJson(),
                        Menu::MissionPrepareType::Compaign, isRewardX2, carId});
}

}  // namespace Menu::Race
