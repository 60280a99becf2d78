#include "engine/core/Templates.h"

namespace engine {
void RegisterRenderComponents() {}
}  // namespace engine
