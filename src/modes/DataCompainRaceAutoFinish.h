#pragma once
// The instant race ("/mission/auto"): a level already won with two stars is finished without
// driving, count times at once. The server charges powder, fuel and tries and answers the reward;
// the answer is folded into the fuel, the powder, the campaign's or the event's tries record and
// the daily quests before the caller hears it. The reward itself is not granted here: the caller
// shows it on the win screen, which grants it.
#include <cstdint>
#include <memory>

#include "data/DataBase.h"
#include "data/Loot.h"
#include "data/MissionTypes.h"

class DataCompainRaceAutoFinish : public DataBase {
 public:
  RequestController::Request GetRequestType() const override {
    return RequestController::Request::CompainRaceAutoFinish;
  }
  /// args: source id (int: the campaign id, or the event id for an event level), level (int:
  /// heroic campaign levels above 1000, event levels by their number), count (int), mission kind
  /// (Menu::MissionPrepareType: Compaign or Event; kept, not sent). Form "CampaignID", "Level",
  /// "Count".
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// {"Energy", "Powder", "HeroicData", "Loot"}. An answer that is not an object, carries an
  /// "error" or lacks "Energy", "Powder" or "Loot" changes nothing and is unsuccessful. Then the
  /// common tail.
  void ParseJson(const engine::Json& json) override;

  int32_t sourceID = 0;
  int32_t level = 0;
  int32_t count = 0;
  Menu::MissionPrepareType missionPrepareType = Menu::MissionPrepareType::Compaign;
  /// The stars shown for the result: always 2.
  int32_t resultStars = 2;
  /// The reward of the last successful answer (null before one); the caller clears it once shown.
  std::shared_ptr<Menu::ILoot> loot;
};
