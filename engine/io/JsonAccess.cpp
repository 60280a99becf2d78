// TEMPORARY stand-in until the typed JSON accessors land.
#include "engine/io/JsonAccess.h"

namespace engine::json {
namespace {
const Json* Find(const Json& o, std::string_view k) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(std::string(k));
  return it == o.end() ? nullptr : &*it;
}
}  // namespace
int32_t GetInt(const Json& o, std::string_view k, int32_t d, std::string_view) {
  auto* v = Find(o, k);
  return v && v->is_number_integer() ? v->get<int32_t>() : d;
}
int64_t GetInt64(const Json& o, std::string_view k, int64_t d, std::string_view) {
  auto* v = Find(o, k);
  return v && v->is_number_integer() ? v->get<int64_t>() : d;
}
float GetFloat(const Json& o, std::string_view k, float d, std::string_view) {
  auto* v = Find(o, k);
  return v && v->is_number() ? v->get<float>() : d;
}
double GetDouble(const Json& o, std::string_view k, double d, std::string_view) {
  auto* v = Find(o, k);
  return v && v->is_number() ? v->get<double>() : d;
}
bool GetBool(const Json& o, std::string_view k, bool d, std::string_view) {
  auto* v = Find(o, k);
  return v && v->is_boolean() ? v->get<bool>() : d;
}
std::string GetString(const Json& o, std::string_view k, const std::string& d, std::string_view) {
  auto* v = Find(o, k);
  return v && v->is_string() ? v->get<std::string>() : d;
}
const Json* GetObject(const Json& o, std::string_view k, std::string_view) {
  auto* v = Find(o, k);
  return v && v->is_object() ? v : nullptr;
}
const Json* GetArray(const Json& o, std::string_view k, std::string_view) {
  auto* v = Find(o, k);
  return v && v->is_array() ? v : nullptr;
}
std::optional<Json> Parse(std::string_view t, std::string_view) {
  auto j = Json::parse(t, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}
}  // namespace engine::json
