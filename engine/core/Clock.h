#pragma once
// The wall clock and the local time-zone offset. Nothing else reads the system clock, so tests
// can replace it with a ManualClock.
#include <cstdint>
#include <memory>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Milliseconds since 1970-01-01 UTC.
  virtual int64_t UtcMilliseconds() const;
  /// The local time zone's offset from UTC in seconds at the current time (east positive).
  virtual int32_t LocalOffsetSeconds() const;

  /// Whole seconds since 1970-01-01 UTC.
  int64_t UtcSeconds() const;
  /// Milliseconds since 1970-01-01 in local time (UTC plus the local offset).
  int64_t LocalMilliseconds() const;
  /// Milliseconds since 2021-01-01 00:00 in local time.
  int64_t LocalMillisecondsSince2021() const;

  /// The clock in use (the system clock unless a test set another).
  static Clock& Current();
  /// Replaces the clock; null restores the system clock.
  static void Set(std::shared_ptr<Clock> clock);
};

/// A clock that only moves when told to.
class ManualClock : public Clock {
 public:
  explicit ManualClock(int64_t utcMs = 0, int32_t offsetSeconds = 0) : utcMs_(utcMs), offset_(offsetSeconds) {}
  int64_t UtcMilliseconds() const override { return utcMs_; }
  int32_t LocalOffsetSeconds() const override { return offset_; }
  void SetUtcMilliseconds(int64_t ms) { utcMs_ = ms; }
  void Advance(int64_t ms) { utcMs_ += ms; }
  void SetLocalOffsetSeconds(int32_t s) { offset_ = s; }

 private:
  int64_t utcMs_;
  int32_t offset_;
};

}  // namespace engine
