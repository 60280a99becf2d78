#include "engine/core/Templates.h"

namespace engine {
// Each module registers its component types under the names templates use.
void RegisterPhysicsComponents();
void RegisterUiComponents();
void RegisterRenderComponents();
void RegisterAudioComponents();
void RegisterAnimComponents();

void RegisterEngineComponents() {
  RegisterPhysicsComponents();
  RegisterUiComponents();
  RegisterRenderComponents();
  RegisterAudioComponents();
  RegisterAnimComponents();
}
}  // namespace engine
