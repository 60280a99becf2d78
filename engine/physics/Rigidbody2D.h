#pragma once
// A body of the 2D physics world. Colliders on its object and on children without a body of
// their own become its shapes. Angles are in degrees, angular velocities in degrees per second.
//
// The mass is the body's own value (1 by default), never the colliders' area: the colliders only
// give the shape of the inertia and the default centre of mass. A centre of mass set in code stays
// until it is reset, and freezing rotation keeps both (it zeroes the inertia instead of letting
// Box2D recompute the mass).
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;
class PhysicsMaterial2D;
class WheelJoint2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};

class Rigidbody2D : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  /// {"bodyType": "Dynamic"|"Kinematic"|"Static", "isKinematic", "simulated", "mass",
  ///  "gravityScale", "drag", "angularDrag", "centerOfMass": [x, y], "constraints": int,
  ///  "freezeRotation", "material": {...}, "bullet", "sleep": bool}
  void Configure(const Json& values) override;

  RigidbodyType2D BodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D t);
  bool IsKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool k) { SetBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  /// A body that is not simulated takes no part in collisions, queries or joints and follows
  /// its Transform freely.
  bool Simulated() const { return simulated_; }
  void SetSimulated(bool s);

  /// Mass in kilograms (above 0).
  float Mass() const { return mass_; }
  void SetMass(float kg);
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float s);
  /// Linear damping, 1/s.
  float Drag() const { return drag_; }
  void SetDrag(float d);
  /// Angular damping, 1/s.
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);

  /// Centre of mass in the body's local space (metres, unscaled by the object's rotation).
  Vector2 CenterOfMass() const;
  void SetCenterOfMass(Vector2 local);
  /// Returns the centre of mass to the one the colliders give.
  void ResetCenterOfMass();
  Vector2 WorldCenterOfMass() const;
  /// Rotational inertia about the centre of mass, kg·m² (0 while rotation is frozen).
  float Inertia() const;

  int Constraints() const { return constraints_; }
  void SetConstraints(int c);
  bool FreezeRotationFlag() const { return (constraints_ & FreezeRotation) != 0; }
  void SetFreezeRotation(bool f) {
    SetConstraints(f ? (constraints_ | FreezeRotation) : (constraints_ & ~FreezeRotation));
  }

  /// World position of the body's origin, metres.
  Vector2 Position() const;
  void SetPosition(Vector2 p);
  /// World angle in degrees, accumulated (not wrapped to ±180).
  float Rotation() const;
  void SetRotation(float degrees);
  /// Metres per second.
  Vector2 Velocity() const;
  void SetVelocity(Vector2 v);
  /// Degrees per second, counter-clockwise positive.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// Force in newtons (Force) or impulse in N·s (Impulse), at the centre of mass.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
  /// Torque on the degree scale of the game's tuning: a torque t (Force) changes the angular
  /// velocity by t / inertia degrees per second squared; an Impulse by t / inertia deg/s at once.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  /// Moves a kinematic body to a pose during the next step (velocity set to arrive there).
  void MovePosition(Vector2 p);
  void MoveRotation(float degrees);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();
  bool IsSleepingAllowed() const { return allowSleep_; }
  void SetSleepingAllowed(bool a);

  /// Whether any of this body's colliders touches a collider on a layer in the mask.
  bool IsTouchingLayers(int32_t layerMask = -1) const;
  bool IsTouching(const Collider2D* other) const;

  /// Material for this body's colliders that have none of their own.
  const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m);

  /// Colliders attached to this body.
  const std::vector<Collider2D*>& AttachedColliders() const { return colliders_; }

  b2Body* Native() const { return body_; }
  /// Counts changes of mass data (joints use it to keep springs in Hz).
  uint64_t MassVersion() const { return massVersion_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  friend class WheelJoint2D;
  void EnsureBody();
  void DestroyBody();
  void ApplyMass();
  void RefreshAutoMass();
  void Attach(Collider2D* c);
  void Detach(Collider2D* c);
  void ApplyEnabled();
  void TeleportToTransform();
  void WriteToTransform();
  uint64_t ChainVersion() const;
  void ReattachChildColliders(bool leaving);
  void PreStep();
  void AfterStep();

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float mass_ = 1.f;
  float gravityScale_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  std::optional<Vector2> customCenter_;
  int constraints_ = 0;
  bool allowSleep_ = true;
  bool bullet_ = false;
  std::shared_ptr<PhysicsMaterial2D> material_;
  std::vector<Collider2D*> colliders_;
  // What the colliders give, with a density of 1: area, centroid, inertia about the centroid.
  float autoArea_ = 0;
  Vector2 autoCenter_;
  float autoInertia_ = 0;
  bool autoDirty_ = true;
  uint64_t massVersion_ = 1;
  uint64_t syncedVersion_ = ~0ull;  // chain version of the transform when last in step
  Vector2 lockedPosition_;
  // Pending kinematic moves.
  std::optional<Vector2> movePosition_;
  std::optional<float> moveRotation_;
  // Values kept while there is no Box2D body (not yet enabled).
  Vector2 velocity_;
  float angularVelocity_ = 0;
};

}  // namespace engine
