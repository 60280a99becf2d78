/*
 * The default menu hooks only log the outcome, and the reward function grants loot that no screen
 * took.
 */
#include "race/missions/MissionOutcome.h"

#include "core/Logger.h"

namespace Menu::Race {

std::pair<std::shared_ptr<ParentView>, OutcomeTarget> MissionMenuHooks::DeliverOutcome(
    std::shared_ptr<ParentView> parent, const RaceOutcome& o) {
  Logger::Log("Race outcome of mode ", static_cast<int>(o.mode), " (stars ", o.stars,
              ") has no open-info to go into; the parent view opens as it was");
  // The caller gets its own link back to reopen; None tells it that nothing was written.
  return {std::move(parent), OutcomeTarget::None};
}

void MissionMenuHooks::OpenWinScreen(const RaceOutcome& o, std::shared_ptr<ParentView>) {
  Logger::Log("Win screen (", o.stars, " stars) is not in the menu yet; its reward is not shown");
}

void GrantUntakenReward(const RaceOutcome& o) {
  if (o.loot && !o.loot->resOnTypes.empty()) {
    Logger::Log("Race reward of ", o.loot->resOnTypes.size(), " elements granted on arrival (no screen took it)");
    // Nothing here marks the outcome as granted, so a second call with it would grant the loot
    // again.
    GrantLoot(*o.loot);
  }
  if (o.lootChest && !o.lootChest->resOnTypes.empty())
    Logger::Log("Race chest of ", o.lootChest->resOnTypes.size(), " elements waits for the chest-open popup");
}

}  // namespace Menu::Race
