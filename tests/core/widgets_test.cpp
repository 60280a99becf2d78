// The shared widgets and the frame counter: badge, take effect, curve animation, following
// rectangle, slider, countdown button, scroll guard.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "core/FPSDisplay.h"
#include "core/Timer.h"
#include "core/UIWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/core/StartupFixture.h"

namespace {

using engine::Json;

// Each test describes a small object tree in JSON, builds it through the engine's templates,
// drives it with simulated frames and reads the outcome back through object paths such as "S/Cur".
class WidgetsTest : public testsupport::StartupFixture {
 protected:
  // The base fixture goes first because it provides the runtime. The game's components are
  // registered before any tree is built, so that type names such as "RedAlert" can be resolved.
  void SetUp() override {
    StartupFixture::SetUp();
    RegisterGameComponents();
  }
  // One frame runs before returning, so a test meets its components after their first frame, not
  // freshly built.
  engine::GameObject* Build(const Json& tree) {
    auto* g = engine::Templates::Build(tree);
    runtime->RunFrames(1);
    return g;
  }
  // A comps value that is not an array, such as the null made by {}, becomes an empty list; a
  // component passed as a bare object would be lost the same way. RectTransform is put in front,
  // so callers list only what is special to the node.
  static Json Node(const std::string& name, Json comps, Json children = Json::array(), bool active = true) {
    if (!comps.is_array()) comps = Json::array();
    comps.insert(comps.begin(), Json{{"type", "RectTransform"}});
    return {{"name", name}, {"active", active}, {"components", comps}, {"children", children}};
  }
  // Unlike On, this does not check the lookup: the path must name an existing object that has a
  // Text.
  std::string Label(const std::string& path) {
    return engine::FindByPath(path)->GetComponent<engine::Text>()->GetText();
  }
  // Asks for the state in the hierarchy, so an object under a switched-off parent counts as off,
  // and so does a path that finds nothing.
  bool On(const std::string& path) {
    auto* g = engine::FindByPath(path);
    return g && g->ActiveInHierarchy();
  }
};

TEST_F(WidgetsTest, RedAlertShowsOnlyForAPositiveCount) {
  auto* badge = Build(Node("Badge", {{{"type", "RedAlert"}}}))->GetComponent<RedAlert>();
  // From the second step on, each count flips the state left by the one before, so a Set that did
  // nothing would fail.
  for (auto [count, shown] : std::vector<std::pair<int, bool>>{{3, true}, {0, false}, {1, true}, {-2, false}}) {
    badge->Set(count);
    EXPECT_EQ(badge->GetGameObject()->ActiveSelf(), shown) << count;
  }
}

TEST_F(WidgetsTest, TakeEffectCopiesTheActiveObjectsFliesFadesAndCallsBack) {
  Build(Node("Root", {{{"type", "Canvas"}}},
             {Node("Coin", {{{"type", "Image"}}}), Node("Hidden", {{{"type", "Image"}}}, {}, false),
              Node("Fx", {{{"type", "TakeAnimationEffect"},
                           {"animationTime", 0.5},
                           {"animatedShift", {0, 100, 0}},
                           {"objectsToAnimate", {"Coin", "Hidden"}}}})}));
  auto* fx = engine::FindByPath("Root/Fx")->GetComponent<TakeAnimationEffect>();
  auto* coin = engine::FindByPath("Root/Coin");
  // Taken before the effect starts, as the copy's rise is measured against it.
  const auto start = coin->GetTransform().Position();
  int done = 0;
  fx->ShowEffect([&] { ++done; }, false);
  ASSERT_EQ(fx->CopiesInFlight(), 1u) << "only the active object is copied";
  // Valid only while the flight lasts: the effect drops its copies at the end, so this pointer is
  // not used after the next two batches of frames.
  auto* copy = fx->CopiesForTest().front();
  // 15 frames at 1/60 s are 0.25 s, half of animationTime. The checks ask only for a clear rise
  // out of the 100 units and a visible fade, so they do not pin the exact easing.
  runtime->RunFrames(15, 1.0 / 60);
  EXPECT_GT(copy->GetTransform().Position().y, start.y + 20);
  EXPECT_LT(copy->GetComponent<engine::Image>()->GetColor().a, 0.8f);
  EXPECT_FALSE(copy->GetComponent<engine::Image>()->Maskable());
  EXPECT_EQ(done, 0);
  // 30 more frames bring the total to 0.75 s, past the 0.5 s end.
  runtime->RunFrames(30, 1.0 / 60);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(fx->CopiesInFlight(), 0u);
  // The three are Coin, Hidden and Fx, the children Root was built with.
  EXPECT_EQ(engine::FindByPath("Root")->GetTransform().ChildCount(), 3) << "the copies are gone";

  // On an inactive effect the callback runs at once and nothing is copied.
  fx->GetGameObject()->SetActive(false);
  fx->ShowEffect([&] { ++done; }, false);
  // No frame runs between the call and this check, so the callback has to come from inside
  // ShowEffect.
  EXPECT_EQ(done, 2);
  EXPECT_EQ(fx->CopiesInFlight(), 0u);
}

TEST_F(WidgetsTest, ActionControllerRunsItsCurvesFromTheStartEachTimeItIsEnabled) {
  // Rises from 0 at time 0 to 100 at time 1 with slope 100 at both ends, which makes a straight
  // line: the value at time t is 100 * t.
  Json linear = {{"keys", {{0, 0, 100, 100}, {1, 100, 100, 100}}}};
  auto* g = Build(Node("Anim", {{{"type", "CanvasGroup"}},
                                {{"type", "ActionController"},
                                 {"speed", 1},
                                 {"maxTimeCurve", 1},
                                 {"isMoveFlag", true},
                                 {"moveCurveX", linear},
                                 {"moveCurveY", {{"keys", {{0, 0, 0, 0}, {1, 0, 0, 0}}}}},
                                 {"isAlphaFlag", true},
                                 {"alphaCurve", {{"keys", {{0, 0, 1, 1}, {1, 1, 1, 1}}}}}}}));
  auto* a = g->GetComponent<ActionController>();
  auto* group = g->GetComponent<engine::CanvasGroup>();
  // Two seconds, twice the length of the curves: the time may run past 1, but position and alpha
  // must hold their end values.
  runtime->RunFrames(120, 1.0 / 60);
  EXPECT_GT(a->TimeAtCurve(), 1.f);
  EXPECT_NEAR(g->GetTransform().LocalPosition().x, 100.f, 3.f);
  EXPECT_NEAR(group->Alpha(), 1.f, 0.05f);
  // Switched off and on with no frame between, so the return to the start must happen in the
  // enabling itself.
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_NEAR(g->GetTransform().LocalPosition().x, 0.f, 2.f) << "back at the start when enabled again";
  // Half a second on the straight curve gives 100 * 0.5 = 50. The margin of 4 is a little over two
  // frames of movement.
  runtime->RunFrames(30, 1.0 / 60);
  EXPECT_NEAR(a->TimeAtCurve(), 0.5f, 0.05f);
  EXPECT_NEAR(g->GetTransform().LocalPosition().x, 50.f, 4.f);
}

TEST_F(WidgetsTest, AnchorScalerFollowsItsTargetWithTheOffset) {
  Build(Node("Root", {},
             {Node("Target", {}),
              Node("Frame", {{{"type", "AnchorScaler"}, {"targetRect", "Target"}, {"offset", {20, 10}}}})}));
  auto* target = engine::FindByPath("Root/Target")->GetComponent<engine::RectTransform>();
  auto* frame = engine::FindByPath("Root/Frame")->GetComponent<engine::RectTransform>();
  // Size and position change after the build, so the frame has to pick them up in a later frame.
  target->SetSizeDelta({200, 50});
  target->SetAnchoredPosition({30, 40});
  runtime->RunFrames(1);
  EXPECT_EQ(frame->SizeDelta(), (engine::Vector2{220, 60}));
  // The size grows by the whole offset, but the position moves back by half of it: 30 - 20 / 2 =
  // 20 and 40 - 10 / 2 = 35.
  EXPECT_EQ(frame->AnchoredPosition(), (engine::Vector2{20, 35}));
}

TEST_F(WidgetsTest, SliderShowsItsRangeAndReportsItsValueAtOnce) {
  // wholeNumbers is off so that the slider can hold 7.8; the cut to 7 is then UISlider's work, and
  // rounding would show up as 8.
  Build(
      Node("S",
           {{{"type", "Slider"}, {"wholeNumbers", false}},
            {{"type", "UISlider"}, {"minValueTxt", "Min"}, {"maxValueTxt", "Max"}, {"currentValueTxt", "Cur"}}},
           {Node("Min", {{{"type", "Text"}}}), Node("Max", {{{"type", "Text"}}}), Node("Cur", {{{"type", "Text"}}})}));
  auto* s = engine::FindByPath("S")->GetComponent<UISlider>();
  std::vector<int> reported;
  s->Init(0, 10, 3, [&](int v) { reported.push_back(v); });
  EXPECT_EQ(Label("S/Min"), "0");
  EXPECT_EQ(Label("S/Max"), "10");
  EXPECT_EQ(Label("S/Cur"), "3");
  // Exactly one report: setting up the range and the start value must not add others.
  EXPECT_EQ(reported, std::vector<int>{3});
  s->GetSlider()->SetValue(7.8f);  // the slider's own change event: truncated
  EXPECT_EQ(Label("S/Cur"), "7");
  EXPECT_EQ(reported.back(), 7);
  EXPECT_EQ(s->Value(), 7);
}

TEST_F(WidgetsTest, CountdownButtonTicksToItsMomentAndStopsWhenClosed) {
  Build(Node(
      "W",
      {{{"type", "UIWaitServerMidnightBtn"}, {"trueBtnGO", "Real"}, {"waitBtnGO", "Wait"}, {"timerTxt", "Wait/Time"}}},
      {Node("Real", {}), Node("Wait", {}, {Node("Time", {{{"type", "Text"}}})}, false)}));
  auto* w = engine::FindByPath("W")->GetComponent<UIWaitServerMidnightBtn>();
  // Server time is in seconds, while the test clock takes milliseconds, hence the factor of 1000
  // below.
  const int64_t now = Timer::ServerTimeNow();
  int finished = 0;
  w->StartWait([&] { ++finished; }, now + 10);
  EXPECT_FALSE(On("W/Real"));
  EXPECT_TRUE(On("W/Wait"));
  EXPECT_EQ(Label("W/Wait/Time"), Timer::GetTimerFormat(10));
  struct Step {
    int64_t at;
    int finished;
    bool waiting;
  } steps[] = {{now + 9, 0, true}, {now + 10, 0, true}, {now + 11, 1, false}, {now + 12, 1, false}};
  // The wait ends one second after its moment, not on it: at now + 10 the button still waits, at
  // now + 11 it finishes. The step at now + 12 shows that a further tick does not call back again.
  for (auto& s : steps) {
    clock->SetUtcMilliseconds(s.at * 1000);
    Timer::onTick.Invoke();
    EXPECT_EQ(finished, s.finished) << s.at - now;
    EXPECT_EQ(On("W/Wait"), s.waiting) << s.at - now;
  }
  EXPECT_EQ(Label("W/Wait/Time"), Timer::GetTimerFormat(0)) << "still zero at the target second";

  // Closed before its moment: no more ticks, the countdown stays shown.
  w->StartWait([&] { ++finished; }, Timer::ServerTimeNow() + 5);
  w->OnClose();
  // 60 s, well past the 5 s target, so a countdown still listening to ticks would finish here.
  clock->Advance(60000);
  Timer::onTick.Invoke();
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(On("W/Wait"));
  // By default it counts to the next midnight UTC.
  w->StartWait(nullptr);
  // 86400 is the number of seconds in a day, so a multiple of it is a midnight in UTC.
  EXPECT_EQ(w->NextAvailable() % 86400, 0);
  EXPECT_GT(w->NextAvailable(), Timer::ServerTimeNow());
  // The upper bound is inclusive: a wait started exactly at midnight runs for a full day.
  EXPECT_LE(w->NextAvailable() - Timer::ServerTimeNow(), 86400);
}

TEST_F(WidgetsTest, ScrollGuardStopsTheScrollViewUnderTwoFingers) {
  auto* g = Build(Node("Scroll", {{{"type", "ScrollRect"}}, {{"type", "ScrollRectMultiTouchBlocker"}}}));
  auto* scroll = g->GetComponent<engine::ScrollRect>();
  engine::Input::PointerDown(1, {100, 100});
  runtime->RunFrames(1);
  EXPECT_TRUE(scroll->Enabled());
  engine::Input::PointerDown(2, {200, 100});
  runtime->RunFrames(1);
  EXPECT_FALSE(scroll->Enabled());
  engine::Input::PointerUp(2, {200, 100});
  // Two frames are allowed for the scroll view to come back, where one had to be enough to stop
  // it.
  runtime->RunFrames(2);
  EXPECT_TRUE(scroll->Enabled());
  // Input is reached through static calls, so a finger left down could carry over into the next
  // test.
  engine::Input::PointerUp(1, {100, 100});
}

TEST_F(WidgetsTest, FrameCounterShowsFramesAndRateOfEachInterval) {
  Build(Node("F", {{{"type", "FPSDisplay"}, {"guiTextCPS", "C"}, {"guiTextFPS", "P"}, {"updateInterval", 1}}},
             {Node("C", {{{"type", "Text"}}}), Node("P", {{{"type", "Text"}}})}));
  // 90 frames are 1.5 s: one full interval has been shown and the second is still running.
  runtime->RunFrames(90, 1.0 / 60);
  const std::string cps = Label("F/C"), fps = Label("F/P");
  // std::stod reads the leading number and ignores the suffix. The count may differ by one frame
  // at the edge of the interval, so its margin is wider than that of the rate.
  EXPECT_NEAR(std::stod(cps), 60.0, 1.01) << cps;
  EXPECT_EQ(cps.substr(cps.size() - 4), " CPS");
  EXPECT_NEAR(std::stod(fps), 60.0, 0.01) << fps;
  EXPECT_EQ(fps.substr(fps.size() - 4), " FPS");
  // Without its labels the counter switches itself off.
  auto* bare = Build(Node("G", {{{"type", "FPSDisplay"}}}))->GetComponent<FPSDisplay>();
  EXPECT_FALSE(bare->Enabled());
}

}  // namespace
