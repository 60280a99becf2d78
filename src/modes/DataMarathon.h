#pragma once
// The marathon: a fixed ladder of time-trial levels cleared in order, reset on a server timer.
// DataMarathon keeps the player's place on the ladder and the reset time ("/userdata/maraton",
// the start-up section "MaratonData", a marathon race's finish answer); DataMarathonReset starts
// the run again ("/maraton/reset"); DataMarathonMissionComplete claims a level's reward
// ("/maraton/get", which no screen sends: the reward comes with the race result).
#include <cstdint>
#include <memory>

#include "data/DataBase.h"
#include "data/Loot.h"

class DataMarathon : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::MarathonData; }
  /// "/userdata/maraton", without fields of its own; the arguments are ignored.
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// {"MaratonData": {...}}: the content object under it (an answer without one keeps the state,
  /// logged, unsuccessful), then the common tail.
  void ParseJson(const engine::Json& json) override;
  bool IsPresentData() const override { return true; }
  /// A content object {"Completed", "NextReset", "IsStarted", "NextTime"}: a key it lacks keeps
  /// its value; "NextTime" (milliseconds) becomes the required time of the next level when the
  /// ladder has one.
  void ParseContentJson(const engine::Json& content);

  /// The levels cleared in this run; the next to race is missionCompleteCount + 1.
  int32_t missionCompleteCount = 0;
  /// Server seconds since 1970 when the run can be reset.
  int64_t nextResetTime = 0;
  /// A run is under way.
  bool isStarted = false;

  /// The number of levels of the ladder (0 without the table).
  static int32_t LevelsCount();
  /// The registry's marathon model; null (with the registry's log line) when there is none.
  static DataMarathon* Registered();
};

class DataMarathonReset : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::MaraphoneReset; }
  /// "/maraton/reset", without fields of its own.
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// An answer without properties fails and changes nothing; otherwise it is the content object
  /// of the new run, read into DataMarathon. Then the common tail.
  void ParseJson(const engine::Json& json) override;

  /// The reset pays nothing: never filled.
  std::shared_ptr<Menu::ILoot> lootReward;
};

class DataMarathonMissionComplete : public DataBase {
 public:
  RequestController::Request GetRequestType() const override {
    return RequestController::Request::MaraphoneMissionComplete;
  }
  /// "/maraton/get" with "Level" = the first argument (int).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// {"Loot": [...], "Data": {"NextReset", "Completed"}}: the reward, the reset time and the
  /// marathon's cleared count; a null answer fails. Then the common tail.
  void ParseJson(const engine::Json& json) override;

  std::shared_ptr<Menu::ILoot> lootReward;
  /// Server seconds since 1970.
  int64_t nextResetTime = 0;
};
