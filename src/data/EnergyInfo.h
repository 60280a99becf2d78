#pragma once
// One fuel purchase offer (the row type of the fuel chest's price table), and a fuel amount
// with its cap.
#include <cstdint>

namespace Menu::User {

struct EnergyInfo {
  int32_t price = 0;
  /// fuel units
  int32_t benzCount = 0;
  int32_t sphereCount = 0;
};

}  // namespace Menu::User

/// A fuel amount and its cap.
struct EnergyValue {
  int32_t count = 0;
  int32_t maxCount = 0;
};
