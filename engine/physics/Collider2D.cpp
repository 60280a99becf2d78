/*
 * Builds Box2D fixtures from collider shapes and keeps them in step with changes to shape,
 * material and layer. A concrete collider supplies shapes in its object's own space; the base
 * class places them on the parent rigidbody's body, or on a static body of its own when there is
 * none. Setters store the value first and then rebuild the fixtures if the collider is attached,
 * so values set earlier wait for Attach. Materials keep a list of the colliders using them and
 * push friction and bounciness changes to live fixtures and contacts. Touch queries walk the
 * contact list of the body, which may be shared with other colliders.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
// Reads back the pointer that CreateFixtures stores in each fixture, so it holds only for fixtures
// made there.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
bool InMask(const Collider2D* c, int32_t mask) {
  // Bit n stands for layer n: a mask of 5 accepts layers 0 and 2. Layers must lie between 0 and 31
  // for the shift to be defined.
  return (static_cast<uint32_t>(mask) >> c->GetGameObject()->Layer()) & 1u;
}
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The body frame a collider's shapes are placed in: the pose (no scale) of the body's object,
// read from the transforms, which are authoritative between steps.
struct Frame {
  Vector2 pos;
  float angle = 0;  // degrees
  // Undoes the position, then the rotation. With the frame at (1, 0) turned 90 degrees, the world
  // point (1, 2) becomes (2, 0).
  Vector2 ToLocal(Vector2 world) const {
    float r = -angle * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    Vector2 d = world - pos;
    return {c * d.x - s * d.y, s * d.x + c * d.y};
  }
};

// Drops points too close to the last one kept, not to their neighbour in the input. With a
// distance of 1, points at 0, 0.6 and 1.2 leave 0 and 1.2, so a run of tiny steps does not vanish
// altogether.
void Weld(std::vector<Vector2>& p, float minDist) {
  std::vector<Vector2> out;
  for (Vector2 v : p)
    if (out.empty() || Vector2::Distance(out.back(), v) > minDist) out.push_back(v);
  p = std::move(out);
}
}  // namespace

// ------------------------------------------------------------------ material

PhysicsMaterial2D::~PhysicsMaterial2D() = default;

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Create(std::string name, float friction, float bounciness) {
  return std::make_shared<PhysicsMaterial2D>(std::move(name), friction, bounciness);
}

// Copies the three values but not the list of users, so colliders on the original stay there until
// they are given the copy.
std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Clone() const { return Create(name_, friction_, bounciness_); }

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::FromJson(const Json& j) {
  const json::Reader r(j, "PhysicsMaterial2D");
  // Anything but an object gives null, which leaves a collider with its rigidbody's material or
  // the built-in defaults.
  if (!j.is_object()) {
    Log::Warning("Physics material should be an object, got ", j.dump());
    return nullptr;
  }
  return Create(r.String("name", "Material"), std::max(0.f, r.Float("friction", 0.4f)),
                std::clamp(r.Float("bounciness", 0.f), 0.f, 1.f));
}

void PhysicsMaterial2D::SetFriction(float f) {
  // Clamped before the comparison, so setting -1 on a material already at 0 counts as no change
  // and leaves the users alone.
  f = std::max(0.f, f);
  if (f == friction_) return;
  friction_ = f;
  Changed();
}

void PhysicsMaterial2D::SetBounciness(float b) {
  b = std::clamp(b, 0.f, 1.f);
  if (b == bounciness_) return;
  bounciness_ = b;
  Changed();
}

// Adding twice is harmless, which lets colliders register again without checking. The list holds
// plain pointers and does not keep colliders alive.
void PhysicsMaterial2D::AddUser(Collider2D* c) {
  if (std::find(users_.begin(), users_.end(), c) == users_.end()) users_.push_back(c);
}
void PhysicsMaterial2D::RemoveUser(Collider2D* c) { std::erase(users_, c); }

void PhysicsMaterial2D::Changed() {
  // Works on a copy because ApplyMaterial removes the collider from users_ and adds it again,
  // which would upset a loop over the list itself.
  auto users = users_;
  for (Collider2D* c : users) c->ApplyMaterial();
}

// ------------------------------------------------------------------ collider

Collider2D::~Collider2D() { Detach(); }

// Keys that are absent keep their current values, so a partial object changes just what it names.
void Collider2D::Configure(const Json& v) {
  const json::Reader r(v, "Collider2D");
  isTrigger_ = r.Bool("isTrigger", isTrigger_);
  offset_ = r.Vec2("offset", offset_);
  density_ = std::max(0.f, r.Float("density", density_));
  if (const Json* m = r.Find("material")) material_ = PhysicsMaterial2D::FromJson(*m);
  ShapeChanged();
}

void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(); }
void Collider2D::OnDestroy() { Detach(); }

void Collider2D::Attach() {
  // A non-null body_ is what marks the collider as attached, here and in the other methods.
  if (body_) return;
  world_ = PhysicsWorld::Get();
  if (!world_) return;
  rigidbody_ = GetGameObject()->GetComponentInParent<Rigidbody2D>();
  if (rigidbody_) {
    rigidbody_->EnsureBody();
    body_ = rigidbody_->body_;
  }
  // Reached with no rigidbody above, or with one that has no body. Clearing rigidbody_ in the
  // second case keeps later code from treating the static body as the rigidbody's.
  if (!body_) {
    rigidbody_ = nullptr;
    Transform& t = GetTransform();
    Vector3 p = t.Position();
    b2BodyDef def;
    def.type = b2_staticBody;
    // The body takes position and rotation but not scale, since Box2D bodies have none; scale goes
    // into the shapes instead.
    def.position.Set(p.x, p.y);
    def.angle = t.Rotation() * Mathf::Deg2Rad;
    staticBody_ = world_->Native().CreateBody(&def);
    body_ = staticBody_;
  }
  world_->AddCollider(this);
  CreateFixtures();
  // Comes after CreateFixtures, so the rigidbody is told of a collider whose fixtures are already
  // in place.
  if (rigidbody_) rigidbody_->Attach(this);
  syncedVersion_ = ChainVersion();
}

// Can be called repeatedly, as disabling, destroying and the destructor all do; the calls after
// the first return at once.
void Collider2D::Detach() {
  if (!body_) return;
  // Must come first: it needs body_, world_ and rigidbody_, and destroying the static body would
  // free its fixtures while fixtures_ still pointed to them.
  DestroyFixtures();
  if (rigidbody_) rigidbody_->Detach(this);
  if (world_) {
    if (staticBody_) world_->Native().DestroyBody(staticBody_);
    world_->RemoveCollider(this);
    world_->ForgetCollider(this);
  }
  staticBody_ = nullptr;
  body_ = nullptr;
  rigidbody_ = nullptr;
}

void Collider2D::ShapeChanged() {
  if (body_) Rebuild();
}

void Collider2D::Rebuild() {
  if (!body_) return;
  DestroyFixtures();
  CreateFixtures();
  // The fixtures have no density, so Box2D cannot derive the mass from them. The rigidbody has to
  // work it out again when a shape changes.
  if (rigidbody_) {
    rigidbody_->autoDirty_ = true;
    rigidbody_->ApplyMass();
  }
}

void Collider2D::DestroyFixtures() {
  if (PhysicsMaterial2D* m = EffectiveMaterial()) m->RemoveUser(this);
  // Leaves both possible materials, not just the effective one, because the collider may have
  // registered while the other was in force. Removing an unlisted collider does nothing.
  if (material_) material_->RemoveUser(this);
  if (rigidbody_ && rigidbody_->material_) rigidbody_->material_->RemoveUser(this);
  // Without a world there is nothing to destroy through, so the pointers are just forgotten.
  if (!body_ || !world_) {
    fixtures_.clear();
    return;
  }
  // The list is emptied before the fixtures go, because DestroyFixture can call the contact
  // listener, and code run from there must not find half-destroyed fixtures in it.
  auto fixtures = std::move(fixtures_);
  fixtures_.clear();
  for (b2Fixture* f : fixtures) body_->DestroyFixture(f);
}

void Collider2D::CreateFixtures() {
  // 1. The shapes in the object's own space.
  std::vector<LocalShape> shapes;
  BuildShapes(shapes);
  // 2. Where the object sits on its body: the placement the fixtures are built for.
  Transform& t = GetTransform();
  // Without a rigidbody the object is its own frame, so the built position and angle come out as
  // zero.
  Transform& bt = rigidbody_ ? rigidbody_->GetTransform() : t;
  Frame frame{bt.Position().XY(), bt.Rotation()};
  Vector2 scale = t.LossyScale();
  // The placement is recorded as built, for PlacementChanged to compare with later.
  builtScale_ = scale;
  builtPos_ = frame.ToLocal(t.Position().XY());
  builtAngle_ = t.Rotation() - frame.angle;
  // The offset is added in the object's own space, before the transform. Going through world space
  // and back removes the body's pose but leaves scale baked into the points.
  auto toBody = [&](Vector2 local) { return frame.ToLocal(t.TransformPoint(local + offset_)); };
  auto placed = [&](const std::vector<Vector2>& points) {
    std::vector<Vector2> out;
    for (Vector2 p : points) out.push_back(toBody(p));
    return out;
  };
  // 3. One fixture definition for every piece: the material, the trigger flag, no density.
  b2FixtureDef def;
  def.density = 0;  // the body sets its own mass data; Box2D must not recompute it
  def.isSensor = isTrigger_;
  def.friction = Friction();
  def.restitution = Bounciness();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  AddFixture add = [&](const b2Shape& s) {
    // Pointing at a shape on the caller's stack is fine because CreateFixture makes its own copy.
    def.shape = &s;
    fixtures_.push_back(body_->CreateFixture(&def));
  };
  // 4. The fixtures of each shape.
  for (auto& sh : shapes) {
    switch (sh.kind) {
      case LocalShape::Circle:
        AddCircle(toBody(sh.points.empty() ? Vector2{} : sh.points[0]),
                  sh.radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), add);
        break;
      case LocalShape::Polygon:
        AddPolygon(placed(sh.points), add);
        break;
      case LocalShape::Chain:
      case LocalShape::Loop:
        AddChain(placed(sh.points), sh, sh.hasGhosts ? std::optional(toBody(sh.ghostStart)) : std::nullopt,
                 sh.hasGhosts ? std::optional(toBody(sh.ghostEnd)) : std::nullopt, add);
        break;
      case LocalShape::Edges:
        AddEdges(placed(sh.points), add);
        break;
    }
  }
  // 5. The material hears of this collider; the layer filter is current.
  if (PhysicsMaterial2D* m = EffectiveMaterial()) m->AddUser(this);
  layer_ = GetGameObject()->Layer();
  layerVersion_ = world_->layerVersion_;
}

void Collider2D::AddCircle(Vector2 centre, float radius, const AddFixture& add) const {
  // Written as a negated test so that NaN is refused along with zero, negative and tiny radii.
  if (!(radius > 0.001f)) {
    Log::Warning("CircleCollider2D on '", Name(), "': radius ", radius, " is too small; no shape");
    return;
  }
  b2CircleShape c;
  c.m_p.Set(centre.x, centre.y);
  c.m_radius = radius;
  add(c);
}

void Collider2D::AddPolygon(const std::vector<Vector2>& points, const AddFixture& add) const {
  // Box2D polygons must be convex and have few vertices, so one outline may become several
  // fixtures. The limit passed here is also the size of the array below, which a piece must not
  // exceed.
  auto pieces = SplitPolygon(points, b2_maxPolygonVertices);
  if (pieces.empty()) Log::Warning("Collider on '", Name(), "': degenerate polygon; no shape");
  for (auto& piece : pieces) {
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < piece.size(); ++i) v[i].Set(piece[i].x, piece[i].y);
    b2PolygonShape poly;
    poly.Set(v, static_cast<int32>(piece.size()));
    add(poly);
  }
}

void Collider2D::AddChain(std::vector<Vector2> pts, const LocalShape& sh, std::optional<Vector2> ghostStart,
                          std::optional<Vector2> ghostEnd, const AddFixture& add) const {
  // Box2D asserts on chain vertices that nearly coincide, so they are merged before the count is
  // checked.
  Weld(pts, 2.f * b2_linearSlop);
  bool loop = sh.kind == LocalShape::Loop;
  // CreateLoop joins the last point to the first itself, so an outline that repeats its start
  // would otherwise end in a zero-length edge.
  if (loop && pts.size() > 2 && Vector2::Distance(pts.front(), pts.back()) <= 2.f * b2_linearSlop) pts.pop_back();
  if (pts.size() < (loop ? 3u : 2u)) {
    Log::Warning("ChainCollider2D on '", Name(), "': fewer than ", loop ? 3 : 2, " distinct points; no shape");
    return;
  }
  // Missing ghosts continue the end segments straight on: points (0, 0) and (1, 0) give ghosts at
  // (-1, 0) and (2, 0). A loop does not use them.
  Vector2 g0 = ghostStart ? *ghostStart : pts[0] - (pts[1] - pts[0]);
  Vector2 g1 = ghostEnd ? *ghostEnd : pts.back() + (pts.back() - pts[pts.size() - 2]);
  // Box2D chains collide on the right of their direction: a loop runs counter-clockwise,
  // an open chain runs so that its solid side (below by default) is on the left.
  bool reverse;
  if (loop) {
    float area = 0;
    // Sums to twice the signed area, which is negative for clockwise points. The unit square (0,
    // 0), (0, 1), (1, 1), (1, 0) gives -2 and is reversed.
    for (size_t i = 0; i < pts.size(); ++i) area += Cross(pts[i], pts[(i + 1) % pts.size()]);
    reverse = area < 0;
  } else {
    float up = 0;  // y of the summed right-hand normals
    // The sum comes down to the first x minus the last x. A floor drawn from x = 0 to x = 5 gives
    // -5, so by default it is reversed to run leftwards and collides on top. At zero the given
    // order stays.
    for (size_t i = 0; i + 1 < pts.size(); ++i) up += -(pts[i + 1].x - pts[i].x);
    reverse = sh.solidAbove ? up > 0 : up < 0;
  }
  if (reverse) {
    std::reverse(pts.begin(), pts.end());
    // The ends have changed places, so each ghost must move with its own end.
    std::swap(g0, g1);
  }
  std::vector<b2Vec2> v(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) v[i].Set(pts[i].x, pts[i].y);
  b2ChainShape chain;
  if (loop) chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
  else chain.CreateChain(v.data(), static_cast<int32>(v.size()), {g0.x, g0.y}, {g1.x, g1.y});
  add(chain);
}

// Makes one two-sided fixture per segment, so n distinct points give n - 1 fixtures. Direction
// does not matter here, unlike in AddChain, and the last point is not joined to the first.
void Collider2D::AddEdges(std::vector<Vector2> pts, const AddFixture& add) const {
  Weld(pts, 2.f * b2_linearSlop);
  if (pts.size() < 2) {
    Log::Warning("EdgeCollider2D on '", Name(), "': fewer than 2 distinct points; no shape");
    return;
  }
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    b2EdgeShape e;
    e.SetTwoSided({pts[i].x, pts[i].y}, {pts[i + 1].x, pts[i + 1].y});
    add(e);
  }
}

// Tells whether the fixtures no longer fit where the object sits on its body. Moving the whole
// rigidbody does not count, since both transforms then shift together.
bool Collider2D::PlacementChanged() const {
  Transform& t = GetTransform();
  Transform& bt = rigidbody_ ? rigidbody_->GetTransform() : t;
  Frame frame{bt.Position().XY(), bt.Rotation()};
  Vector2 scale = t.LossyScale();
  // The tolerance grows with the value but not below 1e-4: at 50 it is 0.005. This keeps rounding
  // in the transforms from looking like a move.
  auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.f, std::fabs(a)); };
  if (!near(scale.x, builtScale_.x) || !near(scale.y, builtScale_.y)) return true;
  // The object is its own frame here, so position and rotation cannot differ from it and scale
  // alone matters.
  if (&bt == &t) return false;
  Vector2 pos = frame.ToLocal(t.Position().XY());
  return !near(pos.x, builtPos_.x) || !near(pos.y, builtPos_.y) || !near(t.Rotation() - frame.angle, builtAngle_);
}

uint64_t Collider2D::ChainVersion() const {
  uint64_t h = 1469598103934665603ull;
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    h = (h ^ (t->PoseVersion() + reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
  return h;
}

// Makes Box2D apply the collision filter again for existing fixtures, which avoids a rebuild when
// just the layer or the layer rules changed.
void Collider2D::Refilter() {
  for (b2Fixture* f : fixtures_) f->Refilter();
  layer_ = GetGameObject()->Layer();
  if (world_) layerVersion_ = world_->layerVersion_;
}

void Collider2D::SetIsTrigger(bool t) {
  if (isTrigger_ == t) return;
  isTrigger_ = t;
  // The sensor flag is set when a fixture is created, so this goes through a full rebuild.
  ShapeChanged();
}
void Collider2D::SetOffset(Vector2 o) {
  offset_ = o;
  ShapeChanged();
}
void Collider2D::SetDensity(float d) {
  density_ = std::max(0.f, d);
  // Density feeds the rigidbody's mass and nothing in the fixtures, so they stay as they are.
  if (rigidbody_) {
    rigidbody_->autoDirty_ = true;
    rigidbody_->ApplyMass();
  }
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
  // Must run before material_ is replaced, since afterwards the old material could no longer be
  // found to leave it. Passing null falls back to the rigidbody's material.
  if (PhysicsMaterial2D* old = EffectiveMaterial()) old->RemoveUser(this);
  material_ = std::move(m);
  ApplyMaterial();
}

// The collider's own material wins over the rigidbody's. Null means neither has one, and Friction
// and Bounciness then use their defaults.
PhysicsMaterial2D* Collider2D::EffectiveMaterial() const {
  if (material_) return material_.get();
  if (rigidbody_ && rigidbody_->material_) return rigidbody_->material_.get();
  return nullptr;
}

float Collider2D::Friction() const {
  PhysicsMaterial2D* m = EffectiveMaterial();
  // The same default as FromJson gives a material without a friction key; change both together.
  return m ? m->Friction() : 0.4f;
}
float Collider2D::Bounciness() const {
  PhysicsMaterial2D* m = EffectiveMaterial();
  return m ? m->Bounciness() : 0.f;
}

void Collider2D::ApplyMaterial() {
  if (material_) material_->RemoveUser(this);
  if (rigidbody_ && rigidbody_->material_) rigidbody_->material_->RemoveUser(this);
  // Nothing to update without fixtures. The collider stays unregistered until CreateFixtures adds
  // it to whichever material is effective then.
  if (fixtures_.empty()) return;
  PhysicsMaterial2D* m = EffectiveMaterial();
  if (m) m->AddUser(this);
  float f = Friction(), r = Bounciness();
  for (b2Fixture* fx : fixtures_) {
    fx->SetFriction(f);
    fx->SetRestitution(r);
  }
  // Box2D mixes friction into a contact when it begins; touching contacts must be told.
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    // The list covers the whole body, so contacts of other colliders on the same rigidbody are
    // passed over.
    if (ColliderOf(c->GetFixtureA()) == this || ColliderOf(c->GetFixtureB()) == this) {
      // Mixes the value again from both fixtures, so it has to follow the loop that updates them.
      c->ResetFriction();
      c->ResetRestitution();
      c->GetFixtureA()->GetBody()->SetAwake(true);  // a resting body must feel the change
      c->GetFixtureB()->GetBody()->SetAwake(true);
    }
  }
}

// ------------------------------------------------------------------ contact queries

bool Collider2D::IsTouching(const Collider2D* other) const {
  if (!body_ || !other) return false;
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    // Box2D keeps a contact as soon as the bounding boxes overlap, so being in the list does not
    // yet mean the shapes touch.
    if (!c->IsTouching()) continue;
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    if ((a == this && b == other) || (b == this && a == other)) return true;
  }
  return false;
}

bool Collider2D::IsTouchingLayers(int32_t mask) const {
  if (!body_) return false;
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (!c->IsTouching()) continue;
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    // Null when neither side is this collider, which happens when another collider shares the
    // body.
    Collider2D* other = a == this ? b : (b == this ? a : nullptr);
    if (other && InMask(other, mask)) return true;
  }
  return false;
}

// Appends to out without clearing it and returns how many points were added, so callers can gather
// several colliders into one list.
int Collider2D::GetContacts(std::vector<ContactPoint2D>& out) const {
  if (!body_) return 0;
  int n = 0;
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    // Contacts with a sensor have no manifold points, so triggers add nothing here although
    // IsTouching reports them.
    if (!c->IsTouching() || c->GetManifold()->pointCount == 0) continue;
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    bool selfA = a == this;
    if (!selfA && b != this) continue;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    // Box2D's normal points from A to B. It is flipped when this collider is A, so the result
    // points from the other collider towards this one in both cases.
    Vector2 normal = selfA ? Vector2{-wm.normal.x, -wm.normal.y} : Vector2{wm.normal.x, wm.normal.y};
    for (int i = 0; i < c->GetManifold()->pointCount; ++i, ++n)
      out.push_back(
          {{wm.points[i].x, wm.points[i].y}, normal, wm.separations[i], const_cast<Collider2D*>(this), selfA ? b : a});
  }
  return n;
}

// Answers for solid shapes only: Box2D edges and chains have no inside and report false for any
// point.
bool Collider2D::OverlapPoint(Vector2 p) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint({p.x, p.y})) return true;
  return false;
}

Rect Collider2D::Bounds() const {
  if (!body_ || fixtures_.empty()) {
    // With no fixtures the result is an empty rectangle at the object's position.
    Vector2 p = GetTransform().Position().XY();
    return {p.x, p.y, 0, 0};
  }
  b2AABB box;
  box.lowerBound.SetZero();
  box.upperBound.SetZero();
  bool first = true;
  for (b2Fixture* f : fixtures_)
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, body_->GetTransform(), i);
      // The first box replaces the zero one. Combining with it would stretch the bounds to the
      // world origin.
      if (first) box = a, first = false;
      else box.Combine(a);
    }
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

// ------------------------------------------------------------------ shapes

void BoxCollider2D::Configure(const Json& v) {
  const json::Reader r(v, "BoxCollider2D");
  size_ = r.Vec2("size", size_);
  // Called last, here and in the other Configure overrides, because the base version rebuilds the
  // fixtures and must see the new size or points.
  Collider2D::Configure(v);
}
void BoxCollider2D::SetSize(Vector2 s) {
  size_ = s;
  ShapeChanged();
}
void BoxCollider2D::BuildShapes(std::vector<LocalShape>& out) const {
  // Taking the absolute value keeps the corners counter-clockwise: a size of (-2, 4) gives the
  // same box as (2, 4).
  float hx = std::fabs(size_.x) / 2, hy = std::fabs(size_.y) / 2;
  LocalShape s;
  s.points = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  out.push_back(std::move(s));
}

void CircleCollider2D::Configure(const Json& v) {
  const json::Reader r(v, "CircleCollider2D");
  radius_ = r.Float("radius", radius_);
  Collider2D::Configure(v);
}
void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
void CircleCollider2D::BuildShapes(std::vector<LocalShape>& out) const {
  LocalShape s;
  s.kind = LocalShape::Circle;
  s.points = {{0, 0}};
  // Unscaled and unchecked; CreateFixtures scales it and AddCircle turns away radii that are too
  // small.
  s.radius = radius_;
  out.push_back(std::move(s));
}

void PolygonCollider2D::Configure(const Json& v) {
  const json::Reader r(v, "PolygonCollider2D");
  r.Points("points", points_);
  Collider2D::Configure(v);
}
void PolygonCollider2D::SetPoints(std::vector<Vector2> pts) {
  points_ = std::move(pts);
  ShapeChanged();
}
void PolygonCollider2D::BuildShapes(std::vector<LocalShape>& out) const {
  LocalShape s;
  // The outline may be concave, since AddPolygon splits it before Box2D sees it.
  s.points = points_;
  out.push_back(std::move(s));
}

void EdgeCollider2D::Configure(const Json& v) {
  const json::Reader r(v, "EdgeCollider2D");
  r.Points("points", points_);
  Collider2D::Configure(v);
}
void EdgeCollider2D::SetPoints(std::vector<Vector2> pts) {
  points_ = std::move(pts);
  ShapeChanged();
}
void EdgeCollider2D::BuildShapes(std::vector<LocalShape>& out) const {
  LocalShape s;
  s.kind = LocalShape::Edges;
  s.points = points_;
  out.push_back(std::move(s));
}

void ChainCollider2D::Configure(const Json& v) {
  const json::Reader r(v, "ChainCollider2D");
  r.Points("points", points_);
  loop_ = r.Bool("loop", loop_);
  solidAbove_ = r.Bool("solidAbove", solidAbove_);
  // Ghosts count as a pair: if just one is given, both are ignored and earlier values stay.
  if (r.Find("ghostStart") && r.Find("ghostEnd")) {
    ghosts_ = true;
    ghostStart_ = r.Vec2("ghostStart", {});
    ghostEnd_ = r.Vec2("ghostEnd", {});
  }
  Collider2D::Configure(v);
}
void ChainCollider2D::SetPoints(std::vector<Vector2> pts) {
  points_ = std::move(pts);
  ShapeChanged();
}
void ChainCollider2D::SetLoop(bool l) {
  loop_ = l;
  ShapeChanged();
}
void ChainCollider2D::SetGhostVertices(Vector2 start, Vector2 end) {
  // Once set, the flag stays on, and AddChain stops deriving ghosts from the end segments.
  ghosts_ = true;
  ghostStart_ = start;
  ghostEnd_ = end;
  ShapeChanged();
}
void ChainCollider2D::BuildShapes(std::vector<LocalShape>& out) const {
  LocalShape s;
  s.kind = loop_ ? LocalShape::Loop : LocalShape::Chain;
  s.points = points_;
  s.solidAbove = solidAbove_;
  s.hasGhosts = ghosts_;
  // Given in the object's own space like the points; CreateFixtures moves them to the body along
  // with the rest.
  s.ghostStart = ghostStart_;
  s.ghostEnd = ghostEnd_;
  out.push_back(std::move(s));
}

}  // namespace engine
