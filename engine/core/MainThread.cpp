#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

#include "engine/core/Statics.h"

namespace engine {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> q;
  return q;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard lock(gMutex);
  Queue().push_back(std::move(fn));
}

void MainThread::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(gMutex);
    batch.swap(Queue());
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
