/*
 * Computes needle positions frame by frame from a car value or, for the simulated tachometer, from
 * the pedal's direction. Each model keeps its position between calls, so the caller passes the
 * frame time and calls once per frame. The real dials cover a share of the remaining distance each
 * frame, while the simulated one moves at a constant rate and shapes the result with curves.
 */
#include "race/hud/DashboardMeters.h"

#include <cmath>
#include <utility>

#include "engine/core/Math.h"

namespace {
/// value / max; a dial without a maximum (or a value that is not a number) reads 0 rather than
/// spreading NaN into the needle.
float Ratio(float value, float max) {
  // Written as !(max > 0) so that a NaN maximum is caught as well as zero and negative ones.
  if (!(max > 0) || !std::isfinite(value)) return 0.f;
  return value / max;
}
/// The position moves from p toward t by (t - p) x k, with k clamped to [0, 1].
float Ease(float p, float t, float k) { return engine::Mathf::Lerp(p, t, std::isfinite(k) ? k : 1.f); }
/// dt / seconds, where a dial that fills in no time fills at once.
float Step(float dt, float seconds) { return seconds > 0 ? dt / seconds : (dt > 0 ? 1.f : 0.f); }
}  // namespace

// ---------------------------------------------------------------- race tachometer

RaceTahometer::RaceTahometer(float timeUp, float timeDown, CarCurve shake)
    : speedUp(timeUp > 0 ? 1.f / (timeUp * 0.5f) : 1e6f),
      speedDown(timeDown > 0 ? 1.f / (timeDown * 0.233f) : 1e6f),
      shakeNetral(std::move(shake)) {}

float RaceTahometer::GetCurrentFrameValue(float value, float dt) {
  float a = engine::Mathf::Clamp01(isDie ? 0.f : Ratio(value, maxParam));
  // The idle shake waits until the needle has sunk below 0.03, so it does not cut in from high on
  // the dial. A lost car never starts it.
  if (!isDie && a == 0 && !isShakenetral && currentProgress < 0.03f) {
    isShakenetral = true;
    timerShake = 0;
  }
  if (a > 0) isShakenetral = false;
  // With timeUp 0.5 the rising factor is 1 / 0.25 = 4; at dt 0.02 the needle covers 0.08 of the
  // gap, so from 0.5 toward 1 it reaches 0.54.
  const float speed = a < currentProgress ? speedDown : a > currentProgress ? speedUp : 0.f;
  currentProgress = engine::Mathf::Clamp01(currentProgress);
  if (isShakenetral) {
    timerShake += dt * 10.f;
    // The stored position is left alone during the shake, so the next rise starts from there.
    return shakeNetral.Evaluate(timerShake);
  }
  currentProgress = Ease(currentProgress, a, speed * dt);
  return currentProgress;
}

void RaceTahometer::CarDie() {
  isShakenetral = false;
  isDie = true;
}

// ---------------------------------------------------------------- simulated tachometer

SimulateTahometr::SimulateTahometr(float timeUp, CarCurve rise, float timeDown, CarCurve fall, CarCurve shake)
    : m_tahometrUpSpeed(timeUp),
      mac_tahometrUp(std::move(rise)),
      m_tahometrDownSpeed(timeDown),
      mac_tahometrDown(std::move(fall)),
      shakeNetral(std::move(shake)) {}

float SimulateTahometr::GetCurrentFrameValue(float, float dt) {
  if (direction > 0) {
    isShakenetral = false;
    // The position is linear in time: with 0.8 s to fill, a frame of 0.02 s adds 0.025. Revving
    // also ends the shake.
    currentProgress += Step(dt, m_tahometrUpSpeed) * static_cast<float>(direction);
  } else if (isShakenetral) {
    timerShake += speedShake * dt;
    currentProgress = shakeNetral.Evaluate(timerShake);
  } else {
    currentProgress += Step(dt, m_tahometrDownSpeed) * static_cast<float>(direction);
  }
  if (currentProgress > 1) currentProgress = 1;
  // Falling past the bottom starts the shake from the beginning of its curve. Landing exactly on 0
  // does not.
  if (currentProgress < 0) {
    currentProgress = 0;
    isShakenetral = true;
    timerShake = 0;
  }
  return GetCurrentPosition();
}

float SimulateTahometr::GetCurrentPosition() const {
  // Rise and fall read the same stored position through different curves, so the shown value can
  // change with the direction alone.
  return direction > 0 ? mac_tahometrUp.Evaluate(currentProgress) : mac_tahometrDown.Evaluate(currentProgress);
}

// ---------------------------------------------------------------- speed and fuel

float RaceSpeedometer::GetCurrentFrameValue(float value, float dt) {
  percentVal = engine::Mathf::Clamp01(Ratio(value, maxParam));
  currentProgress = Ease(engine::Mathf::Clamp01(currentProgress), percentVal, speed * dt);
  return currentProgress;
}

float RaceFuelometer::GetCurrentFrameValue(float value, float dt) {
  // The target may exceed 1, but the stored position is clamped before each step: from 1 toward
  // 1.2 at dt 0.02 the result is 1 + 0.2 x 0.04 = 1.008.
  percentVal = Ratio(value, maxParam);
  currentProgress = Ease(engine::Mathf::Clamp01(currentProgress), percentVal, speed * dt);
  return currentProgress;
}
