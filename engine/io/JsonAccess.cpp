/*
 * Reads typed values out of JSON whose fields may be missing, null or of the wrong type. The As
 * functions convert a single value or return nullopt; the Get functions look up a key through the
 * logging Find, convert what they find and otherwise fall back, mostly to the caller's default. A
 * missing key is logged at debug level, a wrong type as a warning. Parse turns text into a
 * document after limiting its nesting. Pointers handed out refer into the object passed in and
 * last no longer than it does.
 */
#include "engine/io/JsonAccess.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine::json {
namespace {

const char* TypeName(const Json& v) { return v.type_name(); }

// Finds key in obj; logs and returns null when obj is not an object or the key is missing/null.
const Json* Find(const Json& obj, std::string_view key, std::string_view context) {
  if (!obj.is_object()) {
    Log::Warning("json: expected an object holding \"", key, "\" but got ", TypeName(obj),
                 context.empty() ? "" : " in ", context);
    return nullptr;
  }
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) {
    Log::Debug("json: no \"", key, "\"", context.empty() ? "" : " in ", context);
    return nullptr;
  }
  return &*it;
}

// Returns 0 to 15, or -1 for anything that is not a hex digit, which ParseColour uses to reject
// the text.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Shared path for converters that return an optional: an empty result logs want as the expected
// form and gives def.
template <class T, class Convert>
T GetWith(const Json& obj, std::string_view key, T def, std::string_view context, const char* want, Convert convert) {
  const Json* v = Find(obj, key, context);
  if (!v) return def;
  if (auto out = convert(*v)) return *out;
  WrongType(key, *v, want, context);
  return def;
}

template <class T>
T GetIntegral(const Json& obj, std::string_view key, T def, std::string_view context, const char* want) {
  const Json* v = Find(obj, key, context);
  if (!v) return def;
  auto i = AsInt64(*v);
  // The range is tested at 64 bits, before the cast could cut the value: 3000000000 read as
  // int32_t exceeds 2147483647 and gives def.
  if (!i || *i < std::numeric_limits<T>::min() || *i > std::numeric_limits<T>::max()) {
    WrongType(key, *v, want, context);
    return def;
  }
  return static_cast<T>(*i);
}

}  // namespace

// Simple values are printed as they are; arrays and objects are named by type alone, which keeps a
// large one out of the log.
void WrongType(std::string_view key, const Json& v, const char* want, std::string_view context) {
  Log::Warning("json: \"", key, "\" is ", v.is_primitive() ? v.dump() : TypeName(v), ", expected ", want,
               context.empty() ? "" : " in ", context);
}

// The silent counterpart of the three-argument Find: null counts as missing here too, but nothing
// is logged.
const Json* Find(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() || it->is_null() ? nullptr : &*it;
}

std::optional<engine::Vector2> AsVec2(const Json& v) {
  if (!v.is_array() || v.size() != 2) return std::nullopt;
  auto x = AsDouble(v[0]), y = AsDouble(v[1]);
  if (!x || !y) return std::nullopt;
  return engine::Vector2{static_cast<float>(*x), static_cast<float>(*y)};
}

// Takes "#RRGGBB", "#RRGGBBAA" or a name from the table in any letter case. On false, out is left
// untouched.
bool ParseColour(std::string_view s, engine::Color& out) {
  if (!s.empty() && s[0] == '#') {
    s.remove_prefix(1);
    // This also keeps the digit loop within the eight slots of d.
    if (s.size() != 6 && s.size() != 8) return false;
    int d[8] = {};
    for (size_t i = 0; i < s.size(); ++i)
      if ((d[i] = Hex(s[i])) < 0) return false;
    // For "#FF8000", byte(1) joins the digits 8 and 0 to 128 and returns 128/255, about 0.502.
    auto byte = [&](int i) { return static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.f; };
    out = {byte(0), byte(1), byte(2), s.size() == 8 ? byte(3) : 1.f};
    return true;
  }
  std::string lower;
  for (char c : s) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Named {
    const char* name;
    engine::Color c;
  };
  static const Named kNames[] = {
      {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"clear", {0, 0, 0, 0}},
      {"lime", {0, 1, 0, 1}},
  };
  for (auto& n : kNames)
    if (lower == n.name) {
      out = n.c;
      return true;
    }
  return false;
}

std::optional<engine::Color> AsColour(const Json& v) {
  if (v.is_string()) {
    engine::Color c;
    if (ParseColour(v.get_ref<const std::string&>(), c)) return c;
    return std::nullopt;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return std::nullopt;
  // Alpha stays 1 when the array has three components.
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    auto d = AsDouble(v[i]);
    if (!d) return std::nullopt;
    ch[i] = engine::Mathf::Clamp01(static_cast<float>(*d));
  }
  return engine::Color{ch[0], ch[1], ch[2], ch[3]};
}

std::optional<int64_t> AsInt64(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  // Whole floats count as integers: 3.0 gives 3 and 1e3 gives 1000, while 2.5 is refused. The
  // range test must come before the cast, which is undefined for a double that does not fit.
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
      return std::nullopt;
    return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

// A Json number built in code can hold infinity or NaN; both are refused, so callers can rely on a
// finite value.
std::optional<double> AsDouble(const Json& v) {
  if (v.is_number() && std::isfinite(v.get<double>())) return v.get<double>();
  return std::nullopt;
}

int32_t GetInt(const Json& obj, std::string_view key, int32_t def, std::string_view context) {
  return GetIntegral<int32_t>(obj, key, def, context, "a 32-bit integer");
}

// The check covers def too: a missing key with a def of -1 logs the warning and returns 0.
int32_t GetCount(const Json& obj, std::string_view key, int32_t def, std::string_view context) {
  const int32_t v = GetInt(obj, key, def, context);
  if (v >= 0) return v;
  Log::Warning("json: \"", key, "\" is ", v, ", a count below 0; read as 0", context.empty() ? "" : " in ", context);
  return 0;
}

int64_t GetInt64(const Json& obj, std::string_view key, int64_t def, std::string_view context) {
  return GetIntegral<int64_t>(obj, key, def, context, "a 64-bit integer");
}

double GetDouble(const Json& obj, std::string_view key, double def, std::string_view context) {
  const Json* v = Find(obj, key, context);
  if (!v) return def;
  if (auto d = AsDouble(*v)) return *d;
  WrongType(key, *v, "a number", context);
  return def;
}

float GetFloat(const Json& obj, std::string_view key, float def, std::string_view context) {
  const Json* v = Find(obj, key, context);
  if (!v) return def;
  auto d = AsDouble(*v);
  // 1e39 is a valid double but beyond the largest float, so it gives def. Digits that a float
  // cannot hold are rounded without a warning.
  if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) {
    WrongType(key, *v, "a single-precision number", context);
    return def;
  }
  return static_cast<float>(*d);
}

// Only true and false are accepted; 0, 1 and "true" give def with a warning.
bool GetBool(const Json& obj, std::string_view key, bool def, std::string_view context) {
  const Json* v = Find(obj, key, context);
  if (!v) return def;
  if (v->is_boolean()) return v->get<bool>();
  WrongType(key, *v, "a boolean", context);
  return def;
}

std::string GetString(const Json& obj, std::string_view key, const std::string& def, std::string_view context) {
  const Json* v = Find(obj, key, context);
  if (!v) return def;
  if (v->is_string()) return v->get_ref<const std::string&>();
  WrongType(key, *v, "a string", context);
  return def;
}

const Json* GetObject(const Json& obj, std::string_view key, std::string_view context) {
  const Json* v = Find(obj, key, context);
  if (!v) return nullptr;
  if (v->is_object()) return v;
  WrongType(key, *v, "an object", context);
  return nullptr;
}

const Json* GetArray(const Json& obj, std::string_view key, std::string_view context) {
  const Json* v = Find(obj, key, context);
  if (!v) return nullptr;
  if (v->is_array()) return v;
  WrongType(key, *v, "an array", context);
  return nullptr;
}

engine::Vector2 GetVec2(const Json& obj, std::string_view key, engine::Vector2 def, std::string_view context) {
  return GetWith(obj, key, def, context, "[x, y]", AsVec2);
}

engine::Color GetColour(const Json& obj, std::string_view key, engine::Color def, std::string_view context) {
  return GetWith(obj, key, def, context, "a colour ([r, g, b(, a)], \"#RRGGBB(AA)\" or a name)", AsColour);
}

// The order of names fixes the numbers. With {"low", "mid", "high"}, the text "mid" and the number
// 1 both give 1, while 3 and "Mid" give def. def itself is not checked against the list, so a
// value outside it can mark "not set".
int GetEnum(const Json& obj, std::string_view key, std::initializer_list<const char*> names, int def,
            std::string_view context) {
  return GetWith(obj, key, def, context, "one of the known names", [&](const Json& v) -> std::optional<int> {
    if (auto i = AsInt64(v); i && *i >= 0 && *i < static_cast<int64_t>(names.size())) return static_cast<int>(*i);
    if (!v.is_string()) return std::nullopt;
    int i = 0;
    for (const char* n : names) {
      if (v.get_ref<const std::string&>() == n) return i;
      ++i;
    }
    return std::nullopt;
  });
}

// All or nothing: points gather in a local list, so one bad entry returns false and leaves out as
// it was. An empty array succeeds and empties out.
bool GetPoints(const Json& obj, std::string_view key, std::vector<engine::Vector2>& out, std::string_view context) {
  const Json* v = GetArray(obj, key, context);
  if (!v) return false;
  std::vector<engine::Vector2> pts;
  for (auto& p : *v) {
    auto pt = AsVec2(p);
    if (!pt) {
      WrongType(key, p, "a list of [x, y] points", context);
      return false;
    }
    pts.push_back(*pt);
  }
  out = std::move(pts);
  return true;
}

// Keeps the good entries, unlike GetPoints: ["a", 3, "b"] yields "a" and "b" with one warning. The
// field keeps its old content unless the key holds an array. Returning the reader allows calls to
// be chained.
const Reader& Reader::Read(std::string_view key, std::vector<std::string>& field) const {
  if (!Has(key)) return *this;
  const Json* list = GetArray(obj_, key, context_);
  if (!list) return *this;
  field.clear();
  for (auto& e : *list) {
    if (e.is_string()) field.push_back(e.get<std::string>());
    else WrongType(key, e, "a list of texts", context_);
  }
  return *this;
}

std::optional<Json> Parse(std::string_view text, std::string_view context) {
  // Nesting is measured outside strings only; malformed text that fools this scan is still
  // rejected by the parser, this only keeps the parser's recursion bounded.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so the quote in \" does not end the string and brackets after
      // it are still not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      // Nesting of exactly kMaxParseDepth passes; one level more is refused before the parser
      // runs.
      if (++depth > kMaxParseDepth) {
        Log::Warning("json: nesting deeper than ", kMaxParseDepth, context.empty() ? "" : " in ", context);
        return std::nullopt;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  try {
    // With exceptions off, a syntax error comes back as a discarded value; the catch below is for
    // what can still throw, such as a failed allocation.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
      Log::Warning("json: malformed text (", text.size(), " bytes)", context.empty() ? "" : " in ", context);
      return std::nullopt;
    }
    return doc;
  } catch (const std::exception& e) {
    Log::Warning("json: ", e.what(), context.empty() ? "" : " in ", context);
    return std::nullopt;
  }
}

}  // namespace engine::json
