#pragma once
// Stub for the other half: the race dashboard as the race managers show and hide it.
#include "engine/core/Component.h"

namespace Gameplay {

class DashboardBase : public engine::Component {
 public:
  virtual void SetActive(bool active) = 0;
};

}  // namespace Gameplay
