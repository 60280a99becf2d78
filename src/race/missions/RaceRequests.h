#pragma once
// The race's server models: the race start ("/mission/init", which also downloads every
// opponent's recorded track before it reports back) and the race finish ("/mission/finish",
// which sends the result JSON), and the result record itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataBase.h"
#include "data/Loot.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/GaragePrepareMissionBase.h"

class CDNDataCompaignBotTracks;

namespace Menu::Race {
/// The race result as the server reads it; written with every key, in this order, compact.
class RaceResultForJson {
 public:
  int32_t MapID = 0;
  int32_t CarID = 0;
  /// milliseconds
  int32_t Time = 0;
  int32_t Place = 4;
  /// The recorded track in Base64, or "0" when none is sent.
  std::string Track = "0";
  int32_t IsBoostUsed = 0;
  /// 1 fuel ran out, 3 left the race, 0 otherwise.
  int32_t FailStatus = 0;
  int32_t PercCompleted = 0;
  std::vector<int32_t> Bots;

  std::string ToJson() const;
};
}  // namespace Menu::Race

class DataRaceStart : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::RaceStart; }
  /// args: id (int), level (int).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;

  std::vector<PrepareRace> prepareRaces;

  /// The content model the tracks come through (the registry's, or one of its own).
  void SetTrackSource(CDNDataCompaignBotTracks* source) { trackSource_ = source; }

  /// Opponents one race takes: the rows of the preparation window's template, less the player's
  /// (an answer naming more races the first ones; the rest are logged and dropped).
  static size_t MostOpponents();

 private:
  void NextTrack();
  void OnTrack(IData* data);
  void Finish();
  CDNDataCompaignBotTracks* TrackSource();

  DataCallback pendingCallback_;
  CDNDataCompaignBotTracks* trackSource_ = nullptr;
  std::unique_ptr<CDNDataCompaignBotTracks> ownSource_;
  /// Group and opponent of the download in flight.
  int pendingGroup_ = -1, pendingBot_ = -1;
  uint64_t generation_ = 0;
};

class DataRaceFinish : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::RaceFinish; }
  /// args: id (int), level (int), result JSON (std::string), prepare type
  /// (Menu::MissionPrepareType), video flag (bool), car id (int).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;
  /// The answer's "Stars": -1 to 2 as they came; above 2 read as 2, below -1 as 0 (logged).
  static int32_t ReadFinishStars(const engine::Json& json);

  /// "Stars" of the answer: 2 first place, 1 second, -1 third, 0 lost.
  int32_t resultStars = 0;
  bool isReward = false;
  /// The answer's rewards; none when the answer carried none (or failed).
  Menu::LootPtr loot, lootChest;
  int32_t sourceID = 0;
  int32_t level = 0;
  bool isLevelPassed = false;
  Menu::MissionPrepareType missionPrepareType = Menu::MissionPrepareType::None;
  int32_t carID = 0;
  engine::Event<bool> onRaceFinishResult;
};

/// The fastest and slowest recorded times of a mission ("/auth/missionrating"), for the level
/// rank table.
class DataMissionRating : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::MissionRating; }
  /// args: campaign id (int), level (int).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;

  /// milliseconds
  int32_t minTime = 0, maxTime = 0;
};

/// The race models from the registry (registered there on first use when the registry does not
/// list them yet).
namespace RaceModels {
DataRaceStart* Start();
DataRaceFinish* Finish();
CDNDataCompaignBotTracks* Tracks();
DataMissionRating* Rating();
}  // namespace RaceModels
