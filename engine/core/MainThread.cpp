#include "engine/core/MainThread.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/Statics.h"

namespace engine {
namespace {
std::mutex gMutex;
// Whether the queue may hold something: most frames nothing was posted, and they skip the lock.
std::atomic<bool> gPosted{false};
std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> q;
  return q;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard lock(gMutex);
  Queue().push_back(std::move(fn));
  gPosted.store(true, std::memory_order_release);
}

void MainThread::Drain() {
  if (!gPosted.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(gMutex);
    batch.swap(Queue());
    gPosted.store(false, std::memory_order_relaxed);
  }
  for (auto& fn : batch) fn();
}

size_t MainThread::Pending() {
  std::lock_guard lock(gMutex);
  return Queue().size();
}

void MainThread::Clear() {
  std::lock_guard lock(gMutex);
  Queue().clear();
}

}  // namespace engine

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { engine::MainThread::Clear(); });
}  // namespace
