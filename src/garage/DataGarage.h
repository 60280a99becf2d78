#pragma once
// The garage model: writes the player's car state from the "Cars" section of the user data into
// the catalogue, and adds car shards that rewards grant. It never sends a request of its own.
// The data-model framework calls ParseJson; registration with it is wired by the framework.
#include <array>
#include <functional>

#include "engine/core/JsonFwd.h"
#include "garage/CarDatabase.h"

class DataGarage {
 public:
  explicit DataGarage(CarDatabase* database = nullptr) : database_(database) {}
  void SetDatabase(CarDatabase* database) { database_ = database; }
  CarDatabase* Database() const { return database_; }

  /// Reads {"Cars": [...]}; a missing or non-array "Cars" changes nothing.
  void ParseJson(const engine::Json& answer);
  static void CalcLootBitmask(int mask, std::array<int32_t, 6>& flags);
  void SetShard(int carId, int count);

  /// Reward handling for car shards. The resource kind is given as its name ("Shard"), so the
  /// model does not depend on the reward enumeration's owner.
  bool IsAddThingShard() const { return true; }
  /// Adds count shards to car carId (when it exists), then asks for the new-car check.
  void AddShards(int carId, int count);
  /// Called after every shard reward (the menu root's new-car check).
  std::function<void()> onCheckNewCar;

 private:
  CarDatabase* database_ = nullptr;
};
