#pragma once
// Object: what scene objects and components share (a name and a life token).
// Ref<T>: a weak handle that reads as null once its object has been destroyed; hold other
// objects through it rather than through raw pointers that could dangle.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object {
 public:
  Object() : life_(std::make_shared<bool>(true)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  /// False once the object has been destroyed (for the few places that hold it otherwise).
  bool Alive() const { return life_ && *life_; }
  std::weak_ptr<bool> LifeToken() const { return life_; }

 protected:
  /// Called by the destroy paths: every Ref to this object reads null from now on.
  void EndLife() {
    if (life_) *life_ = false;
    life_.reset();
  }

 private:
  std::shared_ptr<bool> life_;
};

/// A handle of type T to an object that may be destroyed while the handle is held. T is a scene
/// object or component type, or an interface that such objects implement (the handle finds the
/// object behind it); a pointer to anything else gives a null handle, since nothing would tell
/// the handle when that object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Hold(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    Hold(o.Get());
  }

  T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  void Reset() { ptr_ = nullptr; life_.reset(); }

 private:
  void Hold(T* p) {
    if (!p) return;
    const Object* o = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) o = static_cast<const Object*>(p);
    else if constexpr (std::is_polymorphic_v<T>) o = dynamic_cast<const Object*>(p);
    if (!o) return;
    ptr_ = p;
    life_ = o->LifeToken();
  }

  T* ptr_ = nullptr;
  std::weak_ptr<bool> life_;
};

/// A callback that runs obj's method while obj lives and does nothing once it is destroyed.
/// With no bound values the callback takes the method's own arguments (an event handler);
/// with bound values it takes none and passes those (a button that calls Choose(true)). A
/// method's result is dropped. obj may be of a class derived from the method's class.
template <class T, class C, class R, class... Args>
  requires std::is_base_of_v<C, T>
std::function<void(Args...)> WhileAlive(T* obj, R (C::*method)(Args...)) {
  Ref<T> self(obj);
  return [self, method](Args... args) {
    if (T* o = self.Get()) (o->*method)(std::forward<Args>(args)...);
  };
}

template <class T, class C, class R, class... Args, class... Bound>
  requires std::is_base_of_v<C, T> && (sizeof...(Bound) > 0) && (sizeof...(Bound) == sizeof...(Args)) &&
           (std::is_constructible_v<std::decay_t<Args>, Bound> && ...)
std::function<void()> WhileAlive(T* obj, R (C::*method)(Args...), Bound&&... bound) {
  Ref<T> self(obj);
  return [self, method, ... values = std::decay_t<Args>(std::forward<Bound>(bound))] {
    if (T* o = self.Get()) (o->*method)(values...);
  };
}

}  // namespace engine
