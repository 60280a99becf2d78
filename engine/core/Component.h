#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, run by engine::Runtime (see Runtime.h for the frame order):
//   Awake      once, when the object is first active in the hierarchy (for a template: after the
//              whole tree is built and configured, parents before children)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before the component's first Update or FixedUpdate
//   FixedUpdate / Update / LateUpdate while active and enabled
//   OnDisable  each time it stops being active and enabled (its routines are stopped first)
//   OnDestroy  once, when destroyed, if Awake ran
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/JsonFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collision2D;
class Collider2D;
class Runtime;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* GetGameObject() const { return gameObject_; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, awake and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const { return activeAndEnabled_; }

  /// Receives the values a template gives this component ({"type": ..., values...}).
  virtual void Configure(const Json& values) { (void)values; }

  /// Starts a routine owned by this component: it runs at once up to its first wait and is
  /// stopped when the component is disabled or destroyed. Inactive components start nothing.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Deferred destruction of a component (at the end of the frame).
  static void Destroy(Component* c);
  static void DestroyImmediate(Component* c);

  // Physics callbacks, dispatched after each physics step to both objects' components.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerStay2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}

  /// The physics callbacks, as bits: which ones a component's class has its own code for. Every
  /// touching pair raises a stay event each step, and most components have nothing to do with it.
  enum PhysicsCallback : uint8_t {
    kCollisionEnter = 1,
    kCollisionStay = 2,
    kCollisionExit = 4,
    kTriggerEnter = 8,
    kTriggerStay = 16,
    kTriggerExit = 32,
    kAllPhysicsCallbacks = 63,
  };
  bool HandlesPhysics(PhysicsCallback c) const { return (physicsCallbacks_ & c) != 0; }
  /// The callbacks T (or a base between it and Component) overrides. Where the override cannot be
  /// seen from here (declared private or protected, or overloaded), the callback counts as handled.
  template <class T>
  static constexpr uint8_t PhysicsCallbacksOf() {
    uint8_t m = 0;
#define RACING_OWN_CALLBACK(name, bit)                                                         \
  if constexpr (requires { &T::name; }) {                                                      \
    if constexpr (!std::is_same_v<decltype(&T::name), decltype(&Component::name)>) m |= (bit); \
  } else {                                                                                     \
    m |= (bit);                                                                                \
  }
    RACING_OWN_CALLBACK(OnCollisionEnter2D, kCollisionEnter)
    RACING_OWN_CALLBACK(OnCollisionStay2D, kCollisionStay)
    RACING_OWN_CALLBACK(OnCollisionExit2D, kCollisionExit)
    RACING_OWN_CALLBACK(OnTriggerEnter2D, kTriggerEnter)
    RACING_OWN_CALLBACK(OnTriggerStay2D, kTriggerStay)
    RACING_OWN_CALLBACK(OnTriggerExit2D, kTriggerExit)
#undef RACING_OWN_CALLBACK
    return m;
  }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Runtime;
  void RefreshState();
  void RunStart();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool activeAndEnabled_ = false;
  bool destroying_ = false;
  bool destroyQueued_ = false;
  bool startQueued_ = false;
  size_t slot_ = static_cast<size_t>(-1);            // index in the runtime's update list
  uint8_t physicsCallbacks_ = kAllPhysicsCallbacks;  // narrowed by AddComponent, which knows the class
};

}  // namespace engine
