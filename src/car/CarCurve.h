#pragma once
// An authored curve of the car's settings, read from JSON and evaluated at a progress value.
#include <vector>

#include "engine/core/Json.h"

class CarCurve {
 public:
  struct Key {
    float time = 0, value = 0;
  };
  CarCurve() = default;
  explicit CarCurve(std::vector<Key> keys);
  /// Constant curve.
  static CarCurve Constant(float value) { return CarCurve({{0, value}}); }

  /// The value at t; before the first and after the last key the end values hold; an empty
  /// curve is 0.
  float Evaluate(float t) const;
  /// Multiplies every key value (used to give one car its own stiffer spring curve).
  void ScaleValues(float factor);
  bool Empty() const { return keys_.empty(); }
  const std::vector<Key>& Keys() const { return keys_; }

  /// Reads [[t, v], ...] or {"keys": [{"time", "value"}, ...]}; bad input gives an empty curve
  /// and a log line.
  static CarCurve FromJson(const engine::Json& j);

 private:
  std::vector<Key> keys_;
};
