#pragma once
// Achievements: the player's progress towards each goal of the static achievements table
// ("/userdata/achievements", the start-up section "Achievements", and any answer's "Ach" list of
// goals just reached), collecting a reached goal's reward ("/achievement/get"), and the players'
// ranking by achievements ("/achievement/rating").
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataBase.h"
#include "data/Loot.h"

namespace Menu::Static {
struct AchievementsStatData;
}

namespace Menu::Achievement {

/// The player's progress on one achievement.
struct AchivementInfo {
  int32_t progress = 0;
  /// The reward has been taken.
  bool isCollected = false;
};

class DataAchievements : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Achievements; }
  /// ParseAchievements of "Data"; an answer without that object keeps the progress (logged).
  /// Then the common tail.
  void ParseJson(const engine::Json& json) override;
  /// The progress becomes the object's: property names are achievement ids in decimal, values
  /// {"Progress", "IsCollected" (1 collected)}. A name that is not a decimal id, or a value
  /// without those whole numbers, is left out (logged); anything but an object keeps the
  /// progress as it was (logged).
  void ParseAchievements(const engine::Json& object);
  /// An answer reported the achievement reached: its progress becomes the table row's Max (an
  /// entry made, not collected, when it has none). False, and nothing changed, when the table
  /// has no such row.
  bool SetReached(int32_t achievementId);
  /// Marks the achievement's reward taken (an entry made when it has none).
  void SetCollected(int32_t achievementId);

  /// Progress by achievement id; none until first filled. An id it does not hold counts as
  /// progress 0, not collected.
  const std::optional<std::map<int32_t, AchivementInfo>>& AchievementsProgress() const { return achievementsProgress; }
  /// The record of an id, or progress 0 and not collected when there is none.
  AchivementInfo InfoOf(int32_t achievementId) const;
  /// True when some entry is not collected and has reached its table row's Max; false while
  /// there is no progress.
  bool HasReadyToCollect() const;

 private:
  std::optional<std::map<int32_t, AchivementInfo>> achievementsProgress;
};

class DataAchievementGet : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::AchievementGet; }
  /// args[0]: the achievement's id (int), sent as "AchievementID".
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// With "Loot" in the answer: the reward, and success; without it: no reward, no success.
  /// Then the common tail.
  void ParseJson(const engine::Json& json) override;
  /// The reward of the last successful answer; null otherwise.
  const std::shared_ptr<Menu::Loot>& GetLoot() const { return loot; }

 private:
  std::shared_ptr<Menu::Loot> loot;
};

/// One ranked player.
struct ResultInfo {
  int32_t Place = 0;
  /// The player's account id.
  int32_t Aid = 0;
  /// Read and kept; not shown.
  int32_t AvatarID = 0;
  int32_t Power = 0;
  int32_t AchievementsCnt = 0;
  /// Country identity (the flag's key).
  std::string Country;
  std::string Nickname;
  /// Player level.
  int32_t lvl = 0;
  /// Experience within the level.
  int32_t exp = 0;
};

class DataAchievementResults : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::AchievementRank; }
  /// "Data" an array: the ranking becomes its rows in order (a row that lacks a key, or has one
  /// of the wrong type, is left out, logged). "Data" null or missing: the ranking stays as it
  /// was. Then the common tail.
  void ParseJson(const engine::Json& json) override;
  const std::vector<ResultInfo>& Results() const { return results; }

 private:
  std::vector<ResultInfo> results;
};

/// The table row of an achievement id, or null (logged by the table).
const Menu::Static::AchievementsStatData* AchievementRow(int32_t achievementId);

}  // namespace Menu::Achievement
