#pragma once
// Buying back today's tries of a heroic campaign level or of the tournament ("/mission/buytries"):
// the server charges the next price of the day's tries price table and answers the player's gold
// and the level's new tries record, which the answer folds into the campaign progress (or the
// tournament's record) before the caller hears it.
#include <cstdint>

#include "data/DataBase.h"

class DataCompainHeroicTryReset : public DataBase {
 public:
  RequestController::Request GetRequestType() const override {
    return RequestController::Request::CompainHeroicTryReset;
  }
  /// args: campaign id (int; 31 is the tournament), level (int: the heroic level, or the
  /// tournament's timetable id). Form "CampaignID", "Level".
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// {"Gold", "HeroicData"}: an answer without "Gold" changes nothing and is unsuccessful; one
  /// without "HeroicData" still sets the gold. Then the common tail.
  void ParseJson(const engine::Json& json) override;

  int32_t compaignID = 0;
  int32_t level = 0;
};
