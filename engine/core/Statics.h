#pragma once
// The registry of statics that hold run-wide state (installed hooks, services, tables), each
// with the reset that puts it back to how the program started. A reset is registered in the
// file of the static it resets, so a new static comes with its reset; tests run them all
// before every case.
#include <functional>

namespace engine {

class Statics {
 public:
  /// Registers a reset; returns true so that it can initialise a constant beside the static:
  ///   [[maybe_unused]] const bool kReset = engine::Statics::OnReset([] { gHook = nullptr; });
  static bool OnReset(std::function<void()> reset);
  /// Runs every registered reset, in registration order.
  static void ResetAll();
};

}  // namespace engine
