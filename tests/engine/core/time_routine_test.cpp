/*
 * Runs the engine's frame loop by hand and checks fixed steps, routines, delays, main-thread posts
 * and event handlers. Small probe components count their calls, and the tests read the counters
 * between calls to Step or RunFrames. Tests that need frames or game objects create a Runtime
 * first and keep it in scope until the end. Time scale, error reporter and posted calls are
 * reached through static functions, so a test has to set them after its Runtime exists.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Delay.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Counts fixed steps, so a test can tell how many of them one frame ran.
struct Stepper : Component {
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};

struct Runner : Component {
  int progress = 0;
  bool cleaned = false;
  // The loop has no exit, so this destructor runs only when the suspended coroutine frame is
  // destroyed, which makes the flag a witness of that.
  struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
  };
  Routine Loop() {
    Guard g{&cleaned};
    for (;;) {
      ++progress;
      co_await NextFrame{};
    }
  }
};
}  // namespace

TEST(TimeTest, AccumulatorGivesWholeStepsAndCarriesTheRest) {
  Runtime rt;
  auto* s = GameObject::Create("s")->AddComponent<Stepper>();
  // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 over.
  rt.Step(0.05);
  EXPECT_EQ(s->fixed, 2);
  rt.Step(0.05);  // 0.01 carried + 0.05 = 3 steps
  EXPECT_EQ(s->fixed, 5);
  EXPECT_NEAR(Time::FixedTime(), 0.10, 1e-6);
}

TEST(TimeTest, CatchUpIsCappedAndTimeScaleStopsFixedSteps) {
  Runtime rt(RuntimeOptions{0.02f, 4, 1.f});
  auto* s = GameObject::Create("s")->AddComponent<Stepper>();
  rt.Step(0.5);  // 25 steps owed, only 4 run and the backlog is dropped
  EXPECT_EQ(s->fixed, 4);
  // Exactly one step is due. Had the 21 unrun steps been kept, this frame would run four again and
  // the count would be 8.
  rt.Step(0.02);
  EXPECT_EQ(s->fixed, 5);
  Time::SetTimeScale(0);
  // At scale 0 no game time builds up, so no fixed step falls due, while the unscaled delta still
  // reports the 0.05 passed in.
  rt.RunFrames(10, 0.05);
  EXPECT_EQ(s->fixed, 5);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.05f);
}

TEST(RoutineTest, StopsWhenItsObjectIsDisabledOrDestroyed) {
  Runtime rt;
  for (bool destroy : {false, true}) {
    GameObject* g = GameObject::Create("g");
    auto* r = g->AddComponent<Runner>();
    r->StartRoutine(r->Loop());
    EXPECT_EQ(r->progress, 1) << "runs at once up to its first wait";
    rt.RunFrames(3);
    EXPECT_EQ(r->progress, 4);
    // The flag lives in the component and Guard writes to it, so the coroutine frame must go
    // before the component does. It is read only on the disable path, where the component is still
    // alive.
    bool* cleaned = &r->cleaned;
    if (destroy) {
      // A Ref turns false once its object is destroyed; the raw pointer r would dangle and must
      // not be used after the next line.
      Ref<Runner> ref = r;
      GameObject::DestroyImmediate(g);
      EXPECT_FALSE(ref);
      EXPECT_EQ(rt.RoutineCount(), 0u);
      continue;
    }
    g->SetActive(false);
    EXPECT_TRUE(*cleaned) << "a stopped routine's frame is destroyed";
    rt.RunFrames(3);
    EXPECT_EQ(r->progress, 4);
    g->SetActive(true);
    rt.RunFrames(3);
    EXPECT_EQ(r->progress, 4) << "re-enabling does not resume a stopped routine";
    GameObject::DestroyImmediate(g);
  }
}

TEST(RoutineTest, RealTimeWaitRunsWhilePausedAndGameTimeWaitDoesNot) {
  Runtime rt;
  auto* host = GameObject::Create("h")->AddComponent<Runner>();
  bool realDone = false, gameDone = false;
  // The pointer is a parameter and not a capture, because parameters are kept in the coroutine
  // frame while captures stay in the closure, a temporary that is gone before the first resume.
  host->StartRoutine([](bool* done) -> Routine {
    co_await WaitSecondsRealtime{1.0};
    *done = true;
  }(&realDone));
  host->StartRoutine([](bool* done) -> Routine {
    co_await WaitSeconds{1.0};
    *done = true;
  }(&gameDone));
  Time::SetTimeScale(0);
  rt.RunFrames(30, 0.05);  // 1.5 s of real time
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(gameDone);
  Time::SetTimeScale(1);
  // 19 frames of 0.05 make 0.95 s, just short of the wait. Two more make 1.05 s, so the result
  // does not hang on how the sum rounds at 1.0.
  rt.RunFrames(19, 0.05);
  EXPECT_FALSE(gameDone);
  rt.RunFrames(2, 0.05);
  EXPECT_TRUE(gameDone);
}

TEST(RoutineTest, NestedRoutinesAndStopByHandle) {
  Runtime rt;
  std::vector<int> trace;
  auto inner = [](std::vector<int>* t) -> Routine {
    t->push_back(1);
    co_await NextFrame{};
    t->push_back(2);
  };
  // The body reaches inner through the closure, so outer has to stay alive for as long as its
  // routine can resume; the named local sees to that.
  auto outer = [inner](std::vector<int>* t) -> Routine {
    co_await inner(t);
    t->push_back(3);
    co_await WaitUntil{[t] { return t->size() > 10; }};
    t->push_back(99);
  };
  RoutineHandle h = rt.StartRoutine(outer(&trace));
  EXPECT_EQ(trace, (std::vector<int>{1}));
  // One frame finishes the inner routine and carries on in the outer one: 2 and 3 both arrive
  // before the wait for more than 10 entries.
  rt.Step(0.016);
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(rt.IsRunning(h));
  rt.StopRoutine(h);
  EXPECT_FALSE(rt.IsRunning(h));
  // Twenty entries make the WaitUntil condition true, so a routine still alive would append 99.
  // The added entries are zeros, hence the check for 0 at the back.
  trace.resize(20);
  rt.RunFrames(2);
  EXPECT_EQ(trace.back(), 0) << "stopped routine never resumed";
}

TEST(DelayTest, FiresOnceAfterItsTimeAndCanBeCancelled) {
  Runtime rt;
  int fired = 0, cancelled = 0;
  Delay::Start(0.5, [&] { ++fired; });
  DelayHandle h = Delay::Start(0.5, [&] { ++cancelled; });
  h.Cancel();
  // 20 frames of 0.02 make 0.4 s, before the delay of 0.5; six more make 0.52 s.
  rt.RunFrames(20, 0.02);
  EXPECT_EQ(fired, 0);
  rt.RunFrames(6, 0.02);
  EXPECT_EQ(fired, 1);
  rt.RunFrames(60, 0.02);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelled, 0);
}

TEST(MainThreadTest, PostingFromFourThreadsLosesNothing) {
  Runtime rt;
  std::atomic<bool> go{false};
  int count = 0;  // touched only on the main thread
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < 2500; ++i) MainThread::Post([&count] { ++count; });
    });
  go = true;
  int frames = 0;
  // Frames run while the threads are still posting, so draining and posting overlap. The frame
  // limit makes a lost post fail the count instead of hanging the test.
  while (count < 10000 && frames < 100000) {
    rt.Step(0.0);
    ++frames;
  }
  for (auto& th : threads) th.join();
  // Picks up anything still queued after the threads ended, so a call run twice would show as more
  // than 10000.
  rt.Step(0.0);
  EXPECT_EQ(count, 10000);
}

TEST(ActionTest, RemovingAHandlerRemovesExactlyThatOne) {
  // Hit adds and Other subtracts, so the sign of hits tells which method ran.
  struct Target : engine::Object {
    int hits = 0;
    void Hit(int n) { hits += n; }
    void Other(int n) { hits -= n; }
  } a, b;
  Event<int> ev;
  int lambdaHits = 0;
  Action<int> lam = [&](int n) { lambdaHits += n; };
  Action<int> lamTwin = [&](int n) { lambdaHits += n; };  // same code, other identity
  ev.Add(Action<int>::Bind(&a, &Target::Hit));
  ev.Add(Action<int>::Bind(&b, &Target::Hit));
  ev.Add(Action<int>::Bind(&a, &Target::Other));
  ev.Add(lam);
  EXPECT_FALSE(ev.Remove(lamTwin));
  // A freshly bound Action matches the stored one by object and method; Hit on b and Other on a
  // must both stay.
  EXPECT_TRUE(ev.Remove(Action<int>::Bind(&a, &Target::Hit)));
  EXPECT_TRUE(ev.Remove(lam));
  ev.Invoke(5);
  EXPECT_EQ(a.hits, -5);
  EXPECT_EQ(b.hits, 5);
  EXPECT_EQ(lambdaHits, 0);
}

TEST(ActionTest, HandlersMayRemoveThemselvesWhileTheEventRuns) {
  Event<> ev;
  int first = 0, second = 0;
  // Declared before a1 because a1 captures it, but added after a1, so that it is still waiting its
  // turn when a1 removes it.
  Action<> a2 = [&] { ++second; };
  Action<> a1 = [&] {
    ++first;
    ev.Remove(a2);
  };
  ev.Add(a1);
  ev.Add(a2);
  ev.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0) << "removed during the call, so not called";
  EXPECT_EQ(ev.Count(), 1u);
}

namespace {
// The counter sits outside the component, so a call made after the component's end can still be
// counted. The pointer must be set before a handler runs.
struct Listener : Component {
  int* calls = nullptr;
  void Hit() { ++*calls; }
  void HitWith(int n) { *calls += n; }
};
}  // namespace

// The cases that read freed memory under the sanitizers when a bound handler held a raw object
// pointer: an earlier handler destroys the object of a later one, or the object is destroyed
// before the event runs at all.
TEST(ActionTest, ABoundHandlerWhoseObjectIsGoneIsSkipped) {
  Runtime rt;
  int calls = 0;
  GameObject* killer = GameObject::Create("Killer");
  GameObject* victim = GameObject::Create("Victim");
  auto* k = killer->AddComponent<Listener>();
  auto* v = victim->AddComponent<Listener>();
  k->calls = v->calls = &calls;

  Event<> ev;
  ev.Add(Action<>::Bind(k, &Listener::Hit));
  // This handler also runs in the second Invoke, when the victim is already gone; the Ref then
  // gives null and nothing is destroyed twice.
  ev.Add(Action<>([gone = Ref<GameObject>(victim)] {
    if (auto* g = gone.Get()) GameObject::DestroyImmediate(g);
  }));
  ev.Add(Action<>::Bind(v, &Listener::Hit));
  ev.Invoke();
  EXPECT_EQ(calls, 1) << "the victim was destroyed by an earlier handler";
  ev.Invoke();
  EXPECT_EQ(calls, 2);

  // A copy kept past its object (in a SafeAction-like list elsewhere) does nothing either.
  Action<int> kept = Action<int>::Bind(k, &Listener::HitWith);
  GameObject::DestroyImmediate(killer);
  kept(10);
  EXPECT_EQ(calls, 2);
}

namespace {
struct Thrower : Component {
  int after = 0;
  // Waits the given number of frames and then throws; with 0 it throws while StartRoutine is still
  // running.
  Routine Fail(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    throw std::runtime_error("section missing");
  }
  Routine Nested() {
    co_await Fail(1);
    ++after;  // never reached: the inner routine's exception ends the whole routine
  }
};
}  // namespace

TEST(RoutineTest, AnExceptionEndsOnlyItsRoutineAndIsReportedWithItsOwner) {
  Runtime rt;
  std::vector<std::string> reports;
  Runtime::SetErrorReporter(
      [&](const std::string& where, const std::string& what) { reports.push_back(where + "|" + what); });
  auto* r = GameObject::Create("Loader")->AddComponent<Runner>();
  auto* t = GameObject::Create("Core")->AddComponent<Thrower>();
  r->StartRoutine(r->Loop());
  EXPECT_NO_THROW(t->StartRoutine(t->Fail(0)));  // thrown before its first wait
  t->StartRoutine(t->Fail(2));
  t->StartRoutine(t->Nested());
  EXPECT_NO_THROW(rt.RunFrames(4, 0.02));
  // The reporter refers to the local vector, so it has to be taken off before the vector goes out
  // of scope.
  Runtime::SetErrorReporter(nullptr);
  ASSERT_EQ(reports.size(), 3u);
  for (auto& line : reports) EXPECT_EQ(line, "a routine of (anonymous namespace)::Thrower on 'Core'|section missing");
  EXPECT_EQ(t->after, 0);
  EXPECT_EQ(rt.RoutineCount(), 1u);  // the other routines run on
  // One pass at the start plus one for each of the 4 frames.
  EXPECT_EQ(r->progress, 5);
}
