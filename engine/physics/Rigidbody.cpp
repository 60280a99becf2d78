/*
 * Integrates motion by hand, outside Box2D: AddForce either banks a force or changes velocity at
 * once, and FixedUpdate turns both into transform movement, while a kinematic body skips both.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Physics2D.h"

namespace engine {

void Rigidbody::Configure(const Json& v) {
  const json::Reader r(v, "Rigidbody");
  isKinematic_ = r.Bool("isKinematic", isKinematic_);
  SetMass(r.Float("mass", mass_));
  useGravity_ = r.Bool("useGravity", useGravity_);
  SetDrag(r.Float("drag", drag_));
  angularVelocity_ = r.Float("angularVelocity", angularVelocity_);
}

void Rigidbody::SetIsKinematic(bool k) {
  if (k == isKinematic_) return;
  isKinematic_ = k;
  force_ = {};
  // Cleared only on becoming kinematic; a velocity set while kinematic is kept and takes effect on
  // release.
  if (k) velocity_ = {}, angularVelocity_ = 0;
}

void Rigidbody::SetMass(float kg) {
  if (kg > 0) mass_ = kg;
  else Log::Warning("Rigidbody on '", Name(), "': mass must be above 0, got ", kg);
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      force_ = force_ + f;
      break;
    case ForceMode::Acceleration:
      // Multiplied by mass because FixedUpdate divides by it: at mass 2, an acceleration of 3
      // banks 6 and comes back as 3.
      force_ = force_ + f * mass_;
      break;
    case ForceMode::Impulse:
      velocity_ = velocity_ + f * (1.f / mass_);
      break;
    case ForceMode::VelocityChange:
      velocity_ = velocity_ + f;
      break;
  }
}

void Rigidbody::FixedUpdate() {
  if (isKinematic_) return;
  float dt = Time::DeltaTime();
  Vector2 g = useGravity_ ? Physics2D::Gravity() : Vector2{};
  Vector3 accel = force_ * (1.f / mass_) + Vector3{g.x, g.y, 0};
  force_ = {};
  // Dividing by 1 + dt * drag means heavy drag slows the body but cannot reverse it: dt 0.02 with
  // drag 50 halves the velocity.
  velocity_ = (velocity_ + accel * dt) * (1.f / (1.f + dt * drag_));
  Transform& t = GetTransform();
  t.SetPosition(t.Position() + velocity_ * dt);
  if (angularVelocity_ != 0) t.SetRotation(t.Rotation() + angularVelocity_ * dt);
}

}  // namespace engine
