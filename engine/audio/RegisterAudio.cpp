#include "engine/core/Templates.h"

namespace engine {
void RegisterAudioComponents() {}
}  // namespace engine
