#pragma once
// The one reader of JSON values, for answers from outside (server answers, files) and for the
// values of templates alike. It never throws: a missing or mistyped value gives the caller's
// default, and a mistyped one a log line that names the key and the context. One set of rules:
// - an integer is an integral JSON number (3 or 3.0, not 3.5) within the target type's range;
// - a float is any finite number within float range; a bool is true or false; nothing is
//   converted from a string;
// - a 2-vector is exactly [x, y];
// - a colour is [r, g, b] or [r, g, b, a] with channels 0..1 (clamped), "#RRGGBB", "#RRGGBBAA"
//   or a name (white, black, red, green, blue, yellow, cyan, magenta, grey, gray, orange,
//   clear), hex digits and names in any case.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/JsonFwd.h"
#include "engine/core/Math.h"

namespace engine::json {

// A missing key (or a null value) gives def and a Debug line; a key of the wrong type gives def
// and a Warning naming the key and the context (e.g. the request path). If obj itself is not an
// object every getter gives def with a Warning. Integers accept integral JSON numbers only (and
// integral floats like 3.0) within the target type's range; strings are not converted to numbers.
int32_t GetInt(const Json& obj, std::string_view key, int32_t def = 0, std::string_view context = {});
/// A count (an amount held, a level): GetInt, and below 0 read as 0 with a Warning.
int32_t GetCount(const Json& obj, std::string_view key, int32_t def = 0, std::string_view context = {});
int64_t GetInt64(const Json& obj, std::string_view key, int64_t def = 0, std::string_view context = {});
float GetFloat(const Json& obj, std::string_view key, float def = 0, std::string_view context = {});
double GetDouble(const Json& obj, std::string_view key, double def = 0, std::string_view context = {});
bool GetBool(const Json& obj, std::string_view key, bool def = false, std::string_view context = {});
std::string GetString(const Json& obj, std::string_view key, const std::string& def = {},
                      std::string_view context = {});
/// Null if missing or not an object.
const Json* GetObject(const Json& obj, std::string_view key, std::string_view context = {});
/// Null if missing or not an array.
const Json* GetArray(const Json& obj, std::string_view key, std::string_view context = {});

engine::Vector2 GetVec2(const Json& obj, std::string_view key, engine::Vector2 def = {}, std::string_view context = {});
engine::Color GetColour(const Json& obj, std::string_view key, engine::Color def, std::string_view context = {});
/// An enumeration by name (case-sensitive) or by its index in names.
int GetEnum(const Json& obj, std::string_view key, std::initializer_list<const char*> names, int def,
            std::string_view context = {});
/// [[x, y], ...] into out; false (out unchanged) when missing or when any point is bad, since
/// a partial outline would be a different shape.
bool GetPoints(const Json& obj, std::string_view key, std::vector<engine::Vector2>& out, std::string_view context = {});
/// The value of key when obj is an object holding it and it is not null; silent otherwise.
const Json* Find(const Json& obj, std::string_view key);
inline bool Has(const Json& obj, std::string_view key) { return Find(obj, key) != nullptr; }

/// The same conversions for a value that is already in hand (an array element, say).
std::optional<int64_t> AsInt64(const Json& value);
std::optional<double> AsDouble(const Json& value);
std::optional<engine::Vector2> AsVec2(const Json& value);
std::optional<engine::Color> AsColour(const Json& value);
/// A colour written as text ("#RRGGBB", "#RRGGBBAA" or a name).
bool ParseColour(std::string_view text, engine::Color& out);
/// The warning line of a value of the wrong type: key, what it is, what was wanted, context.
void WrongType(std::string_view key, const Json& value, const char* want, std::string_view context);

/// Template values of one object, read into fields that already hold their defaults: a missing
/// key keeps the field without a word, a mistyped one keeps it and says so with the context
/// (the component's type, say). The getters give def the same way.
class Reader {
 public:
  Reader(const Json& obj, std::string_view context) : obj_(obj), context_(context) {}

  template <class T>
  const Reader& Read(std::string_view key, T& field) const {
    if (!::engine::json::Has(obj_, key)) return *this;
    if constexpr (std::is_enum_v<T>) field = static_cast<T>(Get(key, static_cast<int32_t>(field)));
    else field = Get(key, field);
    return *this;
  }
  /// A list of texts (paths, names); a mistyped element is left out with a log line.
  const Reader& Read(std::string_view key, std::vector<std::string>& field) const;
  int32_t Int(std::string_view key, int32_t def) const {
    return ::engine::json::Has(obj_, key) ? GetInt(obj_, key, def, context_) : def;
  }
  float Float(std::string_view key, float def) const {
    return ::engine::json::Has(obj_, key) ? GetFloat(obj_, key, def, context_) : def;
  }
  bool Bool(std::string_view key, bool def) const {
    return ::engine::json::Has(obj_, key) ? GetBool(obj_, key, def, context_) : def;
  }
  std::string String(std::string_view key, const std::string& def) const {
    return ::engine::json::Has(obj_, key) ? GetString(obj_, key, def, context_) : def;
  }
  engine::Vector2 Vec2(std::string_view key, engine::Vector2 def) const {
    return ::engine::json::Has(obj_, key) ? GetVec2(obj_, key, def, context_) : def;
  }
  engine::Color Colour(std::string_view key, engine::Color def) const {
    return ::engine::json::Has(obj_, key) ? GetColour(obj_, key, def, context_) : def;
  }
  int Enum(std::string_view key, std::initializer_list<const char*> names, int def) const {
    return ::engine::json::Has(obj_, key) ? GetEnum(obj_, key, names, def, context_) : def;
  }
  bool Points(std::string_view key, std::vector<engine::Vector2>& out) const {
    return ::engine::json::Has(obj_, key) && GetPoints(obj_, key, out, context_);
  }
  bool Has(std::string_view key) const { return ::engine::json::Has(obj_, key); }
  const Json* Find(std::string_view key) const { return ::engine::json::Find(obj_, key); }
  /// A reader of a nested object, with the same context.
  Reader Child(const Json& obj) const { return Reader(obj, context_); }
  std::string_view Context() const { return context_; }

 private:
  int32_t Get(std::string_view key, int32_t def) const { return GetInt(obj_, key, def, context_); }
  int64_t Get(std::string_view key, int64_t def) const { return GetInt64(obj_, key, def, context_); }
  float Get(std::string_view key, float def) const { return GetFloat(obj_, key, def, context_); }
  double Get(std::string_view key, double def) const { return GetDouble(obj_, key, def, context_); }
  bool Get(std::string_view key, bool def) const { return GetBool(obj_, key, def, context_); }
  std::string Get(std::string_view key, const std::string& def) const { return GetString(obj_, key, def, context_); }
  engine::Vector2 Get(std::string_view key, engine::Vector2 def) const { return GetVec2(obj_, key, def, context_); }
  engine::Color Get(std::string_view key, engine::Color def) const { return GetColour(obj_, key, def, context_); }

  const Json& obj_;
  std::string_view context_;
};

/// Deepest nesting of arrays and objects that Parse accepts; deeper text is rejected before the
/// recursive parser sees it, so hostile input cannot exhaust the stack.
inline constexpr int kMaxParseDepth = 256;

/// Nullopt and a log line on malformed (or too deeply nested) text.
std::optional<Json> Parse(std::string_view text, std::string_view context = {});

}  // namespace engine::json
