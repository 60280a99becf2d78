/*
 * Copies part bonuses by position; with fewer than six parts the remaining fields keep their
 * values.
 */
#include "car/CarSettingsUpgrade.h"

void CarSettingsUpgrade::SetPartBonusCoeff(const std::vector<PartData>& parts) {
  float* slots[] = {&motor, &turbine, &wheel, &transmission, &tank, &crashpower};
  for (size_t i = 0; i < parts.size() && i < 6; ++i) *slots[i] = parts[i].partBonusValue;
}
