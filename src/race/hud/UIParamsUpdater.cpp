/*
 * Drives the dashboard from one car, frame by frame. Init builds four meters from the car data and
 * subscribes to the display's pedal events; Update then reads rpm, speed and fuel, runs them
 * through the meters, which carry their needle positions from frame to frame, and writes the
 * results to the panel. For a watched car, Update first estimates speed, gear and rpm from its
 * movement and stores them in the car data, so the remaining steps are the same for both kinds.
 * Without car data no meter is made and Update returns at once.
 */
#include "race/hud/UIParamsUpdater.h"

#include <cmath>
#include <string>

#include "car/CarController.h"
#include "car/CarData.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "race/hud/Dashboard.h"
#include "race/hud/DashboardNeedles.h"
#include "race/hud/RaceText.h"
#include "race/hud/UIGameplayManager.h"

namespace {
// A missing curve becomes an empty one, so the meters can be built from car data that lacks some
// curves.
CarCurve CurveOrEmpty(const CarCurve* c) { return c ? *c : CarCurve(); }

/// The maximum rpm of the gear the car is in (0 when the gear is unknown).
float GearMaxRpm(const CarData& data) {
  // Gears count from 0: with five gears, 0 to 4 are valid, and -1 or 5 gives 0 instead of reading
  // outside the list.
  const int gear = data.numTransmission.Current();
  if (gear < 0 || gear >= static_cast<int>(data.transmissions.size())) return 0.f;
  return data.transmissions[static_cast<size_t>(gear)].maxRPM;
}
}  // namespace

void UIParamsUpdater::Init(CarController* car, Gameplay::UIGameplayManagerBase* display) {
  carController = car;
  carData = car ? car->carData.Get() : nullptr;
  uiGameplayManager = display;
  bottomPanel = display ? dynamic_cast<Gameplay::BottomPanel*>(display->DashboardBase()) : nullptr;
  if (display) {
    // The handlers are kept as members because OnDestroy must remove the very ones added here.
    gasHandler_ = engine::Action<bool>::Bind(this, &UIParamsUpdater::GazPress);
    brakeHandler_ = engine::Action<bool>::Bind(this, &UIParamsUpdater::BreakPress);
    display->gazActionPress.Add(gasHandler_);
    display->breakActionPress.Add(brakeHandler_);
  }
  // Hidden at the start because Update only ever switches the icon on.
  if (bottomPanel && bottomPanel->fuelLowIcon) bottomPanel->fuelLowIcon->GetGameObject()->SetActive(false);
  if (!carData) {
    Logger::LogError("The dashboard feed has no car data; the dashboard stands still");
    return;
  }
  const CarData& d = *carData;
  carTahometrRace = std::make_unique<RaceTahometer>(d.tachometerTimeToMaxFillUp, d.tachometerTimeToMaxFillDown,
                                                    CurveOrEmpty(d.GetTuhometerShakeNetralCurve()));
  // The inner cast drops the fraction, so 7450.9 becomes 7450. Update repeats this for the current
  // gear.
  carTahometrRace->SetMaxValue(static_cast<float>(static_cast<int>(GearMaxRpm(d))));
  carTahometrSimulate = std::make_unique<SimulateTahometr>(
      d.tachometerTimeToMaxFillUp, CurveOrEmpty(d.GetTuhometerSpeedUpCurve()), d.tachometerTimeToMaxFillDown,
      CurveOrEmpty(d.GetTuhometerSpeedDownCurve()), CurveOrEmpty(d.GetTuhometerShakeNetralCurve()));
  carSpeedometerRace = std::make_unique<RaceSpeedometer>(d.tachometerTimeToMaxFillUp, d.tachometerTimeToMaxFillDown);
  carSpeedometerRace->SetMaxValue(static_cast<float>(d.uiSpeedMax));
  carFuelometerRace = std::make_unique<RaceFuelometer>(d.tachometerTimeToMaxFillUp, d.tachometerTimeToMaxFillDown);
  // The scale is the full tank, but the meter is fed the fuel used: 0 for a full tank, the
  // capacity for an empty one.
  carFuelometerRace->SetMaxValue(static_cast<float>(static_cast<int>(d.fuel.Base())));
  if (bottomPanel) {
    const engine::Vector2 zone = d.GetTuhometerBoostZone();
    bottomPanel->SetRPMBoostZoneMinMaxValue(zone.x, zone.y);
  }
}

void UIParamsUpdater::InitWatched(CarController* car, Gameplay::UIGameplayManagerBase* display) {
  Init(car, display);
  isWatched_ = true;
  // Makes the first frame only record the position, so no speed is worked out from a place the car
  // never left.
  hasLast_ = false;
}

void UIParamsUpdater::UpdateWatched(CarData& d, float dt) {
  auto* car = carController.Get();
  auto* rear = car ? car->RearWheelBody() : nullptr;
  // Both results below divide by dt, so a frame without elapsed time is skipped and the last
  // position is kept for the next one.
  if (!car || dt <= 0) return;
  const engine::Vector2 body = car->GetTransform().Position().XY();
  const float turn = rear ? rear->GetTransform().LocalRotation() : 0.f;
  if (hasLast_) {
    // Distance per second times 3.6 turns metres per second into km/h: 0.5 units in 0.02 s is 25 a
    // second, about 90.
    const float speed = engine::Vector2::Distance(body, lastBodyPos_) / dt * 3.6f;
    d.speed.SetCurrent(static_cast<float>(static_cast<int>(speed)));
    // The gear the car would be in: the first whose top speed is above the speed.
    int gear = 0;
    // With top speeds 40, 80 and 120, a speed of 90 gives index 2. The bound keeps the last gear
    // when the speed is above them all, and index 0 when the list is empty.
    while (gear + 1 < static_cast<int>(d.transmissions.size()) &&
           d.transmissions[static_cast<size_t>(gear)].maxSpeed < speed)
      ++gear;
    d.numTransmission.SetCurrent(gear);
    float spin = std::fabs(turn - lastWheelTurn_);
    // From 350 to 10 degrees the difference is 340, which becomes 20. This takes the shorter way
    // round, so it assumes less than half a turn between frames.
    if (spin > 180.f) spin = 360.f - spin;  // the angle wrapped round
    // The figure stored as rpm is degrees per second: 20 degrees in 0.02 s gives about 1000.
    d.rpm.SetCurrent(static_cast<float>(static_cast<int>(spin / dt)));
  }
  lastBodyPos_ = body;
  lastWheelTurn_ = turn;
  hasLast_ = true;
}

// The display can outlive the car, so the handlers bound to this object must be removed before it
// goes.
void UIParamsUpdater::OnDestroy() {
  if (auto* display = uiGameplayManager.Get()) {
    display->gazActionPress.Remove(gasHandler_);
    display->breakActionPress.Remove(brakeHandler_);
  }
}

float UIParamsUpdater::GetRPMSimulateCurrentPos() const {
  return carTahometrSimulate ? carTahometrSimulate->GetCurrentPosition() : 0.f;
}
float UIParamsUpdater::GetRPMCurrentPos() const {
  return carTahometrRace ? carTahometrRace->GetCurrentPosition() : 0.f;
}

// Only stores the pedal's state; Update turns it into needle movement on its next run.
void UIParamsUpdater::GazPress(bool pressed) { isGazPress = pressed; }
void UIParamsUpdater::BreakPress(bool) {}

void UIParamsUpdater::OnCarDie() {
  if (carTahometrRace) carTahometrRace->CarDie();
}

void UIParamsUpdater::Update() {
  CarData* d = carData.Get();
  // Init creates the meters together, so testing the race tachometer covers the others used below.
  if (!d || !(d->isMine || isWatched_) || !carTahometrRace) return;
  const float dt = engine::Time::DeltaTime();
  // Must come before the readings below, which take the values it writes.
  if (isWatched_) UpdateWatched(*d, dt);
  Gameplay::BottomPanel* panel = bottomPanel.Get();
  RPMRotateUi* needle = panel ? panel->tachometer.Get() : nullptr;

  // 1. Tachometer: before the go signal the pedal revs the simulated engine and the race needle
  //    waits where the simulated one stands, so the race starts from there.
  const float rpm = d->rpm.Current();
  float tacho;
  if (carController && carController->IsEngineRpmSimulate() && !isWatched_) {
    carTahometrSimulate->SetDir(isGazPress ? 1 : -1);
    tacho = carTahometrSimulate->GetCurrentFrameValue(rpm, dt);
    // Copied after the simulated step, so the race needle takes over this frame's position and
    // does not lag one frame behind.
    carTahometrRace->SetPosition(carTahometrSimulate->GetCurrentPosition());
  } else {
    // Set again each frame because the maximum belongs to the gear, which can change during the
    // race.
    carTahometrRace->SetMaxValue(static_cast<float>(static_cast<int>(GearMaxRpm(*d))));
    tacho = carTahometrRace->GetCurrentFrameValue(rpm, dt);
  }
  if (needle) needle->SetValue(tacho);
  // The gear index counts from 0 and the display from 1, so index 0 shows "1".
  if (panel && panel->numTrans) panel->numTrans->SetText(std::to_string(d->numTransmission.Current() + 1));

  // 2. Speed.
  const float speed = d->speed.Current();
  if (panel && panel->speedTxt) panel->speedTxt->SetText(Gameplay::RaceText::General(speed));
  const float speedValue = carSpeedometerRace->GetCurrentFrameValue(speed, dt);
  if (panel && panel->speedmeter) panel->speedmeter->SetValue(speedValue);

  // 3. Fuel: the needle moves with the fuel used; the icon stays once the tank is nearly empty.
  const float capacity = d->fuel.Base();
  const float used = capacity - d->fuel.Current();
  // With a capacity of 50, using 45 compares 450 with 450 and shows nothing; using 46 compares 460
  // with 450 and shows the icon.
  if (panel && panel->fuelLowIcon && used * 10.f > capacity * kLowFuelTenths)
    panel->fuelLowIcon->GetGameObject()->SetActive(true);
  // Runs even without a panel, so the meter's position stays current.
  const float fuelValue = carFuelometerRace->GetCurrentFrameValue(used, dt);
  if (panel && panel->fuelmeter) panel->fuelmeter->SetValue(fuelValue);
}
