/*
 * Looks values up by key in a JSON object and converts them to engine types, falling back to the
 * caller's default. Each reader goes through Find, which tells a missing key (silent) from a
 * present one, and reports a value of the wrong type through Mistyped. The readers keep no state,
 * so they can be called in any order.
 */
#pragma once
// Typed reads of template values that never throw: a missing key keeps the default, a mistyped
// one keeps it too and says so in the log.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine::config {

// Returns null both for a missing key and when j is not an object. The pointer refers into j, so
// it is good only while j lives unchanged.
inline const Json* Find(const Json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

inline void Mistyped(std::string_view key, const Json& v, std::string_view want) {
  Log::Warning("Template value '", key, "' should be ", want, ", got ", v.dump(), "; default kept");
}

inline float Float(const Json& j, std::string_view key, float def) {
  const Json* v = Find(j, key);
  if (!v) return def;
  if (v->is_number()) return v->get<float>();
  Mistyped(key, *v, "a number");
  return def;
}

inline int Int(const Json& j, std::string_view key, int def) {
  const Json* v = Find(j, key);
  if (!v) return def;
  // Only JSON integers pass: 3 is read, while 3.0 is a float and keeps the default.
  if (v->is_number_integer()) return v->get<int>();
  Mistyped(key, *v, "an integer");
  return def;
}

inline bool Bool(const Json& j, std::string_view key, bool def) {
  const Json* v = Find(j, key);
  if (!v) return def;
  if (v->is_boolean()) return v->get<bool>();
  Mistyped(key, *v, "true or false");
  return def;
}

inline std::string String(const Json& j, std::string_view key, std::string def) {
  const Json* v = Find(j, key);
  if (!v) return def;
  if (v->is_string()) return v->get<std::string>();
  Mistyped(key, *v, "a string");
  return def;
}

inline bool IsVec2(const Json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }

inline Vector2 Vec2(const Json& j, std::string_view key, Vector2 def) {
  const Json* v = Find(j, key);
  if (!v) return def;
  if (IsVec2(*v)) return {(*v)[0].get<float>(), (*v)[1].get<float>()};
  // An {"x", "y"} object is accepted as well. The contains checks come first because the const
  // operator[] needs the key to exist.
  if (v->is_object() && v->contains("x") && v->contains("y") && (*v)["x"].is_number() && (*v)["y"].is_number())
    return {(*v)["x"].get<float>(), (*v)["y"].get<float>()};
  Mistyped(key, *v, "[x, y]");
  return def;
}

/// [[x, y], ...]; a bad point drops the whole list (a partial outline would be a different shape).
inline bool Points(const Json& j, std::string_view key, std::vector<Vector2>& out) {
  const Json* v = Find(j, key);
  if (!v) return false;
  if (!v->is_array()) {
    Mistyped(key, *v, "a list of [x, y] points");
    return false;
  }
  // Points gather in a local list, so out keeps its old contents on failure. An empty array
  // succeeds and empties out.
  std::vector<Vector2> pts;
  for (auto& p : *v) {
    if (!IsVec2(p)) {
      Mistyped(key, p, "[x, y]");
      return false;
    }
    pts.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  out = std::move(pts);
  return true;
}

inline Color ColorValue(const Json& j, std::string_view key, Color def) {
  const Json* v = Find(j, key);
  if (!v) return def;
  if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
    bool ok = true;
    for (auto& c : *v) ok = ok && c.is_number();
    // Three components give an opaque colour: alpha becomes 1.
    if (ok) return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), v->size() == 4 ? (*v)[3].get<float>() : 1.f};
  }
  Mistyped(key, *v, "[r, g, b] or [r, g, b, a]");
  return def;
}

}  // namespace engine::config
