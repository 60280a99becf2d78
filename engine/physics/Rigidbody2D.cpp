/*
 * Keeps a Box2D body in step with a component's settings and with its Transform. Settings live in
 * fields that EnsureBody reads when it creates the body, and the setters pass later changes on to
 * the live one. Changes to mass, centre, body type, rotation freeze or attached colliders all end
 * in ApplyMass, which also raises the version number that wheel joints watch. PreStep turns
 * constraints and pending moves into velocities, and AfterStep puts frozen axes back and ends the
 * moves. ChainVersion stamps the Transform's state after the class's own writes, so that these can
 * be told from a move made elsewhere.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace engine {
namespace {
// Values outside the enum also become dynamic bodies.
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}
}  // namespace

Rigidbody2D::Rigidbody2D() = default;
Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

void Rigidbody2D::Configure(const Json& v) {
  const json::Reader r(v, "Rigidbody2D");
  std::string type = r.String("bodyType", "");
  if (type == "Kinematic") SetBodyType(RigidbodyType2D::Kinematic);
  else if (type == "Static") SetBodyType(RigidbodyType2D::Static);
  else if (type == "Dynamic") SetBodyType(RigidbodyType2D::Dynamic);
  else if (!type.empty()) Log::Warning("Rigidbody2D: unknown bodyType '", type, "'");
  // Read after bodyType, so it wins when both are given: "Static" with isKinematic false ends as
  // Dynamic, because SetIsKinematic switches between two types only.
  if (r.Find("isKinematic")) SetIsKinematic(r.Bool("isKinematic", false));
  SetSimulated(r.Bool("simulated", simulated_));
  float m = r.Float("mass", mass_);
  if (m > 0) SetMass(m);
  else Log::Warning("Rigidbody2D: mass must be above 0, got ", m);
  SetGravityScale(r.Float("gravityScale", gravityScale_));
  SetDrag(r.Float("drag", drag_));
  SetAngularDrag(r.Float("angularDrag", angularDrag_));
  if (r.Find("centerOfMass")) SetCenterOfMass(r.Vec2("centerOfMass", {}));
  SetConstraints(r.Int("constraints", constraints_));
  // Changes one bit on top of the constraints just read: constraints 3 with freezeRotation true
  // gives 7.
  if (r.Find("freezeRotation")) SetFreezeRotation(r.Bool("freezeRotation", false));
  if (const Json* mat = r.Find("material")) SetSharedMaterial(PhysicsMaterial2D::FromJson(*mat));
  bullet_ = r.Bool("bullet", bullet_);
  SetSleepingAllowed(r.Bool("sleep", allowSleep_));
}

// ------------------------------------------------------------------ lifetime

void Rigidbody2D::EnsureBody() {
  // Safe to call repeatedly: wheel joints call this too, and may need the body before this
  // component is enabled.
  if (body_) return;
  world_ = PhysicsWorld::Get();
  if (!world_) return;
  Transform& t = GetTransform();
  Vector3 p = t.Position();
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  def.position.Set(p.x, p.y);
  def.angle = t.Rotation() * Mathf::Deg2Rad;
  def.linearVelocity.Set(velocity_.x, velocity_.y);
  def.angularVelocity = angularVelocity_ * Mathf::Deg2Rad;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.allowSleep = allowSleep_;
  def.bullet = bullet_;
  // Starts switched off, so a body created early by a joint takes no part in the simulation until
  // ApplyEnabled has checked simulated_ and the component's state.
  def.enabled = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world_->Native().CreateBody(&def);
  world_->AddBody(this);
  syncedVersion_ = ChainVersion();
  lockedPosition_ = {p.x, p.y};
  // Needs body_ to be set. With no colliders yet the inertia is 0; each Attach brings it up to
  // date.
  ApplyMass();
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  // Loops over a copy, so that erasing from colliders_ on the way, as Detach(Collider2D*) does,
  // cannot invalidate the iteration. Colliders go first because Box2D frees a body's fixtures
  // together with the body, and their pointers would dangle.
  auto colliders = colliders_;
  for (Collider2D* c : colliders) c->Detach();
  colliders_.clear();
  if (world_) {
    world_->RemoveBody(this);
    world_->Native().DestroyBody(body_);
  }
  body_ = nullptr;
}

void Rigidbody2D::OnEnable() {
  EnsureBody();
  ApplyEnabled();
  ReattachChildColliders(false);
}

void Rigidbody2D::OnDisable() {
  // Only this component going away (the object stays active): its colliders move to the next
  // body above, or become static ground.
  if (GetGameObject()->ActiveInHierarchy()) ReattachChildColliders(true);
  if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::ApplyEnabled() {
  if (!body_) return;
  bool want = simulated_ && IsActiveAndEnabled();
  if (body_->IsEnabled() == want) return;
  // The pose must be right before the switch: enabling puts the shapes into Box2D's broad-phase at
  // the body's current transform, and an old pose could produce contacts there.
  if (want) TeleportToTransform();  // it may have been moved while switched off
  body_->SetEnabled(want);
  syncedVersion_ = ChainVersion();
}

void Rigidbody2D::ReattachChildColliders(bool leaving) {
  auto colliders = GetGameObject()->GetComponentsInChildren<Collider2D>();
  for (Collider2D* c : colliders) {
    if (!c->IsActiveAndEnabled()) continue;
    if (leaving) {
      if (c->rigidbody_ == this) {
        c->Detach();
        c->Attach();
      }
    } else if (c->rigidbody_ != this && c->GetGameObject()->GetComponentInParent<Rigidbody2D>() == this) {
      c->Detach();
      c->Attach();
    }
  }
}

void Rigidbody2D::Attach(Collider2D* c) {
  // A collider listed twice would count twice in the mass sums. The mass is still reapplied for a
  // known one, since Box2D may have recomputed it from the shapes when fixtures changed.
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
  autoDirty_ = true;
  ApplyMass();
}

void Rigidbody2D::Detach(Collider2D* c) {
  std::erase(colliders_, c);
  autoDirty_ = true;
  ApplyMass();
}

// ------------------------------------------------------------------ mass

void Rigidbody2D::RefreshAutoMass() {
  // Summing the shapes is put off until a dynamic body needs it; Attach and Detach only mark the
  // sums as out of date.
  if (!autoDirty_) return;
  autoDirty_ = false;
  float area = 0, iOrigin = 0;
  b2Vec2 moment(0, 0);
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->Fixtures()) {
      if (f->IsSensor()) continue;
      b2MassData md;
      // Shapes are weighted by their collider's density, so the "area" is really a mass sum at
      // those densities; ApplyMass scales it to mass_. The floor keeps a collider of zero density
      // from vanishing from the centre and the inertia.
      f->GetShape()->ComputeMass(&md, std::max(c->Density(), 1e-6f));
      area += md.mass;
      moment += md.mass * md.center;
      iOrigin += md.I;
    }
  autoArea_ = area;
  if (area > 0) {
    b2Vec2 c = (1.f / area) * moment;
    autoCenter_ = {c.x, c.y};
    // Box2D gives each shape's inertia about the body's origin, so the parallel axis theorem moves
    // the sum to the centroid. Two unit squares of density 1 at x = 0 and x = 2 give area 2,
    // centre 1 and iOrigin 4.33, which leaves 4.33 - 2·1² = 2.33.
    autoInertia_ = std::max(0.f, iOrigin - area * b2Dot(c, c));
  } else {
    autoCenter_ = {};
    autoInertia_ = 0;
  }
}

void Rigidbody2D::ApplyMass() {
  // Raised before the early return, so that a live body leaving Dynamic also makes its wheel
  // joints recompute their springs.
  ++massVersion_;
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  RefreshAutoMass();
  Vector2 center = customCenter_ ? *customCenter_ : autoCenter_;
  // Inertia grows in proportion to mass: shapes with sum 2 and inertia 2.33 on a body of mass 1
  // give 1.17. Without solid shapes it is 0, and torques do not turn the body.
  float inertiaCom = autoArea_ > 0 ? autoInertia_ * (mass_ / autoArea_) : 0.f;
  b2MassData md;
  md.mass = mass_;
  md.center.Set(center.x, center.y);
  // Frozen rotation: zero inertia. Box2D's own fixed-rotation flag would recompute the mass from
  // the shapes and lose the values set here.
  bool frozen = (constraints_ & FreezeRotation) != 0;
  auto inertiaAt = [&](b2Vec2 c) { return (frozen || inertiaCom <= 0) ? 0.f : inertiaCom + mass_ * b2Dot(c, c); };
  md.I = inertiaAt(md.center);
  // Box2D takes the inertia about the origin and subtracts m·|c|² again: for a centre far from
  // the origin the inertia about the centre is lost to rounding, which the physics cannot take.
  // Such a centre gives way to the one the colliders give.
  if (md.I > 0 && !(md.I - mass_ * b2Dot(md.center, md.center) > 0) && customCenter_) {
    Log::Warning("Rigidbody2D on '", GetGameObject()->Name(), "': centre of mass (", center.x, ", ", center.y,
                 ") is too far from the body for its inertia; the colliders' centre is used");
    customCenter_.reset();
    md.center.Set(autoCenter_.x, autoCenter_.y);
    md.I = inertiaAt(md.center);
  }
  // Last resort when even the colliders' centre loses the inertia to rounding: Box2D asserts that
  // what is left after its subtraction is above 0, while an inertia of 0 is accepted and means no
  // turning.
  if (md.I > 0 && !(md.I - mass_ * b2Dot(md.center, md.center) > 0)) md.I = 0;
  body_->SetMassData(&md);
  // Zero inertia stops torques from changing the spin but leaves the spin already there, so it is
  // cleared here.
  if (frozen) body_->SetAngularVelocity(0);
}

void Rigidbody2D::SetMass(float kg) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused as well.
  if (!(kg > 0) || !std::isfinite(kg)) {
    Log::Warning("Rigidbody2D::SetMass: ", kg, " is not a finite mass above 0; ignored");
    return;
  }
  mass_ = kg;
  ApplyMass();
}

Vector2 Rigidbody2D::CenterOfMass() const {
  // Box2D keeps a centre of mass only for dynamic bodies and reports the origin for the others, so
  // those answer from the fields.
  if (body_ && bodyType_ == RigidbodyType2D::Dynamic) {
    b2Vec2 c = body_->GetLocalCenter();
    return {c.x, c.y};
  }
  return customCenter_ ? *customCenter_ : autoCenter_;
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
    Log::Warning("Rigidbody2D::SetCenterOfMass: (", local.x, ", ", local.y, ") is not a place; ignored");
    return;
  }
  customCenter_ = local;
  ApplyMass();
}

void Rigidbody2D::ResetCenterOfMass() {
  customCenter_.reset();
  ApplyMass();
}

Vector2 Rigidbody2D::WorldCenterOfMass() const {
  if (body_) {
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
  }
  return GetTransform().TransformPoint(CenterOfMass());
}

float Rigidbody2D::Inertia() const {
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return 0;
  b2Vec2 c = body_->GetLocalCenter();
  // GetInertia is about the body's origin. With mass 1, a centre 1 m out and 2.17 reported, the
  // inertia about the centre is 1.17. The clamp hides small negative rounding errors.
  return std::max(0.f, body_->GetInertia() - body_->GetMass() * b2Dot(c, c));
}

// ------------------------------------------------------------------ settings

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
  // Stops a repeated call from reaching SetType, which would drop the body's contacts and reset
  // its mass.
  if (bodyType_ == t) return;
  bodyType_ = t;
  if (!body_) return;
  body_->SetType(ToB2(t));  // resets the mass data to the shapes'
  ApplyMass();
  body_->SetAwake(true);
}

void Rigidbody2D::SetSimulated(bool s) {
  simulated_ = s;
  ApplyEnabled();
}

void Rigidbody2D::SetGravityScale(float s) {
  if (!std::isfinite(s)) {
    Log::Warning("Rigidbody2D::SetGravityScale: ", s, " is not finite; ignored");
    return;
  }
  gravityScale_ = s;
  if (body_) body_->SetGravityScale(s), body_->SetAwake(true);
}
void Rigidbody2D::SetDrag(float d) {
  // With 0 as the first argument, std::max returns 0 for NaN as well as for negative values.
  drag_ = std::max(0.f, d);
  if (body_) body_->SetLinearDamping(drag_);
}
void Rigidbody2D::SetAngularDrag(float d) {
  angularDrag_ = std::max(0.f, d);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetConstraints(int c) {
  // Drops unknown bits: 12 becomes 4, FreezeRotation alone.
  c &= FreezeAll;
  bool rotChanged = (c & FreezeRotation) != (constraints_ & FreezeRotation);
  constraints_ = c;
  // Frozen axes are held where the body is now, so every call moves the lock to the current
  // position, even with the same flags.
  lockedPosition_ = Position();
  if (rotChanged) ApplyMass();
  // New mass data does not wake a sleeping body, and it would otherwise stay still although it may
  // turn again.
  if (body_ && rotChanged && !(c & FreezeRotation)) body_->SetAwake(true);
}

void Rigidbody2D::SetSleepingAllowed(bool a) {
  allowSleep_ = a;
  if (body_) body_->SetSleepingAllowed(a);
}

// ------------------------------------------------------------------ pose and motion

Vector2 Rigidbody2D::Position() const {
  if (body_) {
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
  }
  return GetTransform().Position().XY();
}

void Rigidbody2D::SetPosition(Vector2 p) {
  if (body_) body_->SetTransform({p.x, p.y}, body_->GetAngle()), body_->SetAwake(bodyType_ != RigidbodyType2D::Static);
  // Moves the lock along, or AfterStep would pull a body with frozen axes back to its old place.
  lockedPosition_ = p;
  Transform& t = GetTransform();
  t.SetPosition({p.x, p.y, t.Position().z});
  // Taken after the Transform is written, so this write does not look like a move from outside.
  syncedVersion_ = ChainVersion();
}

float Rigidbody2D::Rotation() const { return body_ ? body_->GetAngle() * Mathf::Rad2Deg : GetTransform().Rotation(); }

void Rigidbody2D::SetRotation(float degrees) {
  if (body_) {
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    if (bodyType_ != RigidbodyType2D::Static) body_->SetAwake(true);
  }
  GetTransform().SetRotation(degrees);
  syncedVersion_ = ChainVersion();
}

Vector2 Rigidbody2D::Velocity() const {
  // The solver changes the live velocity, so velocity_ answers only while there is no body;
  // EnsureBody hands it to the new one.
  if (body_) {
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
  }
  return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  velocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::AngularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float w) {
  if (constraints_ & FreezeRotation) w = 0;
  angularVelocity_ = w;
  if (body_) body_->SetAngularVelocity(w * Mathf::Deg2Rad);
}

void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
  // Without a body the push is dropped, not kept for later. On a body of mass 2, an impulse of 4
  // adds 2 m/s at once, while a force of 4 over a step of 0.02 s adds 0.04 m/s.
  if (!body_) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter({f.x, f.y}, true);
  else body_->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 f, Vector2 p, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse({f.x, f.y}, {p.x, p.y}, true);
  else body_->ApplyForce({f.x, f.y}, {p.x, p.y}, true);
}

void Rigidbody2D::AddRelativeForce(Vector2 local, ForceMode2D mode) {
  if (!body_) return;
  b2Vec2 w = body_->GetWorldVector({local.x, local.y});
  AddForce({w.x, w.y}, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_) return;
  // Scaling to radians makes the result come out in degrees: a torque of 90 on inertia 1 is passed
  // as 1.57 and gives 1.57 rad/s², which is 90 deg/s².
  float t = torque * Mathf::Deg2Rad;
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(t, true);
  else body_->ApplyTorque(t, true);
}

// Only stores the goal; PreStep acts on it. A second call before the step replaces the first.
void Rigidbody2D::MovePosition(Vector2 p) { movePosition_ = p; }
void Rigidbody2D::MoveRotation(float d) { moveRotation_ = d; }

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

bool Rigidbody2D::IsTouchingLayers(int32_t mask) const {
  for (Collider2D* c : colliders_)
    if (c->IsTouchingLayers(mask)) return true;
  return false;
}

bool Rigidbody2D::IsTouching(const Collider2D* other) const {
  for (Collider2D* c : colliders_)
    if (c->IsTouching(other)) return true;
  return false;
}

void Rigidbody2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
  // The colliders leave the old material while material_ still holds it; after the swap they
  // choose again through ApplyMaterial. Null is allowed and means no shared material.
  if (material_)
    for (Collider2D* c : colliders_) material_->RemoveUser(c);
  material_ = std::move(m);
  for (Collider2D* c : colliders_) c->ApplyMaterial();
}

// ------------------------------------------------------------------ step

uint64_t Rigidbody2D::ChainVersion() const {
  // Folds the pose version and address of this transform and every ancestor into one hash, so a
  // moved parent changes it too. The address makes a new parent count even when its version equals
  // the old one's. Only comparing for equality makes sense.
  uint64_t h = 1469598103934665603ull;
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    h = (h ^ (t->PoseVersion() + reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
  return h;
}

void Rigidbody2D::TeleportToTransform() {
  if (!body_) return;
  Transform& t = GetTransform();
  Vector3 p = t.Position();
  // Sets the pose outright and leaves the velocity as it was.
  body_->SetTransform({p.x, p.y}, t.Rotation() * Mathf::Deg2Rad);
  lockedPosition_ = {p.x, p.y};
  if (bodyType_ != RigidbodyType2D::Static) body_->SetAwake(true);  // a sleeping body would not notice
}

void Rigidbody2D::WriteToTransform() {
  Transform& t = GetTransform();
  b2Vec2 p = body_->GetPosition();
  const float degrees = body_->GetAngle() * Mathf::Rad2Deg;
  // World setters take the parents into account. At the root, local and world pose are the same,
  // so the local setters do. Both keep z, which Box2D does not know. The caller must make sure
  // that body_ exists.
  if (t.Parent()) {
    t.SetPosition({p.x, p.y, t.Position().z});
    t.SetRotation(degrees);
  } else {
    t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
    t.SetLocalRotation(degrees);
  }
}

void Rigidbody2D::PreStep() {
  if (!body_ || !body_->IsEnabled() || bodyType_ == RigidbodyType2D::Static) return;
  if ((constraints_ & FreezeRotation) && body_->GetAngularVelocity() != 0) body_->SetAngularVelocity(0);
  if (constraints_ & FreezePosition) {
    b2Vec2 v = body_->GetLinearVelocity();
    if (constraints_ & FreezePositionX) v.x = 0;
    if (constraints_ & FreezePositionY) v.y = 0;
    body_->SetLinearVelocity(v);
  }
  if (bodyType_ != RigidbodyType2D::Kinematic) return;
  if (const float dt = Time::FixedDeltaTime(); dt > 0) {
    if (movePosition_) {
      b2Vec2 d = b2Vec2(movePosition_->x, movePosition_->y) - body_->GetPosition();
      // A velocity, not a jump, so that contacts feel the motion: 0.1 m in a step of 0.02 s
      // becomes 5 m/s.
      body_->SetLinearVelocity((1.f / dt) * d);
    }
    // Angles are not wrapped: from 350 degrees, a goal of 370 turns 20 forward, while a goal of 10
    // aims 340 back.
    if (moveRotation_) body_->SetAngularVelocity((*moveRotation_ * Mathf::Deg2Rad - body_->GetAngle()) / dt);
  }
}

void Rigidbody2D::AfterStep() {
  if (!body_ || !body_->IsEnabled()) return;
  if (constraints_ & FreezePosition) {
    b2Vec2 p = body_->GetPosition();
    // Contacts can still push a frozen axis during the step. A lock at x = 3 turns a result of
    // 3.01 back into 3, and SetTransform is skipped if nothing moved.
    if (constraints_ & FreezePositionX) p.x = lockedPosition_.x;
    if (constraints_ & FreezePositionY) p.y = lockedPosition_.y;
    if (p != body_->GetPosition()) body_->SetTransform(p, body_->GetAngle());
  }
  if (movePosition_ || moveRotation_) {
    // A goal lasts one step; without this the kinematic body would keep its speed and run past it.
    if (movePosition_) body_->SetLinearVelocity({0, 0});
    if (moveRotation_) body_->SetAngularVelocity(0);
    movePosition_.reset();
    moveRotation_.reset();
  }
}

}  // namespace engine
