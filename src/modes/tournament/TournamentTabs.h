#pragma once
// The three tab pages of the tournament screen: the current leaderboard with the league strip,
// the reward bands scaled by the player's league, and the final board of the previous
// tournament.
#include <cstdint>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modes/DataTournament.h"
#include "ui/Tabs.h"

class KFormatIntText;
namespace engine {
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace Menu::Tournament {

/// One league of the strip: its player-level range, drawn bold with a glow for the player's.
class TLeague : public engine::Component {
 public:
  /// {"league", "minLv", "maxLv", "simpleSprite", "fatSprite" (pictures), "lvText", "mainSprite",
  /// "textToFat": [paths], "glowGO" (paths)}
  void Configure(const engine::Json& values) override;
  void OnOpen(bool isMy);
  int32_t League() const { return league; }
  /// "Lvl: 1-9", or "Lvl: 50+" from level 50.
  static std::string LevelText(int32_t minLv, int32_t maxLv);

 private:
  int32_t league = 0, minLv = 0, maxLv = 0;
  std::string simpleSprite, fatSprite;
  engine::Ref<engine::Text> lvText;
  engine::Ref<engine::Image> mainSprite;
  std::vector<engine::Ref<engine::Text>> textToFat;
  engine::Ref<engine::GameObject> glowGO;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// One leaderboard row.
class TLeaderboardItem : public engine::Component {
 public:
  /// {"placeTxt", "countryImg", "nicknameTxt", "timeTxt", "powerTxt", "carImg", "bgImg"} (paths)
  void Configure(const engine::Json& values) override;
  /// The player's own row shows the car in the skin the player has on it now. Nicknames are
  /// plain text; a country without a flag shows none.
  void Set(int32_t place, const std::string& country, const std::string& nickname, int32_t timeMS, int32_t power,
           int32_t carID, int32_t skinID, bool isMe);
  bool IsMe() const { return isMe; }

 private:
  bool isMe = false;
  engine::Ref<engine::Text> placeTxt, nicknameTxt, timeTxt, powerTxt;
  engine::Ref<engine::Image> countryImg, carImg, bgImg;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// A scrolling list of leaderboard rows.
class TLeaderboardSheet : public engine::Component {
 public:
  /// {"tLbItemPrefab", "emptyItemPrefab" (templates), "itemsRoot", "scroll" (paths)}
  void Configure(const engine::Json& values) override;
  /// Fills the sheet: the current board (rows ignored) or, with isResults, the rows given; none
  /// leaves it empty. On the current board a player with a time who is not on it gets a
  /// separator and a row of their own at the end. The sheet then scrolls to the player's row.
  void OnOpen(const std::vector<TStat>* rows, bool isResults);
  /// The vertical scroll position (1 top, 0 bottom) that shows row index of count.
  static float ScrollPosition(int index, int count);

  const std::vector<engine::Ref<TLeaderboardItem>>& Items() const { return tLbItems; }
  /// The separator row of the last fill, or null.
  engine::GameObject* Separator() const { return separator.Get(); }
  engine::ScrollRect* Scroll() const { return scroll.Get(); }

 private:
  void Clear();
  TLeaderboardItem* AddRow();
  engine::Routine ScrollAfterFrame(float position);

  std::string tLbItemPrefab = "menu/tournament/LeaderboardItem";
  std::string emptyItemPrefab = "menu/tournament/EmptyItem";
  engine::Ref<engine::GameObject> itemsRoot;
  engine::Ref<engine::ScrollRect> scroll;
  std::vector<engine::Ref<TLeaderboardItem>> tLbItems;
  engine::Ref<engine::GameObject> separator;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The leaderboard page.
class TTabLeaderboard : public Menu::TabBase {
 public:
  /// {"leagues": [paths], "sheet": path}
  void Configure(const engine::Json& values) override;
  Menu::Tab GetTab() const override { return Menu::Tab::Leaderboard; }
  TLeaderboardSheet* Sheet() const { return sheet.Get(); }
  const std::vector<engine::Ref<TLeague>>& Leagues() const { return leagues; }

 protected:
  void OnOpen() override;

 private:
  std::vector<engine::Ref<TLeague>> leagues;
  engine::Ref<TLeaderboardSheet> sheet;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// One rank band of the rewards page.
class TRewardItem : public engine::Component {
 public:
  /// {"rank", "normalColor", "selectedColor", "placeRange", "shardImage", "shardCount",
  /// "benzCount", "goldCount", "silverCount", "shardGO", "bgImg" (paths)}
  void Configure(const engine::Json& values) override;
  /// Shows the band's reward for the player's league and marks the band of the player's place.
  void SetValue();
  int32_t Rank() const { return rank; }
  int32_t PlaceMin() const { return placeMin; }
  int32_t PlaceMax() const { return placeMax; }
  /// 6 − league, for leagues 1 (×5) to 5 (×1).
  static int32_t LeagueFactor(int32_t league);

 private:
  int32_t rank = 0, placeMin = 0, placeMax = 0;
  engine::Color normalColor{0.2f, 0.22f, 0.28f, 1}, selectedColor{0.9f, 0.6f, 0.1f, 1};
  engine::Ref<engine::Text> placeRange;
  engine::Ref<engine::Image> shardImage, bgImg;
  engine::Ref<KFormatIntText> shardCount, benzCount, goldCount, silverCount;
  engine::Ref<engine::GameObject> shardGO;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The rewards page.
class TTabRewards : public Menu::TabBase {
 public:
  /// {"rewardItems": [paths]}
  void Configure(const engine::Json& values) override;
  Menu::Tab GetTab() const override { return Menu::Tab::Reward; }
  const std::vector<engine::Ref<TRewardItem>>& Items() const { return rewardItems; }

 protected:
  void OnOpen() override;

 private:
  std::vector<engine::Ref<TRewardItem>> rewardItems;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The results page: the previous tournament's final board, asked for once a run.
class TTabResults : public Menu::TabBase {
 public:
  /// {"sheet": path}
  void Configure(const engine::Json& values) override;
  Menu::Tab GetTab() const override { return Menu::Tab::Result; }
  TLeaderboardSheet* Sheet() const { return sheet.Get(); }

 protected:
  void OnOpen() override;

 private:
  void Fill();
  engine::Ref<TLeaderboardSheet> sheet;
  DataTournamentResults* dataResults = nullptr;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Tournament
