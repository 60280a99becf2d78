/*
 * Runs the Box2D world behind the physics components and turns its contacts into component
 * callbacks. A fixed step pushes changed transforms and layers into Box2D, advances the solver,
 * writes the new poses back to the transforms and only then delivers events. While Box2D is
 * stepping, its contact callbacks just count touching fixtures per collider pair and queue Enter
 * and Exit events. Registered bodies, colliders and joints that leave are nulled in their lists
 * and erased later, so loops must skip null entries. Ray and point queries read the same world,
 * and the static functions at the end forward to it or return a fallback when there is none.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace engine {
namespace {
// Relies on the fixture's user data holding its Collider2D pointer; user data of zero gives null,
// which callers check.
Collider2D* ColliderOf(b2Fixture* f) { return f ? reinterpret_cast<Collider2D*>(f->GetUserData().pointer) : nullptr; }
Vector2 V(const b2Vec2& v) { return {v.x, v.y}; }
b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
// Tests the layer's bit in the mask: mask 5 (binary 101) passes layers 0 and 2. The unsigned cast
// makes -1 a mask of 32 set bits and keeps the shift free of sign extension. The layer must lie in
// 0..31 for the shift to be defined.
bool InMask(const Collider2D* c, int32_t mask) {
  int layer = c->GetGameObject()->Layer();
  return (static_cast<uint32_t>(mask) >> layer) & 1u;
}
// Longest ray cast. Infinite distances are cut to this so that the end point handed to Box2D stays
// finite.
constexpr float kLongRay = 1e5f;
}  // namespace

// ------------------------------------------------------------------ Box2D callbacks

class PhysicsWorld::Listener : public b2ContactListener, public b2DestructionListener {
 public:
  explicit Listener(PhysicsWorld& w) : world_(w) {}
  void BeginContact(b2Contact* c) override { world_.OnBeginContact(c); }
  void EndContact(b2Contact* c) override { world_.OnEndContact(c); }
  void SayGoodbye(b2Joint* joint) override {
    // A body went away and took its joints with it: the component must not keep the pointer.
    if (auto* j = reinterpret_cast<WheelJoint2D*>(joint->GetUserData().pointer)) {
      j->joint_ = nullptr;
      j->pendingCreate_ = true;
    }
  }
  // Box2D calls this for fixtures that go down with their body, so the collider's list does not
  // keep pointers to freed fixtures.
  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = ColliderOf(fixture)) std::erase(c->fixtures_, fixture);
  }

 private:
  PhysicsWorld& world_;
};

class PhysicsWorld::Filter : public b2ContactFilter {
 public:
  explicit Filter(PhysicsWorld& w) : world_(w) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.ShouldCollide(a, b); }

 private:
  PhysicsWorld& world_;
};

// ------------------------------------------------------------------ contact records

Rigidbody2D* Collision2D::GetRigidbody() const { return other_ ? other_->AttachedRigidbody() : nullptr; }
// Mind the direction: this returns the body of the collider receiving the event (self_), while
// GetRigidbody returns the body of the one it met (other_).
Rigidbody2D* Collision2D::OtherRigidbody() const { return self_ ? self_->AttachedRigidbody() : nullptr; }
GameObject* Collision2D::GetGameObject() const { return other_ ? other_->GetGameObject() : nullptr; }
Transform* Collision2D::GetTransform() const { return other_ ? &other_->GetTransform() : nullptr; }

// Reads the contact points from Box2D on first use and caches them, so they show the state at the
// first request rather than when the event was queued. The flag is set before the checks: if a
// collider is already gone, the record stays empty.
void Collision2D::Fill() const {
  if (filled_) return;
  filled_ = true;
  points_.clear();
  Collider2D* self = self_.Get();
  Collider2D* other = other_.Get();
  if (!self || !other || self->Fixtures().empty()) return;
  // Box2D lists contacts per body, not per collider, so the loop below has to pick out those
  // between exactly these two colliders.
  b2Body* body = self->Fixtures().front()->GetBody();
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (!c->IsTouching()) continue;
    Collider2D* ca = ColliderOf(c->GetFixtureA());
    Collider2D* cb = ColliderOf(c->GetFixtureB());
    bool selfIsA = ca == self && cb == other;
    bool selfIsB = cb == self && ca == other;
    if (!selfIsA && !selfIsB) continue;
    // A touching contact can have no points, as with sensors, for which Box2D computes no
    // manifold.
    int n = c->GetManifold()->pointCount;
    if (n == 0) continue;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to fixture B. Flipping it when self is A makes it point
    // from the other collider towards self in both cases.
    Vector2 normal = selfIsA ? -V(wm.normal) : V(wm.normal);
    for (int i = 0; i < n; ++i) points_.push_back({V(wm.points[i]), normal, wm.separations[i], self, other});
  }
}

int Collision2D::ContactCount() const {
  Fill();
  return static_cast<int>(points_.size());
}
ContactPoint2D Collision2D::GetContact(int index) const {
  Fill();
  if (index < 0 || index >= static_cast<int>(points_.size())) return {};
  return points_[index];
}
// Appends to out without clearing it and returns the number of points added.
int Collision2D::GetContacts(std::vector<ContactPoint2D>& out) const {
  Fill();
  out.insert(out.end(), points_.begin(), points_.end());
  return static_cast<int>(points_.size());
}

Rigidbody2D* RaycastHit2D::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
Transform* RaycastHit2D::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }

// ------------------------------------------------------------------ world

PhysicsWorld::PhysicsWorld() {
  world_ = std::make_unique<b2World>(b2Vec2(0.f, -9.81f));
  listener_ = std::make_unique<Listener>(*this);
  filter_ = std::make_unique<Filter>(*this);
  // Box2D keeps plain pointers to these helpers, so listener_ and filter_ must outlive their use
  // by the world.
  world_->SetContactListener(listener_.get());
  world_->SetDestructionListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  // All bits set: every layer collides with every other until the settings or SetLayersCollide
  // clear a pair.
  layerMatrix_.fill(0xffffffffu);
  // Authored defaults (gravity, layer matrix) ship with the package when the game has any.
  std::filesystem::path settings = Templates::AssetPath("physics2d.json");
  // The overload of exists that takes an error code reports file system errors there instead of
  // throwing.
  std::error_code ec;
  if (!settings.empty() && std::filesystem::exists(settings, ec))
    if (auto j = Templates::LoadJson("physics2d.json")) Configure(*j);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally go first; any still registered must not touch the dead world.
  for (auto* j : joints_)
    if (j) j->joint_ = nullptr, j->world_ = nullptr;
  for (auto* c : colliders_)
    if (c) c->fixtures_.clear(), c->body_ = c->staticBody_ = nullptr, c->world_ = nullptr;
  for (auto* rb : bodies_)
    if (rb) rb->body_ = nullptr, rb->world_ = nullptr;
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
}

PhysicsWorld* PhysicsWorld::Get() {
  Runtime* rt = Runtime::Current();
  return rt ? &rt->EnsureSubsystem<PhysicsWorld>() : nullptr;
}

Vector2 PhysicsWorld::Gravity() const { return V(world_->GetGravity()); }
void PhysicsWorld::SetGravity(Vector2 g) {
  world_->SetGravity(B(g));
  // Box2D does not integrate sleeping bodies, so a resting body would ignore the new gravity until
  // something else woke it.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (layerMatrix_[a] >> b) & 1u;
}

// Writes both rows so that the matrix stays symmetric and the order of a and b never matters.
// Ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5. A layer outside 0..31 would
// make the shift or the index invalid, so such a pair is refused.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("Physics: layer pair ", a, ", ", b, " is outside 0..31");
    return;
  }
  if (collide) {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  } else {
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  }
  // Colliders remember the version they last applied; the mismatch makes the next SyncBeforeStep
  // call Refilter on them.
  ++layerVersion_;
}

// Each setting is applied on its own, so a bad one is logged or skipped without losing the rest.
// The listed pairs can only switch collisions off; pairs not listed keep their current state.
void PhysicsWorld::Configure(const Json& s) {
  if (!s.is_object()) {
    Log::Warning("Physics settings are not an object; defaults kept");
    return;
  }
  if (auto it = s.find("gravity"); it != s.end()) {
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
      SetGravity({(*it)[0].get<float>(), (*it)[1].get<float>()});
    else Log::Warning("Physics settings: gravity must be [x, y]");
  }
  if (auto it = s.find("ignoreLayerCollisions"); it != s.end() && it->is_array()) {
    for (auto& p : *it) {
      if (p.is_array() && p.size() == 2 && p[0].is_number_integer() && p[1].is_number_integer())
        SetLayersCollide(p[0].get<int>(), p[1].get<int>(), false);
      else Log::Warning("Physics settings: bad layer pair ", p.dump());
    }
  }
}

// Decides in order: a shared non-zero group wins outright (two fixtures of group -2 are kept
// apart, two of group 3 collide whatever their masks), then both masks must accept the other's
// category, and last comes the layer matrix. Layers are read from the objects at the time of the
// call.
bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) const {
  const b2Filter& a = fa->GetFilterData();
  const b2Filter& b = fb->GetFilterData();
  if (a.groupIndex == b.groupIndex && a.groupIndex != 0) return a.groupIndex > 0;
  if ((a.maskBits & b.categoryBits) == 0 || (a.categoryBits & b.maskBits) == 0) return false;
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb) return true;
  return LayersCollide(ca->GetGameObject()->Layer(), cb->GetGameObject()->Layer());
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) { bodies_.push_back(rb); }
void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  // Nulls the slot instead of erasing it, so that no other entry moves while a loop over the list
  // is running. CompactLists removes the gaps later.
  std::replace(bodies_.begin(), bodies_.end(), rb, static_cast<Rigidbody2D*>(nullptr));
  listsDirty_ = true;
}
void PhysicsWorld::AddCollider(Collider2D* c) { colliders_.push_back(c); }
void PhysicsWorld::RemoveCollider(Collider2D* c) {
  std::replace(colliders_.begin(), colliders_.end(), c, static_cast<Collider2D*>(nullptr));
  listsDirty_ = true;
}
void PhysicsWorld::AddJoint(WheelJoint2D* j) { joints_.push_back(j); }
void PhysicsWorld::RemoveJoint(WheelJoint2D* j) {
  std::replace(joints_.begin(), joints_.end(), j, static_cast<WheelJoint2D*>(nullptr));
  listsDirty_ = true;
}

void PhysicsWorld::CompactLists() {
  // Erasing waits while events are being dispatched, since handlers may remove components;
  // FixedStep calls this again once Dispatch is done.
  if (!listsDirty_ || dispatching_) return;
  std::erase(bodies_, nullptr);
  std::erase(colliders_, nullptr);
  std::erase(joints_, nullptr);
  listsDirty_ = false;
}

// Covers only events still waiting in events_. Those already being dispatched are guarded by the
// handle checks in DispatchPair, and the pair record is dropped at the end of Dispatch.
void PhysicsWorld::ForgetCollider(Collider2D* c) {
  std::erase_if(events_, [c](const PendingEvent& e) { return e.a.Get() == c || e.b.Get() == c; });
}

// Counts touching fixture contacts per collider pair, because a collider may have several
// fixtures. Only the step from 0 to 1 queues an Enter: a box resting on two segments of one chain
// brings the count to 2 but gives one event.
void PhysicsWorld::OnBeginContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  PairKey key{a, b};
  auto it = pairIndex_.find(key);
  // Box2D may report the same two colliders in either order, so the reversed key is tried before a
  // new pair is made.
  if (it == pairIndex_.end()) it = pairIndex_.find(PairKey{b, a});
  if (it == pairIndex_.end()) {
    it = pairIndex_.emplace(key, pairs_.size()).first;
    pairs_.push_back({a, b, 0, false, false});
  }
  Pair& p = pairs_[it->second];
  bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  p.trigger = trigger;
  if (p.touching++ == 0) {
    p.enteredThisStep = true;
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    Vector2 rel = V(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    // Events use the order stored in the pair, and rel is always the second collider's velocity
    // minus the first's. When this contact has them the other way round, the sign is flipped to
    // match.
    Collider2D* first = p.a.Get() == a ? a : b;
    Collider2D* second = first == a ? b : a;
    if (first != a) rel = -rel;
    events_.push_back({PendingEvent::Enter, first, second, trigger, rel});
  }
}

// Mirror of OnBeginContact: an Exit is queued only when the last touching contact ends. Box2D also
// calls this outside a step, when a touching fixture is destroyed; the event then waits in events_
// for the next Dispatch.
void PhysicsWorld::OnEndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  auto it = pairIndex_.find(PairKey{a, b});
  if (it == pairIndex_.end()) it = pairIndex_.find(PairKey{b, a});
  if (it == pairIndex_.end()) return;
  Pair& p = pairs_[it->second];
  if (p.touching > 0 && --p.touching == 0) {
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    Vector2 rel = V(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    if (p.a.Get() != a) rel = -rel;
    events_.push_back({PendingEvent::Exit, p.a, p.b, p.trigger, rel});
  }
}

// Brings Box2D up to date with changes made since the last step. Bodies go first, since collider
// placement is relative to them, and joints last, when the bodies are in place.
void PhysicsWorld::SyncBeforeStep() {
  CompactLists();
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (Rigidbody2D* rb = bodies_[i]) {
      if (!rb->body_) continue;
      uint64_t v = rb->ChainVersion();
      // WriteBack records the version after its own writes, so a difference here means that
      // something else changed the transforms since then. Without that record each simulated move
      // would come back as a teleport.
      if (v != rb->syncedVersion_) {
        rb->TeleportToTransform();
        rb->syncedVersion_ = v;
        for (Collider2D* c : rb->colliders_)
          if (c->PlacementChanged()) c->Rebuild();
      }
      rb->PreStep();  // constraints and kinematic moves before the solver sees the body
    }
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (Collider2D* c = colliders_[i]) {
      if (!c->body_) continue;
      if (c->layer_ != c->GetGameObject()->Layer() || c->layerVersion_ != layerVersion_) c->Refilter();
      // Colliders on the body's own object share its transform chain, which the loop over the
      // bodies has already handled.
      if (c->rigidbody_ && c->GetGameObject() == c->rigidbody_->GetGameObject()) continue;
      uint64_t v = c->ChainVersion();
      if (v == c->syncedVersion_) continue;
      c->syncedVersion_ = v;
      if (!c->rigidbody_) {
        Transform& t = c->GetTransform();
        Vector3 p = t.Position();
        // Static ground has no Rigidbody2D to place it, so its own body follows the transform
        // here. Transform angles are in degrees and Box2D's in radians: 90 becomes about 1.571.
        c->staticBody_->SetTransform({p.x, p.y}, t.Rotation() * Mathf::Deg2Rad);
      }
      if (c->PlacementChanged()) c->Rebuild();
    }
  for (size_t i = 0; i < joints_.size(); ++i)
    if (WheelJoint2D* j = joints_[i]) j->PreStep();
}

void PhysicsWorld::WriteBack() {
  // Colliders placed apart from their body's object take their versions after the bodies moved.
  auto collidersSynced = [this] {
    for (Collider2D* c : colliders_)
      if (c && c->body_ && !(c->rigidbody_ && c->GetGameObject() == c->rigidbody_->GetGameObject()))
        c->syncedVersion_ = c->ChainVersion();
  };
  writeOrder_.clear();
  bool nested = false;
  for (Rigidbody2D* rb : bodies_) {
    // Static, unsimulated and sleeping bodies were not moved by the solver, so their transforms
    // are left alone.
    if (!rb || !rb->body_ || !rb->simulated_ || rb->bodyType_ == RigidbodyType2D::Static) continue;
    if (!rb->body_->IsAwake()) continue;
    int depth = 0;
    // Depth is the number of ancestors: 0 for a root object, 2 for a grandchild.
    for (Transform* t = rb->GetTransform().Parent(); t; t = t->Parent()) ++depth;
    nested |= depth > 0;
    writeOrder_.push_back({depth, rb});
  }
  if (!nested) {
    // Every body at the top of its tree (the usual case): a body's pose then depends on nothing
    // written after it, so each is written and its version taken in one pass.
    for (auto& [depth, rb] : writeOrder_) {
      rb->WriteToTransform();
      rb->syncedVersion_ = rb->ChainVersion();
    }
    // The condition is the reverse of the one that filled writeOrder_: bodies that were not
    // written still take their version, or the next step could mistake an earlier change for a new
    // move.
    for (Rigidbody2D* rb : bodies_)
      if (rb && rb->body_ && !(rb->simulated_ && rb->bodyType_ != RigidbodyType2D::Static && rb->body_->IsAwake()))
        rb->syncedVersion_ = rb->ChainVersion();
    collidersSynced();
    return;
  }
  // Parents first, so that a child's local pose is computed against its parent's new pose; bodies
  // of one depth keep their order. The list is nearly always in order already (and then costs one
  // pass); sorting in place keeps the step free of allocations.
  auto before = [](const auto& x, const auto& y) { return x.first < y.first; };
  // An insertion sort with a strict comparison, so equal depths are never swapped. Depths 0, 2, 1
  // need a single swap to become 0, 1, 2.
  if (!std::is_sorted(writeOrder_.begin(), writeOrder_.end(), before))
    for (size_t i = 1; i < writeOrder_.size(); ++i)
      for (size_t j = i; j > 0 && before(writeOrder_[j], writeOrder_[j - 1]); --j)
        std::swap(writeOrder_[j], writeOrder_[j - 1]);
  for (auto& [depth, rb] : writeOrder_) rb->WriteToTransform();
  // Versions are taken only after all the writes, because writing a parent also changes the chain
  // of the bodies below it.
  for (Rigidbody2D* rb : bodies_)
    if (rb && rb->body_) rb->syncedVersion_ = rb->ChainVersion();
  collidersSynced();
}

void PhysicsWorld::FixedStep(float dt) {
  // A zero or negative step does nothing at all: queued events stay queued until the next real
  // step.
  if (dt <= 0) return;
  SyncBeforeStep();
  world_->Step(dt, velocityIterations_, positionIterations_);
  ++steps_;
  for (Rigidbody2D* rb : bodies_)
    if (rb && rb->body_) rb->AfterStep();
  WriteBack();
  // Handlers run last, so they see the finished poses. Box2D is no longer locked by then, which
  // lets them create or destroy bodies and fixtures.
  Dispatch();
  CompactLists();
}

namespace {
// Whether a component of the object has code for the callback.
bool Handles(const GameObject* g, Component::PhysicsCallback callback) {
  if (!g) return false;
  for (auto& c : g->Components())
    if (c->HandlesPhysics(callback)) return true;
  return false;
}

// The object of the body a collider sits on, when that is another object than the collider's.
GameObject* BodysObject(Collider2D* c) {
  if (Rigidbody2D* body = c->AttachedRigidbody())
    if (body->GetGameObject() != c->GetGameObject()) return body->GetGameObject();
  return nullptr;
}
}  // namespace

// Delivers one event to both colliders, first to a's side and then to b's. A Stay arrives as kind
// Enter with the stay flag set; for kind Exit the flag is not looked at.
void PhysicsWorld::DispatchPair(PendingEvent::Kind kind, const Ref<Collider2D>& ra, const Ref<Collider2D>& rb,
                                bool trigger, Vector2 relativeVelocity, bool stay) {
  Collider2D* a = ra.Get();
  Collider2D* b = rb.Get();
  if (!a || !b) return;
  // The receivers' lists live in buffers kept from step to step, so that a steady step does not
  // allocate; a handler that causes another dispatch inside this one gets buffers of its own.
  if (dispatchDepth_ >= dispatchScratch_.size()) dispatchScratch_.resize(dispatchDepth_ + 1);
  auto& comps = dispatchScratch_[dispatchDepth_].components;
  ++dispatchDepth_;
  using CB = Component::PhysicsCallback;
  const CB callback = trigger ? (kind == PendingEvent::Exit ? CB::kTriggerExit
                                 : stay                     ? CB::kTriggerStay
                                                            : CB::kTriggerEnter)
                              : (kind == PendingEvent::Exit ? CB::kCollisionExit
                                 : stay                     ? CB::kCollisionStay
                                                            : CB::kCollisionEnter);
  // Receivers: the collider's object and, when the collider sits on a child, its body's object;
  // every component on them with code for this event, as they were when the event began, as long
  // as the object holds it.
  auto deliver = [&](Collider2D* self, Collider2D* other, Vector2 rel) {
    GameObject* own = self->GetGameObject();
    GameObject* bodys = BodysObject(self);
    // Checked before any handles or records are made, so a side without listeners costs little.
    if (!Handles(own, callback) && !Handles(bodys, callback)) return;
    std::array<Ref<GameObject>, 2> targets{Ref<GameObject>(own), Ref<GameObject>(bodys)};
    // One record serves all receivers of this side, so the contact points are read from Box2D at
    // most once, and only if a handler asks. Trigger callbacks get just the other collider, so it
    // stays blank for them.
    Collision2D col;
    if (!trigger) {
      col.self_ = self;
      col.other_ = other;
      col.relativeVelocity_ = rel;
    }
    for (auto& ref : targets) {
      GameObject* g = ref.Get();
      if (!g || !g->ActiveInHierarchy()) continue;
      comps.clear();
      for (size_t i = 0; i < g->Components().size(); ++i)
        if (Component* c = g->Components()[i].get(); c->HandlesPhysics(callback)) comps.emplace_back(i, c);
      for (auto [at, c] : comps) {
        // A handler may have destroyed the object, a collider or components, or added some.
        if (!ref.Get() || !ra.Get() || !rb.Get()) break;
        const auto& now = g->Components();
        // The object owns its components, so one it still holds lives; one it let go is skipped.
        if ((at >= now.size() || now[at].get() != c) &&
            std::none_of(now.begin(), now.end(), [c](const auto& o) { return o.get() == c; }))
          continue;
        if (trigger) {
          if (kind == PendingEvent::Exit) c->OnTriggerExit2D(other);
          else if (stay) c->OnTriggerStay2D(other);
          else c->OnTriggerEnter2D(other);
        } else {
          if (kind == PendingEvent::Exit) c->OnCollisionExit2D(col);
          else if (stay) c->OnCollisionStay2D(col);
          else c->OnCollisionEnter2D(col);
        }
      }
    }
  };
  // Each side gets the other's velocity relative to its own. If a moves at 2 along x towards a
  // resting b, a receives -2 and b receives 2.
  deliver(a, b, relativeVelocity);
  // Handlers on the first side may have destroyed either collider, so both handles are read again
  // before the second side is told.
  a = ra.Get();
  b = rb.Get();
  if (a && b) deliver(b, a, -relativeVelocity);
  --dispatchDepth_;
}

// First delivers the queued Enter and Exit events, then a Stay for each pair that was already
// touching, and finally tidies the pair list.
void PhysicsWorld::Dispatch() {
  dispatching_ = true;
  // Both lists keep their capacity: events that handlers queue meanwhile go to events_.
  dispatchEvents_.clear();
  dispatchEvents_.swap(events_);
  for (auto& e : dispatchEvents_) DispatchPair(e.kind, e.a, e.b, e.trigger, e.relativeVelocity, false);
  dispatchEvents_.clear();
  size_t n = pairs_.size();
  for (size_t i = 0; i < n && i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    // A pair that began touching in this step has just had its Enter; its first Stay comes with
    // the next step.
    if (p.touching <= 0 || p.enteredThisStep) continue;
    Collider2D* a = p.a.Get();
    Collider2D* b = p.b.Get();
    if (!a || !b) continue;
    // Most touching pairs (wheels on the ground) have no one listening: ask before working out
    // their relative velocity.
    const auto stay = p.trigger ? Component::kTriggerStay : Component::kCollisionStay;
    if (!Handles(a->GetGameObject(), stay) && !Handles(BodysObject(a), stay) && !Handles(b->GetGameObject(), stay) &&
        !Handles(BodysObject(b), stay))
      continue;
    // Stays at its default if either collider has no fixtures and so no body to take a velocity
    // from.
    Vector2 rel;
    if (!a->Fixtures().empty() && !b->Fixtures().empty())
      rel = V(b->Fixtures().front()->GetBody()->GetLinearVelocity() -
              a->Fixtures().front()->GetBody()->GetLinearVelocity());
    // The pair's own handles: nothing adds pairs while events run (contacts begin only in a step).
    DispatchPair(PendingEvent::Enter, p.a, p.b, p.trigger, rel, true);
  }
  dispatching_ = false;
  // Forget pairs that no longer touch (or whose colliders are gone).
  bool removed = false;
  for (auto& p : pairs_) {
    p.enteredThisStep = false;
    if (p.touching <= 0 || !p.a || !p.b) removed = true;
  }
  if (removed) {
    std::erase_if(pairs_, [](const Pair& p) { return p.touching <= 0 || !p.a || !p.b; });
    // Erasing shifts the positions the index stores, so it is rebuilt whole. Steps in which no
    // pair ends skip this work.
    pairIndex_.clear();
    for (size_t i = 0; i < pairs_.size(); ++i) pairIndex_[PairKey{pairs_[i].a.Get(), pairs_[i].b.Get()}] = i;
  }
}

// ------------------------------------------------------------------ queries

namespace {
// Collects the fixtures a ray hits, steering Box2D by the return value: -1 ignores the fixture, 1
// goes on with the full ray, and the hit's fraction shortens the ray to that point.
class RayCollector : public b2RayCastCallback {
 public:
  RayCollector(int32_t mask, bool triggers, bool all) : mask_(mask), triggers_(triggers), all_(all) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !InMask(c, mask_)) return -1.f;
    if (f->IsSensor() && !triggers_) return -1.f;
    hits.push_back({c, V(point), V(normal), 0.f, fraction});
    // Box2D reports hits in no fixed order. In nearest mode a hit at 0.6 followed by one at 0.3
    // leaves both in the list, so the caller still has to pick the smallest.
    return all_ ? 1.f : fraction;
  }
  std::vector<RaycastHit2D> hits;

 private:
  int32_t mask_;
  bool triggers_;
  bool all_;
};
}  // namespace

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                   int32_t layerMask) const {
  Vector2 dir = direction.Normalized();
  // Written as !(distance > 0) so that NaN is turned away together with zero and negative
  // distances.
  if (dir.SqrMagnitude() == 0 || !(distance > 0)) return {};
  if (!std::isfinite(distance) || distance > kLongRay) distance = kLongRay;
  RayCollector rc(layerMask, queriesHitTriggers_, true);
  Vector2 end = origin + dir * distance;
  world_->RayCast(&rc, B(origin), B(end));
  // The fraction runs along the possibly shortened ray: 0.25 of a ray of length 8 is a distance of
  // 2.
  for (auto& h : rc.hits) h.distance = h.fraction * distance;
  // Sorting has to come before the filter below, which keeps the first hit it sees of each
  // collider.
  std::stable_sort(rc.hits.begin(), rc.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
  // A chain reports each segment it crosses; one collider counts once, at its nearest point.
  std::vector<RaycastHit2D> out;
  for (auto& h : rc.hits)
    if (std::none_of(out.begin(), out.end(), [&](auto& o) { return o.collider == h.collider; })) out.push_back(h);
  return out;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) const {
  Vector2 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0 || !(distance > 0)) return {};
  if (!std::isfinite(distance) || distance > kLongRay) distance = kLongRay;
  RayCollector rc(layerMask, queriesHitTriggers_, false);
  world_->RayCast(&rc, B(origin), B(origin + dir * distance));
  // Its collider stays null when nothing was hit, which is how callers recognise a miss.
  RaycastHit2D best;
  for (auto& h : rc.hits)
    if (!best.collider || h.fraction < best.fraction) best = h;
  best.distance = best.fraction * distance;
  return best;
}

// The box query only finds candidates by their bounds; TestPoint then decides exactly. Box2D's
// edge and chain shapes have no inside, so their colliders are never returned. A collider made of
// several pieces is listed once.
std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vector2 point, int32_t layerMask) const {
  struct Q : b2QueryCallback {
    b2Vec2 p;
    int32_t mask;
    bool triggers;
    std::vector<Collider2D*> out;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if (c && InMask(c, mask) && (triggers || !f->IsSensor()) && f->TestPoint(p) &&
          std::find(out.begin(), out.end(), c) == out.end())
        out.push_back(c);
      // Returning true keeps the query going; false would stop it at the first candidate.
      return true;
    }
  } q;
  q.p = B(point);
  q.mask = layerMask;
  q.triggers = queriesHitTriggers_;
  b2AABB box;
  box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
  world_->QueryAABB(&q, box);
  return q.out;
}

// ------------------------------------------------------------------ static facade

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
  auto* w = PhysicsWorld::Get();
  return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}
// The size of results is the limit and is never changed: five colliders hit with room for three
// writes the nearest three and returns 3. Entries past the returned count keep their old contents.
int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::vector<RaycastHit2D>& results, float distance,
                               int32_t layerMask) {
  auto* w = PhysicsWorld::Get();
  if (!w || results.empty()) return 0;
  auto all = w->RaycastAll(origin, direction, distance, layerMask);
  size_t n = std::min(all.size(), results.size());
  for (size_t i = 0; i < n; ++i) results[i] = all[i];
  return static_cast<int>(n);
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
  auto* w = PhysicsWorld::Get();
  return w ? w->RaycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (auto* w = PhysicsWorld::Get()) w->SetLayersCollide(a, b, !ignore);
}
// Layers outside 0..31 read as ignored, because LayersCollide answers false for them; without a
// world nothing is ignored.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  auto* w = PhysicsWorld::Get();
  return w ? !w->LayersCollide(a, b) : false;
}
Vector2 Physics2D::Gravity() {
  auto* w = PhysicsWorld::Get();
  // The same value a new world starts with, before any settings are applied.
  return w ? w->Gravity() : Vector2{0, -9.81f};
}
void Physics2D::SetGravity(Vector2 g) {
  if (auto* w = PhysicsWorld::Get()) w->SetGravity(g);
}

}  // namespace engine
