#pragma once
// An authored curve of the car's settings and tuning, evaluated at a progress value, speed or
// distance. A thin layer over the engine's keyframed curve that also reads the short authored
// form (a bare list of [time, value] keys, or a single number) and scales one car's copy.
#include <vector>

#include "engine/core/JsonFwd.h"
#include "engine/io/Curve.h"

class CarCurve {
 public:
  struct Key {
    float time = 0, value = 0;
  };
  CarCurve() = default;
  /// Keys with flat tangents.
  explicit CarCurve(const std::vector<Key>& keys);
  explicit CarCurve(engine::AnimationCurve curve) : curve_(std::move(curve)) {}
  static CarCurve Constant(float value) { return CarCurve(engine::AnimationCurve::Constant(value)); }

  /// The value at t; the end values hold outside the keys; an empty curve is 0.
  float Evaluate(float t) const { return curve_.Evaluate(t); }
  /// Multiplies every key value and slope (used to give one car its own stiffer spring curve).
  void ScaleValues(float factor);
  bool Empty() const { return curve_.Length() == 0; }
  const engine::AnimationCurve& Curve() const { return curve_; }

  /// Reads [[t, v], ...], a number, or the engine curve's own form {"keys": [...]}; bad input
  /// gives an empty curve and a log line.
  static CarCurve FromJson(const engine::Json& j);

 private:
  engine::AnimationCurve curve_;
};
