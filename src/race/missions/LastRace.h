#pragma once
// The last race's result, kept for the runner's state report.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "race/missions/CarStatus.h"
#include "race/missions/CrossSceneData.h"

/// The last race's result for the automation state ("lastRace").
namespace LastRace {
/// The mode's name in logs and the automation state ("Campaign", "Event", ...).
std::string ModeName(Menu::GameplayModType mode);
void Record(const RaceFinish& finish, const RaceInfo& info);
/// Each opponent at the player's finish: its name, recorded time and the metres it has come
/// from the start line ("opponents").
void RecordOpponents(const std::vector<std::pair<int, Gameplay::CarStatus>>& board, float startLine);
void RecordAnswer(bool sent, int stars);
engine::Json Report();
void Reset();
}  // namespace LastRace
