#pragma once
// Two popups of the player's profile side: the invite popup (what the player and an invited
// friend each get, and sharing the player's invitation code) and the rate popup (a mark of one
// to five stars; four or five invite the player to the store page).
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/Loot.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Menu::PopupInviteFriend {

/// One reward tile.
class InviteItem : public engine::Component {
 public:
  /// Authored values (paths): "image", "countTxt".
  void Configure(const engine::Json& values) override;
  /// The icon of the element's kind and its count; a null element leaves the tile as it is.
  void Set(const Menu::LootElementPtr& element);

 private:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> countTxt;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class PopupInviteFriend : public BaseView {
 public:
  /// Authored values, besides the base's (paths): "mineLootItems", "friendLootItems" (lists of
  /// tiles), "variants" (the layouts), "shareButton", "closeButton".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupInviteFriend; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Fills the tiles from the invitation reward table's first row and shows the layout.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Shares the player's invitation code through the extras kit.
  void OnShareButtonClick();
  /// Closes back to the view it was opened from.
  void CloseClick();

  int IndexVariant() const { return indexVariant; }

 private:
  std::vector<engine::Ref<InviteItem>> mineLootItems, friendLootItems;
  std::vector<engine::Ref<engine::GameObject>> variants;
  /// The layout shown; -1 until the first opening.
  int indexVariant = -1;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::PopupInviteFriend

namespace Menu::RateGame {

class RateStar : public engine::Component {
 public:
  /// Authored values (paths): "starEmpty", "starFilled".
  void Configure(const engine::Json& values) override;
  void Show(bool filled);
  bool IsFilled() const;

 private:
  engine::Ref<engine::GameObject> starEmpty, starFilled;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class PopupRateGame : public BaseView {
 public:
  /// Device-store key set once the player gave four or five stars; the campaign stops asking.
  static constexpr const char* kGameRatedKey = "IsGameRated";

  /// Authored values, besides the base's: paths "rateStars" (five, left to right), "stady1GO",
  /// "stady2GO", "confirmBtn", "starsRect", "storeButton", "closeButton"; positions
  /// "stady1StarsPos", "stady2StarsPos" (the star row's anchored position in each stage).
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupRateGame; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// No star chosen, the question shown.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Base close, then the rating tutorial moves on whatever its position.
  void Close(bool isPreviousOpen) override;
  /// The end of the closing animation.
  void CloseAnimationCallback() override;

  /// mark 1 to 5; ignored when it is the current one or the store stage shows.
  void ClickOnRateStar(int mark);
  /// Reports the mark; below 4 the popup closes, else the store stage shows.
  void RateClick();
  /// Opens the game's store page and closes.
  void OnClickRateGame();
  void CloseClick();

  int Mark() const { return mark; }
  bool IsStage2() const;

 private:
  std::vector<engine::Ref<RateStar>> rateStars;
  engine::Ref<engine::GameObject> stady1GO, stady2GO, confirmBtn;
  engine::Ref<engine::RectTransform> starsRect;
  engine::Vector2 stady1StarsPos{0, 0}, stady2StarsPos{0, 0};
  int mark = -1;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::RateGame
