/*
 * Turns pedal records into motor and brake commands on the car's two wheel joints, and adjusts
 * those motors from FixedUpdate as the speed changes. Init must run first: it initialises the
 * wheels of any car, but sets up bodies, materials and motors only where the car data says isMine.
 * SetActiveActor(true) then puts a start gear at the head of the gear list and lets Activate and
 * FixedUpdate act. Activate picks the driven axles and starts or brakes them for a new record,
 * while FixedUpdate shifts gears and rewrites the stored motor settings. Both paths share the gear
 * index, the drive flags and the pedal state.
 */
#include "car/Engine.h"

#include <cmath>

#include "car/CarController.h"
#include "car/Wheel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "garage/CarDatabase.h"
#include "track/MapsManager.h"

void ActorBase::Configure(const engine::Json& v) {
  currActorType = Gameplay::ActorsType::Engine;
  engine::json::Reader(v, "actor").Read("currActorType", currActorType);
}

void Engine::Configure(const engine::Json& v) {
  ActorBase::Configure(v);
  Settings& t = settings_;
  const engine::json::Reader r(v, "Engine");
  r.Read("isFront", t.isFront)
      .Read("isRear", t.isRear)
      .Read("isChangeRight", t.isChangeRight)
      .Read("isChangeReverse", t.isChangeReverse)
      .Read("isDynamic", t.isDynamic)
      .Read("valToConnect", t.valToConnect)
      .Read("isTurboOption", t.isTurboOption)
      .Read("turboRPMCoeff", t.turboRPMCoeff)
      .Read("turboForceCoeff", t.turboForceCoeff)
      .Read("timeTurboUp", t.timeTurboUp)
      .Read("timeTurboDown", t.timeTurboDown)
      .Read("isJumpAtTimerDriveWheel", t.isJumpAtTimerDriveWheel)
      .Read("nonGazForceJump", t.nonGazForceJump)
      .Read("timerJump", t.timerJump)
      .Read("isForceWheelAtTimerDriveWheel", t.isForceWheelAtTimerDriveWheel)
      .Read("timerForceWheel", t.timerForceWheel);
  // A curve whose key is absent is replaced by an empty one, so a second Configure keeps nothing
  // from the first. MoveCentreOfMass relies on Empty() to tell that no curve was authored.
  for (auto [key, curve] :
       {std::pair{"dynamicCenterOfMassX", &t.dynamicCenterOfMassX},
        std::pair{"dynamicCenterOfMassY", &t.dynamicCenterOfMassY}, std::pair{"turboCurve", &t.turboCurve},
        std::pair{"forceJump", &t.forceJump}, std::pair{"forceForce", &t.forceForce}})
    *curve = r.Has(key) ? CarCurve::FromJson(*r.Find(key)) : CarCurve{};
  // The time divisors and the landing time must stay positive.
  if (t.timeTurboUp <= 0) t.timeTurboUp = 1;
  // TurboTimeAfter divides the step by this value, so zero would give an infinite or undefined
  // change and a negative value would make turbo time rise when the gas is released.
  if (t.timeTurboDown <= 0) t.timeTurboDown = 0.2f;
  // ApplyLandingTorque uses this both as the upper clamp bound and as the divisor.
  if (t.timerForceWheel <= 0) t.timerForceWheel = 1;
}

// The flag is stored before the event fires, so a listener that asks IsFrontDrive() already gets
// the new value. The event also fires when the value has not changed.
void Engine::SetIsFrontDrive(bool v) {
  isFrontDrive_ = v;
  OnFrontDriveChange.Invoke(v);
}
void Engine::SetIsRearDrive(bool v) {
  isRearDrive_ = v;
  OnRearDriveChange.Invoke(v);
}

engine::WheelJoint2D* Engine::FrontJoint() const { return carController ? carController->frontWheel.Get() : nullptr; }
engine::WheelJoint2D* Engine::RearJoint() const { return carController ? carController->rearWheel.Get() : nullptr; }

// The index is clamped, so a stale one gives the nearest existing gear, and a car without data or
// gears gets a default gear instead of a crash. The result refers into the gear list: don't hold
// it across the insert in SetActiveActor or the erase in ShiftGears.
const Engine::Trnasmission& Engine::CurrentGear() const {
  static const Trnasmission none;
  if (!carData || carData->transmissions.empty()) return none;
  int i = std::clamp(numTransmission, 0, static_cast<int>(carData->transmissions.size()) - 1);
  return carData->transmissions[static_cast<size_t>(i)];
}

// Each higher gear multiplies the factor by 0.5 to the power of mapCoef. With carCoef 0.75 and
// mapCoef 1, gear 0 gives 0.375 and gear 1 gives 0.1875; with mapCoef 0 the result is 0.75 in any
// gear.
float Engine::FrictionCoef(float carCoef, float mapCoef, int gear) {
  return carCoef * std::pow(0.5f, mapCoef * static_cast<float>(gear + 1));
}

// The power is computed once per gear index and cached. Code that changes the friction factors
// must set previousNumTransmision to -1, which no gear index equals, or the old coefficient stays
// in use until the next shift.
float Engine::GetCoef() {
  if (numTransmission != previousNumTransmision) {
    previousNumTransmision = numTransmission;
    preaviousCoef = FrictionCoef(carFrictionCoef, mapFrictionCoef, numTransmission);
  }
  return preaviousCoef;
}
float Engine::FrontFriction() { return CurrentGear().frontFriction * GetCoef(); }
float Engine::RearFriction() { return CurrentGear().rearFriction * GetCoef(); }

// Does nothing until Init has created both wheel materials. It must follow a change of gear, since
// the friction comes from the current gear and its index.
void Engine::RefreshFrictions() {
  if (!wheelFrontPhysic2D || !wheelRearPhysic2D) return;
  wheelFrontPhysic2D->SetFriction(FrontFriction());
  wheelRearPhysic2D->SetFriction(RearFriction());
  if (rbFront) rbFront->SetSharedMaterial(wheelFrontPhysic2D);
  if (rbRear) rbRear->SetSharedMaterial(wheelRearPhysic2D);
}

// Keeps the engine's index and the one in the car data equal. Wheel friction is not updated here;
// callers do that afterwards.
void Engine::SetGear(int index) {
  numTransmission = index;
  if (carData) carData->numTransmission.SetCurrent(index);
}

void Engine::InitFrictionCoef() {
  using Gameplay::MapType;
  using Menu::CarType;
  // This and the early return below leave both factors as they were, which is 1 and 1 on a new
  // engine.
  if (!carController || carController->idCar <= 0) return;
  auto* host = carController->gameplayManager.Get();
  auto* maps = host ? host->GetMapsManager() : nullptr;
  auto type = maps ? maps->LoadedMapType() : std::nullopt;
  if (!type) return;
  auto* db = CarDatabase::Current();
  CarInfo* info = db ? db->GetCarInfoAtId(carController->idCar) : nullptr;
  // A car that is not in the database gets the class Non, which none of the lists below contains.
  CarType cls = info ? info->carType : CarType::Non;
  auto suits = [&](std::initializer_list<CarType> ok) {
    for (auto c : ok)
      if (c == cls) return true;
    return false;
  };
  bool suited = false;
  switch (*type) {
    case MapType::SandMap:
      carFrictionCoef = 0.75f;
      suited = suits({CarType::Sand, CarType::Hill});
      break;
    case MapType::SwampMap:
      carFrictionCoef = 0.65f;
      suited = suits({CarType::Swamp, CarType::Ram});
      break;
    case MapType::HillMap:
      carFrictionCoef = 0.85f;
      suited = suits({CarType::Hill, CarType::Sport, CarType::Sand});
      break;
    case MapType::SnowMap:
      carFrictionCoef = 0.5f;
      suited = suits({CarType::Snow});
      break;
    case MapType::SportMap:
      carFrictionCoef = 1.1f;
      // Suits a car of any class but Snow, provided the database knows it; without the info test
      // an unknown car would count as suited too.
      suited = info && cls != CarType::Snow;
      break;
    case MapType::RamMap:
      carFrictionCoef = 0.95f;
      suited = suits({CarType::Ram, CarType::Swamp});
      break;
    // Other map types leave suited false, so friction still halves with each gear.
    default:
      carFrictionCoef = 1.f;
      break;
  }
  // A zero exponent switches off the loss of friction by gear. On a SandMap a Hill car keeps 0.75
  // in any gear, while a Sport car gets 0.375 in gear 0 and half of that in gear 1.
  mapFrictionCoef *= suited ? 0.f : 1.f;
  previousNumTransmision = -1;
}

// The order matters: wheels first, because other cars need them too and leave at the isMine_
// check; then the friction factors, which the wheel materials use; then the joints and brakes; and
// last the drive mode and the idle state, which act on them.
void Engine::Init(CarController* controller) {
  carController = controller;
  isInit = true;
  carData = GetGameObject()->GetComponent<CarData>();
  if (auto* f = controller->FrontWheelBody()) {
    wheelF = f->GetGameObject()->GetComponent<Wheel>();
    brakeF = f->GetGameObject()->GetComponent<Brake>();
  }
  if (auto* r = controller->RearWheelBody()) {
    wheelR = r->GetGameObject()->GetComponent<Wheel>();
    brakeR = r->GetGameObject()->GetComponent<Brake>();
  }
  if (wheelF) wheelF->Init(controller, this);
  if (wheelR) wheelR->Init(controller, this);
  InitFrictionCoef();
  isMine_ = carData && carData->isMine;
  if (!isMine_) return;

  rbBody = GetGameObject()->GetComponent<engine::Rigidbody2D>();
  rbFront = controller->FrontWheelBody();
  rbRear = controller->RearWheelBody();
  if (!rbBody || !rbFront || !rbRear || !carData) {
    engine::Log::Error("car ", GetGameObject()->Name(), " lacks a body or a wheel body; engine off");
    // Clearing the flag makes SetActiveActor, Activate and FixedUpdate return early, so they never
    // reach the missing bodies.
    isInit = false;
    return;
  }
  // The floor of 0.01 keeps the mass positive even when the data holds zero or less.
  rbBody->SetMass(std::max(0.01f, carData->BodyMass.Base()));
  rbBody->SetGravityScale(carData->BodyGravity.Base());
  rbRear->SetMass(std::max(0.01f, carData->WheelsRearMass.Base()));
  rbFront->SetMass(std::max(0.01f, carData->WheelsFrontMass.Base()));
  rbRear->SetGravityScale(carData->BodyGravity.Base());
  rbFront->SetGravityScale(carData->BodyGravity.Base());
  addXCenterMass = carData->addXCenterMass;
  addYCenterMass = carData->addYCenterMass;
  rbBody->SetCenterOfMass(rbBody->CenterOfMass() + engine::Vector2{addXCenterMass, addYCenterMass});
  // Read back after the authored offset is added; MoveCentreOfMass measures its tilt offsets from
  // this point.
  defCenterOfMass = rbBody->CenterOfMass();
  SetGear(0);
  previousNumTransmision = -1;
  // Each wheel gets its own material, because RefreshFrictions changes friction with the gear and
  // would otherwise alter a material that other bodies may share. A wheel without a material
  // starts from friction 0.4 and no bounce.
  auto copyOf = [](engine::Rigidbody2D* rb, const char* fallback) {
    auto& m = rb->SharedMaterial();
    auto c = engine::PhysicsMaterial2D::Create(m ? m->Name() : fallback, m ? m->Friction() : 0.4f,
                                               m ? m->Bounciness() : 0.f);
    return c;
  };
  wheelRearPhysic2D = copyOf(rbRear.Get(), "WheelRear");
  wheelFrontPhysic2D = copyOf(rbFront.Get(), "WheelFront");
  wheelRearPhysic2D->SetFriction(RearFriction());
  wheelFrontPhysic2D->SetFriction(FrontFriction());
  rbRear->SetSharedMaterial(wheelRearPhysic2D);
  rbFront->SetSharedMaterial(wheelFrontPhysic2D);

  auto* rj = RearJoint();
  auto* fj = FrontJoint();
  // The angle comes from the joint, or is 90 without one. AddSuspendCoeff later changes frequency
  // and damping ratio but leaves this angle alone.
  suspendingR = {rj ? rj->Suspension().angle : 90.f, 0.8f, 5.2f};
  suspendingF = {fj ? fj->Suspension().angle : 90.f, 0.8f, 5.2f};
  settMotorRear = {0, 1000};
  settMotorFront = {0, 1000};
  if (rj) {
    rj->SetSuspension(suspendingR);
    rj->SetMotor(settMotorRear);
  }
  if (fj) {
    fj->SetSuspension(suspendingF);
    fj->SetMotor(settMotorFront);
  }
  // The brakes receive the drive events before ChooseDrive fires them, so a brake that subscribes
  // in its Init also hears the starting mode.
  if (brakeF) brakeF->Init(this, OnFrontDriveChange);
  if (brakeR) brakeR->Init(this, OnRearDriveChange);
  ChooseDrive(settings_.isFront, settings_.isRear);
  isSimulationRPM = true;
  // Needs isMine_ and isInit already set, or it would return without stopping the wheels.
  SetActiveActor(false);
}

void Engine::SetActiveActor(bool active) {
  if (!isMine_ || !isInit) return;
  if (active) {
    isSimulationRPM = false;
    isBoostStart = true;
    int mode = carController ? carController->CreateStartModeBoost() : 0;
    mode = std::clamp(mode, 0, 2);
    // The start gear takes index 0 and moves the regular gears up by one: {A, B} becomes {start,
    // A, B}. ShiftGears counts on it being first when it erases it. The mode is clamped to 0..2
    // above because it indexes transmissionsStart.
    carData->transmissions.insert(carData->transmissions.begin(),
                                  carData->transmissionsStart[static_cast<size_t>(mode)]);
    if (mode == 1) isBoostZoneActive = true;
    previousNumTransmision = -1;
    // The gear at the current index is now a different one, so its wheel friction has to be
    // applied even though no shift took place.
    RefreshFrictions();
  } else {
    // Gas and brake together mean a full stop in DriveAxle, which holds the car while it is
    // inactive.
    FrontWheelDrive(1, 1);
    RearWheelDrive(1, 1);
    speedEngine = 0;
    carData->rpm.SetCurrent(0);
  }
  isActiveActor = active;
}

// Records of another type are ignored. The pedals are stored before the activity check, so
// LastInput() also follows them while the car waits for the start.
void Engine::Activate(const InputData& record) {
  auto* ui = dynamic_cast<const UiInputData*>(&record);
  if (!ui) return;
  uiInputData.forceDirForward = ui->forceDirForward;
  uiInputData.forceDirBack = ui->forceDirBack;
  isGasPress = ui->forceDirForward != ui->forceDirBack;
  if (!isActiveActor || !isMine_ || !isInit) return;
  const int gas = ui->forceDirForward ? 1 : 0, brake = ui->forceDirBack ? 1 : 0;
  // The drive mode is settled before the axles are driven, because DriveAxle reads the drive
  // flags.
  CheckChangeRightDriveMode(gas, brake);
  CheckChangeReverseDriveMode(gas, brake);
  FrontWheelDrive(gas, brake);
  RearWheelDrive(gas, brake);
}

void Engine::CheckChangeRightDriveMode(int gas, int brake) {
  // Gas alone drives the front axle, the brake alone the rear one.
  if (settings_.isChangeRight && gas != brake) ChooseDrive(gas != 0, brake != 0);
}

void Engine::CheckChangeReverseDriveMode(int gas, int brake) {
  // Gas alone drives the rear axle, the brake alone the front one.
  if (settings_.isChangeReverse && gas != brake) ChooseDrive(brake != 0, gas != 0);
}

float Engine::GetWheelForse(float speed) const { return std::trunc(settings_.forceForce.Evaluate(std::fabs(speed))); }

float Engine::GetJumpForse(float speed) const { return std::trunc(settings_.forceJump.Evaluate(std::fabs(speed))); }

// isFront and isRear remember the chosen mode, while the flags set through the setters say what is
// driven now. They differ while CheckDynamicDriveMode has the second axle connected, and it
// restores the flags from the remembered mode.
void Engine::ChooseDrive(bool front, bool rear) {
  isFront = front;
  isRear = rear;
  SetIsFrontDrive(isFront);
  SetIsRearDrive(isRear);
}

void Engine::DriveAxle(bool front, int gas, int brake) {
  auto* joint = front ? FrontJoint() : RearJoint();
  Brake* b = front ? brakeF.Get() : brakeR.Get();
  bool driven = front ? IsFrontDrive() : IsRearDrive();
  // Each call starts from a released axle, so with no pedal held the wheel simply rolls, and
  // nothing remains of the previous record.
  if (joint) joint->SetUseMotor(false);
  if (b) b->ResetBrakes();
  if (gas && !brake) {
    if (driven) WheelDrive(joint, front ? settMotorFront : settMotorRear, 1);
  } else if (gas && brake) {
    // A full stop brakes the axle whether or not it is driven.
    if (b) b->ActivateFullStop();
  } else if (brake) {
    // The brake decides when to call back, so the callback checks that the engine still exists.
    // Without a brake, reverse starts at once.
    engine::Ref<Engine> self(this);
    auto back = [self, front] {
      if (!self) return;
      if (front) self->CallbackWheelDriveBackF();
      else self->CallbackWheelDriveBackR();
    };
    if (b) b->ActivateBack(back);
    else back();
  }
}

void Engine::FrontWheelDrive(int gas, int brake) { DriveAxle(true, gas, brake); }
void Engine::RearWheelDrive(int gas, int brake) { DriveAxle(false, gas, brake); }
void Engine::CallbackWheelDriveBackF() {
  // The drive flag is read when the callback runs, so a drive change made while the car was
  // braking is respected.
  if (IsFrontDrive()) WheelDrive(FrontJoint(), settMotorFront, -1);
}
void Engine::CallbackWheelDriveBackR() {
  if (IsRearDrive()) WheelDrive(RearJoint(), settMotorRear, -1);
}

// Forward is a negative motor speed: with maxRPM 1000, dir 1 gives -1000 and dir -1 gives 1000.
// The settings are passed by reference and keep that sign, from which ShiftGears later tells the
// direction.
void Engine::WheelDrive(engine::WheelJoint2D* joint, engine::JointMotor2D& settings, int dir) {
  settings.motorSpeed = -(CurrentGear().maxRPM * static_cast<float>(dir));
  settings.maxMotorTorque = dir != 0 ? GetTransmissionForse() : 10000.f;
  if (joint) joint->SetMotor(settings);
}

// With force 100, a turbo share of 0.2 and a skill force of 30 the result is 150; in the last gear
// it is 130.
float Engine::TransmissionForce(const Trnasmission& gear, bool lastGear, float turboShare, float skillForce) {
  return gear.force + (lastGear ? 0.f : gear.force * turboShare) + skillForce;
}

// Also updates forceTurbo. While the start gear is in use that value is left alone rather than
// recomputed. With gear force 100, coefficient 0.2 and a curve value of 0.5, the turbo adds 10.
float Engine::GetTransmissionForse(float) {
  bool last = carData && numTransmission >= static_cast<int>(carData->transmissions.size()) - 1;
  if (settings_.isTurboOption && !isBoostStart)
    forceTurbo =
        last ? 0.f : CurrentGear().force * settings_.turboForceCoeff * settings_.turboCurve.Evaluate(turboEvaluateTime);
  return CurrentGear().force + forceTurbo + forceSpeedupSkill;
}

int Engine::GetRPM() const {
  auto* rj = RearJoint();
  auto* fj = FrontJoint();
  // The rear wheel is preferred when both motors run. With both motors off, as when coasting, the
  // result is 0. The sign is dropped, so reverse reads like forward.
  if (rj && rj->UseMotor()) return static_cast<int>(std::fabs(rj->JointSpeed()));
  if (fj && fj->UseMotor()) return static_cast<int>(std::fabs(fj->JointSpeed()));
  return 0;
}

void Engine::AddSuspendCoeff(float freq, float damp, int id) {
  engine::WheelJoint2D* joint = nullptr;
  engine::JointSuspension2D* s = nullptr;
  float up = 0;
  if (id == 1) {
    joint = FrontJoint();
    s = &suspendingF;
    up = carData ? carData->dampFrontUp.Base() : 0;
  } else if (id == 0) {
    joint = RearJoint();
    s = &suspendingR;
    up = carData ? carData->dampRearUp.Base() : 0;
  } else {
    return;
  }
  // The car's upgrade scales the damping: damp 0.5 with an upgrade of 0.2 gives 0.6.
  float ratio = damp * (1 + up);
  // An unchanged feed returns here, so the joint is written only when a value differs. Ids other
  // than 0 and 1 have no effect.
  if (s->frequency == freq && s->dampingRatio == ratio) return;
  s->frequency = freq;
  s->dampingRatio = ratio;
  if (joint) joint->SetSuspension(*s);
}

void Engine::Restart() {
  uiInputData.forceDirForward = false;
  uiInputData.forceDirBack = false;
  if (!isMine_ || !isInit) return;
  // Both pedals at once put the axles into a full stop, whatever was held before.
  FrontWheelDrive(1, 1);
  RearWheelDrive(1, 1);
}

void Engine::CheckDynamicDriveMode() {
  if (!settings_.isDynamic) return;
  const float valToConnect = settings_.valToConnect;
  int speed = static_cast<int>(speedEngine);
  // The flag lets each crossing act once. The speed is truncated first, so with valToConnect 60 a
  // speed of 60.9 does not connect yet, but 61 does.
  if (speed > valToConnect && !isDynamicFullConnect) {
    isDynamicFullConnect = true;
    bool front = isFront;  // the axle that was not chosen joins in
    if (front) SetIsRearDrive(true);
    else SetIsFrontDrive(true);
    // The pedal record was handled while this axle was not driven, so its motor is started here
    // rather than at the next record.
    if (isGasPress) {
      int dir = uiInputData.forceDirForward ? 1 : -1;
      if (front) WheelDrive(RearJoint(), settMotorRear, dir);
      else WheelDrive(FrontJoint(), settMotorFront, dir);
    }
  } else if (speed <= valToConnect && isDynamicFullConnect) {
    isDynamicFullConnect = false;
    SetIsFrontDrive(isFront);
    SetIsRearDrive(isRear);
    auto* added = isFront ? RearJoint() : FrontJoint();
    // Clearing the drive flag does not stop a running motor, so it is switched off explicitly.
    if (added) added->SetUseMotor(false);
  }
}

void Engine::CalcSpeed() {
  elapseTime += engine::Time::DeltaTime();
  if (elapseTime >= 0.1f) {
    // Subtracting the period instead of resetting to zero carries the remainder over: 0.12 s
    // leaves 0.02 s for the next sample.
    elapseTime -= 0.1f;
    // Converts metres per second to km/h, so 10 becomes 36. A magnitude has no sign, so reversing
    // gives a positive speed too.
    speedEngine = rbBody ? rbBody->Velocity().Magnitude() * 3.6f : 0.f;
  }
}

// Moves at most one gear per call, except that the brake goes straight to 0; gear must be a valid
// index. With tops 30, 60 and 90, gear 0 at speed 31 goes to 1, and gear 1 at 29 goes back to 0.
// At exactly 30 both comparisons fail, so the gear does not flicker.
int Engine::ShiftedGear(const std::vector<Trnasmission>& gears, int gear, int speed, bool brakePedal, bool driving) {
  const int count = static_cast<int>(gears.size());
  if (brakePedal) return 0;
  auto top = [&](int i) { return gears[static_cast<size_t>(i)].maxSpeed; };
  if (driving && gear + 1 < count && top(gear) < static_cast<float>(speed)) return gear + 1;
  if (gear > 0 && top(gear - 1) > static_cast<float>(speed)) return gear - 1;
  return gear;
}

// A step of 0.02 s adds 0.02 with timeUp 1 and removes 0.1 with timeDown 0.2. Both times must be
// non-zero.
float Engine::TurboTimeAfter(float turboTime, float dt, bool gasHeld, float timeUp, float timeDown) {
  turboTime += gasHeld ? dt / timeUp : -dt / timeDown;
  return engine::Mathf::Clamp01(turboTime);
}

void Engine::FixedUpdate() {
  if (!isInit || !isActiveActor || !isMine_ || !carData || !carController) return;
  if (carData->transmissions.empty()) return;
  const float dt = engine::Time::DeltaTime();
  // Taken once, before PublishSpeedAndRpm can refresh speedEngine, so all steps below work with
  // the same speed and a new sample counts from the next call.
  const int speed = static_cast<int>(speedEngine);
  const engine::Vector2 up = GetTransform().Up();
  BuildTurbo(dt, uiInputData.forceDirForward);  // 1
  ShiftGears(speed);                            // 2
  ApplyLandingTorque(dt, speed);                // 3
  CheckDynamicDriveMode();                      // 4. the second axle by speed
  MeasureTilt(up);                              // 5
  DampWheelie();                                // 6
  MoveCentreOfMass();                           // 7
  PublishSpeedAndRpm(speed);                    // 8, 9
  KickDrivenWheels(dt, speed, up);              // 10
}

// 1. Turbo time rises while the gas is held and falls otherwise (not with the start gear).
void Engine::BuildTurbo(float dt, bool gas) {
  if (!settings_.isTurboOption || isBoostStart) return;
  // With both pedals held isGasPress is false, so turbo time falls as if the gas were released.
  turboEvaluateTime =
      TurboTimeAfter(turboEvaluateTime, dt, isGasPress && gas, settings_.timeTurboUp, settings_.timeTurboDown);
}

// 2. Gears by speed; the first up-shift from the start gear drops that gear instead. With a
// driving pedal the motors get the gear's force and speed, and the turbo's share of rpm.
void Engine::ShiftGears(int speed) {
  auto& gears = carData->transmissions;
  // An axle counts only if it is driven and has a brake that is not working at the moment, so no
  // up-shift happens while the brakes still slow the car.
  auto brakeIdle = [&](const engine::Ref<Brake>& b, bool driven) { return driven && b && !b->isWork; };
  const bool driving = isGasPress && (brakeIdle(brakeR, IsRearDrive()) || brakeIdle(brakeF, IsFrontDrive()));
  const int next = ShiftedGear(gears, numTransmission, speed, uiInputData.forceDirBack, driving);
  if (next > numTransmission && isBoostStart) {
    // Erasing the front entry slides the next gear into the same index, so numTransmission stays:
    // {start, A, B} at 0 becomes {A, B} at 0, which is A. Raising the index as well would skip a
    // gear.
    gears.erase(gears.begin());
    isBoostStart = false;
    isBoostZoneActive = false;
    carData->numTransmission.SetCurrent(numTransmission);
    previousNumTransmision = -1;
    RefreshFrictions();
  } else if (next != numTransmission || uiInputData.forceDirBack) {
    if (next > numTransmission) previousNumTransmision = -1;
    SetGear(next);
    RefreshFrictions();
  }
  // When coasting or braking the motors keep what DriveAxle gave them.
  if (!driving || uiInputData.forceDirBack) return;
  bool last = numTransmission >= static_cast<int>(gears.size()) - 1;
  if (settings_.isTurboOption && !isBoostStart)
    rpmTurbo =
        last ? 0.f : CurrentGear().maxRPM * settings_.turboRPMCoeff * settings_.turboCurve.Evaluate(turboEvaluateTime);
  for (auto* m : {&settMotorRear, &settMotorFront}) {
    m->maxMotorTorque = GetTransmissionForse();
    // The sign is kept. With maxRPM 1000, turbo 200 and skill 100, a forward motor gets -1300,
    // while one last set to reverse gets 1000 without the additions. A speed of 0 counts as
    // forward.
    m->motorSpeed = m->motorSpeed > 0 ? CurrentGear().maxRPM : -(CurrentGear().maxRPM + rpmTurbo + rmpSpeedupSkill);
  }
  if (IsRearDrive() && RearJoint()) RearJoint()->SetMotor(settMotorRear);
  if (IsFrontDrive() && FrontJoint()) FrontJoint()->SetMotor(settMotorFront);
}

// 3. A torque impulse on the driven wheels on landing, by the air time and the speed.
void Engine::ApplyLandingTorque(float dt, int speed) {
  if (carController->IsCarInAir()) {
    // The first step in the air starts the clock at zero; the following ones add their time.
    if (!isInputBufferForAirSituation) {
      isInputBufferForAirSituation = true;
      timeImpulseForce = 0;
    } else {
      timeImpulseForce += dt;
    }
    return;
  }
  if (!isInputBufferForAirSituation) return;
  // Cleared before the checks below, so a landing without a pedal is used up and cannot cause a
  // late impulse.
  isInputBufferForAirSituation = false;
  if (!settings_.isForceWheelAtTimerDriveWheel || !isGasPress) return;
  const float full = settings_.timerForceWheel;
  // With a full time of 1 s, 0.5 s in the air gives half the torque, and anything beyond 1 s gives
  // no more than all of it.
  float share = engine::Mathf::Clamp(timeImpulseForce, 0.01f, full) / full;
  float torque = share * GetWheelForse(static_cast<float>(speed));
  // The car may have landed on one wheel only, so each wheel's own contact is checked.
  if (IsRearDrive() && wheelR && !wheelR->isAir) rbRear->AddTorque(torque, engine::ForceMode2D::Impulse);
  if (IsFrontDrive() && wheelF && !wheelF->isAir) rbFront->AddTorque(torque, engine::ForceMode2D::Impulse);
}

// 5. The body's tilt against the vertical, in degrees.
void Engine::MeasureTilt(engine::Vector2 up) {
  // Rounding can push up.y slightly past 1, where acos gives NaN, hence the clamp. The angle runs
  // from 0 to 180 and is the same for a tilt to either side.
  angleToVertical = std::acos(engine::Mathf::Clamp(up.y, -1.f, 1.f)) * engine::Mathf::Rad2Deg;
}

// 6. A wheelie under gas on the rear wheel is damped.
void Engine::DampWheelie() {
  float av = rbBody->AngularVelocity();
  // The square root lowers only values above 1, so the test av > 1 is essential: 9 becomes 3, but
  // 0.25 would grow to 0.5 and a negative value would give NaN.
  if (carController->IsOneWheelInAir() && rbBody->Velocity().x > 0 && av > 1 && isGasPress && wheelR && !wheelR->isAir)
    rbBody->SetAngularVelocity(std::sqrt(av));
}

// 7. The centre of mass follows the tilt along the authored curves.
void Engine::MoveCentreOfMass() {
  const auto& x = settings_.dynamicCenterOfMassX;
  const auto& y = settings_.dynamicCenterOfMassY;
  if (x.Empty() && y.Empty()) return;
  // The offset is added to the stored default, not to the current centre, so it doesn't build up
  // from step to step.
  rbBody->SetCenterOfMass(defCenterOfMass + engine::Vector2{x.Evaluate(angleToVertical), y.Evaluate(angleToVertical)});
}

// 8, 9. Speed (refreshed every 0.1 s) and rpm go to the car's data for the dashboard.
void Engine::PublishSpeedAndRpm(int speed) {
  CalcSpeed();
  carData->rpm.SetCurrent(static_cast<float>(GetRPM()));
  carData->speed.SetCurrent(static_cast<float>(speed));
}

// 10. Timed impulses on the driven wheels on the ground, at random periods.
void Engine::KickDrivenWheels(float dt, int speed, engine::Vector2 up) {
  // The timers also run down in the air, so an impulse may be due as soon as the car lands.
  timeImpulseJumpF -= dt;
  timeImpulseJumpR -= dt;
  if (!settings_.isJumpAtTimerDriveWheel || carController->IsCarInAir()) return;
  const engine::Vector2 period = settings_.timerJump;
  auto impulse = [&](float& timer, bool driven, Wheel* w, engine::Rigidbody2D* rb) {
    if (timer > 0) return;
    float force = isGasPress ? GetJumpForse(static_cast<float>(speed)) : static_cast<float>(settings_.nonGazForceJump);
    // The distribution requires its lower bound first, so a range authored as 2, 1 is read as 1 to
    // 2.
    std::uniform_real_distribution<float> dist(std::min(period.x, period.y), std::max(period.x, period.y));
    // The timer is drawn anew even if the wheel is not driven or is in the air; that impulse is
    // dropped, not postponed.
    timer = dist(random_);
    if (driven && w && !w->isAir && rb) rb->AddForce(up * force, engine::ForceMode2D::Impulse);
  };
  impulse(timeImpulseJumpF, IsFrontDrive(), wheelF.Get(), rbFront.Get());
  impulse(timeImpulseJumpR, IsRearDrive(), wheelR.Get(), rbRear.Get());
}
