#pragma once
// How a finished race's outcome reaches the menu view that started it. The mission objects live
// below the menu's views: the mode screens install how a back-chain link is read, how the outcome
// is written into its open-info (their own types) and how the result screens open.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "data/Loot.h"
#include "race/missions/CrossSceneData.h"

class GaragePrepareMissionBase;

namespace Menu::Race {

/// What a mission hands its parent view after the finish answer.
struct RaceOutcome {
  Menu::MissionPrepareType mode = Menu::MissionPrepareType::None;
  bool isSuccess = false;
  /// The answer's stars (2 first place, 1 second; 0 lost or a failed answer).
  int32_t stars = 0;
  Menu::LootPtr loot, lootChest;
  std::shared_ptr<GaragePrepareMissionBase> GPM;
  /// The answer's car and level.
  int32_t carId = 0;
  int32_t level = 0;
  /// Marathon: the run won its level (stars 2).
  bool isWin = false;
  /// The player's race time in milliseconds from the race record (0 without one).
  int32_t raceTime = 0;
  /// The player left the race from its line-up: no place was raced, so no screen shows one.
  bool isLeft = false;
};

/// Which open-info an outcome went into (the campaign and loot-search ones name their analytics
/// events differently).
// ResultScreen: no mode screen took the outcome, the win or lose screen did (it grants on take).
enum class OutcomeTarget { None, Campaign, SearchLoot, Event, Tournament, Marathon, ResultScreen };

/// What the race needs of the menu above it (engine::Hook<MissionMenuHooks>, installed by the
/// mode screens); the defaults are logged no-ops: no view type, nothing written, no win screen.
class MissionMenuHooks {
 public:
  virtual ~MissionMenuHooks() = default;
  /// The view a back-chain link reopens, as its Menu::ViewType number (-1 without a link).
  virtual int ParentViewType(const ParentView& link) {
    (void)link;
    return -1;
  }
  /// Writes the outcome into the link's open-info (the mode's own kind); returns the link to
  /// reopen (the tournament puts a new open-info in a new link) and what was written.
  virtual std::pair<std::shared_ptr<ParentView>, OutcomeTarget> DeliverOutcome(std::shared_ptr<ParentView> parent,
                                                                               const RaceOutcome& outcome);
  /// Opens the win screen with the outcome (its loot, stars and mission), going back to parent.
  virtual void OpenWinScreen(const RaceOutcome& outcome, std::shared_ptr<ParentView> parent);
  /// Explains on the menu's overlay that a race could not start.
  virtual void ShowRaceCancelled() {}
};

/// Grants a race's reward that no screen took (once, when the finish answer has come); a chest
/// reward is left to the chest-open popup, with a log line.
void GrantUntakenReward(const RaceOutcome& outcome);

}  // namespace Menu::Race
