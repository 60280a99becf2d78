/*
 * Evaluates keyframed curves and converts them to and from JSON. Evaluate first brings a time
 * outside the keys into their range by the wrap mode, then finds the two keys around it by binary
 * search and blends them with a cubic Hermite polynomial. That search needs the keys sorted by
 * time, which the constructor and AddKey both ensure; FromJson builds its result through the
 * constructor.
 */
#include "engine/io/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"

namespace engine {
namespace {

float Hermite(const Keyframe& a, const Keyframe& b, float t) {
  float dt = b.time - a.time;
  // Written as a negation so that a NaN length also returns here, before the division by dt.
  if (!(dt > 0)) return a.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // The tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. From
  // (0, 0) to (2, 4) with slopes of 2, t = 1 gives 0.5 + 2 - 0.5 = 2, on the straight line.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Maps t into [start, end] by the wrap mode.
float Wrap(float t, float start, float end, WrapMode mode) {
  float len = end - start;
  if (!(len > 0) || mode == WrapMode::Clamp) return std::clamp(t, start, end);
  // A ping-pong period is there and back, twice the length. With keys from 1 to 3, t = 4 gives u =
  // 3, which folds back to 1 and returns 2.
  float u = std::fmod(t - start, mode == WrapMode::Loop ? len : 2 * len);
  // fmod keeps the sign of its first argument, so times before start come out negative and need
  // one more period.
  if (u < 0) u += mode == WrapMode::Loop ? len : 2 * len;
  if (mode == WrapMode::PingPong && u > len) u = 2 * len - u;
  return start + u;
}

WrapMode ParseWrap(const Json& json, std::string_view key, std::string_view context) {
  std::string s = json::GetString(json, key, "Clamp", context);
  if (s == "Clamp" || s == "ClampForever" || s == "Once" || s == "Default") return WrapMode::Clamp;
  if (s == "Loop") return WrapMode::Loop;
  if (s == "PingPong") return WrapMode::PingPong;
  Log::Warning("curve: unknown wrap mode \"", s, "\"", context.empty() ? "" : " in ", context);
  return WrapMode::Clamp;
}

// Gives names that ParseWrap reads back to the same mode.
const char* WrapName(WrapMode m) {
  switch (m) {
    case WrapMode::Loop:
      return "Loop";
    case WrapMode::PingPong:
      return "PingPong";
    default:
      return "Clamp";
  }
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // The same slope at both keys makes the cubic a straight line. Reversed times work too: the
  // constructor sorts the keys and the slope is unchanged.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0, value, 0, 0}}); }

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
  float start = keys_.front().time, end = keys_.back().time;
  // A time exactly at the end is not wrapped: looping over 0 to 2, time 2 gives the last key's
  // value but time 4 the first's.
  if (time < start) time = Wrap(time, start, end, preWrapMode);
  else if (time > end) time = Wrap(time, start, end, postWrapMode);
  if (time <= start) return keys_.front().value;
  if (time >= end) return keys_.back().value;
  // First key after time; the segment is [it - 1, it].
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  return Hermite(*(it - 1), *it, time);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

int AnimationCurve::AddKey(const Keyframe& key) {
  // A new key goes after those with the same time, the order the stable sort also keeps.
  auto it =
      std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::LastKeyTime() const { return keys_.empty() ? 0 : keys_.back().time; }
float AnimationCurve::FirstKeyTime() const { return keys_.empty() ? 0 : keys_.front().time; }

AnimationCurve AnimationCurve::FromJson(const Json& j, std::string_view context) {
  const Json* keys = nullptr;
  if (j.is_array()) keys = &j;
  else if (j.is_object()) keys = json::GetArray(j, "keys", context);
  if (!keys) {
    Log::Warning("curve: no keys", context.empty() ? "" : " in ", context);
    return {};
  }
  std::vector<Keyframe> out;
  out.reserve(keys->size());
  for (const Json& k : *keys) {
    Keyframe f;
    bool ok = true;
    if (k.is_array()) {
      float* slots[] = {&f.time, &f.value, &f.inTangent, &f.outTangent};
      // Two to four numbers are accepted; tangents left out stay 0.
      ok = k.size() >= 2 && k.size() <= 4;
      for (size_t i = 0; ok && i < k.size(); ++i) {
        auto d = json::AsDouble(k[i]);
        ok = d.has_value();
        if (ok) *slots[i] = static_cast<float>(*d);
      }
    } else if (k.is_object()) {
      ok = k.contains("time") && k.contains("value");
      f.time = json::GetFloat(k, "time", 0, context);
      f.value = json::GetFloat(k, "value", 0, context);
      f.inTangent = json::GetFloat(k, "inTangent", 0, context);
      f.outTangent = json::GetFloat(k, "outTangent", 0, context);
    } else {
      ok = false;
    }
    // Sorting needs comparable times, so a time that is not finite drops the key. Tangents are not
    // tested, as an infinite one means a step.
    if (!ok || !std::isfinite(f.time)) {
      Log::Warning("curve: skipped a malformed key", context.empty() ? "" : " in ", context);
      continue;
    }
    out.push_back(f);
  }
  AnimationCurve c(std::move(out));
  // A bare array has no place for wrap modes, so both stay Clamp.
  if (j.is_object()) {
    c.preWrapMode = ParseWrap(j, "preWrapMode", context);
    c.postWrapMode = ParseWrap(j, "postWrapMode", context);
  }
  return c;
}

Json AnimationCurve::ToJson() const {
  Json keys = Json::array();
  for (auto& k : keys_)
    keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
  return {{"keys", std::move(keys)}, {"preWrapMode", WrapName(preWrapMode)}, {"postWrapMode", WrapName(postWrapMode)}};
}

}  // namespace engine
