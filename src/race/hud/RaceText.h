#pragma once
// How the race writes racer names and numbers on screen.
#include <string>

namespace Gameplay::RaceText {

/// A racer's nickname as the race shows it: the part before the first "_", cut to its first 17
/// characters when it is longer (a name without "_" is only cut). Characters are counted as
/// Unicode code points, so a name is never cut inside a letter.
std::string TruncateUserName(const std::string& name);

/// A number in the general format: the shortest text that reads back as the same float, with no
/// trailing zeros ("7.5", "12.345", "0").
std::string General(float value);

}  // namespace Gameplay::RaceText
