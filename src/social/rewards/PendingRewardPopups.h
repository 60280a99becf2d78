#pragma once
// The popups of the rewards the server decides on its own and the ping brings: a new player
// level and a reward for a friend who joined with the player's code. Each confirms its reward to
// the server, which then stops sending it, and grants it on the client once the server has
// accepted it; a refused reward stays on the server and comes again at the next start.
#include <functional>
#include <memory>
#include <string>

#include "core/WidgetBinding.h"
#include "data/DataPing.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine
namespace Menu::Chests {
class Chest;
}
namespace Menu::Reward {
class StaticBlockThings;
}

class PopupLevelUpView : public BaseView {
 public:
  /// Authored values, besides the base's (paths): "rewardLoot", "levelText", "continueButton",
  /// "upgradeCarButton".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupLevelUp; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// With a pending-reward record: shows its bundle, takes the new level and experience from its
  /// "Info" and shows the level. The scene's part tutorial hides while the popup is up.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;

  /// Takes the reward and stays where the player is.
  void ContinueClick();
  /// Takes the reward and goes to the garage, with no way back to the screens before it.
  void UpgradeCarClick();
  /// Sets the one-shot callback run once the server has confirmed the reward (replacing any
  /// earlier one).
  void SubscribeOnClose(std::function<void()> action) { onClose = std::move(action); }

  const std::shared_ptr<RewardPoolOpenInfo>& RewData() const { return rewData; }
  engine::GameObject* InteractiveService() const { return interactiveService.Get(); }

 private:
  void Take(bool toGarage);
  void OnConfirmed();
  void Finish();

  engine::Ref<Menu::Reward::StaticBlockThings> rewardLoot;
  engine::Ref<engine::Text> levelText;
  std::shared_ptr<RewardPoolOpenInfo> rewData;
  std::function<void()> onClose;
  engine::Ref<engine::GameObject> interactiveService;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

namespace Menu::PopupShare {

class PopupShareRewardView : public BaseView {
 public:
  /// Authored values, besides the base's (paths): "chestAnimationActions", "animator",
  /// "goldCntTxt", "takeButton".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupShareReward; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Shows the reward's gold and drops the chest.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;

  void OnFallFinish();
  void OnOpenFinish();
  /// Confirms the reward (granted when the server accepts it); the take animation ends the popup
  /// without waiting for the answer.
  void TakeClick();
  /// The end of the take animation: the chest hides and the popup closes.
  void OnAnimationFinish();

  const std::shared_ptr<RewardPoolOpenInfo>& RewData() const { return rewData; }

 private:
  void SetAnimator(bool startFall, bool opened, bool rewardTook);
  void OnAnimatorEvent(const std::string& name);

  engine::Ref<Menu::Chests::Chest> chestAnimationActions;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Text> goldCntTxt;
  std::shared_ptr<RewardPoolOpenInfo> rewData;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::PopupShare
