/*
 * Builds car curves from plain keys or JSON and rescales them by rebuilding the engine curve from
 * changed keys.
 */
#include "core/CarCurve.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

CarCurve::CarCurve(const std::vector<Key>& keys) {
  std::vector<engine::Keyframe> frames;
  frames.reserve(keys.size());
  for (auto& k : keys) frames.push_back({k.time, k.value, 0, 0});
  curve_ = engine::AnimationCurve(std::move(frames));
}

void CarCurve::ScaleValues(float factor) {
  std::vector<engine::Keyframe> frames = curve_.Keys();
  for (auto& k : frames) {
    // Slopes are value per time, so they scale along to keep the shape: factor 2 turns value 3
    // with slope 1.5 into 6 and 3.
    k.value *= factor;
    k.inTangent *= factor;
    k.outTangent *= factor;
  }
  engine::AnimationCurve scaled(std::move(frames));
  // The new curve is built from keys alone, so the wrap modes are carried over by hand.
  scaled.preWrapMode = curve_.preWrapMode;
  scaled.postWrapMode = curve_.postWrapMode;
  curve_ = std::move(scaled);
}

CarCurve CarCurve::FromJson(const engine::Json& j) {
  if (j.is_number()) return Constant(j.get<float>());
  // Wrapping the bare list as "keys" lets one engine parser read both forms.
  if (j.is_array()) return CarCurve(engine::AnimationCurve::FromJson(engine::Json{{"keys", j}}, "car curve"));
  if (j.is_object()) return CarCurve(engine::AnimationCurve::FromJson(j, "car curve"));
  engine::Log::Warning("car curve is not a list of keys; using an empty curve");
  return {};
}
