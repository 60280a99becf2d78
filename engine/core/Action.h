#pragma once
// Delegates with an identity, so that an event can remove exactly the handler that was added.
//
// An Action made from a callable gets a fresh identity; copies of it share that identity.
// Action::Bind(obj, &T::Method) is identified by the object and the method, so two binds of
// the same pair compare equal, as a delegate to a method does. A bound action holds its
// object's life token and does nothing once the object is gone, so an event that outlives a
// subscriber never calls into freed memory. Only scene objects and components (engine::Object)
// can be bound; anything else goes into a lambda that holds it safely.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class Action {
 public:
  Action() = default;
  Action(std::nullptr_t) {}

  template <class F,
            class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Action> && std::is_invocable_v<F&, Args...>>>
  Action(F&& f) : fn_(std::forward<F>(f)), token_(std::make_shared<char>(0)) {}

  template <class T>
  static Action Bind(T* obj, void (T::*method)(Args...)) {
    static_assert(std::is_base_of_v<Object, T>,
                  "Bind takes a scene object or component; hold other objects in a lambda");
    Action a;
    std::weak_ptr<bool> life = obj ? static_cast<const Object*>(obj)->LifeToken() : std::weak_ptr<bool>{};
    a.fn_ = [obj, method, life](Args... args) {
      auto alive = life.lock();
      if (!alive || !*alive) return;  // destroyed: the call is skipped
      (obj->*method)(std::forward<Args>(args)...);
    };
    a.object_ = obj;
    static_assert(sizeof(method) <= sizeof(a.method_));
    std::memcpy(a.method_, &method, sizeof(method));
    a.methodSize_ = sizeof(method);
    return a;
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(Args... args) const {
    if (fn_) fn_(std::forward<Args>(args)...);
  }

  bool operator==(const Action& o) const {
    if (!fn_ || !o.fn_) return !fn_ && !o.fn_;
    if (token_ || o.token_) return token_ == o.token_;
    return object_ == o.object_ && methodSize_ == o.methodSize_ && std::memcmp(method_, o.method_, methodSize_) == 0;
  }
  bool operator!=(const Action& o) const { return !(*this == o); }

  /// The object a bound method belongs to (null for a callable).
  const void* Target() const { return object_; }

 private:
  std::function<void(Args...)> fn_;
  std::shared_ptr<char> token_;   // identity of a callable
  const void* object_ = nullptr;  // identity of a bound method, with method_
  alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
  size_t methodSize_ = 0;
};

/// A list of handlers. Invoking works on a snapshot, so a handler may add or remove
/// handlers (itself included) while the event runs; removed ones are not called afterwards.
template <class... Args>
class Event {
 public:
  void Add(const Action<Args...>& a) {
    if (a) handlers_.push_back(std::make_shared<Entry>(Entry{a, true}));
  }
  /// Removes the last added handler equal to a; returns whether one was found.
  bool Remove(const Action<Args...>& a) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if ((*it)->action == a) {
        (*it)->live = false;
        handlers_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  void Clear() {
    for (auto& h : handlers_) h->live = false;
    handlers_.clear();
  }
  size_t Count() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }
  /// Whether a handler equal to a is added.
  bool Contains(const Action<Args...>& a) const {
    for (auto& h : handlers_)
      if (h->action == a) return true;
    return false;
  }
  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& h : snapshot)
      if (h->live) h->action(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    Action<Args...> action;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> handlers_;
};

}  // namespace engine
