#pragma once
// The dashboard's needle models: each eases its shown position toward the car's value with its
// own speeds, so a needle never jumps. The tachometer idles with a shake, and before the go
// signal a simulated engine (revved by the gas pedal) drives it instead of the real one. The
// needle widgets that show the positions sit on the dashboard (see DashboardNeedles.h).
#include "core/CarCurve.h"

class IMeter {
 public:
  virtual ~IMeter() = default;
  /// The car's value that fills the dial (rpm of the gear, top speed, fuel capacity).
  virtual void SetMaxValue(float maxVal) = 0;
  /// Advances by one frame of timeFrame seconds toward the car's value originVal; the needle
  /// position, 0 (dial start) to 1 (dial end).
  virtual float GetCurrentFrameValue(float originVal, float timeFrame) = 0;
  virtual void SetPosition(float percent) = 0;
  virtual float GetCurrentPosition() const = 0;
  /// +1 revs the simulated engine, -1 lets it fall, 0 holds it; the other models ignore it.
  virtual void SetDir(int dir) = 0;
  /// The car was lost: the needle sinks to 0 and stays there.
  virtual void CarDie() = 0;
};

/// The real engine's tachometer: rises with factor 1 / (timeUp x 0.5) and falls with factor
/// 1 / (timeDown x 0.233) per second of the remaining distance; at idle it plays the shake curve.
class RaceTahometer : public IMeter {
 public:
  /// Times in seconds to fill and empty the dial.
  RaceTahometer(float timeUp, float timeDown, CarCurve shake);

  void SetMaxValue(float maxVal) override { maxParam = maxVal; }
  float GetCurrentFrameValue(float originVal, float timeFrame) override;
  void SetPosition(float percent) override { currentProgress = percent; }
  float GetCurrentPosition() const override { return currentProgress; }
  void SetDir(int) override {}
  void CarDie() override;
  bool IsShaking() const { return isShakenetral; }

 private:
  float maxParam = 0;
  float currentProgress = 0;
  float speedUp = 0, speedDown = 0;
  float timerShake = 0;
  bool isShakenetral = false;
  bool isDie = false;
  CarCurve shakeNetral;
};

/// The tachometer before the go signal: the pedal's direction moves a position at 1 / timeUp
/// per second up and 1 / timeDown down; the shown value is the rise curve at that position
/// while revving, the fall curve otherwise. At the bottom it plays the shake curve at 15 per
/// second.
class SimulateTahometr : public IMeter {
 public:
  SimulateTahometr(float timeUp, CarCurve rise, float timeDown, CarCurve fall, CarCurve shake);

  void SetMaxValue(float) override {}
  /// The value is not used: the pedal sets the direction.
  float GetCurrentFrameValue(float originVal, float timeFrame) override;
  void SetPosition(float percent) override { currentProgress = percent; }
  /// The curve value of the stored position (as the needle shows it).
  float GetCurrentPosition() const override;
  void SetDir(int dir) override { direction = dir; }
  void CarDie() override {}

  float _tahometrUpSpeed() const { return m_tahometrUpSpeed > 0 ? 1.f / m_tahometrUpSpeed : 0.f; }
  float _tahometrDownSpeed() const { return m_tahometrDownSpeed > 0 ? 1.f / m_tahometrDownSpeed : 0.f; }
  float GetTahometrUpValue(float v) const { return mac_tahometrUp.Evaluate(v); }
  float GetTahometrDownValue(float v) const { return mac_tahometrDown.Evaluate(v); }
  bool IsShaking() const { return isShakenetral; }
  /// The stored position before the curves.
  float RawPosition() const { return currentProgress; }

 private:
  float maxParam = 0;
  float currentProgress = 0;
  /// Seconds to fill the dial.
  float m_tahometrUpSpeed = 1;
  CarCurve mac_tahometrUp;
  /// Seconds to empty the dial.
  float m_tahometrDownSpeed = 1;
  CarCurve mac_tahometrDown;
  CarCurve shakeNetral;
  int direction = 0;
  float timerShake = 0;
  bool isShakenetral = false;
  float speedShake = 15;
};

/// Eases toward value / max (clamped to 0..1) with factor 8.9 per second.
class RaceSpeedometer : public IMeter {
 public:
  RaceSpeedometer(float, float) {}
  void SetMaxValue(float maxVal) override { maxParam = maxVal; }
  float GetCurrentFrameValue(float originVal, float timeFrame) override;
  void SetPosition(float percent) override { currentProgress = percent; }
  float GetCurrentPosition() const override { return currentProgress; }
  void SetDir(int) override {}
  void CarDie() override {}

 private:
  float maxParam = 0, currentProgress = 0, percentVal = 0, speed = 8.9f;
};

/// Eases toward value / max (not clamped) with factor 2 per second; fed the fuel used, so the
/// needle travels toward the dial's end as the tank empties.
class RaceFuelometer : public IMeter {
 public:
  RaceFuelometer(float, float) {}
  void SetMaxValue(float maxVal) override { maxParam = maxVal; }
  float GetCurrentFrameValue(float originVal, float timeFrame) override;
  void SetPosition(float percent) override { currentProgress = percent; }
  float GetCurrentPosition() const override { return currentProgress; }
  void SetDir(int) override {}
  void CarDie() override {}

 private:
  float maxParam = 0, currentProgress = 0, percentVal = 0, speed = 2;
};
