#pragma once
// The popups that show a whole reward bundle: the chest-open popup (a chest animation, then the
// reward list; it grants the bundle as it opens), the generic reward popup with its optional
// take button, and the list of what a mission may give.
#include <functional>
#include <string>

#include "core/SafeAction.h"
#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"
#include "ui/SharedPopupInfos.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine
namespace Menu::Chests {
class Chest;
}
namespace Menu::Reward {
class DynamicBlockThings;
}

/// What closing the chest-open popup asks of the seasonal lobby button, which sits beside it
/// (engine::Hook<ISeasonalOfferOpener>, installed by the composition root); without it the
/// request is only logged.
class ISeasonalOfferOpener {
 public:
  virtual ~ISeasonalOfferOpener() = default;
  virtual void Open();
};

class PopupChestOpen : public BaseView {
 public:
  /// Authored values, besides the base's: "study1", "study2", "rewardLoot", "scrollView",
  /// "blueChest", "pinkChest", "closeButton" (paths).
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupChestOpen; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Needs a PopupChestOpenInfo: shows the chest of its type, starts it, grants the bundle
  /// (here and only here) and lists it.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Runs the close action and the reward-taken handlers, hides the chests, lets the seasonal
  /// offer open once, then closes as a view.
  void Close(bool isPreviousOpen) override;

  /// The chest has opened: the reward list replaces the chest.
  void OpenEffect();
  /// The close button: closes without reopening the previous view.
  void OnCloseClick();

  /// Handlers run on every close (the story's chest events add theirs).
  SafeAction<> OnRewardTakedCallback;

  Menu::Reward::DynamicBlockThings* RewardLoot() const { return rewardLoot.Get(); }
  Menu::Chests::Chest* ChestOf(PopupChestOpenInfo::ChestOpenType type) const;

 private:
  engine::Ref<engine::GameObject> study1, study2;
  engine::Ref<Menu::Reward::DynamicBlockThings> rewardLoot;
  engine::Ref<engine::ScrollRect> scrollView;
  engine::Ref<Menu::Chests::Chest> blueChest, pinkChest;
  std::function<void()> onCloseCallback;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

namespace Menu::PopupReward {

class PopupReward : public BaseView {
 public:
  /// Authored values, besides the base's: "dynamicBlockThings", "titleTxt", "takeBtn",
  /// "closeButton" (paths).
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupReward; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Needs a PopupRewardOpenInfo (anything else is logged and opens nothing): the title, the
  /// list, the take button only when taking is possible. Grants nothing.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Runs the take callback and closes without reopening the previous view.
  void OnTakeBtnClick();
  /// The close button: closes without taking (the take callback does not run), also while
  /// taking is possible; nothing while locked.
  void OnCloseClick();

  const PopupRewardOpenInfo* OpenInfo() const { return oi.get(); }

 private:
  engine::Ref<Menu::Reward::DynamicBlockThings> dynamicBlockThings;
  engine::Ref<engine::Text> titleTxt;
  engine::Ref<engine::GameObject> takeBtn;
  std::shared_ptr<PopupRewardOpenInfo> oi;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::PopupReward

class PopupPossibleReward : public BaseView {
 public:
  /// Authored values, besides the base's: "dynamicBlockThings", "closeButton" (paths).
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupPossibleReward; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// The close button: closes without reopening the previous view (nothing while locked).
  void OnCloseClick();

 private:
  engine::Ref<Menu::Reward::DynamicBlockThings> dynamicBlockThings;
  std::shared_ptr<Menu::ILoot> loot;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
