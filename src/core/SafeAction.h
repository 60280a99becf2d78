#pragma once
// The game's long-lived events: a list of callbacks that never holds the same callback twice and
// may be invoked while empty. Subscribers add themselves with += and remove themselves with -=.
// Built on engine::Event: an invocation works on a snapshot, and a callback removed while it
// runs (by an earlier callback) is not called.
#include "engine/core/Action.h"

template <class... Args>
class SafeAction {
 public:
  using Callback = engine::Action<Args...>;

  /// Adds the callback unless an equal one (same object and method, or the same stored
  /// callable) is already subscribed.
  void Subscribe(const Callback& callback) {
    if (callback && !callbacks_.Contains(callback)) callbacks_.Add(callback);
  }
  /// Removes the last equal callback; an absent one changes nothing.
  void Unsubscribe(const Callback& callback) { callbacks_.Remove(callback); }
  /// Calls every callback in subscription order. One subscribed during the invocation waits for
  /// the next; one unsubscribed during it is skipped.
  void Invoke(Args... args) const { callbacks_.Invoke(args...); }
  void operator()(Args... args) const { Invoke(args...); }

  SafeAction& operator+=(const Callback& callback) {
    Subscribe(callback);
    return *this;
  }
  SafeAction& operator-=(const Callback& callback) {
    Unsubscribe(callback);
    return *this;
  }

  size_t Count() const { return callbacks_.Count(); }
  bool Empty() const { return callbacks_.Empty(); }
  void Clear() { callbacks_.Clear(); }

 private:
  engine::Event<Args...> callbacks_;
};
