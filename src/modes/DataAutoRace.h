#pragma once
// Automatic races: the player sends a car into the slot of its class, the server races it over
// time and holds its reward. DataAutoRace keeps the slots and the day's speed-up counters, filled
// by the "AutoRace" section of the user data and by the answers of the set-car and speed-up
// requests; the four request models send a car, take a reward and finish a race now after a
// rewarded video or for gold.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/DataBase.h"
#include "data/Loot.h"

/// One slot that holds a car.
class DataAutoRaceItem {
 public:
  /// 0, 1 or 2: the slot of the screen's car class of that number.
  int32_t slotId = 0;
  int32_t carId = 0;
  /// Server seconds since 1970; shown a little early, so that the screen never runs ahead of the
  /// server (10 s before the server's start, 5 s before its finish).
  int64_t startTime = 0;
  int64_t endTime = 0;
  Menu::LootPtr loot = std::make_shared<Menu::Loot>();
  /// Stored as the server says; the client does not read it.
  bool isReceived = false;
};

class DataAutoRace : public DataBase {
 public:
  /// How much earlier than the server's times the client shows a race start and finish.
  static constexpr int64_t kStartShift = 10, kFinishShift = 5;
  /// The number of slots, one per car class of the screen.
  static constexpr int32_t kSlotCount = 3;

  /// It sends nothing of its own.
  RequestController::Request GetRequestType() const override { return RequestController::Request::Non; }
  /// The auto-race object {"AdvTriesLeft", "GoldTriesLeft", "Data": [slot] or null}: the counters
  /// are stored and the slots replaced (null: none). An object with "error" changes nothing; so
  /// does anything but an object, with a log line. Achievements are not read here.
  void ParseJson(const engine::Json& json) override;

  /// The first slot entry of that slot id, or null.
  const DataAutoRaceItem* FindSlot(int32_t slotId) const;
  /// Removes the first entry of that slot id (its reward was taken).
  void RemoveSlot(int32_t slotId);
  /// The latest end time over the slots; none without slots.
  std::optional<int64_t> LatestEndTime() const;

  std::vector<DataAutoRaceItem> itemsData;
  /// Uses left today.
  int32_t advTriesLeft = 5;
  int32_t goldTriesLeft = 3;
  /// Server seconds: before this time no video speed-up is offered (the client's own pause after
  /// a video, shared by every slot).
  int64_t nextTimeAdsAvailable = 0;
  /// The registry's model, or null.
  static DataAutoRace* Registered();
};

/// "/autorace/setcar": args[0] the car id ("CarID"). The answer goes whole to DataAutoRace; the
/// caller only learns that it came (no success flag).
class DataAutoRaceSetCar : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::AutoRaceSetCar; }
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;
};

/// "/autorace/getreward": args[0] the slot id ("SlotID"). Successful without "error"; the slots
/// are left to the screen.
class DataAutoRaceGetReward : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::AutoRaceGetReward; }
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;
};

/// The two speed-ups, "/autorace/ffvideo" and "/autorace/ffgold": args[0] the slot id
/// ("SlotID"). Without "error" the answer goes whole to DataAutoRace and is a success.
class DataAutoRaceSpeedUpBase : public DataBase {
 public:
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;
  /// Declared for the request; nothing reads it.
  int32_t slotId = 0;
};

class DataAutoRaceSpeedUpAds : public DataAutoRaceSpeedUpBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::AutoRaceSpeedUpAds; }
};

class DataAutoRaceSpeedUpGold : public DataAutoRaceSpeedUpBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::AutoRaceSpeedUpGold; }
};
