/*
 * Keeps an authored curve as keys in time order and blends smoothly between them. FromJson turns
 * the accepted input shapes into keys and passes them to the constructor, whose sort lets Evaluate
 * find the surrounding pair with one forward scan.
 */
#include "car/CarCurve.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"

CarCurve::CarCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their authored order and form a step: with (1, 5), (1, 9)
  // and a later key, t = 1 gives 5 and anything just above starts from 9.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float CarCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  for (size_t i = 1; i < keys_.size(); ++i) {
    const Key& a = keys_[i - 1];
    const Key& b = keys_[i];
    if (t <= b.time) {
      float span = b.time - a.time;
      if (span <= 0) return b.value;
      // Smooth between keys with flat tangents at each key, as the authoring tool's default.
      float u = (t - a.time) / span;
      // With keys (0, 0) and (1, 10), t = 0.25 gives s = 0.0625 * 2.5 = 0.156, so the result is
      // about 1.56 where a straight line gives 2.5.
      float s = u * u * (3 - 2 * u);
      return a.value + (b.value - a.value) * s;
    }
  }
  return keys_.back().value;
}

void CarCurve::ScaleValues(float factor) {
  for (auto& k : keys_) k.value *= factor;
}

CarCurve CarCurve::FromJson(const engine::Json& j) {
  std::vector<Key> keys;
  const engine::Json* list = &j;
  if (j.is_object()) list = engine::json::GetArray(j, "keys", "car curve");
  if (!list || !list->is_array()) {
    // A bare number also counts as valid input and becomes a constant curve.
    if (j.is_number()) return Constant(j.get<float>());
    engine::Log::Warning("car curve is not a list of keys; using an empty curve");
    return {};
  }
  for (auto& k : *list) {
    std::optional<double> t, v;
    if (k.is_array() && k.size() >= 2) {
      t = engine::json::AsDouble(k[0]);
      v = engine::json::AsDouble(k[1]);
    } else if (k.is_object()) {
      if (k.contains("time")) t = engine::json::AsDouble(k["time"]);
      if (k.contains("value")) v = engine::json::AsDouble(k["value"]);
    }
    if (!t || !v) {
      engine::Log::Warning("car curve key is malformed; skipped");
      continue;
    }
    keys.push_back({static_cast<float>(*t), static_cast<float>(*v)});
  }
  return CarCurve(std::move(keys));
}
