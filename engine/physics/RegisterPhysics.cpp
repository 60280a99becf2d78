/*
 * Registers eight component types with Templates, each under a string that matches its class name
 * exactly.
 */
#include "engine/core/Templates.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace engine {
void RegisterPhysicsComponents() {
  Templates::RegisterComponent<Rigidbody2D>("Rigidbody2D");
  Templates::RegisterComponent<BoxCollider2D>("BoxCollider2D");
  Templates::RegisterComponent<CircleCollider2D>("CircleCollider2D");
  Templates::RegisterComponent<PolygonCollider2D>("PolygonCollider2D");
  Templates::RegisterComponent<EdgeCollider2D>("EdgeCollider2D");
  Templates::RegisterComponent<ChainCollider2D>("ChainCollider2D");
  Templates::RegisterComponent<WheelJoint2D>("WheelJoint2D");
  // Unlike Rigidbody2D, this type moves its transform itself in FixedUpdate and does not add
  // itself to PhysicsWorld.
  Templates::RegisterComponent<Rigidbody>("Rigidbody");
}
}  // namespace engine
