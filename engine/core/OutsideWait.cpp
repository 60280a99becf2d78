/*
 * Keeps one mutex-guarded count of open waits, raised by the constructor and lowered by the
 * destructor. A move hands the count over without changing it, and each close wakes the waiters to
 * test for zero again.
 */
#include "engine/core/OutsideWait.h"

#include <condition_variable>
#include <mutex>

namespace engine {
namespace {
std::mutex gMutex;
std::condition_variable gClosed;
int gOpen = 0;

void Close() {
  {
    std::lock_guard lock(gMutex);
    --gOpen;
  }
  gClosed.notify_all();
}
}  // namespace

OutsideWait::OutsideWait() {
  std::lock_guard lock(gMutex);
  ++gOpen;
}

OutsideWait::~OutsideWait() {
  if (open_) Close();
}

OutsideWait::OutsideWait(OutsideWait&& other) noexcept : open_(other.open_) { other.open_ = false; }

OutsideWait& OutsideWait::operator=(OutsideWait&& other) noexcept {
  if (this != &other) {
    // Releases this object's own count before taking over the other's; otherwise gOpen would never
    // return to zero.
    if (open_) Close();
    open_ = other.open_;
    other.open_ = false;
  }
  return *this;
}

int OutsideWait::Open() {
  std::lock_guard lock(gMutex);
  return gOpen;
}

bool OutsideWait::WaitUntilNoneOpen(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(gMutex);
  return gClosed.wait_until(lock, deadline, [] { return gOpen == 0; });
}

}  // namespace engine
