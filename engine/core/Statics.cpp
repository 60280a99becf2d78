#include "engine/core/Statics.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

bool Statics::OnReset(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void Statics::ResetAll() {
  // By index: a reset may register another (a hook first touched while resetting).
  auto& resets = Resets();
  for (size_t i = 0; i < resets.size(); ++i) {
    auto reset = resets[i];
    reset();
  }
}

}  // namespace engine
