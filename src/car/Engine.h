#pragma once
// The actor that drives the player's car: pedal records become wheel-joint motors and brake
// commands; gears change by speed; start boost, turbo, landing torque, wheelie damper, a centre
// of mass that follows the tilt, timed wheel impulses and per-gear wheel friction.
// Opponents carry one too; it only initialises their wheels.
#include <memory>
#include <random>

#include "car/Actors.h"
#include "car/CarData.h"
#include "core/CarCurve.h"
#include "engine/core/Action.h"
#include "engine/physics/WheelJoint2D.h"

class Brake;
class Wheel;
namespace engine {
class PhysicsMaterial2D;
class Rigidbody2D;
}  // namespace engine

class Engine : public ActorBase {
 public:
  using Trnasmission = EngineTrnasmission;

  /// The tuning authored on the car template, read once when the template is built.
  struct Settings {
    /// The drive mode the car starts with: front-wheel drive, rear-wheel drive.
    bool isFront = false, isRear = true;
    /// The drive axle follows the pedal (gas the front, brake the rear; or the reverse).
    bool isChangeRight = false, isChangeReverse = false;
    /// Connect the second axle above valToConnect.
    bool isDynamic = false;
    float valToConnect = 0;                               ///< km/h
    CarCurve dynamicCenterOfMassX, dynamicCenterOfMassY;  ///< by the body's tilt in degrees
    bool isTurboOption = false;
    CarCurve turboCurve;                              ///< build-up over turbo time 0..1
    float turboRPMCoeff = 1, turboForceCoeff = 0.2f;  ///< turbo share of the gear's max rpm and force
    float timeTurboUp = 1, timeTurboDown = 0.2f;      ///< seconds for turbo time to rise 0..1, to fall 1..0
    bool isJumpAtTimerDriveWheel = false;
    CarCurve forceJump;               ///< impulse by speed with a pedal held
    int nonGazForceJump = 50;         ///< impulse without a pedal
    engine::Vector2 timerJump{0, 0};  ///< seconds: the impulse period is drawn from this range
    bool isForceWheelAtTimerDriveWheel = false;
    CarCurve forceForce;        ///< landing torque by speed
    float timerForceWheel = 1;  ///< seconds of air time for the full landing torque
  };

  /// Reads the tuning values (see Settings).
  void Configure(const engine::Json& values) override;
  const Settings& GetSettings() const { return settings_; }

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
  /// With isChangeRight: gas alone (1, 0) makes the car front-wheel driven, the brake alone
  /// (0, 1) rear-wheel driven; both pedals or none change nothing.
  void CheckChangeRightDriveMode(int gas, int brake);
  /// With isChangeReverse: gas alone makes the car rear-wheel driven, the brake alone front-wheel
  /// driven; both pedals or none change nothing.
  void CheckChangeReverseDriveMode(int gas, int brake);
  /// The landing torque at full air time for a speed in km/h (the curve's value, truncated).
  float GetWheelForse(float speed) const;
  /// The timed impulse on a driven wheel with a pedal held, for a speed in km/h (truncated).
  float GetJumpForse(float speed) const;
  bool IsBoostZone() const { return isBoostZoneActive; }
  /// The speed-up skill's additions to the motor speed and force (0 while it is off).
  float RmpSpeedupSkill() const { return rmpSpeedupSkill; }
  float ForceSpeedupSkill() const { return forceSpeedupSkill; }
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

  // --- what the race reads of the run
  /// The dashboard simulates the tachometer from the pedals (before the start).
  bool IsSimulationRPM() const { return isSimulationRPM; }
  /// The last pedal record.
  const UiInputData& LastInput() const { return uiInputData; }
  /// The start gear is in use (until the first up-shift); the car's effects follow it.
  bool IsBoostStart() const { return isBoostStart; }
  bool isBoostStart = false;
  /// Turbo time 0..1.
  float TurboEvaluateTime() const { return turboEvaluateTime; }
  /// The map's and the car class's friction factors (InitFrictionCoef).
  float CarFrictionCoef() const { return carFrictionCoef; }
  float MapFrictionCoef() const { return mapFrictionCoef; }

  // --- the engine's rules, free of its state
  /// The gear after one step's shift check: the brake pedal selects the first gear; with a
  /// driving pedal the gear goes up when the body is faster than its top (not from the last
  /// gear) and down when slower than the lower gear's top; coasting only shifts down.
  static int ShiftedGear(const std::vector<Trnasmission>& gears, int gear, int speed, bool brakePedal, bool driving);
  /// Turbo time after a step of dt seconds: it rises while the gas is held, falls otherwise.
  static float TurboTimeAfter(float turboTime, float dt, bool gasHeld, float timeUp, float timeDown);
  /// A gear's force with the turbo's share (none in the last gear) and the skill's addition.
  static float TransmissionForce(const Trnasmission& gear, bool lastGear, float turboShare, float skillForce);
  /// carCoef x 0.5^(mapCoef x (gear + 1)).
  static float FrictionCoef(float carCoef, float mapCoef, int gear);

 protected:
  void FixedUpdate() override;

 private:
  // The steps of FixedUpdate, in order.
  void BuildTurbo(float dt, bool gas);
  void ShiftGears(int speed);
  void ApplyLandingTorque(float dt, int speed);
  void MeasureTilt(engine::Vector2 up);
  void DampWheelie();
  void MoveCentreOfMass();
  void PublishSpeedAndRpm(int speed);
  void KickDrivenWheels(float dt, int speed, engine::Vector2 up);

  void RefreshFrictions();
  void SetGear(int index);
  void DriveAxle(bool front, int gas, int brake);
  void CalcSpeed();
  void ChooseDrive(bool front, bool rear);
  engine::WheelJoint2D* FrontJoint() const;
  engine::WheelJoint2D* RearJoint() const;

  Settings settings_;

  // --- run time
  engine::Ref<CarController> carController;
  engine::Ref<CarData> carData;
  engine::Ref<Wheel> wheelF, wheelR;
  engine::Ref<Brake> brakeF, brakeR;
  engine::Ref<engine::Rigidbody2D> rbBody, rbFront, rbRear;
  UiInputData uiInputData;
  bool isInit = false;
  /// Exactly one of the two pedals is held.
  bool isGasPress = false;
  /// The drive mode in use: it starts as authored and follows the pedal when the car says so.
  bool isFront = false, isRear = true;
  bool isSimulationRPM = false;
  int numTransmission = 0;
  float speedEngine = 0;  ///< km/h, refreshed every 0.1 s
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
  bool isFrontDrive_ = false, isRearDrive_ = false;
  bool isMine_ = false;
  std::mt19937 random_{12345};
};
