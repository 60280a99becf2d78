#pragma once
// The garage model: writes the player's car state from the "Cars" section of the user data into
// the catalogue, and adds car shards that rewards grant. It never sends a request of its own.
#include <array>

#include "data/DataBase.h"
#include "data/DataMoney.h"
#include "engine/core/Json.h"
#include "garage/CarDatabase.h"

class DataGarage : public DataBase, public IDataRewardApply, public ICarShards {
 public:
  explicit DataGarage(CarDatabase* database = nullptr) : database_(database) {}
  void SetDatabase(CarDatabase* database) { database_ = database; }
  CarDatabase* Database() const { return database_; }

  RequestController::Request GetRequestType() const override { return RequestController::Request::Non; }
  /// Reads {"Cars": [...]}, then the common tail; a missing or non-array "Cars" changes no car.
  void ParseJson(const engine::Json& answer) override;
  static void CalcLootBitmask(int mask, std::array<int32_t, 6>& flags);
  void SetShard(int carId, int count);

  bool IsAddThing(Menu::ResType type) const override { return type == Menu::ResType::Shard; }
  /// A shard element adds to its car (when the car exists); then, in every case, the menu's
  /// new-car check runs.
  void AddThing(const Menu::LootElement& element) override;
  /// Adds count shards to car carId (when it exists), then asks for the new-car check.
  void AddShards(int carId, int count);

  // ICarShards
  std::optional<int32_t> GetCarShards(int32_t carId) const override;
  bool SetCarShards(int32_t carId, int32_t count) override;

 private:
  CarInfo* Find(int carId) const;
  CarDatabase* database_ = nullptr;
};
