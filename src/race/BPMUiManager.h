#pragma once
// Stub for the other half: the playback display as the playback race manager starts it.
#include "engine/core/Component.h"

namespace Gameplay {

class BPMUiManager : public engine::Component {
 public:
  void Init() {}
};

}  // namespace Gameplay
