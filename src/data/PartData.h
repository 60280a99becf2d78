#pragma once
// One built part of a car: its index in the car's part list and its bonus.
#include <cstdint>

struct PartData {
  int32_t partId = 0;
  /// Bonus as a fraction of the parameter range (the server sends thousandths).
  float partBonusValue = 0;
};
