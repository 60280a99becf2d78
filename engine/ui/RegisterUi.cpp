#include "engine/core/Templates.h"

namespace engine {
void RegisterUiComponents() {}
}  // namespace engine
