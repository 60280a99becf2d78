/*
 * Advances the game by one frame per Step: clocks and input first, then scene changes, starts,
 * fixed steps, updates, delays, routines, posted callbacks, destroys and rendering. Components sit
 * in a slot table that the passes walk by index, while starts and destroys wait in queues of weak
 * handles, so an object gone in the meantime is passed over. Routines and delays fall due by
 * comparison with the clocks in time_. One Runtime exists at a time, and SetWait reaches it
 * through gCurrent when a coroutine suspends.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Templates.h"
#include "engine/core/TypeName.h"
#include "engine/input/Input.h"

namespace engine {
namespace {
Runtime* gCurrent = nullptr;
// Slack for time comparisons: ten additions of 0.1 give 0.9999999999999999, which must still
// satisfy a wait due at 1.
constexpr double kEps = 1e-9;

Runtime::ErrorReporter& Reporter() {
  static Runtime::ErrorReporter reporter;
  return reporter;
}

// Names a routine by the component that owns it, for the log and the crash report.
std::string OwnerOf(const void* owner) {
  if (!owner) return "a routine of the runtime";
  // StartRoutine stored this pointer from a const Component*, so the cast straight back is valid.
  const auto* c = static_cast<const Component*>(owner);
  return "a routine of " + TypeName(typeid(*c)) + " on '" + c->Name() + "'";
}

}  // namespace

void Runtime::SetErrorReporter(ErrorReporter reporter) { Reporter() = std::move(reporter); }

namespace detail {
void SetWait(RoutineState* st, WaitKind kind, double seconds, std::function<bool()> pred) {
  if (!st) return;
  Runtime* rt = Runtime::Current();
  auto& t = rt->TimeData();
  st->wait = kind;
  // ResumeRoutines compares this with the current frame, so that even a wait of 0 seconds lasts
  // until a later frame.
  st->suspendFrame = t.frameCount;
  st->predicate = std::move(pred);
  if (kind == WaitKind::GameTime) st->until = t.gameTime + seconds;
  if (kind == WaitKind::RealTime) st->until = t.realtime + seconds;
}
}  // namespace detail

Runtime::Runtime(RuntimeOptions options) : options_(options) {
  assert(!gCurrent && "only one engine::Runtime at a time");
  gCurrent = this;
  // Too small a step, or NaN, which fails the comparison, falls back to 0.02.
  time_.fixedDeltaTime = options_.fixedDeltaTime > 0.0001f ? options_.fixedDeltaTime : 0.02f;
  scenes_ = std::make_unique<SceneManager>();
  // Static, since registration is needed once per process even when several runtimes follow one
  // another.
  static bool registered = false;
  if (!registered) {
    registered = true;
    RegisterEngineComponents();
  }
  Input::Reset();
}

Runtime::~Runtime() {
  shuttingDown_ = true;
  // Scene objects go first, while the subsystems and gCurrent still exist for their teardown.
  // Subsystems follow, newest first, and gCurrent is cleared last.
  scenes_->DestroyAll();
  for (auto& st : routines_)
    if (st->root && !st->running) {
      st->root.destroy();
      st->root = {};
    }
  routines_.clear();
  delays_.clear();
  MainThread::Clear();
  while (!subsystems_.empty()) subsystems_.pop_back();
  scenes_.reset();
  Input::Reset();
  gCurrent = nullptr;
}

Runtime* Runtime::Current() { return gCurrent; }

void Runtime::AddSubsystem(std::unique_ptr<Subsystem> s) { subsystems_.push_back(std::move(s)); }

// ---------------------------------------------------------------- frame

void Runtime::Step(double realSeconds) {
  // Written as a negation so that NaN is caught along with negative values.
  if (!(realSeconds >= 0)) realSeconds = 0;
  auto& t = time_;
  ++t.frameCount;
  // Only realtime receives the full duration. With a maxDeltaTime of 0.1, a stall of 2 seconds
  // moves realtime by 2 but unscaledTime by 0.1, and gameTime by 0.1 times the time scale.
  float clamped = static_cast<float>(std::min<double>(realSeconds, options_.maxDeltaTime));
  t.unscaledDeltaTime = clamped;
  t.deltaTime = clamped * t.timeScale;
  t.realtime += realSeconds;
  t.unscaledTime += clamped;
  t.gameTime += t.deltaTime;

  Input::BeginFrame();
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->FrameBegin();

  scenes_->ProcessPending();
  // The passes below are skipped when they have nothing to do (most frames of a race).
  if (!pendingStart_.empty()) RunPendingStarts();
  RunFixedSteps();
  if (!pendingStart_.empty()) RunPendingStarts();

  ForEachRunning([](Component* c) { c->Update(); });
  if (!delays_.empty()) RunDelays();
  if (!routines_.empty()) ResumeRoutines(false);
  ForEachRunning([](Component* c) { c->LateUpdate(); });
  MainThread::Drain();
  if (!routines_.empty()) ResumeRoutines(true);
  // Queued destroys wait until here, so their objects remain for the passes above and are gone
  // before rendering.
  if (!destroyObjects_.empty() || !destroyComponents_.empty()) FlushDestroys();
  // Moves components to new slots, so it must stay outside the ForEachRunning loops, which rely on
  // fixed indexes.
  Compact();
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->Render();
}

void Runtime::RunFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames && !quit_; ++i) Step(frameSeconds);
}

bool Runtime::RunUntil(const std::function<bool()>& pred, int maxFrames, double frameSeconds) {
  // The predicate is tested before each frame and once after the last, and it wins over a quit.
  // With maxFrames 0 it is tested once and no frame runs.
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    if (quit_) return false;
    Step(frameSeconds);
  }
  return pred();
}

template <class F>
void Runtime::ForEachRunning(F&& f) {
  // Components added during the loop have not started and are skipped until they have.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    // Unregistering leaves a null in the slot instead of shifting the rest, so a callback may
    // destroy components during the loop.
    Component* c = components_[i];
    if (c && c->started_ && c->activeAndEnabled_) f(c);
  }
}

void Runtime::RunPendingStarts() {
  // The size is read again each turn, so components queued by a RunStart are started in this same
  // pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].Get();
    if (c) c->RunStart();
  }
  pendingStart_.clear();
}

void Runtime::RunFixedSteps() {
  auto& t = time_;
  t.accumulator += t.deltaTime;
  int steps = 0;
  // Runs as many whole steps as have accumulated and carries the rest over: 0.05 with a step of
  // 0.02 gives two steps and leaves 0.01 for the next frame.
  while (t.accumulator + kEps >= t.fixedDeltaTime) {
    if (steps == options_.maxFixedStepsPerFrame) {
      t.accumulator = 0;  // drop the backlog rather than spiral
      break;
    }
    t.inFixed = true;
    t.fixedTime += t.fixedDeltaTime;
    ForEachRunning([](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->FixedStep(t.fixedDeltaTime);
    t.inFixed = false;
    t.accumulator -= t.fixedDeltaTime;
    // The slack in the loop condition can admit a step that is a hair short, leaving a tiny
    // negative remainder.
    if (t.accumulator < 0) t.accumulator = 0;
    ++steps;
    // Lets components created in this step take part in the next one, since ForEachRunning skips
    // those not yet started.
    if (!pendingStart_.empty()) RunPendingStarts();
  }
}

// ---------------------------------------------------------------- components

void Runtime::RegisterComponent(Component* c) {
  c->slot_ = components_.size();
  components_.push_back(c);
  if (deferDepth_ > 0) deferredCreated_.push_back(c->GetGameObject());
}

void Runtime::UnregisterComponent(Component* c) {
  // A component that was already unregistered has slot -1 and fails the bounds test, so a second
  // call does not count its slot twice.
  if (c->slot_ < components_.size() && components_[c->slot_] == c) {
    components_[c->slot_] = nullptr;
    ++nullSlots_;
  }
  c->slot_ = static_cast<size_t>(-1);
  StopRoutinesOf(c);
}

void Runtime::QueueStart(Component* c) { pendingStart_.emplace_back(c); }
void Runtime::QueueDestroy(GameObject* g) { destroyObjects_.emplace_back(g); }
void Runtime::QueueDestroy(Component* c) { destroyComponents_.emplace_back(c); }

void Runtime::NoteCreated(GameObject* g) {
  if (deferDepth_ > 0) deferredCreated_.emplace_back(g);
}

void Runtime::NotifySceneUnloading() {
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->SceneUnloading();
}

void Runtime::BeginAwakeDeferral() { ++deferDepth_; }

void Runtime::EndAwakeDeferral() {
  if (deferDepth_ == 0) return;
  // Only the outermost End refreshes the objects; nested pairs just lower the depth.
  if (--deferDepth_ > 0) return;
  // Moved out first, because a refresh may open a deferral of its own and fill the member list
  // again during the loop.
  auto created = std::move(deferredCreated_);
  deferredCreated_.clear();
  for (auto& r : created)
    if (GameObject* g = r.Get()) g->RefreshComponents();
}

void Runtime::FlushDestroys() {
  // Destroying can queue more destroys (OnDestroy of one object destroying another).
  for (int round = 0; round < 8 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    // Taking the list away lets destroy callbacks queue more without disturbing the loop; those go
    // in the next round. Whatever is left after eight rounds stays queued for the next frame.
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps)
      if (Component* c = r.Get()) Component::DestroyImmediate(c);
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& r : objs)
      if (GameObject* g = r.Get()) GameObject::DestroyImmediate(g);
  }
}

void Runtime::Compact() {
  // Compacts once 64 slots are empty or a quarter of them are: 10 empty of 100 are left alone, 25
  // of 100 are not.
  if (nullSlots_ < 64 && nullSlots_ * 4 < components_.size()) return;
  size_t w = 0;
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]) {
      c->slot_ = w;
      components_[w++] = c;
    }
  components_.resize(w);
  nullSlots_ = 0;
}

// ---------------------------------------------------------------- routines

RoutineHandle Runtime::StartRoutine(Routine routine, const Component* owner) {
  if (!routine) return {};
  auto st = std::make_unique<detail::RoutineState>();
  st->id = nextRoutineId_++;
  st->owner = owner;
  auto h = routine.Release();
  // Must be set before the first resume, as each wait inside the coroutine records itself through
  // this pointer.
  h.promise().state = st.get();
  st->root = h;
  st->current = h;
  detail::RoutineState* raw = st.get();
  routines_.push_back(std::move(st));
  // Runs the routine up to its first wait before returning, so the handle may already belong to a
  // finished one. The state is in routines_ by now, and raw stays valid if that vector grows,
  // because the states are held by pointer.
  ResumeOne(*raw);
  return {raw->id};
}

void Runtime::ResumeOne(detail::RoutineState& st) {
  st.running = true;
  st.wait = detail::WaitKind::None;
  // current is the innermost nested routine. When that one ends, its final awaiter continues the
  // parent within this same call.
  st.current.resume();
  st.running = false;
  // An exception in a nested routine ends the whole chain: the final awaiter does not return to
  // the parent, which therefore cannot catch it.
  if (st.done || st.stopRequested || st.error) {
    st.done = true;
    std::exception_ptr err = st.error;
    if (st.root) {
      st.root.destroy();
      st.root = {};
    }
    if (err) {
      // One failing routine must not end the game: it is logged, reported and dropped, and the
      // frame goes on.
      const std::string where = OwnerOf(st.owner);
      const std::string what = CatchAll([&] { std::rethrow_exception(err); }).value_or("");
      Log::Error(where, " ended with an exception: ", what);
      if (auto& report = Reporter())
        if (auto failed = CatchAll([&] { report(where, what); }))
          Log::Error("The error reporter failed on an exception of ", where, ": ", *failed);
    }
  }
}

void Runtime::StopRoutine(RoutineHandle handle) {
  if (!handle.Valid()) return;
  for (auto& st : routines_)
    if (st->id == handle.id && !st->done) {
      // A running coroutine must not be destroyed, as when a routine stops itself. The flag leaves
      // that to ResumeOne, once the coroutine has suspended.
      if (st->running) {
        st->stopRequested = true;
      } else {
        st->done = true;
        // The root is enough: a routine awaited as a temporary lives in its parent's frame and is
        // destroyed along with it.
        if (st->root) st->root.destroy();
        st->root = {};
      }
    }
}

void Runtime::StopRoutinesOf(const Component* owner) {
  if (!owner) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto& st = routines_[i];
    if (st->owner == owner && !st->done) StopRoutine({st->id});
  }
}

bool Runtime::IsRunning(RoutineHandle handle) const {
  for (auto& st : routines_)
    if (st->id == handle.id) return !st->done;
  return false;
}

size_t Runtime::RoutineCount() const {
  size_t n = 0;
  for (auto& st : routines_) n += st->done ? 0 : 1;
  return n;
}

void Runtime::ResumeRoutines(bool endOfFrame) {
  using detail::WaitKind;
  const auto& t = time_;
  for (size_t i = 0; i < routines_.size(); ++i) {
    detail::RoutineState* st = routines_[i].get();
    if (st->done || st->running) continue;
    bool ready = false;
    if (endOfFrame) {
      ready = st->wait == WaitKind::EndOfFrame;
    } else if (t.frameCount > st->suspendFrame) {
      switch (st->wait) {
        case WaitKind::NextFrame:
          ready = true;
          break;
        case WaitKind::GameTime:
          ready = t.gameTime + kEps >= st->until;
          break;
        case WaitKind::RealTime:
          ready = t.realtime + kEps >= st->until;
          break;
        case WaitKind::Until:
          // A missing predicate counts as fulfilled, so such a wait ends on the next frame instead
          // of never.
          ready = !st->predicate || st->predicate();
          break;
        default:
          break;
      }
    }
    if (ready) ResumeOne(*st);
  }
  if (!endOfFrame) return;
  // Finished states are erased only after the end-of-frame loop, so indexes hold while routines
  // start or stop others.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& st) { return st->done; }),
                  routines_.end());
}

void Runtime::RunDelays() {
  const auto& t = time_;
  for (size_t i = 0; i < delays_.size(); ++i) {
    auto& d = delays_[i];
    // Skips delays stamped with the current frame, whatever their due time.
    if (*d.cancelled || d.frame >= t.frameCount) continue;
    double now = d.realtime ? t.realtime : t.gameTime;
    if (now + kEps >= d.due) {
      *d.cancelled = true;  // a handle cancelled after the call does nothing
      auto fn = std::move(d.fn);
      fn();  // may add delays: delays_ can reallocate, so d is not used after this
    }
  }
  // The cancelled flag marks both fired and cancelled delays, so one sweep after the loop removes
  // both.
  delays_.erase(std::remove_if(delays_.begin(), delays_.end(), [](auto& d) { return *d.cancelled; }), delays_.end());
}

void Runtime::Quit(int exitCode) {
  // Only raises a flag: the frame in progress runs to its end, and RunFrames and RunUntil check
  // the flag before starting another.
  quit_ = true;
  exitCode_ = exitCode;
}

}  // namespace engine
