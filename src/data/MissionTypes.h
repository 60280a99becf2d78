#pragma once
// The race modes by which a mission is prepared, its finish answer read and the race scene's
// manager chosen; the menu's models and the race share them.
#include <cstdint>

namespace Menu {
/// How a mission is prepared and how its finish answer is read (3 and 4 are not used).
enum class MissionPrepareType : int32_t {
  None = 0,
  Compaign = 1,
  Event = 2,
  Marathon = 5,
  Tournament = 6,
  Tutorial = 7
};
/// Which race manager runs the race.
enum class GameplayModType : int32_t {
  Compaign = 0,
  Marathon = 1,
  BotPlayback = 2,
  Tutorial = 3,
  Event = 4,
  Tournament = 5
};
}  // namespace Menu
