/*
 * Registers the Animator and ParticleEmitter component types with Templates under the names given
 * here.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Templates.h"

namespace engine {
void RegisterAnimComponents() {
  Templates::RegisterComponent<Animator>("Animator");
  Templates::RegisterComponent<ParticleEmitter>("ParticleEmitter");
}
}  // namespace engine
