#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {
std::vector<std::string>& Table() {
  static std::vector<std::string> names = {"Default"};
  return names;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return Table(); }

void SortingLayers::SetNames(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.emplace_back("Default");
  Table() = std::move(names);
}

bool SortingLayers::Exists(std::string_view name) {
  for (auto& n : Names())
    if (n == name) return true;
  return false;
}

int SortingLayers::Index(std::string_view name) {
  const auto& names = Names();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  // Report each unknown name once; a typo in a template should not flood the log every frame.
  static std::mutex m;
  static std::vector<std::string> reported;
  std::lock_guard lock(m);
  bool seen = false;
  for (auto& r : reported) seen = seen || r == name;
  if (!seen) {
    reported.emplace_back(name);
    Log::Warning("Unknown sorting layer '", name, "'; drawn as Default");
  }
  return Index("Default");
}

}  // namespace engine

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { engine::SortingLayers::SetNames({}); });
}  // namespace
