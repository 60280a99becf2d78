/*
 * Holds named providers and asks them for JSON only when a report is wanted. The vector is scanned
 * by key and keeps the order of first registration, so a replaced provider keeps its place.
 */
#include "engine/core/StateReport.h"

#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {
// Built on first use, so a provider set by another file's static initialiser finds the list ready.
std::vector<std::pair<std::string, std::function<Json()>>>& P() {
  static std::vector<std::pair<std::string, std::function<Json()>>> p;
  return p;
}
}  // namespace

void StateReport::Set(const std::string& key, std::function<Json()> provider) {
  for (auto& [k, f] : P())
    if (k == key) {
      f = std::move(provider);
      return;
    }
  P().emplace_back(key, std::move(provider));
}

void StateReport::Remove(const std::string& key) {
  std::erase_if(P(), [&](auto& e) { return e.first == key; });
}

Json StateReport::Collect() {
  Json out = Json::object();
  for (auto& [k, f] : P())
    if (f) out[k] = f();
  return out;
}

Json StateReport::Get(const std::string& key) {
  // An empty function counts as no provider, as in Collect.
  for (auto& [k, f] : P())
    if (k == key && f) return f();
  return Json(Json::value_t::discarded);
}

void StateReport::Clear() { P().clear(); }

}  // namespace engine

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { engine::StateReport::Clear(); });
}  // namespace
