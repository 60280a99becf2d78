/*
 * Reads the system time and zone offset and derives the other readings from two virtual calls, so
 * a clock that overrides UtcMilliseconds and LocalOffsetSeconds changes them all. A mutex guards
 * the replaceable clock, and a statics reset drops it.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "engine/core/Statics.h"

namespace engine {
namespace {
std::mutex gMutex;
std::shared_ptr<Clock>& Override() {
  static std::shared_ptr<Clock> c;
  return c;
}
// 2021-01-01 00:00:00 as seconds since 1970.
constexpr int64_t kEpoch2021 = 1609459200;
}  // namespace

int64_t Clock::UtcMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t Clock::LocalOffsetSeconds() const {
  // Goes through the virtual UtcMilliseconds, so the offset, daylight saving included, belongs to
  // this clock's own moment.
  std::time_t now = static_cast<std::time_t>(UtcMilliseconds() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int32_t>(local.tm_gmtoff);
}

int64_t Clock::UtcSeconds() const {
  int64_t ms = UtcMilliseconds();
  // Rounds down below zero too, where plain division would round towards zero: -1 ms gives -(1000
  // / 1000) = -1.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}
int64_t Clock::LocalMilliseconds() const { return UtcMilliseconds() + int64_t(LocalOffsetSeconds()) * 1000; }
int64_t Clock::LocalMillisecondsSince2021() const { return LocalMilliseconds() - kEpoch2021 * 1000; }

Clock& Clock::Current() {
  static Clock system;
  std::lock_guard lock(gMutex);
  return Override() ? *Override() : system;
}

void Clock::Set(std::shared_ptr<Clock> clock) {
  std::lock_guard lock(gMutex);
  Override() = std::move(clock);
}

}  // namespace engine

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { engine::Clock::Set(nullptr); });
}  // namespace
