#pragma once
// The star-up request of one car ("/user/car/starsup"): the server raises the car's stars for its
// shards and silver and answers with the car's new state, which replaces the local one.
#include "garage/CarUpgradeRequests.h"

class DataStarsUp : public CarUpgradeRequest {
 public:
  using CarUpgradeRequest::CarUpgradeRequest;

  RequestController::Request GetRequestType() const override { return RequestController::Request::StarsUp; }
  /// args[0]: the car id (int), sent as "CarID".
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// An answer with the "Car" object is a success: the car's power, stars, shards, level and
  /// skin, its part bonuses (a bonus beyond its part list adds a part), the player's power and
  /// silver take the answer's values (a car the catalogue lacks is skipped). An empty answer, or
  /// one with only "error", changes nothing and is a failure. Then the common tail.
  void ParseJson(const engine::Json& json) override;
};
