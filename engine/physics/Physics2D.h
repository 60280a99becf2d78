#pragma once
// The 2D physics world (a runtime Subsystem over Box2D) and the queries and contact records the
// game reads. Units at this boundary are the game's: metres, degrees, degrees per second.
//
// Each fixed step, after every component's FixedUpdate:
//   1. bodies whose object (or an ancestor) was moved through its Transform are teleported there;
//      materials, layers and joint springs that changed are applied
//   2. Box2D steps (8 velocity, 3 position iterations)
//   3. body poses are written back to the transforms, parents before children
//   4. contact and trigger events collected during the step are dispatched to the components of
//      both objects (Enter and Exit in the order they happened, then Stay for every touching pair)
// Nothing changes the Box2D world inside its own callbacks; a body destroyed or disabled in an
// event handler is removed at once (the world is unlocked while events run) and its pending
// events are dropped.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/JsonFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace engine {

class Collider2D;
class Component;
class Rigidbody2D;
class WheelJoint2D;
class GameObject;
class Transform;

/// One point of a contact between two colliders, as seen from `collider`.
struct ContactPoint2D {
  Vector2 point;
  /// Unit normal pointing from the other collider towards this one.
  Vector2 normal;
  float separation = 0;
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
};

/// What a collision callback receives: the other side of the contact, seen from the receiver.
class Collision2D {
 public:
  /// The other object's collider and body (the body may be null for a static collider).
  Collider2D* GetCollider() const { return other_.Get(); }
  Collider2D* OtherCollider() const { return self_.Get(); }
  Rigidbody2D* GetRigidbody() const;
  Rigidbody2D* OtherRigidbody() const;
  GameObject* GetGameObject() const;
  Transform* GetTransform() const;
  /// Velocity of the other body relative to the receiver's, in metres per second.
  Vector2 RelativeVelocity() const { return relativeVelocity_; }
  /// Contact points of the pair as they are now (empty once the pair stopped touching).
  int ContactCount() const;
  ContactPoint2D GetContact(int index) const;
  int GetContacts(std::vector<ContactPoint2D>& out) const;

 private:
  friend class PhysicsWorld;
  void Fill() const;
  Ref<Collider2D> self_, other_;
  Vector2 relativeVelocity_;
  mutable bool filled_ = false;
  mutable std::vector<ContactPoint2D> points_;
};

/// The nearest (or each) collider that a ray crossed. Reads false when nothing was hit.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  /// Distance from the ray's origin, in metres.
  float distance = 0;
  /// Distance as a fraction of the ray's length.
  float fraction = 0;
  Rigidbody2D* GetRigidbody() const;
  Transform* GetTransform() const;
  explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The world of the current runtime, created on first use; null without a runtime.
  static PhysicsWorld* Get();

  void FixedStep(float dt) override;

  /// Gravity in metres per second squared; (0, -9.81) by default.
  Vector2 Gravity() const;
  void SetGravity(Vector2 g);
  int VelocityIterations() const { return velocityIterations_; }
  int PositionIterations() const { return positionIterations_; }

  /// Whether colliders on layers a and b (0..31) collide; all pairs do by default.
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  /// Applies {"gravity": [x, y], "ignoreLayerCollisions": [[a, b], ...]}; bad entries are logged.
  void Configure(const Json& settings);

  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  /// The nearest collider on a layer in layerMask crossed by the ray; distance in metres
  /// (a negative or infinite distance is taken as a very long ray).
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask = -1) const;
  /// Every collider crossed, nearest first.
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int32_t layerMask = -1) const;
  /// The colliders whose shapes contain the point.
  std::vector<Collider2D*> OverlapPoint(Vector2 point, int32_t layerMask = -1) const;

  b2World& Native() { return *world_; }
  /// Steps taken so far.
  int64_t StepCount() const { return steps_; }

  // --- used by the physics components
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void AddJoint(WheelJoint2D* j);
  void RemoveJoint(WheelJoint2D* j);
  /// Drops queued events and pair records of a collider whose fixtures are going away.
  void ForgetCollider(Collider2D* c);
  void OnBeginContact(b2Contact* contact);
  void OnEndContact(b2Contact* contact);
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;

 private:
  struct PairKey {
    const Collider2D* a;
    const Collider2D* b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const {
      return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
    }
  };
  struct Pair {
    Ref<Collider2D> a, b;
    int touching = 0;
    bool trigger = false;
    bool enteredThisStep = false;
  };
  struct PendingEvent {
    enum Kind { Enter, Exit } kind;
    Ref<Collider2D> a, b;
    bool trigger;
    Vector2 relativeVelocity;  // of b relative to a
  };
  class Listener;
  class Filter;

  void SyncBeforeStep();
  void WriteBack();
  void Dispatch();
  void DispatchPair(PendingEvent::Kind kind, const Ref<Collider2D>& a, const Ref<Collider2D>& b, bool trigger,
                    Vector2 relativeVelocity, bool stay);
  void CompactLists();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::array<uint32_t, 32> layerMatrix_;
  uint64_t layerVersion_ = 1;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<WheelJoint2D*> joints_;
  bool listsDirty_ = false;
  std::vector<std::pair<int, Rigidbody2D*>> writeOrder_;
  std::unordered_map<PairKey, size_t, PairHash> pairIndex_;
  std::vector<Pair> pairs_;
  std::vector<PendingEvent> events_;
  std::vector<PendingEvent> dispatchEvents_;  // the events being dispatched
  struct DispatchScratch {
    std::vector<std::pair<size_t, Component*>> components;  // receivers and where they sat on the object
  };
  std::deque<DispatchScratch> dispatchScratch_;  // one per nesting level of DispatchPair (kept in place)
  size_t dispatchDepth_ = 0;
  int velocityIterations_ = 8;
  int positionIterations_ = 3;
  bool queriesHitTriggers_ = true;
  bool dispatching_ = false;
  int64_t steps_ = 0;
  friend class Collider2D;
};

/// The game's view of the physics world of the running runtime (Unity-style static calls).
class Physics2D {
 public:
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e30f, int32_t layerMask = -1);
  /// Fills results (nearest first) up to its size; returns the number of hits stored.
  static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::vector<RaycastHit2D>& results,
                             float distance = 1e30f, int32_t layerMask = -1);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = 1e30f,
                                              int32_t layerMask = -1);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static Vector2 Gravity();
  static void SetGravity(Vector2 g);
};

}  // namespace engine
