// The once-a-second tick, time-span texts and the game's events.
#include "core/Timer.h"

#include <gtest/gtest.h>

#include "core/Localizer.h"
#include "core/SafeAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"
#include "support/core/StartupFixture.h"

namespace {

// Covers time texts, the shared one-second tick and the callback list behind the game's events.
// The format tests fix the static unit words first, because every text is built from them. The
// tick tests step a runtime by chosen frame lengths and count calls of Timer::onTick, and the
// SafeAction tests change the list between and during invocations. Clock, words and events are
// static, so the fixtures reset or set them before each test.
class TimerFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    Timer::ResetClock();
    Timer::daysLocalized = "d";
    Timer::hoursLocalized = "h";
    Timer::minutesLocalized = "m";
    Timer::secondsLocalized = "s";
    Timer::minutesLongLocalized = " min";
    Timer::secondsLongLocalized = " sec";
  }
};

TEST_F(TimerFormat, CountdownShowsTheTwoLargestUnits) {
  // Under days or hours an empty second unit reads 01, so 86400 gives the same text as 90000,
  // while seconds may read 00, as 60 shows. Below zero, -5 gives an empty text, but -60, which
  // leaves no odd seconds, gives 0s.
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {
      {86400 + 3600, "1d 01h"},
      {86400, "1d 01h"},
      {2 * 86400 + 5 * 3600, "2d 05h"},
      {3600, "1h 01m"},
      {3599, "59m 59s"},
      {60, "1m 00s"},
      {59, "59s"},
      {0, "0s"},
      {-5, ""},
      {-60, "0s"},
      {10 * 3600 + 600, "10h 10m"},
  };
  for (auto& c : cases) EXPECT_EQ(Timer::GetTimerFormat(c.seconds), c.text) << c.seconds;
}

// The first Timer starts before the player's language is known: the words follow the language
// chosen since.
TEST(TimerWords, FollowTheCurrentLanguage) {
  engine::Runtime rt;
  ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
  Timer::ResetClock();
  Localizer::currentLanguageType = Localizer::Lang::EN;
  // Called once, while the language is English. The Russian and German texts below come without
  // another call, so the words must be looked up again when the language changes.
  Timer::LoadUnitWords();
  EXPECT_EQ(Timer::GetTimerFormat(65), "1m 05s");
  Localizer::currentLanguageType = Localizer::Lang::RU;
  EXPECT_EQ(Timer::GetTimerFormat(65), "1м 05с");
  EXPECT_EQ(Timer::GetTimerFormatSecondsLong(65), "1 мин 5 сек");
  Localizer::currentLanguageType = Localizer::Lang::DE;
  EXPECT_EQ(Timer::GetTimerFormatMS(1500), "1.500s");
  EXPECT_EQ(Timer::GetTimerFormat(3 * 3600), "3Std 01Min");
  Localizer::currentLanguageType = Localizer::Lang::EN;
  Localizer::Reset();
  Timer::ResetClock();
}

TEST_F(TimerFormat, SimpleAndPartFormats) {
  // 90061 is one day, one hour, one minute and one second. The simple form stops after two units
  // and drops the seconds of 125; the other two forms skip units that are zero. The space after
  // the minutes stays even when no seconds follow, as in the row for 3660.
  struct Case {
    int seconds;
    const char* simple;
    const char* longForm;
    const char* shortForm;
  } cases[] = {
      {90061, "1d 1h", "1d 1h 1 min 1 sec", "1d 1h 1m 1s"},
      {3660, "1h 1m", "1h 1 min ", "1h 1m "},
      {125, "2m", "2 min 5 sec", "2m 5s"},
      {7, "7s", "7 sec", "7s"},
      {0, "0s", "", ""},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Timer::GetTimerFormatSimple(c.seconds), c.simple) << c.seconds;
    EXPECT_EQ(Timer::GetTimerFormatSecondsLong(c.seconds), c.longForm) << c.seconds;
    EXPECT_EQ(Timer::GetTimerFormatSecondsShort(c.seconds), c.shortForm) << c.seconds;
  }
}

TEST_F(TimerFormat, MillisecondTextsUseAPointWhateverTheLocale) {
  EXPECT_EQ(Timer::GetTimerFormatMS(1234), "1.234s");
  EXPECT_EQ(Timer::GetTimerFormatMS(5), "0.005s");
  EXPECT_EQ(Timer::GetTimerFormatMS(60000), "60.000s");
  EXPECT_EQ(Timer::GetTimerFormatOneSimbolMS(1234), "1.2s");
  // Tenths round a half upwards: 1250 becomes 1.3, and 999 carries over to 1.0.
  EXPECT_EQ(Timer::GetTimerFormatOneSimbolMS(1250), "1.3s");
  EXPECT_EQ(Timer::GetTimerFormatOneSimbolMS(999), "1.0s");
  // Seconds are rounded to whole milliseconds, a half to the even neighbour.
  EXPECT_EQ(Timer::GetTimerFormatMS(1.0625f), "1.062s");
  // An integer argument counts milliseconds, a float counts seconds. Here 0.1875 is 187.5 ms and
  // goes to the even 188, while 1.0625 above is 1062.5 ms and goes to the even 1062.
  EXPECT_EQ(Timer::GetTimerFormatMS(0.1875f), "0.188s");
  EXPECT_EQ(Timer::GetTimerFormatMS(2.0f), "2.000s");
  EXPECT_EQ(Timer::GetTwoSignFormat(7), "07");
  EXPECT_EQ(Timer::GetTwoSignFormat(10), "10");
}

class TimerTick : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before the counter subscribes, so that nothing left by an earlier test takes part in
    // the ticks.
    testsupport::ResetGameStatics();
    engine::RuntimeOptions o;
    o.maxDeltaTime = 10;  // let a frame last seconds
    runtime = std::make_unique<engine::Runtime>(o);
    Timer::onTick += engine::Action<>([this] { ++ticks; });
  }
  void TearDown() override {
    runtime.reset();
    testsupport::ResetGameStatics();
  }
  std::unique_ptr<engine::Runtime> runtime;
  int ticks = 0;
};

TEST_F(TimerTick, LongFramesCatchUpOneTickPerFrame) {
  engine::GameObject::Create("Clock")->AddComponent<Timer>();
  // The 2.5 s frame fires one tick and leaves 1.5 s owed. The next frame brings that to 1.51 s,
  // fires the second and leaves 0.51 s. After 0.52 s, thirty frames add half a second and the
  // third tick falls due.
  runtime->Step(2.5);
  EXPECT_EQ(ticks, 1);
  runtime->Step(0.01);
  EXPECT_EQ(ticks, 2);
  runtime->Step(0.01);
  EXPECT_EQ(ticks, 2);  // 0.52 s left over
  runtime->RunFrames(30, 1.0 / 60);
  EXPECT_EQ(ticks, 3);
}

TEST_F(TimerTick, ASecondTimerDoesNotDoubleTheRate) {
  engine::GameObject::Create("A")->AddComponent<Timer>();
  engine::GameObject::Create("B")->AddComponent<Timer>();
  // If each Timer counted time for itself, the two together would give about twice the ten ticks.
  runtime->RunFrames(630, 1.0 / 60);  // ten and a half seconds
  EXPECT_EQ(ticks, 10);
}

TEST_F(TimerTick, ServerTimeAfterTheSeasonHidesItsDecoration) {
  // The last second of the season still writes nothing; the key appears only with the second after
  // it.
  Timer::SetServerTime(1667282400);
  EXPECT_FALSE(engine::Prefs::HasKey(kHalloweenEnableKey));
  Timer::SetServerTime(1667282401);
  EXPECT_EQ(engine::Prefs::GetInt(kHalloweenEnableKey, 1), 0);
  EXPECT_EQ(Timer::serverTime, 1667282401);
}

struct Listener : engine::Object {
  int calls = 0;
  void OnEvent() { ++calls; }
  void OnValue(int v) { calls += v; }
};

struct ListenerComponent : engine::Component {
  void OnEvent() { ADD_FAILURE() << "called after its object was destroyed"; }
};

TEST(SafeActionTest, HoldsEachCallbackOnceAndInvokesInOrder) {
  SafeAction<> ev;
  Listener a, b;
  ev += engine::Action<>::Bind(&a, &Listener::OnEvent);
  ev += engine::Action<>::Bind(&a, &Listener::OnEvent);
  ev += engine::Action<>::Bind(&b, &Listener::OnEvent);
  // Two separate Bind results compare equal when object and method are the same, so the second add
  // of a is dropped.
  EXPECT_EQ(ev.Count(), 2u);
  ev.Invoke();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);

  ev -= engine::Action<>::Bind(&a, &Listener::OnEvent);
  ev -= engine::Action<>::Bind(&a, &Listener::OnEvent);  // absent: no change
  ev -= engine::Action<>::Bind(&b, &Listener::OnEvent);
  EXPECT_TRUE(ev.Empty());
  ev.Invoke();  // nothing to call
  EXPECT_EQ(a.calls + b.calls, 2);

  std::vector<int> order;
  engine::Action<> first([&] { order.push_back(1); });
  engine::Action<> second([&] { order.push_back(2); });
  ev += first;
  ev += second;
  ev += first;  // same stored callable
  ev.Invoke();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(SafeActionTest, ChangesDuringAnInvocationTakeEffectAfterIt) {
  SafeAction<int> ev;
  Listener l;
  int lateCalls = 0;
  engine::Action<int> late([&](int) { ++lateCalls; });
  engine::Action<int> self;
  // The lambda refers to self, so self has to be declared before it is assigned. In the first pass
  // it takes itself out and adds late, which must wait for the second pass; the listener gets 5
  // and then 1, together 6.
  self = engine::Action<int>([&](int) {
    ev -= self;
    ev += late;
  });
  ev += self;
  ev += engine::Action<int>::Bind(&l, &Listener::OnValue);
  ev.Invoke(5);
  EXPECT_EQ(l.calls, 5);
  EXPECT_EQ(lateCalls, 0);
  ev.Invoke(1);
  EXPECT_EQ(lateCalls, 1);
  EXPECT_EQ(l.calls, 6);
}

}  // namespace

namespace {
// The sanitizers' case: a callback removed by an earlier one in the same invocation owns memory
// that the earlier one frees.
TEST(SafeActionTest, ACallbackRemovedByAnEarlierOneIsNotCalled) {
  SafeAction<int> ev;
  auto owned = std::make_unique<int>(0);
  int* seen = owned.get();
  // Holds a plain pointer into owned, so a call after the reset in earlier would write to freed
  // memory.
  engine::Action<int> later([seen](int v) { *seen += v; });
  engine::Action<int> earlier([&](int) {
    ev -= later;
    owned.reset();
  });
  ev += earlier;
  ev += later;
  ev.Invoke(3);
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(ev.Count(), 1u);

  // And one whose object an earlier callback destroys.
  engine::Runtime rt;
  auto* victim = engine::GameObject::Create("Victim");
  auto* l = victim->AddComponent<ListenerComponent>();
  SafeAction<> tick;
  // The weak reference is empty on the second pass, so the object is not destroyed twice.
  tick += engine::Action<>([gone = engine::Ref<engine::GameObject>(victim)] {
    if (auto* g = gone.Get()) engine::GameObject::DestroyImmediate(g);
  });
  tick += engine::Action<>::Bind(l, &ListenerComponent::OnEvent);
  tick.Invoke();
  tick.Invoke();
  // The bound callback of the destroyed component is skipped, but its entry stays in the list.
  EXPECT_EQ(tick.Count(), 2u);
}
}  // namespace
