#include "engine/io/JsonAccess.h"

#include <cmath>
#include <limits>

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

void WrongType(std::string_view key, const Json& v, const char* want, std::string_view context) {
  Log::Warning("json: \"", key, "\" is ", TypeName(v), ", expected ", want,
               context.empty() ? "" : " in ", context);
}

template <class T>
T GetIntegral(const Json& obj, std::string_view key, T def, std::string_view context, const char* want) {
  const Json* v = Find(obj, key, context);
  if (!v) return def;
  auto i = AsInt64(*v);
  if (!i || *i < std::numeric_limits<T>::min() || *i > std::numeric_limits<T>::max()) {
    WrongType(key, *v, want, context);
    return def;
  }
  return static_cast<T>(*i);
}

}  // namespace

std::optional<int64_t> AsInt64(const Json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
      return std::nullopt;
    return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

std::optional<double> AsDouble(const Json& v) {
  if (v.is_number()) return v.get<double>();
  return std::nullopt;
}

int32_t GetInt(const Json& obj, std::string_view key, int32_t def, std::string_view context) {
  return GetIntegral<int32_t>(obj, key, def, context, "a 32-bit integer");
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
  if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) {
    WrongType(key, *v, "a single-precision number", context);
    return def;
  }
  return static_cast<float>(*d);
}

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

std::optional<Json> Parse(std::string_view text, std::string_view context) {
  // Nesting is measured outside strings only; malformed text that fools this scan is still
  // rejected by the parser, this only keeps the parser's recursion bounded.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > kMaxParseDepth) {
        Log::Warning("json: nesting deeper than ", kMaxParseDepth, context.empty() ? "" : " in ", context);
        return std::nullopt;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  try {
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
