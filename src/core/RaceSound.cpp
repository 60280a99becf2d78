/*
 * Names a sound type by using its value as an index, so the list must keep the enum's order.
 */
#include "core/RaceSound.h"

#include <array>

namespace Gameplay {

std::string_view ToString(SoundType type) {
  static constexpr std::array<std::string_view, kSoundTypeCount> names = {
      "ButtonClick",  "TrafficLightOne",  "TrafficLightFinish", "LandingWheel", "BreakWheel",
      "ExplosionCar", "FinishedCar",      "SliceWindow",        "LowFuel",      "PreStartMusic",
      "EngineStart",  "EngineIdle",       "EnginePitch",        "EngineHigh",   "MarathonTimeLow",
      "Coins",        "BarrelsExplosion", "EngineNitro"};
  // A negative value becomes a huge size_t, so the single bound check covers it too.
  auto i = static_cast<size_t>(type);
  return i < names.size() ? names[i] : std::string_view("Unknown");
}

}  // namespace Gameplay
