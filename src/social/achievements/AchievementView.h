#pragma once
// The achievements screen: its first tab lists every achievement of the table (ready to collect
// first, then those in progress by how far along they are, then the collected ones), a reached
// one's reward taken through the reward popup and the chest-open popup; its second tab is the
// players' ranking by achievements, the player's own row highlighted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/ShopEventTables.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "social/DataAchievements.h"
#include "ui/BaseView.h"
#include "ui/Tabs.h"

class IData;
class RedAlert;
class UserUpDatabase;
namespace engine {
class GameObject;
class Image;
class Selectable;
class Text;
}  // namespace engine
namespace Menu::Achievement {

class AchievementTab;

/// One achievement row.
class AchievementItem : public engine::Component {
 public:
  /// Authored values: "readyGO", "readyCollectGO", "collectedReadyGO", "inProgressGO" (the state
  /// faces), "readyAchName", "inProgressAchName", "progress" (texts), "redAlert", "collectButton"
  /// (paths; the button is the row's own object unless given).
  void Configure(const engine::Json& values) override;
  void Set(int32_t achievementId, const Menu::Static::AchievementsStatData& row, const AchivementInfo& info,
           BaseView* view, AchievementTab* tab);
  void UpdateVisual();
  /// The reward popup with the achievement's reward; its take button collects while the
  /// achievement is ready and not collected.
  void OnClick();
  /// Marks the achievement collected at once and asks the server for its reward; a reward that
  /// comes opens the chest-open popup, and the row moves to the end of the list either way.
  void OnCollect();

  /// progress × 1 000 000 / max, truncated, computed in 64 bits; 0 when max is 0 or less.
  static int64_t ProgressPercent(int32_t progress, int32_t max);
  int64_t ProgressPercent() const;
  int32_t Id() const { return id; }
  bool IsReady() const { return isReady; }
  const AchivementInfo& Info() const { return achInfo; }
  const std::string& TitleStr() const { return titleStr; }
  std::string ProgressText() const;

 private:
  void OnCollectAnswer(IData* answer);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::GameObject> readyGO, readyCollectGO, collectedReadyGO, inProgressGO;
  engine::Ref<engine::Text> readyAchName, inProgressAchName, progress;
  engine::Ref<RedAlert> redAlert;
  engine::Ref<engine::Selectable> collectButton;
  /// A copy: a table sync may replace the table's rows while the screen lives.
  Menu::Static::AchievementsStatData achievementsStatData;
  std::string titleStr;
  AchivementInfo achInfo;
  engine::Ref<BaseView> baseView;
  engine::Ref<AchievementTab> tab_;
  bool isReady = false;
  int32_t id = 0;
};

/// The tab of every achievement.
class AchievementTab : public Menu::TabBase {
 public:
  /// Authored values: "totalCountTxt", "itemsRoot" (paths), "achievementItemPrefab" (template).
  void Configure(const engine::Json& values) override;
  Menu::Tab GetTab() const override { return Menu::Tab::Achievements; }
  /// Moves a collected row to the end of the list.
  void MoveToEnd(AchievementItem* row);
  /// The rows in display order.
  std::vector<AchievementItem*> DisplayOrder() const;
  const std::vector<engine::Ref<AchievementItem>>& AllItems() const { return allItems; }
  std::string TotalCountText() const;

 protected:
  void OnOpen() override;
  void OnClose() override;

 private:
  engine::Routine Reveal();
  AchievementItem* ItemOf(int32_t achievementId);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Text> totalCountTxt;
  engine::Ref<engine::GameObject> itemsRoot;
  std::string achievementItemPrefab = "menu/social/AchievementItem";
  std::vector<engine::Ref<AchievementItem>> allItems, readyCollectItems, otherItems, collectedItems;
  engine::RoutineHandle reveal_;
};

/// One ranked player.
class PlayerTopItem : public engine::Component {
 public:
  /// Authored values: "placeTxt", "userExpImg", "levelTxt", "flagImg", "userNameTxt",
  /// "achievementsCnt", "powerTxt", "mineBG" (paths).
  void Configure(const engine::Json& values) override;
  /// Fills the row; myAid is the player's own account id.
  void Set(const ResultInfo& record, int32_t myAid);
  /// The level bar's fill: exp over the level's xpMax in the player-level table (its rows from
  /// level 1); 0 for a level outside the table or a level whose xpMax is 0 or less; at most 1.
  static float ExpFill(const ResultInfo& record, const UserUpDatabase* levels);
  const ResultInfo& Record() const { return record_; }
  bool IsMine() const;
  float Fill() const;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Text> placeTxt, levelTxt, userNameTxt, achievementsCnt, powerTxt;
  engine::Ref<engine::Image> userExpImg, flagImg;
  engine::Ref<engine::GameObject> mineBG;
  ResultInfo record_;
};

/// The tab of the players' ranking, fetched on every opening.
class TopUsersTab : public Menu::TabBase {
 public:
  /// Authored values: "itemsRoot" (path), "playerTopItemPrefab" (template).
  void Configure(const engine::Json& values) override;
  Menu::Tab GetTab() const override { return Menu::Tab::TopUsers; }
  const std::vector<engine::Ref<PlayerTopItem>>& Items() const { return playerTopItems; }

 protected:
  void OnOpen() override;
  void OnClose() override;

 private:
  void OnRankingAnswer(uint64_t request);
  engine::Routine Reveal();
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::GameObject> itemsRoot;
  std::string playerTopItemPrefab = "menu/social/PlayerTopItem";
  std::vector<engine::Ref<PlayerTopItem>> playerTopItems;
  engine::RoutineHandle reveal_;
  /// The opening whose answer fills the tab; an answer of an earlier opening only unlocks.
  uint64_t request_ = 0;
};

class AchievementView : public BaseView {
 public:
  /// Authored values, besides the base's: "tabsController", "tabsContent" (paths).
  void Configure(const engine::Json& values) override;
  ViewType GetViewType() const override { return ViewType::Achievement; }
  /// Binds the tab switcher to the tab pages and gives the pages this view.
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  /// Closes any tab, asks for the progress, then opens; the answer opens the achievements tab.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// 1 while some reached achievement waits to be collected; 0 before the progress is known.
  int GetRedAlert() override;

  Menu::TabsController* Tabs() const { return tabsController.Get(); }
  Menu::TabsContent* Pages() const { return tabsContent.Get(); }
  /// What the run's state report shows of the open screen: the tab, the achievement rows in
  /// display order (id, progress text, state), the count text, the ranking rows (place, aid,
  /// mine).
  engine::Json StateJson() const;

 private:
  void OnProgressAnswer(IData* answer);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<Menu::TabsController> tabsController;
  engine::Ref<Menu::TabsContent> tabsContent;
};

/// The progress model, or null.
DataAchievements* Progress();

}  // namespace Menu::Achievement
