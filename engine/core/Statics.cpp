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
  for (auto& r : Resets()) r();
}

}  // namespace engine
