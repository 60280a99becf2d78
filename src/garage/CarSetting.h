#pragma once
// A car's authored physics settings (assets/cars/<name>.json) and the gear records built from
// them. Each tunable is a pair (base, range) that the car's upgrade progress scales, linearly or
// through an authored curve. The asset is shared by every use of the car; a race works on its
// own copy (see CarData::Init).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CarCurve.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Math.h"

/// The displayed range of one car parameter (the workshop's bars).
struct CarParameterValue {
  float valMin = 0, valMax = 0;
};

class IMotorStep {
 public:
  virtual ~IMotorStep() = default;
  virtual float _forse() const = 0;
  virtual float _maxRpm() const = 0;  ///< degrees per second of wheel rotation
  virtual float _speed() const = 0;   ///< km/h
  virtual float _frictionLeft() const = 0;
  virtual float _frictionRight() const = 0;
};

/// One gear (or start-boost step): five linear values base + range * progress.
class MotorStep : public IMotorStep {
 public:
  engine::Vector2 m_forse, m_maxRpm, m_maxSpeed, m_frictionLeft, m_frictionRight;
  float m_progressForse = 0, m_progressRpm = 0, m_progressSpeed = 0, m_progressmFrictionLeft = 0,
        m_progressFrictionRight = 0;

  float _forse() const override { return m_forse.x + m_forse.y * m_progressForse; }
  float _maxRpm() const override { return m_maxRpm.x + m_maxRpm.y * m_progressRpm; }
  float _speed() const override { return m_maxSpeed.x + m_maxSpeed.y * m_progressSpeed; }
  float _frictionLeft() const override { return m_frictionLeft.x + m_frictionLeft.y * m_progressmFrictionLeft; }
  float _frictionRight() const override { return m_frictionRight.x + m_frictionRight.y * m_progressFrictionRight; }
  void SetProgress(float forse, float rpm, float speed, float frictionLeft, float frictionRight);

  float _speedMin() const { return m_maxSpeed.x; }
  float _speedUpgradeMax() const { return m_maxSpeed.x + m_maxSpeed.y; }
  float _maxRpmMin() const { return m_maxRpm.x; }
  float _maxRpmUpgradeMax() const { return m_maxRpm.x + m_maxRpm.y; }
  float _forseMin() const { return m_forse.x; }
  float _forseUpgradeMax() const { return m_forse.x + m_forse.y; }
  float _frictionLeftMin() const { return m_frictionLeft.x; }
  float _frictionLeftUpgradeMax() const { return m_frictionLeft.x + m_frictionLeft.y; }
  float _frictionRightMin() const { return m_frictionRight.x; }
  float _frictionRightUpgradeMax() const { return m_frictionRight.x + m_frictionRight.y; }

  static MotorStep FromJson(const engine::Json& j);
};

class IMotorCar {
 public:
  virtual ~IMotorCar() = default;
  virtual int _speedometerIsTwo() const = 0;
  virtual std::vector<MotorStep>& GetMotorStepsStarting() = 0;
  virtual std::vector<MotorStep>& GetMotorStepsDriver() = 0;
};

class MotorCar : public IMotorCar {
 public:
  engine::Vector2 m_speedometerValueMax;
  float m_speedometerIsTwo = 0;
  float m_speedometerIsTwoProgress = 0;
  float m_forseTM = 0, m_rpmTM = 0, m_speedTM = 0, m_progressmFrictionLeftTM = 0, m_progressmFrictionRightTM = 0;
  std::vector<MotorStep> ml_motorStart;   ///< start-boost steps 0, 1, 2
  std::vector<MotorStep> ml_motorDriver;  ///< driving gears, first gear first

  /// The first speedometer maximum below the switch progress, the second from it on.
  int _speedometerIsTwo() const override;
  std::vector<MotorStep>& GetMotorStepsStarting() override { return ml_motorStart; }
  std::vector<MotorStep>& GetMotorStepsDriver() override { return ml_motorDriver; }
  void SetMode(bool isCarTesting, float progress);
};

class IWheelSetting {
 public:
  virtual ~IWheelSetting() = default;
  virtual float _massa() const = 0;
  virtual float _frequency() const = 0;     ///< suspension frequency in Hz
  virtual float _dampingRatio() const = 0;  ///< suspension damping ratio
};

class WheelSetting : public IWheelSetting {
 public:
  float m_massa = 1;
  engine::Vector2 m_frequency;
  CarCurve mac_frequency;
  float m_frequencyTM = 0;
  engine::Vector2 m_dampingRatio;
  CarCurve mac_dampingRatio;
  float m_dampingRatioTM = 0;
  float _frequencyTM = 0, _dampingRatioTM = 0;

  float _massa() const override { return m_massa; }
  float _frequency() const override { return m_frequency.x + m_frequency.y * mac_frequency.Evaluate(_frequencyTM); }
  float _dampingRatio() const override {
    return m_dampingRatio.x + m_dampingRatio.y * mac_dampingRatio.Evaluate(_dampingRatioTM);
  }
  void SetMode(bool isCarTesting, float progress);
};

class ICarSetting {
 public:
  virtual ~ICarSetting() = default;
  virtual bool _isCarTestingInKadro() const = 0;
  virtual void SetMode(bool isCarTesting, float progress) = 0;
  virtual int id() const = 0;
  virtual const std::string& Name() const = 0;
  virtual float _bodyGravity() const = 0;
  virtual float _bodyMass() const = 0;
  virtual float _bodyRotationInAir() const = 0;
  virtual float _fuel() const = 0;
  virtual float _centerMassX() const = 0;
  virtual float _centerMassY() const = 0;
  virtual IMotorCar& _iMotorCar() = 0;
  virtual IWheelSetting& _iWheelLeft() = 0;
  virtual IWheelSetting& _iWheelRight() = 0;
};

class CarSetting : public ICarSetting {
 public:
  bool m_isCarTestingInKadro = false;
  bool m_isCarTesting = false;
  float m_progress = 0;
  int32_t m_id = 0;
  float m_bodyGravity = 1;
  float m_bodyMass = 1;
  float m_tahometrGreenStart = 0.6f, m_tahometrGreenEnd = 0.8f;
  float m_tahometerTimeToMaxFillUp = 1, m_tahometerTimeToMaxFillDown = 1;
  CarCurve mac_tahometrUp, mac_tahometrDown, shakeTahometerNetral;
  engine::Vector2 m_fuel;
  float m_fuelTM = 0;
  engine::Vector2 m_centerMassX;
  CarCurve mac_centerMassX;
  float m_centerMassX_TM = 0;
  engine::Vector2 m_centerMassY;
  CarCurve mac_centerMassY;
  float m_centerMassY_TM = 0;
  engine::Vector2 bodyRotationInAir;
  CarCurve mac_rotationInAir;
  float m_rotationInAir_TM = 0;
  engine::Vector2 maxAngularVelocity;
  CarCurve mac_maxAngularVelocity;
  float m_maxAngularVelocity_TM = 0;
  CarCurve smoothLimitRotateReduceCurve;
  MotorCar m_motorCar;
  WheelSetting m_wheelLeft;   ///< rear wheel
  WheelSetting m_wheelRight;  ///< front wheel
  /// The asset's name: also the name of the car's template under templates/cars/.
  std::string name;

  bool _isCarTestingInKadro() const override { return m_isCarTestingInKadro; }
  void SetMode(bool isCarTesting, float progress) override;
  int id() const override { return m_id; }
  const std::string& Name() const override { return name; }
  float _bodyGravity() const override { return m_bodyGravity; }
  float _bodyMass() const override { return m_bodyMass; }
  float _bodyRotationInAir() const override;
  float _fuel() const override;
  float _centerMassX() const override;
  float _centerMassY() const override;
  float _maxAngularVelocity() const;
  float _fuelUpgradeMax() const { return m_fuel.x + m_fuel.y; }
  float _fuelMin() const { return m_fuel.x; }
  IMotorCar& _iMotorCar() override { return m_motorCar; }
  IWheelSetting& _iWheelLeft() override { return m_wheelLeft; }
  IWheelSetting& _iWheelRight() override { return m_wheelRight; }

  /// The workshop's bar n (1..6); none for other n or when the gear list is too short.
  std::optional<CarParameterValue> GetPartParameterValue(int numPartValue) const;
  int GetCountIdsParameter() const { return 6; }

  /// Reads an asset document; missing values keep their defaults with a log line.
  static std::shared_ptr<CarSetting> FromJson(const engine::Json& doc, std::string name);
  /// Loads assets/cars/<name>.json once and keeps it for the run (null and a log line if missing).
  static std::shared_ptr<CarSetting> LoadAsset(std::string_view name);

 private:
  float TestOr(float tm) const { return m_isCarTesting ? tm : m_progress; }
};
