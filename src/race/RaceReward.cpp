#include "race/RaceReward.h"

#include "core/Logger.h"
#include "engine/core/Statics.h"

namespace Menu::Race {

namespace {
RaceReward::Taker& Current() {
  static RaceReward::Taker taker;
  return taker;
}
}  // namespace

void RaceReward::SetTaker(Taker taker) { Current() = std::move(taker); }

void RaceReward::Hand(const LootPtr& loot, const LootPtr& chestLoot) {
  if (Current()) {
    Current()(loot, chestLoot);
    return;
  }
  if (loot && !loot->resOnTypes.empty()) {
    Logger::Log("Race reward of ", loot->resOnTypes.size(), " elements granted on arrival (no win screen to take it)");
    GrantLoot(*loot);
  }
  // A chest is granted by the chest-open popup when it opens; without one it stays with the server.
  if (chestLoot && !chestLoot->resOnTypes.empty())
    Logger::Log("Race chest of ", chestLoot->resOnTypes.size(), " elements waits for the chest-open popup");
}

}  // namespace Menu::Race

namespace {
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { Menu::Race::RaceReward::SetTaker(nullptr); });
}  // namespace
