#pragma once
// The game's long-lived events: a list of callbacks that never holds the same callback twice and
// may be invoked while empty. Subscribers add themselves with += and remove themselves with -=.
#include "engine/core/Action.h"

template <class... Args>
class SafeAction {
 public:
  using Callback = engine::Action<Args...>;

  /// Adds the callback unless an equal one (same object and method, or the same stored
  /// callable) is already subscribed.
  void Subscribe(const Callback& callback) {
    if (!callback) return;
    for (auto& c : callbacks_)
      if (c == callback) return;
    auto next = callbacks_;
    next.push_back(callback);
    callbacks_ = std::move(next);
  }
  /// Removes the last equal callback; an absent one changes nothing.
  void Unsubscribe(const Callback& callback) {
    for (size_t i = callbacks_.size(); i-- > 0;) {
      if (callbacks_[i] == callback) {
        auto next = callbacks_;
        next.erase(next.begin() + static_cast<long>(i));
        callbacks_ = std::move(next);
        return;
      }
    }
  }
  /// Calls every callback in subscription order. The list is replaced rather than changed in
  /// place, so a callback that subscribes or unsubscribes does not change this invocation.
  void Invoke(Args... args) const {
    if (callbacks_.empty()) return;
    auto snapshot = callbacks_;
    for (auto& c : snapshot) c(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  SafeAction& operator+=(const Callback& callback) {
    Subscribe(callback);
    return *this;
  }
  SafeAction& operator-=(const Callback& callback) {
    Unsubscribe(callback);
    return *this;
  }

  size_t Count() const { return callbacks_.size(); }
  bool Empty() const { return callbacks_.empty(); }
  void Clear() { callbacks_.clear(); }

 private:
  std::vector<Callback> callbacks_;
};
