#pragma once
// TEMPORARY stand-in until the typed JSON accessors land: same interface.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine::json {
int32_t GetInt(const Json& obj, std::string_view key, int32_t def = 0, std::string_view context = {});
int64_t GetInt64(const Json& obj, std::string_view key, int64_t def = 0, std::string_view context = {});
float GetFloat(const Json& obj, std::string_view key, float def = 0, std::string_view context = {});
double GetDouble(const Json& obj, std::string_view key, double def = 0, std::string_view context = {});
bool GetBool(const Json& obj, std::string_view key, bool def = false, std::string_view context = {});
std::string GetString(const Json& obj, std::string_view key, const std::string& def = {}, std::string_view context = {});
const Json* GetObject(const Json& obj, std::string_view key, std::string_view context = {});
const Json* GetArray(const Json& obj, std::string_view key, std::string_view context = {});
std::optional<Json> Parse(std::string_view text, std::string_view context = {});
}  // namespace engine::json
