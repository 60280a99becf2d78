#pragma once
// Stub for the other half: the tutorial race's preparation window as its race manager opens it.
#include "engine/core/Component.h"
#include "race/CarStatus.h"

namespace Gameplay {

class TutorPrepareStartWindow : public engine::Component {
 public:
  void Open(const CarsLiderboard&) {}
  void Close() {}
};

}  // namespace Gameplay
