/*
 * Makes AudioSource known to Templates under the name "AudioSource".
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Templates.h"

namespace engine {
void RegisterAudioComponents() { Templates::RegisterComponent<AudioSource>("AudioSource"); }
}  // namespace engine
