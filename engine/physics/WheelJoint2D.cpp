/*
 * Builds a Box2D wheel joint between the body on this object and a connected body, and keeps its
 * spring, limits and motor in line with the component's settings. The settings outlive the joint:
 * a new anchor, axis or connected body destroys and rebuilds it, while spring, limit and motor
 * changes go to the live one. The two bodies may become ready in any order, so Create is tried on
 * enable, on start and from PreStep until it succeeds. PreStep also compares the bodies' mass
 * versions with those last used and refits the spring when they differ.
 */
#include "engine/physics/WheelJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
// A point or direction in the unscaled frame of an object's pose, which is its body's frame.
b2Vec2 ToBodyPoint(const Transform& t, Vector2 world) {
  // Undoes position and rotation but not scale, because Box2D frames have none. For an object at
  // (1, 0) turned 90 degrees, the world point (1, 2) becomes (2, 0).
  Vector2 p = t.Position().XY();
  float r = -t.Rotation() * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  Vector2 d = world - p;
  return {c * d.x - s * d.y, s * d.x + c * d.y};
}
b2Vec2 ToBodyDir(const Transform& t, Vector2 dir) {
  // A direction has no place, so only the rotation is undone.
  float r = -t.Rotation() * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {c * dir.x - s * dir.y, s * dir.x + c * dir.y};
}
}  // namespace

WheelJoint2D::WheelJoint2D() = default;
WheelJoint2D::~WheelJoint2D() {
  // After OnDestroy world_ is null and neither call reaches the world again.
  DestroyJoint();
  if (world_) world_->RemoveJoint(this);
}

void WheelJoint2D::Configure(const Json& v) {
  const json::Reader r(v, "WheelJoint2D");
  connectedPath_ = r.String("connectedBody", connectedPath_);
  anchor_ = r.Vec2("anchor", anchor_);
  if (r.Find("connectedAnchor")) {
    connectedAnchor_ = r.Vec2("connectedAnchor", connectedAnchor_);
    autoConnectedAnchor_ = false;
  }
  // Read after connectedAnchor, so an explicit flag wins over the switch-off above; if it is true,
  // Create replaces the given anchor.
  autoConnectedAnchor_ = r.Bool("autoConfigureConnectedAnchor", autoConnectedAnchor_);
  enableCollision_ = r.Bool("enableCollision", enableCollision_);
  useMotor_ = r.Bool("useMotor", useMotor_);
  if (const Json* m = r.Find("motor")) {
    // The current value is the default, so a motor object with one key leaves the other setting
    // alone.
    motor_.motorSpeed = json::Reader(*m, "WheelJoint2D").Float("motorSpeed", motor_.motorSpeed);
    motor_.maxMotorTorque =
        std::max(0.f, json::Reader(*m, "WheelJoint2D").Float("maxMotorTorque", motor_.maxMotorTorque));
  }
  if (const Json* s = r.Find("suspension")) {
    suspension_.angle = json::Reader(*s, "WheelJoint2D").Float("angle", suspension_.angle);
    suspension_.dampingRatio =
        std::max(0.f, json::Reader(*s, "WheelJoint2D").Float("dampingRatio", suspension_.dampingRatio));
    suspension_.frequency = std::max(0.f, json::Reader(*s, "WheelJoint2D").Float("frequency", suspension_.frequency));
  }
  useLimits_ = r.Bool("useLimits", useLimits_);
  if (const Json* l = r.Find("limits")) {
    limits_.min = json::Reader(*l, "WheelJoint2D").Float("min", limits_.min);
    limits_.max = json::Reader(*l, "WheelJoint2D").Float("max", limits_.max);
  }
  if (joint_) {
    DestroyJoint();
    Create();
  }
}

Rigidbody2D* WheelJoint2D::AttachedRigidbody() const { return GetGameObject()->GetComponent<Rigidbody2D>(); }

void WheelJoint2D::ResolveConnected() {
  if (connected_ || connectedPath_.empty()) return;
  // The nearest match wins: the path is tried below this object first, then below each ancestor,
  // which also finds siblings. A match without a body does not end the search.
  for (Transform* t = &GetTransform(); t; t = t->Parent())
    if (Transform* f = t->Find(connectedPath_))
      if (auto* rb = f->GetGameObject()->GetComponent<Rigidbody2D>()) {
        connected_ = rb;
        return;
      }
  Log::Warning("WheelJoint2D on '", Name(), "': no body at '", connectedPath_, "'");
  connectedPath_.clear();  // say it once
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* rb) {
  connected_ = rb;
  // An explicit choice replaces the path, even when it is null; otherwise ResolveConnected would
  // bring the old wheel back.
  connectedPath_.clear();
  DestroyJoint();
  if (IsActiveAndEnabled()) Create();
}

void WheelJoint2D::Start() {
  if (!joint_) Create();
}

void WheelJoint2D::OnEnable() {
  world_ = PhysicsWorld::Get();
  if (world_) world_->AddJoint(this);
  Create();
}

void WheelJoint2D::OnDisable() {
  DestroyJoint();
  if (world_) world_->RemoveJoint(this);
}

void WheelJoint2D::OnDestroy() {
  DestroyJoint();
  if (world_) world_->RemoveJoint(this);
  world_ = nullptr;
}

void WheelJoint2D::Create() {
  if (joint_ || !world_) return;
  // Set before the checks, so every early return below leaves the request open and PreStep tries
  // again.
  pendingCreate_ = true;
  ResolveConnected();
  Rigidbody2D* a = AttachedRigidbody();
  Rigidbody2D* b = connected_.Get();
  // Box2D does not allow a joint from a body to itself.
  if (!a || !b || a == b) return;
  a->EnsureBody();
  b->EnsureBody();
  if (!a->Native() || !b->Native()) return;
  const Transform& ta = a->GetTransform();
  const Transform& tb = b->GetTransform();
  Vector2 worldA = GetTransform().TransformPoint(anchor_);
  // Puts both anchors on the same world point, so the joint starts with no offset. This is worked
  // out anew at each rebuild from where the bodies are then.
  if (autoConnectedAnchor_) connectedAnchor_ = tb.InverseTransformPoint(worldA);
  Vector2 worldB = tb.TransformPoint(connectedAnchor_);
  float rad = suspension_.angle * Mathf::Deg2Rad;

  b2WheelJointDef def;
  def.bodyA = a->Native();
  def.bodyB = b->Native();
  // Anchors are in scaled object space and Box2D wants unscaled body space, hence the way through
  // world space: at scale 2, an anchor of (0.5, 0) lies 1 m from the body's origin.
  def.localAnchorA = ToBodyPoint(ta, worldA);
  def.localAnchorB = ToBodyPoint(tb, worldB);
  def.localAxisA = ToBodyDir(ta, {std::cos(rad), std::sin(rad)});
  def.localAxisA.Normalize();
  def.collideConnected = enableCollision_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  joint_ = static_cast<b2WheelJoint*>(world_->Native().CreateJoint(&def));
  // Remembers the bodies the joint was really built with, whose mass versions PreStep has to
  // follow.
  createdA_ = a;
  createdB_ = b;
  pendingCreate_ = false;
  // The definition above carries no spring, limit or motor values, so they are set on the finished
  // joint.
  ApplySpring();
  ApplyMotor();
}

void WheelJoint2D::DestroyJoint() {
  if (joint_ && world_) world_->Native().DestroyJoint(joint_);
  joint_ = nullptr;
}

void WheelJoint2D::PreStep() {
  if (!joint_) {
    if (pendingCreate_ && IsActiveAndEnabled()) Create();
    return;
  }
  Rigidbody2D* a = createdA_.Get();
  Rigidbody2D* b = createdB_.Get();
  if (!a || !b) return;
  // The spring is given in Hz, so its stiffness follows the bodies' masses.
  if (a->MassVersion() != springMassA_ || b->MassVersion() != springMassB_) ApplySpring();
}

void WheelJoint2D::ApplySpring() {
  if (!joint_) return;
  Rigidbody2D* a = createdA_.Get();
  Rigidbody2D* b = createdB_.Get();
  // Stored so that PreStep refits once per change. Without this ApplySpring would run in every
  // step and, as it wakes both bodies, they could never sleep.
  if (a) springMassA_ = a->MassVersion();
  if (b) springMassB_ = b->MassVersion();
  float stiffness = 0, damping = 0;
  if (suspension_.frequency > 0)
    b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio, joint_->GetBodyA(),
                      joint_->GetBodyB());
  joint_->SetStiffness(stiffness);
  joint_->SetDamping(damping);
  if (useLimits_) {
    // Sorted because Box2D requires the lower limit not to exceed the upper; limits of 0.2 and
    // -0.1 work as -0.1 to 0.2.
    joint_->SetLimits(std::min(limits_.min, limits_.max), std::max(limits_.min, limits_.max));
    joint_->EnableLimit(true);
  } else if (suspension_.frequency <= 0) {
    // No spring: the wheel stays where it is along the axis rather than sliding freely.
    joint_->SetLimits(0, 0);
    joint_->EnableLimit(true);
  } else {
    joint_->EnableLimit(false);
  }
  joint_->GetBodyA()->SetAwake(true);
  joint_->GetBodyB()->SetAwake(true);
}

void WheelJoint2D::ApplyMotor() {
  // Comes before the joint check, so a speed that is too high is reported even while no joint
  // exists.
  CheckMotorSpeed();
  if (!joint_) return;
  joint_->EnableMotor(useMotor_);
  joint_->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
  joint_->SetMaxMotorTorque(motor_.maxMotorTorque);
}

float WheelJoint2D::MaxRotationSpeed() {
  float dt = Time::FixedDeltaTime();
  // A quarter turn in a step of 0.02 s gives 90 / 0.02 = 4500 deg/s. A result of 0 means that no
  // step length is set, and CheckMotorSpeed then skips its test.
  return dt > 0 ? (b2_maxRotation * Mathf::Rad2Deg) / dt : 0.f;
}

void WheelJoint2D::CheckMotorSpeed() {
  // One warning per component: the flag is never cleared, so later speeds are not reported.
  if (warnedSpeed_ || !useMotor_) return;
  float cap = MaxRotationSpeed();
  if (cap > 0 && std::fabs(motor_.motorSpeed) > cap) {
    warnedSpeed_ = true;
    Log::Warning("WheelJoint2D on '", Name(), "': motor speed ", motor_.motorSpeed,
                 " deg/s is above what a body can turn per step (", cap, " deg/s); the wheel stays slower");
  }
}

void WheelJoint2D::SetAnchor(Vector2 a) {
  anchor_ = a;
  if (joint_) DestroyJoint(), Create();
}
void WheelJoint2D::SetConnectedAnchor(Vector2 a) {
  connectedAnchor_ = a;
  // Otherwise Create would overwrite the anchor just given.
  autoConnectedAnchor_ = false;
  if (joint_) DestroyJoint(), Create();
}

void WheelJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  ApplyMotor();
}

void WheelJoint2D::SetMotor(JointMotor2D m) {
  m.maxMotorTorque = std::max(0.f, m.maxMotorTorque);
  motor_ = m;
  useMotor_ = true;
  ApplyMotor();
}

void WheelJoint2D::SetSuspension(JointSuspension2D s) {
  s.frequency = std::max(0.f, s.frequency);
  s.dampingRatio = std::max(0.f, s.dampingRatio);
  bool axisChanged = s.angle != suspension_.angle;
  suspension_ = s;
  // The axis is fixed when the joint is created, so a new angle needs a rebuild, which ends in
  // ApplySpring itself.
  if (axisChanged && joint_) {
    DestroyJoint();
    Create();
    return;
  }
  ApplySpring();
}

void WheelJoint2D::SetUseLimits(bool on) {
  useLimits_ = on;
  // Limits are set together with the spring because a frequency of 0 also uses them, to lock the
  // wheel in place.
  ApplySpring();
}
void WheelJoint2D::SetLimits(JointTranslationLimits2D l) {
  limits_ = l;
  ApplySpring();
}

float WheelJoint2D::JointSpeed() const { return joint_ ? joint_->GetJointAngularSpeed() * Mathf::Rad2Deg : 0.f; }
float WheelJoint2D::JointTranslation() const { return joint_ ? joint_->GetJointTranslation() : 0.f; }
// Box2D turns the last step's motor impulse into torque with the inverse step, so dt must be that
// step's length: 0.02 is passed as 50.
float WheelJoint2D::MotorTorque(float dt) const { return joint_ && dt > 0 ? joint_->GetMotorTorque(1.f / dt) : 0.f; }

}  // namespace engine
