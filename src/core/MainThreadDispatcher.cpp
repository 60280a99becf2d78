/*
 * Passes work to the engine's main-thread queue and keeps no queue of its own; an empty action or
 * routine is dropped before it gets there.
 */
#include "core/MainThreadDispatcher.h"

#include <memory>

#include "core/Logger.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"

MainThreadDispatcher& MainThreadDispatcher::Instance() {
  static MainThreadDispatcher dispatcher;
  return dispatcher;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  if (!action) return;
  engine::MainThread::Post(std::move(action));
}

void MainThreadDispatcher::Enqueue(engine::Routine routine) {
  if (!routine) return;
  // The queue holds copyable callables; the routine rides in a shared holder until it starts.
  auto held = std::make_shared<engine::Routine>(std::move(routine));
  // The runtime is looked up when the callable runs, not when it is queued.
  engine::MainThread::Post([held] {
    if (auto* rt = engine::Runtime::Current()) rt->StartRoutine(std::move(*held));
    else Logger::LogError("A queued routine found no runtime to run in; dropped");
  });
}

// The co_return makes this function a coroutine; an empty action gives a routine that simply ends.
engine::Routine MainThreadDispatcher::ActionWrapper(std::function<void()> action) {
  if (action) action();
  co_return;
}
