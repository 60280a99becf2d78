#pragma once
// The level rank table of the ranked win screen: 25 rows for one mission level, 24 generated
// rivals and the player, ordered by race time. The rivals are spread evenly between the
// mission's fastest and slowest time on the server the first time the level's table is needed,
// then kept on the device per mission and level, so the same rivals come back on every later
// win. When the table opens, the player's row climbs one row at a time, with a scroll, past every
// rival slower than the new time; the table is then stored again.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "core/CarCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class IData;
namespace engine {
class GameObject;
class Image;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace Menu::Reward {

/// One row, stored as JSON in this field order.
struct RankUserInfo {
  std::string userName;
  /// The car id of the avatar picture.
  int32_t avatarId = 0;
  /// The country code.
  std::string country;
  /// Race time, milliseconds.
  int32_t time = 0;
  bool isMyself = false;
};

/// What a new table takes of the player and the package's tables.
struct RankSources {
  std::string nickName, country;
  int32_t avatarId = 0;
  /// The avatar table's car ids and the country table's codes; a rival picks one of each.
  std::vector<int32_t> avatarIds;
  std::vector<std::string> countries;
  /// The player's profile and the tables of the running game.
  static RankSources FromGame();
};

struct RankLevelInfo {
  static constexpr int maxCount = 25;
  /// The rivals' nicknames (the 4th and the 19th are the same player style, as are the 8th and
  /// the 16th); the first 24 are used.
  static const std::vector<std::string>& Nicks();

  std::vector<RankUserInfo> rankUserInfos;

  RankLevelInfo() = default;
  /// A new table: 24 rivals from minTime to maxTime (ms) and the player last, at 999999.
  RankLevelInfo(int32_t minTime, int32_t maxTime);
  RankLevelInfo(int32_t minTime, int32_t maxTime, const RankSources& sources, std::mt19937& random);

  /// Ascending by time with the exchange sort the stored tables were written with (rows i < j
  /// swap when j's time is strictly less), so equal times keep the order it gives.
  void Sorting();
  /// The player's row, or null.
  RankUserInfo* Myself();

  engine::Json ToJson() const;
  /// The stored form read back; none for a record that is not a whole table (unreadable, not 25
  /// rows, a mistyped field, not exactly one player row), which is then treated as missing.
  static std::optional<RankLevelInfo> FromJson(const engine::Json& doc);
  /// The player's nickname as the table shows it: without its last four characters, but a
  /// nickname of four characters or fewer is kept whole.
  static std::string TableName(const std::string& nickName);
};

/// The table in use and its device key.
class RankData {
 public:
  /// "Rank " + mission id + " | " + level.
  static std::string PrefsKey(int32_t compId, int32_t levelId);
  /// The stored table of that mission and level with the player's time set to myTime (not
  /// sorted); none when nothing usable is stored. The key becomes the table's in use.
  static std::optional<std::vector<RankUserInfo>> TryGetData(int32_t compId, int32_t levelId, int32_t myTime);
  /// A new table in use, with the player's time set to myTime; the key stays TryGetData's.
  static std::vector<RankUserInfo> GenerateData(int32_t minEnemyTime, int32_t maxEnemyTime, int32_t myTime);
  /// Sorts the table in use and stores it under its key.
  static void SaveData();

  static RankLevelInfo& Table();
  static const std::string& Key();
};

/// One row of the table.
class RankItem : public engine::Component {
 public:
  /// {"positionNumber", "resultTime", "nickGlow", "nickNameTxt", "profileAvatar", "flagImg",
  ///  "countryTxt": paths; "myUserColor", "standartUserColor": colours}
  void Configure(const engine::Json& values) override;
  void OnOpen(const RankUserInfo& row);
  /// The position text: n and ".".
  void SetPosition(int n);
  const RankUserInfo& Row() const { return rankUserInfo; }
  std::string PositionText() const;

 protected:
  void Awake() override;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Text> positionNumber, resultTime;
  engine::Color myUserColor{1, 0.8f, 0.1f, 1}, standartUserColor = engine::Color::White();
  engine::Ref<engine::GameObject> nickGlow;
  engine::Ref<engine::Text> nickNameTxt;
  engine::Ref<engine::Image> profileAvatar, flagImg;
  engine::Ref<engine::Text> countryTxt;
  RankUserInfo rankUserInfo;
};

/// The table on the ranked win content.
class Rank : public engine::Component {
 public:
  /// {"scroll": path of the scroll view, "itemsRoot": path of the rows' parent, "rankItemPrefab":
  ///  template path of a row, "scrollCurve": curve (seconds of scrolling by the player's row
  ///  index)}
  void Configure(const engine::Json& values) override;

  /// Opens the table of a mission level with the player's race time (ms): the stored table, or
  /// a new one from the mission's rating on the server.
  void OnOpen(int32_t compId, int32_t levelId, int32_t time);
  /// What the ranked win screen opens the table with: the mission's campaign id and level and
  /// the player's race time (ms) from the race record; false (a log line, nothing opened) for a
  /// race without a time (lost by fuel, or skipped).
  bool OpenForRace(int32_t compId, int32_t levelId, int32_t raceTime);
  void OnMissionRatingLoadCallback(IData* answer);
  /// The screen's opening animation has ended.
  void OnOpenAnimationCallback();
  void OpenRankItems();
  void StartScrollAnimation();
  /// The scroll's vertical position (1 top, 0 bottom) that shows the row at index.
  static float GetScrollPositionOfMyRank(int index, int count);
  float GetScrollPositionOfMyRank(int index) const {
    return GetScrollPositionOfMyRank(index, static_cast<int>(rankItems.size()));
  }
  /// For an animation event: stores the table.
  void OnFinishAnimation();

  const std::vector<engine::Ref<RankItem>>& Items() const { return rankItems; }
  /// The player's row's index in display order (-1 without one).
  int MyIndex() const;
  bool IsAnimating() const { return animation_.Valid(); }
  bool IsPrefsDataReady() const { return isPrefsDataReady; }

 protected:
  void Awake() override;

 private:
  void OnDisable() override;
  engine::Routine RankAnimation();
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::ScrollRect> scroll;
  engine::Ref<engine::GameObject> itemsRoot;
  std::string rankItemPrefab = "menu/RankItem";
  CarCurve scrollCurve;
  std::vector<engine::Ref<RankItem>> rankItems;
  engine::Ref<RankItem> myRankItem;
  std::vector<RankUserInfo> rankLevelInfo;
  int32_t myTime = 0;
  bool isPrefsDataReady = false, isAnimationOpenCallbackReady = false;
  engine::RoutineHandle animation_;
};

}  // namespace Menu::Reward
