/*
 * Fills a car's run-time values from its settings and upgrade record, and hands out tachometer and
 * engine figures. Init makes a private copy of the settings, lets the upgrade adjust it, then
 * spreads its numbers over the members. The getters read that same copy and fall back to a default
 * or null until Init has run.
 */
#include "car/CarData.h"

EngineTrnasmission& EngineTrnasmission::Set(const IMotorStep& step) {
  force = step._forse();
  maxRPM = step._maxRpm();
  maxSpeed = step._speed();
  frontFriction = step._frictionRight();
  rearFriction = step._frictionLeft();
  return *this;
}

void CarData::Init(const CarSetting& asset, CarSettingsUpgrade& upgrade) {
  carSetting = std::make_shared<CarSetting>(asset);
  // Just the address is kept, so the record must outlive its use through this component.
  carSettingsUpgrade = &upgrade;
  CarSetting& s = *carSetting;
  // Has to come before the reads below, which take the copy as SetMode leaves it.
  s.SetMode(false, upgrade.motor);
  isMine = upgrade.isUser;
  // Assigning a whole Params assigns its change event too, so listeners should subscribe after
  // Init.
  fuel = Params<float>(s._fuel());
  fuel.SetCurrent(fuel.Base());
  rpm = Params<float>(0);
  speed = Params<float>(0);
  forse = Params<float>(0);
  numTransmission = Params<int>(0);
  uiSpeedMax = s.m_motorCar._speedometerIsTwo();
  tachometerTimeToMaxFillUp = s.m_tahometerTimeToMaxFillUp;
  tachometerTimeToMaxFillDown = s.m_tahometerTimeToMaxFillDown;
  dmgReduce = Params<float>(0);
  sandReduce = Params<float>(0);
  marshReduce = Params<float>(0);
  waterReduce = Params<float>(0);
  iceReduce = Params<float>(0);
  transmissions.clear();
  auto& start = s.m_motorCar.GetMotorStepsStarting();
  // A list shorter than three leaves the remaining start slots as they were, whereas the driving
  // gears are cleared and rebuilt.
  for (size_t i = 0; i < 3 && i < start.size(); ++i) transmissionsStart[i].Set(start[i]);
  for (auto& step : s.m_motorCar.GetMotorStepsDriver()) transmissions.push_back(EngineTrnasmission{}.Set(step));
  WheelsFrontMass = Params<float>(s.m_wheelRight._massa());
  WheelsRearMass = Params<float>(s.m_wheelLeft._massa());
  freqRearUp = Params<float>(s.m_wheelLeft._frequency());
  dampRearUp = Params<float>(s.m_wheelLeft._dampingRatio());
  freqFrontUp = Params<float>(s.m_wheelRight._frequency());
  dampFrontUp = Params<float>(s.m_wheelRight._dampingRatio());
  BodyGravity = Params<float>(s._bodyGravity());
  BodyMass = Params<float>(s._bodyMass());
  addXCenterMass = s._centerMassX();
  addYCenterMass = s._centerMassY();
  // Truncation goes towards zero: 2.9 becomes 2 and -2.9 becomes -2.
  RotationSpeed = Params<int>(static_cast<int>(std::trunc(s._bodyRotationInAir())));
  maxAngularVelocity = Params<int>(static_cast<int>(std::trunc(s._maxAngularVelocity())));
  smoothLimitRotateReduceCurve = s.smoothLimitRotateReduceCurve;
  listCarStampBehaviurs = upgrade.botRout.carBehaviur;
  listCarStampControls = upgrade.botRout.carControl;
}

engine::Vector2 CarData::GetTuhometerBoostZone() const {
  if (!carSetting) return {};
  return {carSetting->m_tahometrGreenStart, carSetting->m_tahometrGreenEnd};
}
// The pointer leads into this car's settings copy; another Init replaces that copy, so fetch the
// curve again afterwards.
const CarCurve* CarData::GetTuhometerSpeedUpCurve() const { return carSetting ? &carSetting->mac_tahometrUp : nullptr; }
const CarCurve* CarData::GetTuhometerSpeedDownCurve() const {
  return carSetting ? &carSetting->mac_tahometrDown : nullptr;
}
const CarCurve* CarData::GetTuhometerShakeNetralCurve() const {
  return carSetting ? &carSetting->shakeTahometerNetral : nullptr;
}
float CarData::GetEnginePrcenttProgress() const {
  if (!carSetting) return 0;
  return carSetting->m_isCarTestingInKadro ? carSetting->m_fuelTM : carSetting->m_progress;
}
