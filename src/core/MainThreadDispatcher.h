#pragma once
// The main-thread dispatch queue: work that arrives on another thread (the publisher kit's
// callbacks, a completed download) is put here and runs on the main thread once per frame, in
// the order it was queued. It is the engine's main-thread queue under the game's name.
#include <functional>

#include "engine/core/Routine.h"

class MainThreadDispatcher {
 public:
  /// The one dispatcher of the run.
  static MainThreadDispatcher& Instance();

  /// Runs the action on the main thread at the next drain. May be called from any thread.
  void Enqueue(std::function<void()> action);
  /// Starts the routine on the main thread at the next drain (it runs for itself, owned by no
  /// component). May be called from any thread.
  void Enqueue(engine::Routine routine);
  /// A routine whose one step runs the action.
  static engine::Routine ActionWrapper(std::function<void()> action);

 private:
  MainThreadDispatcher() = default;
};
