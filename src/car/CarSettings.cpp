/*
 * Turns an older car record from JSON into plain fields, and derives from those fields the pair of
 * numbers shown for one car parameter. FromJson starts with a default record and overwrites what
 * the document supplies, so an absent key leaves a usable value. GetPartParameterValue only reads
 * the filled record. The two meet in the gear list: its order and length decide which gear the
 * first three parameters describe.
 */
#include "car/CarSettings.h"

#include <cmath>

#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

// With four gears, parameters 1 to 3 read index 2. The size is checked first because it is
// unsigned: with one gear or none, subtracting 2 would wrap to a huge index.
std::optional<CarParameterValue> CarSettings::GetPartParameterValue(int n) const {
  // The gear parameters read the gear before the last one.
  const EngineTrnasmission* gear = transmissions.size() >= 2 ? &transmissions[transmissions.size() - 2] : nullptr;
  // The upper end is the base plus its share: a base of 200 with a coefficient of 0.5 gives 200 to
  // 300, and the default coefficient of 1 doubles the base.
  auto raised = [](float min, float coeff) { return CarParameterValue{min, min + min * coeff}; };
  switch (n) {
    case 1:
      if (gear) return raised(gear->maxSpeed, speedMaxCoeff);
      break;
    case 2:
      if (gear) return raised(gear->maxRPM, rpmMaxCoeff);
      break;
    case 3:
      if (gear) return raised(gear->force, forseCoeff);
      break;
    case 4:
      return raised(freqRearUp, freqRearCoeff);
    // The setting is a signed integer. fabs drops the sign and dividing by 2.f keeps the half, so
    // -5 gives 2.5 to 5.
    case 5:
      return CarParameterValue{std::fabs(rotationInAirForceMax / 2.f),
                               std::fabs(static_cast<float>(rotationInAirForceMax))};
    case 6:
      // Both ends are scaled by 50: a friction of 1.2 with a coefficient of 0.5 gives 60 to 90.
      return CarParameterValue{frictionRearMax * 50, (frictionRearMax + frictionRearMax * frictionRearCoeff) * 50};
    case 7:
      return raised(static_cast<float>(fuelMax), fuelCoeff);
    case 8:
      return CarParameterValue{crashPowerMax, crashPowerMax * 2};
    case 9:
      // A resistance of 0.3 gives 30, and the upper end stays 100 whatever the record holds. The
      // next three cases work the same way.
      return CarParameterValue{sandResistMax * 100, 100};
    case 10:
      return CarParameterValue{marshResistMax * 100, 100};
    case 11:
      return CarParameterValue{waterResistMax * 100, 100};
    case 12:
      return CarParameterValue{iceResistMax * 100, 100};
    default:
      break;
  }
  return std::nullopt;
}

CarSettings CarSettings::FromJson(const engine::Json& doc) {
  CarSettings s;
  const engine::json::Reader r(doc, "car settings record");
  r.Read("id", s.id).Read("carLoadName", s.carLoadName).Read("isCarSettingsEdit", s.isCarSettingsEdit);
  r.Read("fuelMax", s.fuelMax).Read("crashPowerMax", s.crashPowerMax).Read("uiSpeedTahometer", s.uiSpeedTahometer);
  r.Read("dmgResistMax", s.dmgResistMax)
      .Read("sandResistMax", s.sandResistMax)
      .Read("marshResistMax", s.marshResistMax);
  r.Read("waterResistMax", s.waterResistMax).Read("iceResistMax", s.iceResistMax);
  r.Read("addXCenterMass", s.addXCenterMass)
      .Read("addYCenterMass", s.addYCenterMass)
      .Read("frictionCoef", s.frictionCoef);
  r.Read("gripTransmissionTime", s.gripTransmissionTime)
      .Read("gripReverseTransmissionTime", s.gripReverseTransmissionTime);
  r.Read("bodyGravityMax", s.bodyGravityMax).Read("bodyMassMax", s.bodyMassMax).Read("wheelsMassMax", s.wheelsMassMax);
  r.Read("wheelsMassFrontMax", s.wheelsMassFrontMax).Read("wheelsMassRearMax", s.wheelsMassRearMax);
  r.Read("frictionRearMax", s.frictionRearMax).Read("frictionFrontMax", s.frictionFrontMax);
  r.Read("rotationInAirForceMax", s.rotationInAirForceMax).Read("urlToBotData", s.urlToBotData);
  // Each row ties two keys to the addresses of their fields in s, so one loop can read them all.
  // The key must match the authored spelling, which the field names follow.
  struct Pair {
    const char* coeff;
    float* c;
    const char* up;
    float* u;
  } pairs[] = {{"rpmMaxCoeff", &s.rpmMaxCoeff, "rpmMax", &s.rpmMax},
               {"speedMaxCoeff", &s.speedMaxCoeff, "speedMaxUp", &s.speedMaxUp},
               {"forseCoeff", &s.forseCoeff, "forseUp", &s.forseUp},
               {"fuelCoeff", &s.fuelCoeff, "fuelUp", &s.fuelUp},
               {"centerMassYCoeff", &s.centerMassYCoeff, "centerMassYUp", &s.centerMassYUp},
               {"freqRearCoeff", &s.freqRearCoeff, "freqRearUp", &s.freqRearUp},
               {"dampRearCoeff", &s.dampRearCoeff, "dampRearUp", &s.dampRearUp},
               {"freqFrontCoeff", &s.freqFrontCoeff, "freqFrontUp", &s.freqFrontUp},
               {"dampFrontCoeff", &s.dampFrontCoeff, "dampFrontUp", &s.dampFrontUp},
               {"frictionRearCoeff", &s.frictionRearCoeff, "frictionRearUp", &s.frictionRearUp},
               {"frictionFrontCoeff", &s.frictionFrontCoeff, "frictionFrontUp", &s.frictionFrontUp},
               {"wheelWaightFrontCoeff", &s.wheelWaightFrontCoeff, "wheelWaightFrontUp", &s.wheelWaightFrontUp},
               {"wheelWaightRearCoeff", &s.wheelWaightRearCoeff, "wheelWaightReartUp", &s.wheelWaightReartUp}};
  for (auto& p : pairs) r.Read(p.coeff, *p.c).Read(p.up, *p.u);
  if (const engine::Json* gears =
          r.Has("transmissions") ? engine::json::GetArray(doc, "transmissions", "car settings record") : nullptr)
    for (const auto& g : *gears) {
      // An entry that is not an object adds no gear, so "the gear before the last" is counted
      // among the object entries only.
      if (!g.is_object()) continue;
      const engine::json::Reader gr(g, "car settings gear");
      // A fresh gear for each entry means that a value missing here keeps the gear's own default
      // and not the previous entry's value.
      EngineTrnasmission t;
      gr.Read("force", t.force).Read("maxRPM", t.maxRPM).Read("maxSpeed", t.maxSpeed);
      gr.Read("frontFriction", t.frontFriction).Read("rearFriction", t.rearFriction);
      s.transmissions.push_back(t);
    }
  return s;
}
