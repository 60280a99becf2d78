#pragma once
// The open-infos of the popups that callers all over the menu open through the UI manager.
#include <functional>
#include <memory>
#include <string>

#include "data/DataPing.h"
#include "data/Loot.h"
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
/// The big shop offer popup: it offers a currency the player lacks.
class ShopBigBunnerOpenInfo : public IOpenInfo {
 public:
  Menu::ResType resType = Menu::ResType::Gold;
  int32_t count = 0;
  /// The analytics key sent when the offer is bought (may be empty).
  std::string eventLog;
};
}  // namespace Menu::Shop

/// A pending server reward (a level-up or an invitation reward) as its popup opens with it; the
/// popup confirms it with the reward confirmation request.
class RewardPoolPopupInfo : public IOpenInfo {
 public:
  std::shared_ptr<RewardPoolOpenInfo> reward;
};
