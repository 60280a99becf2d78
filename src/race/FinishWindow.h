#pragma once
// Stub for the other half: the finish window as the race managers fill and open it.
#include "engine/core/Component.h"
#include "race/CarStatus.h"

namespace Gameplay {

class FinishWindow : public engine::Component {
 public:
  void AddCarToFinish(const CarStatus&) {}
  void Open(const CarStatus&) {}
  void Close() {}
};

}  // namespace Gameplay
