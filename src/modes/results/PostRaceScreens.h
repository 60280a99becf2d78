#pragma once
// What a race's outcome opens in the menu. The mode screens open the win or the lose screen over
// themselves when they are reopened after a race; a race started from a view that is not a mode
// screen (the lobby's quick starts) gets the same from here, once the view it came from is open
// again.
#include <memory>

#include "race/missions/MissionOutcome.h"
#include "ui/FromRaceOpenInfo.h"
#include "ui/ParentView.h"

namespace Menu::Race {

/// The win screen's open-info of an outcome: its loot (with the doubled flag), chest, stars and
/// mission.
std::shared_ptr<Menu::Reward::WinRewardOpen> MakeWinRewardOpen(const RaceOutcome& outcome);

/// With a reward the win screen (third place goes on to the lose screen from there), without
/// one the lose screen, over the view of that type with its current back link.
void OpenPostRaceScreen(const RaceOutcome& outcome, Menu::ViewType reopenedView);

/// The mission hooks' outcome delivery for a parent that no mode screen handles: the parent
/// reopens as it was, and the post-race screen opens over it right after (the same frame).
std::pair<std::shared_ptr<ParentView>, OutcomeTarget> DeliverToPostRaceScreen(std::shared_ptr<ParentView> parent,
                                                                              const RaceOutcome& outcome);

/// The mission hooks' win screen: opened at once with the outcome, going back to parent.
void OpenWinScreen(const RaceOutcome& outcome, std::shared_ptr<ParentView> parent);

}  // namespace Menu::Race
