#include "engine/core/Templates.h"

namespace engine {
void RegisterAnimComponents() {}
}  // namespace engine
