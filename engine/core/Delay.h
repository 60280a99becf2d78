#pragma once
// Asynchronous delays not tied to a component: run a callback on the main thread later.
#include <functional>
#include <memory>

namespace engine {

class DelayHandle {
 public:
  DelayHandle() = default;
  explicit DelayHandle(std::shared_ptr<bool> c) : cancelled_(std::move(c)) {}
  /// The callback will not run (no effect once it has run).
  void Cancel() {
    if (cancelled_) *cancelled_ = true;
  }
  bool Valid() const { return static_cast<bool>(cancelled_); }

 private:
  std::shared_ptr<bool> cancelled_;
};

class Delay {
 public:
  /// Runs fn after seconds of game time (or of real time when realtime is set), in the
  /// routine phase of a later frame.
  static DelayHandle Start(double seconds, std::function<void()> fn, bool realtime = false);
};

}  // namespace engine
