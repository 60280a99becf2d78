#pragma once
// Routines: C++20 coroutines that resume on later frames, started by a component
// (Component::StartRoutine) or by the runtime (Runtime::StartRoutine).
//
//   engine::Routine Blink() {
//     co_await engine::WaitSeconds{0.5};          // game time: stands still while the time scale is 0
//     co_await engine::WaitSecondsRealtime{1};    // real time: runs on while paused
//     co_await engine::NextFrame{};
//     co_await engine::WaitUntil{[&] { return ready; }};
//     co_await OtherRoutine();                    // runs another routine to its end
//   }
//
// A stopped routine's frame is destroyed, never resumed: locals are cleaned up, code after the
// wait does not run. A routine never outlives the component that started it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};
/// Resumes later in the same frame, after LateUpdate and the main-thread queue.
struct EndOfFrame {};
/// Waits this many seconds of game time; resumes on a later frame at the earliest.
struct WaitSeconds {
  double seconds;
};
/// Waits this many seconds of real time, whatever the time scale.
struct WaitSecondsRealtime {
  double seconds;
};
/// Waits until the predicate is true; checked once a frame (and at once when awaited).
struct WaitUntil {
  std::function<bool()> predicate;
};

struct RoutineHandle {
  uint64_t id = 0;
  bool Valid() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until };
struct RoutineState {
  uint64_t id = 0;
  const void* owner = nullptr;  // the component that started it, or null
  std::coroutine_handle<> root;
  std::coroutine_handle<> current;
  WaitKind wait = WaitKind::None;
  double until = 0;
  std::function<bool()> predicate;
  int64_t suspendFrame = 0;
  bool running = false;
  bool stopRequested = false;
  bool done = false;
  std::exception_ptr error;
};
/// Records a wait on the routine's state (implemented by the runtime).
void SetWait(RoutineState* state, WaitKind kind, double seconds, std::function<bool()> pred);
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    detail::WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    WaitAwaiter(detail::WaitKind k, double s = 0, std::function<bool()> p = {})
        : kind(k), seconds(s), predicate(std::move(p)) {}
    bool await_ready() const { return kind == detail::WaitKind::Until && predicate && predicate(); }
    void await_suspend(Handle h);
    void await_resume() const noexcept {}
  };

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {
      if (state) state->error = std::current_exception();
    }
    WaitAwaiter await_transform(NextFrame) { return WaitAwaiter(detail::WaitKind::NextFrame); }
    WaitAwaiter await_transform(EndOfFrame) { return WaitAwaiter(detail::WaitKind::EndOfFrame); }
    WaitAwaiter await_transform(WaitSeconds w) { return WaitAwaiter(detail::WaitKind::GameTime, w.seconds); }
    WaitAwaiter await_transform(WaitSecondsRealtime w) { return WaitAwaiter(detail::WaitKind::RealTime, w.seconds); }
    WaitAwaiter await_transform(WaitUntil w) { return WaitAwaiter(detail::WaitKind::Until, 0, std::move(w.predicate)); }
    Routine&& await_transform(Routine&& r) { return std::move(r); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(h_); }
  /// Gives up ownership of the coroutine frame (the runtime takes it when started).
  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a routine inside another runs it to its end as a nested step.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    auto& p = h_.promise();
    p.state = parent.promise().state;
    p.parent = parent;
    if (p.state) p.state->current = h_;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

inline void Routine::WaitAwaiter::await_suspend(Handle h) {
  detail::SetWait(h.promise().state, kind, seconds, std::move(predicate));
}

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent && !(p.state && p.state->error)) {
    if (p.state) p.state->current = p.parent;
    return p.parent;
  }
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

}  // namespace engine
