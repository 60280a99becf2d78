#pragma once
// The quests screen: a tab bar with the day's quests and the seven-day login gifts. The daily
// panel lists today's quests as rows (ready ones first, then those in progress, then those not
// started), shows the selected quest's reward with a take button and a jump to the screen where
// the quest is advanced, and counts down to the daily reset, after which it reloads the list.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SafeAction.h"
#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modes/DataTextQuest.h"
#include "ui/BaseView.h"

class IData;
class RedAlert;
class TakeAnimationEffect;
namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
namespace Menu {
class Tabs;
}
namespace Menu::Reward {
class StaticBlockThings;
}

namespace Menu::TextQuest {

class TextQuestView;

enum class QuestItemState : int32_t { Reset = 0, InProgress = 1, Ready = 2, Collected = 3 };

/// Collected when the reward is taken; else ready at the target; else in progress above 0.
QuestItemState StateOf(const DataTextQuest::TextQuest& quest);
/// Progress as a whole percentage of the target, -1 for a collected quest. A target of 0 (or
/// less) counts as reached.
int32_t ProgressPercent(int32_t progress, int32_t target, bool collected);

/// One row to order: its quest id, state and percentage.
struct SortEntry {
  int32_t id = 0;
  QuestItemState state = QuestItemState::Reset;
  int32_t percent = 0;
};
/// The display order (indices into the entries): by percentage, highest first, then grouped as
/// ready, in progress, not started, each group with quest 1 last; collected rows are left out.
std::vector<size_t> QuestsOrder(const std::vector<SortEntry>& entries);

/// The screen a quest's jump opens, and how.
struct QuestJump {
  Menu::ViewType view = Menu::ViewType::Lobby;
  OpenInfoPtr info;
  /// The popup opens over the quests view, which stays open.
  bool overQuests = false;
};
/// The jump of a quest id; none for a quest that has nowhere to go.
std::optional<QuestJump> JumpOf(int32_t questId);

/// One quest row.
class TextQuestItem : public engine::Component {
 public:
  struct QuestItemsColor {
    engine::Color bgColor{1, 1, 1, 1}, bgColorSelected{1, 1, 1, 1}, progressColor{1, 1, 1, 1}, descColor{1, 1, 1, 1},
        descColorSelected{1, 1, 1, 1};
  };

  /// Authored: "questItemsColors" (one per state, in state order, each with "bgColor",
  /// "bgColorSelected", "progressColor", "descColor", "descColorSelected"); paths "title",
  /// "desc", "progressTitle", "borderImg", "progressImg", "sliderProgress", "checkMarkGO",
  /// "selectMarkGO", "button" (the row's tap, "." by default).
  void Configure(const engine::Json& values) override;
  /// Once, when the row is made: the view and the resting place of the first child.
  void Init(TextQuestView* view);
  /// The quest's id and its localised title and description.
  void InitQuestInfo(int32_t questId);
  /// State and progress from the quest.
  void UpdateQuestInfo(const DataTextQuest::TextQuest& quest);
  void UpdateStatus(QuestItemState state);
  /// Slider range and value, and "progress/target".
  void SetProgress(int32_t progress, int32_t target);
  void SetSelected(bool selected);
  void OnClick();

  int32_t Id() const { return id; }
  QuestItemState State() const { return state; }
  void SetState(QuestItemState s) { state = s; }
  int32_t ProgressLeft() const;
  bool IsSelected() const { return selected_; }
  bool IsCheckShown() const;
  std::string TitleText() const;
  std::string ProgressText() const;

 private:
  void ApplyColours();

  engine::Ref<engine::Text> title, desc, progressTitle;
  engine::Ref<engine::Image> borderImg, progressImg;
  engine::Ref<engine::Slider> sliderProgress;
  engine::Ref<engine::GameObject> checkMarkGO, selectMarkGO;
  std::vector<QuestItemsColor> questItemsColors;
  int32_t id = 0;
  int32_t progress_ = 0, target_ = 0;
  engine::Ref<TextQuestView> questView;
  engine::Vector3 startPosition{0, 0, 0};
  QuestItemState state = QuestItemState::Reset;
  bool selected_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The selected quest's reward with its take and jump buttons.
class PropertyTQuestItem : public engine::Component {
 public:
  /// Authored: paths "blockThings", "title", "buttonTake", "buttonJump" (their taps).
  void Configure(const engine::Json& values) override;
  void Init(Menu::UIManager* uiManager, TextQuestView* view);
  /// Shows the quest's reward; take only at the target, jump only below it (never for quest 1),
  /// neither for a collected quest.
  void Open(const DataTextQuest::TextQuest& quest);
  void TakeClick();
  void JumpClick();

  int32_t Id() const { return id; }
  bool IsTakeShown() const;
  bool IsJumpShown() const;
  /// The reward tiles that show now (the take effect flies them).
  std::vector<engine::GameObject*> ShownTiles() const;

 private:
  engine::Ref<Menu::Reward::StaticBlockThings> blockThings;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::GameObject> buttonTake, buttonJump;
  int32_t id = 0;
  engine::Ref<TextQuestView> questView;
  engine::Ref<Menu::UIManager> uiManager;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// One panel of the quests screen's tabs.
class QuestsPanelBase : public engine::Component {
 public:
  /// Authored: "idPanel" (the tab it belongs to).
  void Configure(const engine::Json& values) override;
  virtual void Init(TextQuestView* view);
  virtual void Open();
  virtual void Close();
  int32_t IdPanel() const { return idPanel; }

 protected:
  int32_t idPanel = 0;
  engine::Ref<TextQuestView> textQuestView;
};

/// The daily quests' panel.
class TextQuests : public QuestsPanelBase {
 public:
  void Open() override;
};

class TextQuestView : public BaseView {
 public:
  static constexpr const char* kTutorKey = "quest_part_tutor";
  static constexpr const char* kTutorTemplate = "PartTutorials/QuestPartTutor/QuestPartTutorialCanv";
  /// Seconds between two rows appearing.
  static constexpr float kShowDelay = 0.15f;
  /// Seconds added to the reset time once it has passed, so that the next ticks do not ask again
  /// while the reload is under way (its answer sets the real time).
  static constexpr int32_t kReloadHold = 863099;
  static constexpr int32_t kDailyTab = 1;

  /// Authored values, besides the base's: "tQuestItemInstance" (row template), paths
  /// "questTabs", "panels", "tQuestContainer", "questInfoPanel", "timerReset", "emptyQuestTxt",
  /// "weeklyTabRedAlert", "takeAnimationEffect".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::TextQuest; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  void Destroy() override;
  void OpenAnimationCallback() override;
  /// 1 while a quest is ready or today's seven-day gift can be taken.
  int GetRedAlert() override;

  void OnTabClick(int idTab);
  void UpdateRedAlerts();
  /// Rows again from the model, sorted, the top one selected; unlocks the buttons.
  void ResetTQuestDatas();
  void ClickOnQuest(int32_t questId);
  void PutRewardClick(int32_t questId);
  void ClickJump(int32_t questId);
  /// One second's look at the reset time.
  void Tick();
  /// Shows the rows again one by one.
  void RestartShow();

  /// Raised after a take request has been sent.
  SafeAction<> OnTakeQuestReward;

  const std::vector<engine::Ref<TextQuestItem>>& Rows() const { return tQuestItems; }
  /// The rows in display order (the hidden ones left out).
  std::vector<TextQuestItem*> ShownOrder() const;
  PropertyTQuestItem* InfoPanel() const { return questInfoPanel.Get(); }
  bool IsEmptyShown() const;
  std::string EmptyText() const;
  std::string TimerText() const;
  engine::GameObject* Tutor() const { return questTutor.Get(); }
  Menu::Tabs* QuestTabs() const { return questTabs.Get(); }
  /// What the run's state file shows of the screen.
  engine::Json StateJson() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void QuestsSort();
  void QuestFinishCallback(IData* data);
  void OnTextQuestDataChange();
  void OpenTutorIfDue();
  void Subscribe(bool on);
  void StopShow();
  engine::Routine AnimateItemsShows();
  DataTextQuest* Quests() const;

  engine::Ref<Menu::Tabs> questTabs;
  std::vector<engine::Ref<QuestsPanelBase>> panels;
  std::string tQuestItemInstance;
  engine::Ref<engine::GameObject> tQuestContainer;
  std::vector<engine::Ref<TextQuestItem>> tQuestItems;
  /// Every row made so far, in the order made; tQuestItems is the display order.
  std::vector<engine::Ref<TextQuestItem>> made_;
  engine::Ref<PropertyTQuestItem> questInfoPanel;
  engine::Ref<engine::Text> timerReset, emptyQuestTxt;
  std::string baseEmptyQstStr;
  engine::Ref<RedAlert> weeklyTabRedAlert;
  engine::Ref<TakeAnimationEffect> takeAnimationEffect;
  engine::Ref<engine::GameObject> questTutor;
  std::optional<engine::RoutineHandle> animCourutine;
  engine::Action<> onDataChange_, tick_;
  bool subscribed_ = false, listening_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::TextQuest
