#pragma once
// A subscription to the once-a-second timer tick that ends with its owner, for the menu's
// countdowns.
#include "core/SafeAction.h"

namespace Menu {

class TimerTick {
 public:
  TimerTick() = default;
  TimerTick(const TimerTick&) = delete;
  TimerTick& operator=(const TimerTick&) = delete;
  ~TimerTick() { Stop(); }
  /// Subscribes the callback, unless one is subscribed already.
  void Start(SafeAction<>::Callback callback);
  void Stop();

 private:
  SafeAction<>::Callback callback_;
  bool on_ = false;
};

}  // namespace Menu
