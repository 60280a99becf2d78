#pragma once
// The seven-day quest: a login gift a day in weeks of seven days, the seventh day with a bonus.
// The server keeps the week, the day and whether today's gift can be taken; the start-up user
// data ("WeekQuest") fills the model and the take answer ("/userdata/weekquestreward")
// refreshes it. The gifts themselves are rows of the seven-day table.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/DataBase.h"
#include "data/Loot.h"

class DataQuest7Week : public DataBase {
 public:
  struct Gift {
    int32_t dayNum = 0;
    int32_t goldToBuy = 0;
    bool isAvailable = false;
    Menu::LootElementPtr loot;
  };

  /// "/dailygift/all", which nothing sends: the model is filled by the user data and the take.
  RequestController::Request GetRequestType() const override { return RequestController::Request::DailyGift; }
  /// {"Day", "Week", "NextTime", "CompleteTime", "IsComplete"}: each value read (a missing or
  /// mistyped one keeps the value it had, with a log line), then the common tail.
  void ParseJson(const engine::Json& json) override;
  /// The same five values without the common tail (the take answer's member).
  void ParseWeek(const engine::Json& json);

  /// The registry's model, or null.
  static DataQuest7Week* Registered();

  /// The week number, the key of the gift table.
  int32_t week = 1;
  /// The current day of the week, 1 to 7 (one past the last day taken).
  int32_t currDay = 1;
  /// Server time, whole seconds since 1970 UTC, when the next day starts.
  int32_t nextTime = 0;
  int32_t completeTime = 0;
  /// Today's gift can be taken.
  bool isComplete = false;
  /// Never filled: the gifts come from the table.
  std::vector<Gift> gifts;
};

/// "/userdata/weekquestreward": takes today's gift. A usable answer {"WeekQuest", "Loot",
/// "BonusLoot"} refreshes the week (its next day 30 s earlier, so that the countdown never runs
/// behind the server) and gives the gift and the bonus (null: none).
class DataQuest7WeekTake : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Quest7WeekTake; }
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;

  /// Seconds the next day's start is moved forward after a take.
  static constexpr int32_t kNextTimeLead = 30;

  /// Today's gift (null after a failed answer).
  Menu::LootElementPtr loot;
  /// The seventh day's bonus (null: none).
  Menu::LootElementPtr bonusLoot;
};
