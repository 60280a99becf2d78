/*
 * Looks up one key at a time in a JSON object and converts its value to the wanted type. The typed
 * readers share one path: an absent key returns the fallback silently, while a present value of
 * the wrong kind is logged through Wrong before the fallback is returned. Colour hands strings to
 * ParseColour, which reports failure by its result and logs nothing itself.
 */
#include "engine/ui/ConfigValues.h"

#include <cctype>

#include "engine/core/Log.h"

namespace engine::config {
namespace {
// The pointer refers into j, so it is good only while j is alive and unchanged. A j that is not an
// object counts as lacking the key.
const Json* Find(const Json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
void Wrong(const char* key, const char* want) { Log::Warning("Template value '", key, "' is not ", want, "; default used"); }
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // tolower is undefined for negative char values, hence the unsigned cast.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

bool Has(const Json& j, const char* key) { return Find(j, key) != nullptr; }

float Float(const Json& j, const char* key, float fallback) {
  const Json* v = Find(j, key);
  if (!v) return fallback;
  if (!v->is_number()) { Wrong(key, "a number"); return fallback; }
  return v->get<float>();
}

int Int(const Json& j, const char* key, int fallback) {
  const Json* v = Find(j, key);
  if (!v) return fallback;
  if (!v->is_number()) { Wrong(key, "a number"); return fallback; }
  // Range-checked as a double because converting an out-of-range value to int is undefined. A
  // fraction is cut towards zero: 2.9 gives 2, -2.9 gives -2.
  double d = v->get<double>();
  if (d < -2147483648.0 || d > 2147483647.0) { Wrong(key, "an int"); return fallback; }
  return static_cast<int>(d);
}

bool Bool(const Json& j, const char* key, bool fallback) {
  const Json* v = Find(j, key);
  if (!v) return fallback;
  if (!v->is_boolean()) { Wrong(key, "true or false"); return fallback; }
  return v->get<bool>();
}

std::string String(const Json& j, const char* key, std::string fallback) {
  const Json* v = Find(j, key);
  if (!v) return fallback;
  if (!v->is_string()) { Wrong(key, "a string"); return fallback; }
  return v->get<std::string>();
}

Vector2 Vec2(const Json& j, const char* key, Vector2 fallback) {
  const Json* v = Find(j, key);
  if (!v) return fallback;
  // The size is tested before the elements are touched; elements past the second are ignored.
  if (!v->is_array() || v->size() < 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
    Wrong(key, "[x, y]");
    return fallback;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

// out is written only on success, so the caller's value survives a failed parse.
bool ParseColour(std::string_view s, Color& out) {
  if (!s.empty() && s[0] == '#') {
    s.remove_prefix(1);
    if (s.size() != 3 && s.size() != 6 && s.size() != 8) return false;
    int v[8] = {};
    for (size_t i = 0; i < s.size(); ++i)
      if ((v[i] = Hex(s[i])) < 0) return false;
    if (s.size() == 3) {
      // One digit over 15 equals the doubled digit over 255: 8 gives 8/15, the same as hex 88,
      // 136/255.
      out = {v[0] / 15.f, v[1] / 15.f, v[2] / 15.f, 1};
      return true;
    }
    auto byte = [&](int i) { return (v[2 * i] * 16 + v[2 * i + 1]) / 255.f; };
    out = {byte(0), byte(1), byte(2), s.size() == 8 ? byte(3) : 1.f};
    return true;
  }
  std::string lower;
  for (char c : s) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Named { const char* name; Color c; };
  static const Named kNames[] = {
      {"white", {1, 1, 1, 1}},  {"black", {0, 0, 0, 1}},     {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},  {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},   {"magenta", {1, 0, 1, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"clear", {0, 0, 0, 0}},
  };
  for (auto& n : kNames)
    if (lower == n.name) {
      out = n.c;
      return true;
    }
  return false;
}

Color Colour(const Json& j, const char* key, Color fallback) {
  const Json* v = Find(j, key);
  if (!v) return fallback;
  if (v->is_string()) {
    Color c;
    // A failed parse falls through to the shared warning below.
    if (ParseColour(v->get<std::string>(), c)) return c;
  } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
    // Alpha starts at 1, so three channels give an opaque colour.
    float ch[4] = {1, 1, 1, 1};
    bool ok = true;
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_number()) ok = false;
      else ch[i] = Mathf::Clamp01((*v)[i].get<float>());
    }
    if (ok) return {ch[0], ch[1], ch[2], ch[3]};
  }
  Wrong(key, "a colour");
  return fallback;
}

int Enum(const Json& j, const char* key, std::initializer_list<const char*> names, int fallback) {
  const Json* v = Find(j, key);
  if (!v) return fallback;
  if (v->is_number_integer()) {
    int i = v->get<int>();
    if (i >= 0 && i < static_cast<int>(names.size())) return i;
  } else if (v->is_string()) {
    std::string s = v->get<std::string>();
    int i = 0;
    for (const char* n : names) {
      // The result is a position, so names must be listed in the numeric order of the enum a
      // caller casts it to.
      if (s == n) return i;
      ++i;
    }
  }
  Wrong(key, "one of the known names");
  return fallback;
}

}  // namespace engine::config
