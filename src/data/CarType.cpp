/*
 * Maps a car class to its name, its name to a localisation key, and a stored number back to a
 * class. Ram, for example, becomes "Ram", then the key "wk_ram".
 */
#include "data/CarType.h"

#include <cctype>

#include "core/Localizer.h"

namespace Menu {

std::string CarTypeDisplayName(CarType type) {
  const std::string name(CarTypeName(type));
  std::string lower;
  // The unsigned char matters: tolower is undefined for negative char values other than EOF.
  for (unsigned char c : name) lower += static_cast<char>(std::tolower(c));
  return Localizer::GetTextLocalizeOr("wk_" + lower, name);
}

std::string_view CarTypeName(CarType type) {
  switch (type) {
    case CarType::Ram:
      return "Ram";
    case CarType::Snow:
      return "Snow";
    case CarType::Hill:
      return "Hill";
    case CarType::Sport:
      return "Sport";
    case CarType::Sand:
      return "Sand";
    case CarType::Swamp:
      return "Swamp";
    case CarType::ID:
      return "ID";
    default:
      return "Non";
  }
}

CarType CarTypeFromInt(int value) {
  switch (value) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    // 7 is no class, so it falls through to Non like 0 or 9.
    case 8:
      return static_cast<CarType>(value);
    default:
      return CarType::Non;
  }
}

}  // namespace Menu
