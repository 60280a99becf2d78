#pragma once
// Typed access to JSON from outside (server answers, files) that never throws: a missing or
// mistyped value gives the caller's default and a log line that names the key and the context.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine::json {

// A missing key (or a null value) gives def and a Debug line; a key of the wrong type gives def
// and a Warning naming the key and the context (e.g. the request path). If obj itself is not an
// object every getter gives def with a Warning. Integers accept integral JSON numbers only (and
// integral floats like 3.0) within the target type's range; strings are not converted to numbers.
int32_t GetInt(const Json& obj, std::string_view key, int32_t def = 0, std::string_view context = {});
int64_t GetInt64(const Json& obj, std::string_view key, int64_t def = 0, std::string_view context = {});
float GetFloat(const Json& obj, std::string_view key, float def = 0, std::string_view context = {});
double GetDouble(const Json& obj, std::string_view key, double def = 0, std::string_view context = {});
bool GetBool(const Json& obj, std::string_view key, bool def = false, std::string_view context = {});
std::string GetString(const Json& obj, std::string_view key, const std::string& def = {}, std::string_view context = {});
/// Null if missing or not an object.
const Json* GetObject(const Json& obj, std::string_view key, std::string_view context = {});
/// Null if missing or not an array.
const Json* GetArray(const Json& obj, std::string_view key, std::string_view context = {});

/// The same conversions for a value that is already in hand (an array element, say); what
/// names it in a log line.
std::optional<int64_t> AsInt64(const Json& value);
std::optional<double> AsDouble(const Json& value);

/// Deepest nesting of arrays and objects that Parse accepts; deeper text is rejected before the
/// recursive parser sees it, so hostile input cannot exhaust the stack.
inline constexpr int kMaxParseDepth = 256;

/// Nullopt and a log line on malformed (or too deeply nested) text.
std::optional<Json> Parse(std::string_view text, std::string_view context = {});

}  // namespace engine::json
