#pragma once
// The ping ("/userdata/redalert"): the server's news for the player. Pending rewards (level-ups
// and invitation rewards) wait in a queue from which the menu's popup queue takes one at a time;
// mail and friend news go to their models; the lobby then refreshes its red alerts. And the
// reward confirmation ("/userdata/rewardsconfirm"), after which the menu checks for cars that
// have become unlockable.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/DataBase.h"
#include "data/Loot.h"

namespace Menu {
enum class ViewType : int;
}

/// One pending reward: what its popup opens with.
class RewardPoolOpenInfo {
 public:
  virtual ~RewardPoolOpenInfo() = default;
  int32_t lootId = 0;
  /// Already handed to the popup queue.
  bool isOpened = false;
  /// The reward's "Info", kept as it came.
  engine::Json extraData;
  /// The popup that shows it.
  Menu::ViewType viewType{};
  std::shared_ptr<Menu::ILoot> loot;
};

/// Where the ping's news go (engine::Hook<IPingNews>, installed by the menu): the letters, the
/// friends' news, and the lobby's badges refreshed after every answer.
class IPingNews {
 public:
  virtual ~IPingNews() = default;
  virtual void Mail(const engine::Json& letters);
  virtual void FriendsAwake(const engine::Json& news);
  /// Has the lobby refresh its red alerts.
  virtual void RefreshRedAlerts() {}
};

class DataPing : public DataBase {
 public:
  /// The popups of the two reward kinds (values of Menu::ViewType).
  static constexpr int kPopupLevelUp = 12;
  static constexpr int kPopupShareReward = 31;

  RequestController::Request GetRequestType() const override { return RequestController::Request::Ping; }
  void ParseJson(const engine::Json& json) override;

  /// Drops the entries already handed out, marks the first remaining one handed out and
  /// returns it (it stays until the next pull); null when none waits.
  std::shared_ptr<RewardPoolOpenInfo> PullAwailableReward();
  const std::vector<std::shared_ptr<RewardPoolOpenInfo>>& AvailableRewards() const { return availableRewards; }

  /// What the answer's other parts reach, installed by the composition root; without one the
  /// part is logged and skipped.

 private:
  void ParseRewards(const engine::Json& rewards);
  std::vector<std::shared_ptr<RewardPoolOpenInfo>> availableRewards;
};

class DataRewardConfirm : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::RewardConfirm; }
  /// args[0]: the reward's loot id (int).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// Runs the menu's new-car check, then the common tail.
  void ParseJson(const engine::Json& json) override;
};
