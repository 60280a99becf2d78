#pragma once
// The car classes that missions, events, filters and the map friction rule use.
#include <cstdint>
#include <string>
#include <string_view>

namespace Menu {

enum class CarType : int32_t { Non = 0, Ram = 1, Snow = 2, Hill = 3, Sport = 4, Sand = 5, Swamp = 6, ID = 8 };

/// The value name ("Ram", "Snow", ...); "Non" for anything unknown.
std::string_view CarTypeName(CarType type);
/// The class's name as the player reads it: its "wk_" key (the value name in lower case) in the
/// player's language, or the value name where no table has the key.
std::string CarTypeDisplayName(CarType type);
/// Reads a class from its number; values that name no class give Non.
CarType CarTypeFromInt(int value);

}  // namespace Menu
