#pragma once
// The open-infos of the popups that callers all over the menu open through the UI manager.
#include <functional>
#include <memory>
#include <string>

#include "core/UIWidgets.h"
#include "data/DataPing.h"
#include "data/Loot.h"
#include "shop/DataShop.h"
#include "ui/IOpenInfo.h"

/// The buy-fuel popup.
class PopupFuelEmptyOpenInfo : public IOpenInfo {
 public:
  /// Runs after the popup has closed (may be empty).
  std::function<void()> onClose;
  /// The analytics key sent when the player buys fuel in the popup.
  std::string eventLog;
};

/// The information popup: a title and a description, both localisation keys.
class PopupInfoOI : public IOpenInfo {
 public:
  std::string titleKey;
  std::string descKey;
};

/// The yes/no popup: a localisation key and two callbacks (each may be empty).
class ConfirmationOI : public IOpenInfo {
 public:
  std::string questionKey;
  std::function<void()> onYesClick;
  std::function<void()> onNoClick;
};

/// The generic reward popup: a title shown as it is, the elements listed, whether the take
/// button shows, and what the take button does (may be empty).
class PopupRewardOpenInfo : public IOpenInfo {
 public:
  std::string title;
  std::shared_ptr<Menu::ILoot> loot;
  bool isTakePossible = false;
  std::function<void()> onTakeCallback;
};

/// The chest-open popup: it shows the bundle and grants it as it opens.
class PopupChestOpenInfo : public IOpenInfo {
 public:
  enum class ChestOpenType { PinkChest = 0, BlueChest = 1 };
  /// Set by callers, not shown.
  std::string title;
  std::shared_ptr<Menu::ILoot> loot;
  bool isShowAnimation = false;
  ChestOpenType chestType = ChestOpenType::PinkChest;
  /// Runs when the popup closes (may be empty).
  std::function<void()> onCloseCallback;
};

/// The list of what a mission may give.
class PopupPossibleRewardOpenInfo : public IOpenInfo {
 public:
  std::shared_ptr<Menu::ILoot> loot;
};

namespace Menu::Shop {
/// The big shop offer popup: one offer, or a kind and an amount the player lacks, for which it
/// finds an offer.
class ShopBigBunnerOpenInfo : public IOpenInfo {
 public:
  /// The offer to show (may be null: then resType and count are searched for).
  std::shared_ptr<ShopProduct> shopProduct;
  Menu::ResType resType = Menu::ResType::Gold;
  int32_t count = 0;
  /// Runs after a confirmed purchase (may be empty).
  std::function<void()> onBuyCallback;
  /// Runs when the popup closes (may be empty).
  std::function<void()> onCloseCallback;
  /// The analytics key sent when the offer is bought (may be empty).
  std::string eventLog;
  /// Handed to the banner as it is (a tile's chest type, say; may be null).
  std::shared_ptr<void> param;
  /// The fly-to effect played after a purchase (may be absent).
  engine::Ref<TakeAnimationEffect> takeAnimationEffect;
};

/// The small shop offer popup: one ingredient or shard offer, or, without one, the card of a
/// reward element.
class ShopSmallBunnerOpenInfo : public IOpenInfo {
 public:
  /// May be null.
  std::shared_ptr<ShopProduct> shopProduct;
  /// The element shown when there is no offer.
  Menu::LootElement lootElement;
  /// Runs after a confirmed purchase (may be empty).
  std::function<void()> onBuyCallback;
  /// Runs when the popup closes (may be empty).
  std::function<void()> onCloseCallback;
};

/// The empty-currency popup: a currency the market does not sell, and how much is needed.
class PopupEmptyCurrencyOpenInfo : public IOpenInfo {
 public:
  Menu::CurrencyType currencyType = Menu::CurrencyType::Free;
  int32_t needCount = 0;
};
}  // namespace Menu::Shop

/// A pending server reward (a level-up or an invitation reward) as its popup opens with it; the
/// popup confirms it with the reward confirmation request.
class RewardPoolPopupInfo : public IOpenInfo {
 public:
  std::shared_ptr<RewardPoolOpenInfo> reward;
};
