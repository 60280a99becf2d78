#include "car/Engine.h"

#include <cmath>

#include "car/CarController.h"
#include "car/Wheel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Json.h"
#include "garage/CarDatabase.h"
#include "track/MapsManager.h"

namespace {
constexpr std::string_view kCtx = "engine";
CarCurve CurveOf(const engine::Json& v, const char* key) {
  return v.contains(key) ? CarCurve::FromJson(v[key]) : CarCurve{};
}
}  // namespace

void ActorBase::Configure(const engine::Json& v) {
  currActorType = static_cast<Gameplay::ActorsType>(engine::json::GetInt(v, "currActorType", 1, "actor"));
}

void Engine::Configure(const engine::Json& v) {
  namespace J = engine::json;
  ActorBase::Configure(v);
  isFront = J::GetBool(v, "isFront", isFront, kCtx);
  isRear = J::GetBool(v, "isRear", isRear, kCtx);
  isChangeRight = J::GetBool(v, "isChangeRight", isChangeRight, kCtx);
  isChangeReverse = J::GetBool(v, "isChangeReverse", isChangeReverse, kCtx);
  isDynamic = J::GetBool(v, "isDynamic", isDynamic, kCtx);
  valToConnect = J::GetFloat(v, "valToConnect", valToConnect, kCtx);
  dynamicCenterOfMassX = CurveOf(v, "dynamicCenterOfMassX");
  dynamicCenterOfMassY = CurveOf(v, "dynamicCenterOfMassY");
  isTurboOption = J::GetBool(v, "isTurboOption", isTurboOption, kCtx);
  turboCurve = CurveOf(v, "turboCurve");
  turboRPMCoeff = J::GetFloat(v, "turboRPMCoeff", turboRPMCoeff, kCtx);
  turboForceCoeff = J::GetFloat(v, "turboForceCoeff", turboForceCoeff, kCtx);
  timeTurboUp = J::GetFloat(v, "timeTurboUp", timeTurboUp, kCtx);
  timeTurboDown = J::GetFloat(v, "timeTurboDown", timeTurboDown, kCtx);
  isJumpAtTimerDriveWheel = J::GetBool(v, "isJumpAtTimerDriveWheel", isJumpAtTimerDriveWheel, kCtx);
  forceJump = CurveOf(v, "forceJump");
  nonGazForceJump = J::GetInt(v, "nonGazForceJump", nonGazForceJump, kCtx);
  if (auto* t = J::GetArray(v, "timerJump", kCtx); t && t->size() == 2)
    timerJump = {static_cast<float>(J::AsDouble((*t)[0]).value_or(0)), static_cast<float>(J::AsDouble((*t)[1]).value_or(0))};
  isForceWheelAtTimerDriveWheel = J::GetBool(v, "isForceWheelAtTimerDriveWheel", isForceWheelAtTimerDriveWheel, kCtx);
  forceForce = CurveOf(v, "forceForce");
  timerForceWheel = J::GetFloat(v, "timerForceWheel", timerForceWheel, kCtx);
  // The time divisors and the landing time must stay positive.
  if (timeTurboUp <= 0) timeTurboUp = 1;
  if (timeTurboDown <= 0) timeTurboDown = 0.2f;
  if (timerForceWheel <= 0) timerForceWheel = 1;
}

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

const Engine::Trnasmission& Engine::CurrentGear() const {
  static const Trnasmission none;
  if (!carData || carData->transmissions.empty()) return none;
  int i = std::clamp(numTransmission, 0, static_cast<int>(carData->transmissions.size()) - 1);
  return carData->transmissions[static_cast<size_t>(i)];
}

float Engine::GetCoef() {
  if (numTransmission != previousNumTransmision) {
    previousNumTransmision = numTransmission;
    preaviousCoef = carFrictionCoef * std::pow(0.5f, mapFrictionCoef * static_cast<float>(numTransmission + 1));
  }
  return preaviousCoef;
}
float Engine::FrontFriction() { return CurrentGear().frontFriction * GetCoef(); }
float Engine::RearFriction() { return CurrentGear().rearFriction * GetCoef(); }

void Engine::RefreshFrictions() {
  if (!wheelFrontPhysic2D || !wheelRearPhysic2D) return;
  wheelFrontPhysic2D->SetFriction(FrontFriction());
  wheelRearPhysic2D->SetFriction(RearFriction());
  if (rbFront) rbFront->SetSharedMaterial(wheelFrontPhysic2D);
  if (rbRear) rbRear->SetSharedMaterial(wheelRearPhysic2D);
}

void Engine::SetGear(int index) {
  numTransmission = index;
  if (carData) carData->numTransmission.SetCurrent(index);
}

void Engine::InitFrictionCoef() {
  using Gameplay::MapType;
  using Menu::CarType;
  if (!carController || carController->idCar <= 0) return;
  auto* host = carController->gameplayManager.Get();
  auto* maps = host ? host->GetMapsManager() : nullptr;
  auto type = maps ? maps->LoadedMapType() : std::nullopt;
  if (!type) return;
  auto* db = CarDatabase::Current();
  CarInfo* info = db ? db->GetCarInfoAtId(carController->idCar) : nullptr;
  CarType cls = info ? info->carType : CarType::Non;
  auto suits = [&](std::initializer_list<CarType> ok) {
    for (auto c : ok)
      if (c == cls) return true;
    return false;
  };
  bool suited = false;
  switch (*type) {
    case MapType::SandMap: carFrictionCoef = 0.75f; suited = suits({CarType::Sand, CarType::Hill}); break;
    case MapType::SwampMap: carFrictionCoef = 0.65f; suited = suits({CarType::Swamp, CarType::Ram}); break;
    case MapType::HillMap: carFrictionCoef = 0.85f; suited = suits({CarType::Hill, CarType::Sport, CarType::Sand}); break;
    case MapType::SnowMap: carFrictionCoef = 0.5f; suited = suits({CarType::Snow}); break;
    case MapType::SportMap: carFrictionCoef = 1.1f; suited = info && cls != CarType::Snow; break;
    case MapType::RamMap: carFrictionCoef = 0.95f; suited = suits({CarType::Ram, CarType::Swamp}); break;
    default: carFrictionCoef = 1.f; break;
  }
  mapFrictionCoef *= suited ? 0.f : 1.f;
  previousNumTransmision = -1;
}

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
    isInit = false;
    return;
  }
  rbBody->SetMass(std::max(0.01f, carData->BodyMass.Base()));
  rbBody->SetGravityScale(carData->BodyGravity.Base());
  rbRear->SetMass(std::max(0.01f, carData->WheelsRearMass.Base()));
  rbFront->SetMass(std::max(0.01f, carData->WheelsFrontMass.Base()));
  rbRear->SetGravityScale(carData->BodyGravity.Base());
  rbFront->SetGravityScale(carData->BodyGravity.Base());
  addXCenterMass = carData->addXCenterMass;
  addYCenterMass = carData->addYCenterMass;
  rbBody->SetCenterOfMass(rbBody->CenterOfMass() + engine::Vector2{addXCenterMass, addYCenterMass});
  defCenterOfMass = rbBody->CenterOfMass();
  SetGear(0);
  previousNumTransmision = -1;
  auto copyOf = [](engine::Rigidbody2D* rb, const char* fallback) {
    auto& m = rb->SharedMaterial();
    auto c = engine::PhysicsMaterial2D::Create(m ? m->Name() : fallback, m ? m->Friction() : 0.4f, m ? m->Bounciness() : 0.f);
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
  if (brakeF) brakeF->Init(this, OnFrontDriveChange);
  if (brakeR) brakeR->Init(this, OnRearDriveChange);
  SetIsFrontDrive(isFront);
  SetIsRearDrive(isRear);
  isSimulationRPM = true;
  SetActiveActor(false);
}

void Engine::SetActiveActor(bool active) {
  if (!isMine_ || !isInit) return;
  if (active) {
    isSimulationRPM = false;
    isBoostStart = true;
    int mode = carController ? carController->CreateStartModeBoost() : 0;
    mode = std::clamp(mode, 0, 2);
    carData->transmissions.insert(carData->transmissions.begin(), carData->transmissionsStart[static_cast<size_t>(mode)]);
    if (mode == 1) isBoostZoneActive = true;
    previousNumTransmision = -1;
    RefreshFrictions();
  } else {
    FrontWheelDrive(1, 1);
    RearWheelDrive(1, 1);
    speedEngine = 0;
    carData->rpm.SetCurrent(0);
  }
  isActiveActor = active;
}

void Engine::Activate(const InputData& record) {
  auto* ui = dynamic_cast<const UiInputData*>(&record);
  if (!ui) return;
  uiInputData.forceDirForward = ui->forceDirForward;
  uiInputData.forceDirBack = ui->forceDirBack;
  isGasPress = ui->forceDirForward != ui->forceDirBack;
  if (!isActiveActor || !isMine_ || !isInit) return;
  bool gas = ui->forceDirForward, brake = ui->forceDirBack;
  if (isChangeRight && gas != brake) {
    isFront = gas;
    isRear = brake;
    SetIsFrontDrive(isFront);
    SetIsRearDrive(isRear);
  }
  if (isChangeReverse && gas != brake) {
    isRear = gas;
    isFront = brake;
    SetIsFrontDrive(isFront);
    SetIsRearDrive(isRear);
  }
  FrontWheelDrive(gas, brake);
  RearWheelDrive(gas, brake);
}

void Engine::DriveAxle(bool front, int gas, int brake) {
  auto* joint = front ? FrontJoint() : RearJoint();
  Brake* b = front ? brakeF.Get() : brakeR.Get();
  bool driven = front ? IsFrontDrive() : IsRearDrive();
  if (joint) joint->SetUseMotor(false);
  if (b) b->ResetBrakes();
  if (gas && !brake) {
    if (driven) WheelDrive(joint, front ? settMotorFront : settMotorRear, 1);
  } else if (gas && brake) {
    if (b) b->ActivateFullStop();
  } else if (brake) {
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
  if (IsFrontDrive()) WheelDrive(FrontJoint(), settMotorFront, -1);
}
void Engine::CallbackWheelDriveBackR() {
  if (IsRearDrive()) WheelDrive(RearJoint(), settMotorRear, -1);
}

void Engine::WheelDrive(engine::WheelJoint2D* joint, engine::JointMotor2D& settings, int dir) {
  settings.motorSpeed = -(CurrentGear().maxRPM * static_cast<float>(dir));
  settings.maxMotorTorque = dir != 0 ? GetTransmissionForse() : 10000.f;
  if (joint) joint->SetMotor(settings);
}

float Engine::GetTransmissionForse(float) {
  bool last = carData && numTransmission >= static_cast<int>(carData->transmissions.size()) - 1;
  if (isTurboOption && !isBoostStart)
    forceTurbo = last ? 0.f : CurrentGear().force * turboForceCoeff * turboCurve.Evaluate(turboEvaluateTime);
  return CurrentGear().force + forceTurbo + forceSpeedupSkill;
}

int Engine::GetRPM() const {
  auto* rj = RearJoint();
  auto* fj = FrontJoint();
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
  float ratio = damp * (1 + up);
  if (s->frequency == freq && s->dampingRatio == ratio) return;
  s->frequency = freq;
  s->dampingRatio = ratio;
  if (joint) joint->SetSuspension(*s);
}

void Engine::Restart() {
  uiInputData.forceDirForward = false;
  uiInputData.forceDirBack = false;
  if (!isMine_ || !isInit) return;
  FrontWheelDrive(1, 1);
  RearWheelDrive(1, 1);
}

void Engine::CheckDynamicDriveMode() {
  if (!isDynamic) return;
  int speed = static_cast<int>(speedEngine);
  if (speed > valToConnect && !isDynamicFullConnect) {
    isDynamicFullConnect = true;
    bool front = isFront;  // the axle that was not chosen joins in
    if (front) SetIsRearDrive(true);
    else SetIsFrontDrive(true);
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
    if (added) added->SetUseMotor(false);
  }
}

void Engine::CalcSpeed() {
  elapseTime += engine::Time::DeltaTime();
  if (elapseTime >= 0.1f) {
    elapseTime -= 0.1f;
    speedEngine = rbBody ? rbBody->Velocity().Magnitude() * 3.6f : 0.f;
  }
}

void Engine::FixedUpdate() {
  if (!isInit || !isActiveActor || !isMine_ || !carData || !carController) return;
  const float dt = engine::Time::DeltaTime();
  auto& gears = carData->transmissions;
  const int count = static_cast<int>(gears.size());
  if (count == 0) return;
  bool gas = uiInputData.forceDirForward;

  // 1. Turbo build-up.
  if (isTurboOption && !isBoostStart) {
    if (isGasPress && gas) turboEvaluateTime += dt / timeTurboUp;
    else turboEvaluateTime -= dt / timeTurboDown;
    turboEvaluateTime = engine::Mathf::Clamp01(turboEvaluateTime);
  }

  // 2. Gears.
  const int speed = static_cast<int>(speedEngine);
  auto brakeIdle = [&](const engine::Ref<Brake>& b, bool driven) { return driven && b && !b->isWork; };
  if (uiInputData.forceDirBack) {
    SetGear(0);
    RefreshFrictions();
  } else if (isGasPress && (brakeIdle(brakeR, IsRearDrive()) || brakeIdle(brakeF, IsFrontDrive()))) {
    if (numTransmission + 1 < count && gears[static_cast<size_t>(numTransmission)].maxSpeed < static_cast<float>(speed)) {
      if (isBoostStart) {
        gears.erase(gears.begin());
        isBoostStart = false;
        isBoostZoneActive = false;
        carData->numTransmission.SetCurrent(numTransmission);
      } else {
        SetGear(numTransmission + 1);
      }
      previousNumTransmision = -1;
      RefreshFrictions();
    } else if (numTransmission > 0 && gears[static_cast<size_t>(numTransmission - 1)].maxSpeed > static_cast<float>(speed)) {
      SetGear(numTransmission - 1);
      RefreshFrictions();
    }
    bool last = numTransmission >= static_cast<int>(gears.size()) - 1;
    if (isTurboOption && !isBoostStart)
      rpmTurbo = last ? 0.f : CurrentGear().maxRPM * turboRPMCoeff * turboCurve.Evaluate(turboEvaluateTime);
    for (auto* m : {&settMotorRear, &settMotorFront}) {
      m->maxMotorTorque = GetTransmissionForse();
      m->motorSpeed = m->motorSpeed > 0 ? CurrentGear().maxRPM : -(CurrentGear().maxRPM + rpmTurbo + rmpSpeedupSkill);
    }
    if (IsRearDrive() && RearJoint()) RearJoint()->SetMotor(settMotorRear);
    if (IsFrontDrive() && FrontJoint()) FrontJoint()->SetMotor(settMotorFront);
  } else if (numTransmission > 0 && gears[static_cast<size_t>(numTransmission - 1)].maxSpeed > static_cast<float>(speed)) {
    SetGear(numTransmission - 1);
    RefreshFrictions();
  }

  // 3. Landing torque.
  if (carController->IsCarInAir()) {
    if (!isInputBufferForAirSituation) {
      isInputBufferForAirSituation = true;
      timeImpulseForce = 0;
    } else {
      timeImpulseForce += dt;
    }
  } else if (isInputBufferForAirSituation) {
    isInputBufferForAirSituation = false;
    if (isForceWheelAtTimerDriveWheel && isGasPress) {
      float share = engine::Mathf::Clamp(timeImpulseForce, 0.01f, timerForceWheel) / timerForceWheel;
      float torque = share * std::trunc(forceForce.Evaluate(std::fabs(static_cast<float>(speed))));
      if (IsRearDrive() && wheelR && !wheelR->isAir) rbRear->AddTorque(torque, engine::ForceMode2D::Impulse);
      if (IsFrontDrive() && wheelF && !wheelF->isAir) rbFront->AddTorque(torque, engine::ForceMode2D::Impulse);
    }
  }

  // 4. Second axle by speed.
  CheckDynamicDriveMode();

  // 5. Tilt.
  engine::Vector2 up = GetTransform().Up();
  angleToVertical = std::acos(engine::Mathf::Clamp(up.y, -1.f, 1.f)) * engine::Mathf::Rad2Deg;

  // 6. Wheelie damper.
  float av = rbBody->AngularVelocity();
  if (carController->IsOneWheelInAir() && rbBody->Velocity().x > 0 && av > 1 && isGasPress && wheelR && !wheelR->isAir)
    rbBody->SetAngularVelocity(std::sqrt(av));

  // 7. Centre of mass by tilt.
  if (!dynamicCenterOfMassX.Empty() || !dynamicCenterOfMassY.Empty())
    rbBody->SetCenterOfMass(defCenterOfMass + engine::Vector2{dynamicCenterOfMassX.Evaluate(angleToVertical),
                                                              dynamicCenterOfMassY.Evaluate(angleToVertical)});

  // 8, 9. Speed and rpm.
  CalcSpeed();
  carData->rpm.SetCurrent(static_cast<float>(GetRPM()));
  carData->speed.SetCurrent(static_cast<float>(speed));

  // 10. Timed impulses on the driven wheels.
  timeImpulseJumpF -= dt;
  timeImpulseJumpR -= dt;
  if (!isJumpAtTimerDriveWheel || carController->IsCarInAir()) return;
  auto impulse = [&](float& timer, bool driven, Wheel* w, engine::Rigidbody2D* rb) {
    if (timer > 0) return;
    float force = isGasPress ? std::trunc(forceJump.Evaluate(std::fabs(static_cast<float>(speed)))) : static_cast<float>(nonGazForceJump);
    std::uniform_real_distribution<float> dist(std::min(timerJump.x, timerJump.y), std::max(timerJump.x, timerJump.y));
    timer = dist(random_);
    if (driven && w && !w->isAir && rb) rb->AddForce(up * force, engine::ForceMode2D::Impulse);
  };
  impulse(timeImpulseJumpF, IsFrontDrive(), wheelF.Get(), rbFront.Get());
  impulse(timeImpulseJumpR, IsRearDrive(), wheelR.Get(), rbRear.Get());
}
