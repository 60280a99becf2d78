#include "engine/core/Templates.h"

namespace engine {
void RegisterPhysicsComponents() {}
}  // namespace engine
