#pragma once
// What the game awaits from outside its frame loop: a report still to come from another thread,
// a file another program holds locked. A runner with fixed frames holds each frame to its length
// while any such wait is open, as it does while a request is in flight, so that a script's waits
// in game seconds mean the same on a slow machine as on a fast one.
#include <chrono>

namespace engine {

class OutsideWait {
 public:
  /// Opens a wait; it stays open until this object is destroyed (or moved from). Any thread.
  OutsideWait();
  ~OutsideWait();
  OutsideWait(OutsideWait&& other) noexcept;
  OutsideWait& operator=(OutsideWait&& other) noexcept;
  OutsideWait(const OutsideWait&) = delete;
  OutsideWait& operator=(const OutsideWait&) = delete;

  /// How many waits are open now.
  static int Open();
  /// Blocks until no wait is open or the deadline has passed; true when none is open.
  static bool WaitUntilNoneOpen(std::chrono::steady_clock::time_point deadline);

 private:
  bool open_ = true;
};

}  // namespace engine
