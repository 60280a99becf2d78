/*
 * Turns a type-erased argument into form text by trying each supported type in turn. any_cast
 * needs the exact stored type and converts nothing, so a short or a string_view reaches the error
 * log and is sent empty.
 */
#include "data/DataArgs.h"

#include <cstdint>

#include "core/Logger.h"
#include "engine/core/Json.h"

std::string ArgText(const std::any& a) {
  if (!a.has_value()) return {};
  if (auto* s = std::any_cast<std::string>(&a)) return *s;
  // A string literal put into std::any is held as const char*, not std::string.
  if (auto* c = std::any_cast<const char*>(&a)) return *c ? std::string(*c) : std::string();
  if (auto* i = std::any_cast<int>(&a)) return std::to_string(*i);
  if (auto* l = std::any_cast<long>(&a)) return std::to_string(*l);
  if (auto* ll = std::any_cast<long long>(&a)) return std::to_string(*ll);
  if (auto* u = std::any_cast<unsigned>(&a)) return std::to_string(*u);
  if (auto* b = std::any_cast<bool>(&a)) return *b ? "True" : "False";
  if (auto* f = std::any_cast<float>(&a)) return engine::Json(*f).dump();
  if (auto* d = std::any_cast<double>(&a)) return engine::Json(*d).dump();
  // A JSON string goes out without its quotes; other JSON values as compact text.
  if (auto* j = std::any_cast<engine::Json>(&a)) return j->is_string() ? j->get<std::string>() : j->dump();
  Logger::LogError("Request argument of an unsupported type ", a.type().name(), " is sent empty");
  return {};
}
