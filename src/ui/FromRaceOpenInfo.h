#pragma once
// The open-info of every menu view that starts a race and receives its outcome, and the win
// screen's own kind of it.
#include <cstdint>
#include <functional>
#include <memory>

#include "data/Loot.h"
#include "ui/IOpenInfo.h"

class GaragePrepareMissionBase;

class FromRaceOpenInfo : public IOpenInfo {
 public:
  /// The outcome as the win screen reads it: 2 first place, 1 second, -1 third (a reward, then
  /// the lose screen); the finish answer's stars.
  int32_t stars = 0;
  /// The race's reward; null when the race gave none.
  std::shared_ptr<Menu::ILoot> loot;
  /// A chest reward; may be null.
  std::shared_ptr<Menu::ILoot> lootChest;
  /// The view is being reopened after a race.
  bool isFromRace = false;
  /// The race's mission object.
  std::shared_ptr<GaragePrepareMissionBase> GPM;

 protected:
  FromRaceOpenInfo() = default;
};

namespace Menu::Reward {

/// What the win screen opens with.
class WinRewardOpen : public FromRaceOpenInfo {
 public:
  WinRewardOpen() = default;
  /// A chest opened after the reward is taken; may be null.
  std::shared_ptr<Menu::ILoot> chestLoot;
  /// Runs when the reward has been taken (or when the chest popup closes); may be empty.
  std::function<void()> onCloseCallback;
  /// The player's race time in milliseconds from the race record (0 without one); the ranked
  /// content opens the level's rank table with it.
  int32_t raceTime = 0;
};

}  // namespace Menu::Reward
