#pragma once
// The run-time values of one car: built from its settings asset and its upgrade record at
// initialisation, then read and written by the controller, engine, recorder and dashboard.
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "car/CarSettingsUpgrade.h"
#include "core/CarCurve.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "garage/CarSetting.h"

/// One gear of the running car.
struct EngineTrnasmission {
  float force = 0;
  float maxRPM = 0;    ///< degrees per second of wheel rotation
  float maxSpeed = 0;  ///< km/h
  float frontFriction = 0, rearFriction = 0;
  float FrontFriction() const { return frontFriction; }
  float RearFriction() const { return rearFriction; }
  EngineTrnasmission& Set(const IMotorStep& step);
};

class CarData : public engine::Component {
 public:
  /// A value with a base and a current value; changing the current raises an event (old, new).
  template <class T>
  class Params {
   public:
    Params() = default;
    explicit Params(T base) { SetBase(base); }
    T Base() const { return base_; }
    void SetBase(T v) {
      base_ = v;
      SetCurrent(v);
    }
    T Current() const { return current_; }
    void SetCurrent(T v) {
      if (!onChangeCorrent.Empty()) onChangeCorrent.Invoke(current_, v);
      current_ = v;
    }
    engine::Event<T, T> onChangeCorrent;

   private:
    T base_{};
    T current_{};
  };

  bool isMine = false;
  float tachometerTimeToMaxFillUp = 1, tachometerTimeToMaxFillDown = 1;
  int uiSpeedMax = 0;
  Params<float> dmgReduce, sandReduce, marshReduce, waterReduce, iceReduce;
  float addXCenterMass = 0, addYCenterMass = 0;
  Params<float> rpm, speed, forse;
  Params<int> numTransmission;
  std::vector<EngineTrnasmission> transmissions;
  std::array<EngineTrnasmission, 3> transmissionsStart{};
  Params<float> BodyGravity, BodyMass, WheelsFrontMass, WheelsRearMass;
  Params<float> freqRearUp, dampRearUp, freqFrontUp, dampFrontUp;
  Params<int> RotationSpeed, maxAngularVelocity;
  CarCurve smoothLimitRotateReduceCurve;
  /// The upgrade record's route lists (shared: what the recorder appends lands in the record).
  std::shared_ptr<std::vector<CarStampBehaviur>> listCarStampBehaviurs =
      std::make_shared<std::vector<CarStampBehaviur>>();
  std::shared_ptr<std::vector<CarStampControl>> listCarStampControls = std::make_shared<std::vector<CarStampControl>>();
  /// Fuel units; the controller burns the current value.
  Params<float> fuel;
  /// This car's own copy of its settings asset (several cars of one model each keep their own
  /// upgrade progress).
  std::shared_ptr<CarSetting> carSetting;
  CarSettingsUpgrade* carSettingsUpgrade = nullptr;
  bool IsTahometerSimulateMode = false;

  /// Builds the run-time values; the asset is copied first, so the shared asset is not changed.
  void Init(const CarSetting& setting, CarSettingsUpgrade& upgrade);
  /// The tachometer's green zone (needle positions) for the start boost.
  engine::Vector2 GetTuhometerBoostZone() const;
  const CarCurve* GetTuhometerSpeedUpCurve() const;
  const CarCurve* GetTuhometerSpeedDownCurve() const;
  const CarCurve* GetTuhometerShakeNetralCurve() const;
  /// The engine progress that scales the fuel burn.
  float GetEnginePrcenttProgress() const;
};
