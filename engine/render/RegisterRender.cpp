/*
 * Registers the camera and the sprite, polygon, line and vector sprite components with Templates,
 * each under a string that matches its class name.
 */
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/VectorSprite.h"
#include "engine/render/WorldShapes.h"

namespace engine {
void RegisterRenderComponents() {
  Templates::RegisterComponent<Camera>("Camera");
  Templates::RegisterComponent<SpriteRenderer>("SpriteRenderer");
  Templates::RegisterComponent<PolygonRenderer>("PolygonRenderer");
  Templates::RegisterComponent<LineRenderer>("LineRenderer");
  Templates::RegisterComponent<VectorSprite>("VectorSprite");
}
}  // namespace engine
