#pragma once
// A loose decoration fragment: the small stand-in for a 3D rigid body that the track's
// decorations need. It stays where it was placed while kinematic; once released it falls under
// gravity and drifts and spins with the impulses it was given, colliding with nothing. It moves
// its object's transform (x, y and z), so it is drawn by whatever draws that object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 3 };

class Rigidbody : public Component {
 public:
  /// {"isKinematic", "mass", "useGravity", "drag", "angularVelocity"}
  void Configure(const Json& values) override;

  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k);
  /// kg, above 0.
  float Mass() const { return mass_; }
  void SetMass(float kg);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool g) { useGravity_ = g; }
  /// Linear damping, 1/s.
  float Drag() const { return drag_; }
  void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
  /// Metres per second.
  Vector3 Velocity() const { return velocity_; }
  void SetVelocity(Vector3 v) { velocity_ = v; }
  /// Spin about the view axis, degrees per second.
  float AngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(float d) { angularVelocity_ = d; }
  /// Ignored while kinematic. Force in N, Impulse in N·s, VelocityChange in m/s, Acceleration in m/s².
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

 protected:
  void FixedUpdate() override;

 private:
  bool isKinematic_ = true;
  float mass_ = 1.f;
  bool useGravity_ = true;
  float drag_ = 0.f;
  Vector3 velocity_;
  Vector3 force_;  // accumulated until the next step
  float angularVelocity_ = 0.f;
};

}  // namespace engine
