#pragma once
// The win screen: the place the player took, the race's reward (granted once, when the player
// takes it), an optional chest after it; third place goes on to the lose screen.
#include <memory>
#include <string>

#include "core/SafeAction.h"
#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"
#include "ui/FromRaceOpenInfo.h"

namespace engine {
class GameObject;
}

namespace Menu::Reward {

class DynamicX2BlockThings;
class Rank;

/// What the win screen shows: one of the three place titles and the reward row.
class WinRewardContent : public engine::Component {
 public:
  /// Authored values: "rewardLoot" (path of the reward row), "title1stGO", "title2ndGO",
  /// "title3rdGO" (paths of the titles).
  void Configure(const engine::Json& values) override;
  /// The title of the place (2 first, 1 second, -1 third; none for any other value) and the
  /// bundle's elements with its doubled mark.
  virtual void OnOpen(const WinRewardOpen& open);
  virtual void OnOpenAnimationCallback() {}

  DynamicX2BlockThings* RewardLoot();

 protected:
  /// Finds the parts (once): the screen fills its content before the content has woken.
  void Bind() { widgets_.ResolveOnce(*this); }
  engine::Ref<DynamicX2BlockThings> rewardLoot;
  engine::Ref<engine::GameObject> title1stGO, title2ndGO, title3rdGO;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The ranked variant shown to one A/B group: the same title and reward, with the level's rank
/// table beside them, opened with the mission's campaign id and level and the player's time of
/// the race on record.
class WinRewardRankContent : public WinRewardContent {
 public:
  /// Besides the base's: "rank" (path of the rank table).
  void Configure(const engine::Json& values) override;
  void OnOpen(const WinRewardOpen& open) override;
  /// The screen's opening animation has ended: the table may start its climb.
  void OnOpenAnimationCallback() override;
  Rank* GetRank();

 private:
  engine::Ref<Rank> rank;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class WinRewardView : public BaseView {
 public:
  /// Authored values, besides the base's: "simpleContent", "rankedContent" (paths of the two
  /// contents; the ranked one may be absent), "x2GO" (path of the doubled mark), "takeButton".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::WinReward; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Opened with a WinRewardOpen holding a reward bundle: reports "win_open", plays the win
  /// sound, shows the doubled mark of the bundle and the content of the player's group.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void OpenAnimationCallback() override;
  /// The take button: grants the bundle once, closes, then the chest, the lose screen (third
  /// place) or the view below takes control back; advances the fast-race tutorial.
  void TakeClick();
  void RewardConfirmCallback() {}

  /// The A/B group that sees the ranked content.
  static constexpr const char* kRankedGroup = "07_01";
  /// Whether an opening shows the ranked content: the player's A/B group is kRankedGroup, the
  /// race has a mission with a campaign id and a level, and the player has a time to rank.
  static bool IsShowRank(const std::string& abTestId, const WinRewardOpen& open);

  bool IsShowingRank() const { return isShowRank; }
  const std::shared_ptr<WinRewardOpen>& GetWinRewardOpen() const { return winRewardOpen; }
  /// Raised when the reward has been taken.
  SafeAction<> OnTakeReward;

 private:
  WinRewardContent* ShownContent() const;
  engine::Ref<WinRewardContent> simpleContent, rankedContent;
  engine::Ref<engine::GameObject> x2GO;
  std::shared_ptr<Menu::ILoot> loot;
  std::shared_ptr<WinRewardOpen> winRewardOpen;
  bool isShowRank = true;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Reward
