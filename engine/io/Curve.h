#pragma once
// Authored keyframed curves from float to float (fades, meters, car tuning), evaluated with
// cubic Hermite segments between keys.
#include <string_view>
#include <vector>

#include "engine/core/JsonFwd.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  /// Slopes (value per unit of time) arriving at and leaving the key; an infinite slope makes
  /// the segment a step that holds the left key's value.
  float inTangent = 0;
  float outTangent = 0;
};

/// What a curve does outside its keys' time range.
enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys are sorted by time; keys with equal times keep their order.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// A straight line from (t0, v0) to (t1, v1), clamped outside.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float value);

  /// The value at time; 0 for a curve without keys, the key's value for a single key.
  float Evaluate(float time) const;

  /// Inserts a key with flat tangents, keeping the keys sorted; returns its index.
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }
  /// The time of the last key (0 without keys).
  float LastKeyTime() const;
  float FirstKeyTime() const;

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  /// Reads {"keys": [{"time", "value", "inTangent", "outTangent"}, ...], "preWrapMode":
  /// "Clamp"|"Loop"|"PingPong", "postWrapMode": ...}; a key may also be an array
  /// [time, value, inTangent, outTangent] (tangents optional). Bad entries are logged with the
  /// context and skipped; anything unreadable gives an empty curve.
  static AnimationCurve FromJson(const Json& json, std::string_view context = {});
  Json ToJson() const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
