#pragma once
// The older per-car settings record: plain maxima and coefficients, a gear list and the
// workshop's part-parameter table. The race reads the newer CarSetting; this record is kept for
// the cars authored in its form.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "car/CarData.h"
#include "engine/core/JsonFwd.h"
#include "garage/CarSetting.h"

class CarSettings {
 public:
  int32_t id = 0;
  std::string carLoadName;
  bool isCarSettingsEdit = false;
  int32_t fuelMax = 0;
  float crashPowerMax = 0, uiSpeedTahometer = 0, dmgResistMax = 0;
  /// Ground resistances, 0..1 (the workshop shows them in percent).
  float sandResistMax = 0, marshResistMax = 0, waterResistMax = 0, iceResistMax = 0;
  float addXCenterMass = 0, addYCenterMass = 0;
  float frictionCoef = 1;
  std::vector<EngineTrnasmission> transmissions;
  float gripTransmissionTime = 0, gripReverseTransmissionTime = 0;
  float bodyGravityMax = 0, bodyMassMax = 0, wheelsMassMax = 0, wheelsMassFrontMax = 0, wheelsMassRearMax = 0;
  float frictionRearMax = 0, frictionFrontMax = 0;
  int32_t rotationInAirForceMax = 0;
  std::string urlToBotData;
  // Coefficient pairs: the coefficient, and the share of it one upgrade adds.
  float rpmMaxCoeff = 1, rpmMax = 0.1f;
  float speedMaxCoeff = 1, speedMaxUp = 0.1f;
  float forseCoeff = 1, forseUp = 0.1f;
  float fuelCoeff = 1, fuelUp = 0.1f;
  float centerMassYCoeff = 1, centerMassYUp = 0.1f;
  float freqRearCoeff = 1, freqRearUp = 0.1f;
  float dampRearCoeff = 1, dampRearUp = 0.1f;
  float freqFrontCoeff = 1, freqFrontUp = 0.1f;
  float dampFrontCoeff = 1, dampFrontUp = 0.1f;
  float frictionRearCoeff = 1, frictionRearUp = 0.1f;
  float frictionFrontCoeff = 1, frictionFrontUp = 0.1f;
  float wheelWaightFrontCoeff = 1, wheelWaightFrontUp = 0.1f;
  float wheelWaightRearCoeff = 1, wheelWaightReartUp = 0.1f;

  /// The displayed range of parameter n (1 to 12, see the table in the .cpp); none for any other
  /// n, and for a gear parameter of a record with fewer than two gears.
  std::optional<CarParameterValue> GetPartParameterValue(int numPartValue) const;
  int GetCountIdsParameter() const { return 6; }

  /// Reads an authored record (every field under its own name; "transmissions" a list of
  /// {"force", "maxRPM", "maxSpeed", "frontFriction", "rearFriction"}); a missing or mistyped
  /// value keeps its default and logs.
  static CarSettings FromJson(const engine::Json& doc);
};
