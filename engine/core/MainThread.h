#pragma once
// The main-thread queue: the only engine call that other threads may make. Callbacks posted
// here run on the main thread once per frame, in posting order.
#include <functional>

namespace engine {

class MainThread {
 public:
  /// Thread-safe.
  static void Post(std::function<void()> fn);
  /// Runs what was posted before the call (what a callback posts waits for the next drain).
  static void Drain();
  static size_t Pending();
  static void Clear();
};

}  // namespace engine
