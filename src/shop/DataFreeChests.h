#pragma once
// The lobby's two free chests: the rewarded-ad chest ("/userdata/getvideo", opened once its next
// time has passed and a video was watched to the end) and the timed fuel chest, which the server
// opens for a window of time ("/userdata/getenergychest" takes it, "/userdata/energychest" names
// the current window, "/userdata/delenergychest" asks the server to reset it).
#include <cstdint>
#include <memory>

#include "data/DataBase.h"
#include "data/Loot.h"

class DataAdsReward : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::AdsReward; }
  /// A reward answer is {"NextAvailable", "Loot"}; one lacking either (the server's error object)
  /// is a failure that keeps the known time and the last reward. Then the common tail.
  void ParseJson(const engine::Json& json) override;
  /// The start-up data's "VideoReward" section: {"NextAvailable"}.
  void ParseSection(const engine::Json& section);

  /// UTC seconds from which the next ad chest may be opened.
  int32_t NextAvailable = 0;
  /// The reward of the last successful answer.
  std::shared_ptr<Menu::Loot> loot = std::make_shared<Menu::Loot>();
};

/// The fuel chest's window, in UTC seconds.
struct FuelChestTimings {
  int32_t startTime = 0;
  int32_t endTime = 0;
};

class DataFuelChestReward : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::FuelChestReward; }
  /// A window object {"Opens", "Close"}; false (and the window kept) when either is missing.
  bool SetTimings(const engine::Json& window);
  /// A reward answer is {"EnergyChest": the next window, "Loot"}; one lacking either is a failure
  /// that keeps the known window. Then the common tail.
  void ParseJson(const engine::Json& json) override;

  FuelChestTimings timings;
  std::shared_ptr<Menu::Loot> loot = std::make_shared<Menu::Loot>();
};

/// Asks the server to reset the fuel chest's window; the answer is not read.
class DataFuelChestRewardReset : public DataBase {
 public:
  RequestController::Request GetRequestType() const override {
    return RequestController::Request::FuelChestRewardReset;
  }
};

/// Reloads the fuel chest's window into DataFuelChestReward.
class DataFuelChestTimings : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::FuelChestTimings; }
  /// {"EnergyChest": window}; an answer without one keeps the known window.
  void ParseJson(const engine::Json& json) override;
};
