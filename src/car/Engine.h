#pragma once
// The actor that drives the player's car: pedal records become wheel-joint motors and brake
// commands; gears change by speed; start boost, turbo, landing torque, wheelie damper, a centre
// of mass that follows the tilt, timed wheel impulses and per-gear wheel friction.
// Opponents carry one too; it only initialises their wheels.
#include <memory>
#include <random>

#include "car/Actors.h"
#include "core/CarCurve.h"
#include "car/CarData.h"
#include "engine/core/Action.h"
#include "engine/physics/WheelJoint2D.h"

class Brake;
class Wheel;
namespace engine {
class PhysicsMaterial2D;
class Rigidbody2D;
}

class Engine : public ActorBase {
 public:
  using Trnasmission = EngineTrnasmission;

  /// Tuning values of the template (see the member list).
  void Configure(const engine::Json& values) override;

  // --- authored
  bool isFront = false, isRear = true;
  bool isChangeRight = false, isChangeReverse = false;
  bool isDynamic = false;
  float valToConnect = 0;  ///< km/h
  CarCurve dynamicCenterOfMassX, dynamicCenterOfMassY;  ///< by the body's tilt in degrees
  bool isTurboOption = false;
  CarCurve turboCurve;
  float turboRPMCoeff = 1, turboForceCoeff = 0.2f;
  float timeTurboUp = 1, timeTurboDown = 0.2f;  ///< seconds
  bool isJumpAtTimerDriveWheel = false;
  CarCurve forceJump;
  int nonGazForceJump = 50;
  engine::Vector2 timerJump{0, 0};
  bool isForceWheelAtTimerDriveWheel = false;
  CarCurve forceForce;
  float timerForceWheel = 1;  ///< seconds of air time for the full landing torque
  bool isSimulationRPM = false;

  // --- run time
  engine::Ref<CarController> carController;
  engine::Ref<CarData> carData;
  engine::Ref<Wheel> wheelF, wheelR;
  engine::Ref<Brake> brakeF, brakeR;
  engine::Ref<engine::Rigidbody2D> rbBody, rbFront, rbRear;
  UiInputData uiInputData;
  bool isInit = false;
  bool isGasPress = false;
  int numTransmission = 0;
  float speedEngine = 0;  ///< km/h, refreshed every 0.1 s
  bool isBoostStart = false;
  bool isBoostZoneActive = false;
  float angleToVertical = 0;
  float elapseTime = 0;
  bool isDynamicFullConnect = false;
  float rpmTurbo = 0, forceTurbo = 0, turboEvaluateTime = 0;
  float timeImpulseJumpF = 1, timeImpulseJumpR = 1;
  float timeImpulseForce = 1;
  bool isInputBufferForAirSituation = false;
  float addXCenterMass = 0, addYCenterMass = 0;
  engine::Vector2 defCenterOfMass;
  engine::JointSuspension2D suspendingF, suspendingR;
  engine::JointMotor2D settMotorFront, settMotorRear;
  std::shared_ptr<engine::PhysicsMaterial2D> wheelFrontPhysic2D, wheelRearPhysic2D;
  float carFrictionCoef = 1, mapFrictionCoef = 1;
  int previousNumTransmision = -1;
  float preaviousCoef = 1;
  float rmpSpeedupSkill = 0, forceSpeedupSkill = 0;
  engine::Event<bool> OnFrontDriveChange, OnRearDriveChange;

  bool IsFrontDrive() const { return isFrontDrive_; }
  void SetIsFrontDrive(bool v);
  bool IsRearDrive() const { return isRearDrive_; }
  void SetIsRearDrive(bool v);

  void Init(CarController* controller) override;
  void Activate(const InputData& record) override;
  void Restart() override;
  void SetActiveActor(bool active) override;

  float FrontFriction();
  float RearFriction();
  float GetCoef();
  /// The wheels' suspension feed: frequency in Hz and damping ratio for wheel id (0 rear, 1 front).
  void AddSuspendCoeff(float freq, float damp, int id);
  int GetRPM() const;
  int GetSpeed() const { return static_cast<int>(speedEngine); }
  float GetTransmissionForse(float rpm = 0);
  void WheelDrive(engine::WheelJoint2D* joint, engine::JointMotor2D& settings, int dir);
  void FrontWheelDrive(int gas, int brake);
  void RearWheelDrive(int gas, int brake);
  void CallbackWheelDriveBackF();
  void CallbackWheelDriveBackR();
  void CheckDynamicDriveMode();
  bool IsBoostZone() const { return isBoostZoneActive; }
  void SetSpeedupSkill(float addRpm, float addForce) {
    rmpSpeedupSkill = addRpm;
    forceSpeedupSkill = addForce;
  }
  /// The gear in use.
  const Trnasmission& CurrentGear() const;
  /// The wheel-friction factor of the map against the car class (see InitFrictionCoef).
  void InitFrictionCoef();
  /// Seeds the random period of the timed impulses (tests).
  void SeedRandom(uint32_t seed) { random_.seed(seed); }

 protected:
  void FixedUpdate() override;

 private:
  void RefreshFrictions();
  void SetGear(int index);
  void DriveAxle(bool front, int gas, int brake);
  void CalcSpeed();
  engine::WheelJoint2D* FrontJoint() const;
  engine::WheelJoint2D* RearJoint() const;

  bool isFrontDrive_ = false, isRearDrive_ = false;
  bool isMine_ = false;
  std::mt19937 random_{12345};
};
