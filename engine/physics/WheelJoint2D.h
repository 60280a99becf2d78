#pragma once
// A wheel joint between this object's body (the car body) and a connected body (the wheel): the
// wheel turns freely or under a motor and rides on a spring along the suspension axis.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2WheelJoint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

struct JointSuspension2D {
  /// Direction of the suspension axis in the body's space, degrees (90: straight up).
  float angle = 90.f;
  /// Damping ratio, 0 (none) to 1 (critical).
  float dampingRatio = 0.7f;
  /// Spring frequency in Hz; 0 makes the suspension rigid.
  float frequency = 2.f;
};

struct JointMotor2D {
  /// Target speed of the wheel relative to the body, degrees per second; negative turns
  /// clockwise, which drives a car facing right forward.
  float motorSpeed = 0.f;
  /// Largest torque the motor may use, N·m.
  float maxMotorTorque = 10000.f;
};

struct JointTranslationLimits2D {
  /// Lowest and highest travel along the suspension axis, metres.
  float min = 0.f, max = 0.f;
};

class WheelJoint2D : public Component {
 public:
  WheelJoint2D();
  ~WheelJoint2D() override;

  /// {"connectedBody": "path of the wheel object", "anchor": [x, y], "connectedAnchor": [x, y],
  ///  "autoConfigureConnectedAnchor", "enableCollision", "useMotor",
  ///  "motor": {"motorSpeed", "maxMotorTorque"}, "suspension": {"angle", "dampingRatio",
  ///  "frequency"}, "useLimits", "limits": {"min", "max"}}. The connected body's path is looked
  /// up from this object and then from each ancestor.
  void Configure(const Json& values) override;

  Rigidbody2D* AttachedRigidbody() const;
  Rigidbody2D* ConnectedBody() const { return connected_.Get(); }
  void SetConnectedBody(Rigidbody2D* rb);

  /// Anchor on this body, in its object's local space.
  Vector2 Anchor() const { return anchor_; }
  void SetAnchor(Vector2 a);
  /// Anchor on the connected body, in its object's local space.
  Vector2 ConnectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 a);

  bool UseMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor2D Motor() const { return motor_; }
  /// Assigning a motor switches it on.
  void SetMotor(JointMotor2D m);
  JointSuspension2D Suspension() const { return suspension_; }
  /// Takes effect at once and wakes both bodies.
  void SetSuspension(JointSuspension2D s);
  bool UseLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointTranslationLimits2D Limits() const { return limits_; }
  void SetLimits(JointTranslationLimits2D l);

  /// Rotation speed of the wheel relative to the body, degrees per second.
  float JointSpeed() const;
  /// Travel along the suspension axis, metres.
  float JointTranslation() const;
  /// Motor torque used in the last step, N·m.
  float MotorTorque(float dt) const;

  /// The fastest a body can turn at the current fixed step (Box2D turns a body at most a
  /// quarter turn per step), degrees per second.
  static float MaxRotationSpeed();

  b2WheelJoint* Native() const { return joint_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  void Create();
  void DestroyJoint();
  void ApplySpring();
  void ApplyMotor();
  void CheckMotorSpeed();
  void PreStep();
  void ResolveConnected();

  PhysicsWorld* world_ = nullptr;
  b2WheelJoint* joint_ = nullptr;
  Ref<Rigidbody2D> connected_;
  Ref<Rigidbody2D> createdA_, createdB_;
  std::string connectedPath_;
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConnectedAnchor_ = true;
  bool enableCollision_ = false;
  bool useMotor_ = false;
  JointMotor2D motor_;
  JointSuspension2D suspension_;
  bool useLimits_ = false;
  JointTranslationLimits2D limits_;
  uint64_t springMassA_ = 0, springMassB_ = 0;
  bool warnedSpeed_ = false;
  bool pendingCreate_ = false;
};

}  // namespace engine
