#pragma once
// Stub for the other half: the marathon window as the marathon's race manager opens it.
#include <cstdint>

#include "engine/core/Component.h"
#include "race/CarStatus.h"

namespace Gameplay {

class MarathoneWindow : public engine::Component {
 public:
  enum class ModWindow : int32_t { PrepareStart = 0, Finish = 1 };
  void Open(ModWindow, int, float, const CarStatus&) {}
  void Close() {}
};

}  // namespace Gameplay
