// Scripts drive the game through the same input the player uses and check what it shows.
#include <gtest/gtest.h>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Json.h"
#include "engine/core/StateReport.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Text.h"
#include "support/ui/UiFixture.h"

using namespace engine;

// Each test gets a fresh Runtime with a small screen: a panel with a button that changes a label
// from "before" to "after", and a popup that starts inactive. Tests add what they need on top,
// then give a script to Run and look at the exit code and at the text gathered in printed.
class Scripts : public ::testing::Test {
 protected:
  void SetUp() override {
    RendererOptions o;
    o.width = 320;
    o.height = 240;
    Renderer::Install(rt, o);
    runner = &ScriptRunner::Install(rt);
    // Collects what the runner prints, one line each, so that a test can search it and a failing
    // check can show it.
    runner->output = [this](const std::string& s) { printed += s + "\n"; };
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    RectTransform* panel = uitest::MakeRect(&canvas->GetTransform(), "Panel", {0.5f, 0.5f}, {}, {300, 200});
    Button* ok = uitest::MakeButton(&panel->GetTransform(), "OkButton", {0, -50}, {100, 40});
    RectTransform* label = uitest::MakeRect(&panel->GetTransform(), "Label", {0.5f, 0.5f}, {0, 50}, {200, 40});
    auto* text = label->GetGameObject()->AddComponent<Text>();
    text->SetText("before");
    // The label's text is the visible proof of a click: it reads "after" only once the button's
    // onClick has run.
    ok->onClick.Add([text] { text->SetText("after"); });
    popup = uitest::MakeRect(&canvas->GetTransform(), "Popup", {0.5f, 0.5f}, {}, {10, 10})->GetGameObject();
    popup->SetActive(false);
  }
  // Loads the script and steps the game at 60 frames a second until something asks to quit, then
  // returns the exit code. maxFrames is the guard against a script that hangs: 600 frames are 10
  // seconds of game time, so the time limits inside a script must stay below that or the second
  // check here fails.
  int Run(const std::string& script, int maxFrames = 600) {
    std::string error;
    EXPECT_TRUE(runner->Load(script, error)) << error;
    for (int i = 0; i < maxFrames && !rt.QuitRequested(); ++i) rt.Step(1.0 / 60.0);
    EXPECT_TRUE(rt.QuitRequested()) << "the script should end the run";
    return rt.ExitCode();
  }
  Runtime rt;
  ScriptRunner* runner = nullptr;
  GameObject* popup = nullptr;
  std::string printed;
};

// The script has no quit line, so this also shows that reaching the end of a script ends the run
// with code 0. The two frames after the tap leave time for the click to be handled before the
// label is read.
TEST_F(Scripts, TapChangesTheLabelAndTheChecksPass) {
  int code =
      Run("# the label changes when OK is tapped\n"
          "expect text Canvas/Panel/Label before\n"
          "tap Canvas/Panel/OkButton\n"
          "waitframes 2\n"
          "expect text Canvas/Panel/Label \"after\"\n"
          "expect inactive Canvas/Popup\n");
  EXPECT_EQ(code, 0) << printed;
  EXPECT_FALSE(runner->Failed());
}

TEST_F(Scripts, AWrongExpectationPrintsWhatWasFoundAndExitsNonZero) {
  int code = Run("tap Canvas/Panel/OkButton\nwaitframes 2\nexpect text Canvas/Panel/Label \"before\"\nquit 0\n");
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(runner->Failed());
  EXPECT_NE(printed.find("line 3"), std::string::npos) << printed;
  EXPECT_NE(printed.find("found \"after\""), std::string::npos) << printed;
}

TEST_F(Scripts, ALabelThatDoesNotFitItsBoxFailsTheFitCheck) {
  // One long word with no space to break at, far wider than the label's box of 200.
  FindByPath("Canvas/Panel/Label")->GetComponent<Text>()->SetText("Donaudampfschifffahrtsgesellschaftskapitänsmütze");
  EXPECT_EQ(Run("expect fits Canvas/Panel/OkButton\nexpect fits Canvas\n"), 1);
  EXPECT_NE(printed.find("line 2"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Canvas/Panel/Label"), std::string::npos) << printed;
  EXPECT_NE(printed.find("does not fit"), std::string::npos) << printed;
}

// Only a label that cannot show is passed over (its object inactive, its component off): one
// that is transparent now may fade in, so it is checked, and every label that does not fit is
// named, not only the first.
TEST_F(Scripts, TheFitCheckPassesOverOnlyLabelsThatCannotShowAndNamesEveryMisfit) {
  const std::string tooLong = "Donaudampfschifffahrtsgesellschaftskapitänsmütze";
  auto* panel = &FindByPath("Canvas/Panel")->GetTransform();
  // Makes a label in a 60 x 20 box that the word cannot fit, so that whether it is reported
  // depends only on what the test does to it afterwards.
  auto add = [&](const char* name) {
    auto* t = uitest::MakeRect(panel, name, {0.5f, 0.5f}, {0, 0}, {60, 20})->GetGameObject()->AddComponent<Text>();
    t->SetText(tooLong);
    return t;
  };
  Text* faded = add("Faded");
  faded->SetColor({1, 1, 1, 0});
  add("Hidden")->GetGameObject()->SetActive(false);
  add("Off")->SetEnabled(false);
  add("Second");
  // Of the four labels two are left out, which leaves Faded and Second. The fixture's own "before"
  // must fit its box, or the count would be 3.
  EXPECT_EQ(Run("expect fits Canvas\n"), 1);
  EXPECT_NE(printed.find("2 labels do not fit"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Canvas/Panel/Faded"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Canvas/Panel/Second"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Hidden"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Canvas/Panel/Off"), std::string::npos) << printed;
}

TEST_F(Scripts, WaitsForAnObjectWithinItsLimit) {
  // The popup is passed as a parameter and not captured: a coroutine keeps copies of its
  // parameters, while captures live in the lambda object, which is gone once this statement ends
  // and before the routine resumes.
  rt.StartRoutine([](GameObject* p) -> Routine {
    co_await WaitSeconds{0.5};
    p->SetActive(true);
  }(popup));
  // The popup shows at about 0.5 s, well within the limit of 2 s, and the wait must end then for
  // the next line to pass.
  EXPECT_EQ(Run("waitactive Canvas/Popup 2\nexpect active Canvas/Popup\n"), 0) << printed;
}

TEST_F(Scripts, AnObjectThatNeverAppearsFailsAtTheLimit) {
  EXPECT_EQ(Run("waitactive Canvas/Popup 0.5\n"), 1);
  EXPECT_NE(printed.find("still inactive"), std::string::npos) << printed;
  // The limit is counted in stepped time, about 30 frames of 1/60 s, so the test does not really
  // take half a second. The tolerance of 0.05 allows three frames.
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.5, 0.05);
}

// A button under something drawn over it cannot be tapped: the tap fails and says what covers
// it, and waittappable waits until the cover is gone.
TEST_F(Scripts, ACoveredButtonIsNotTappedSilently) {
  Canvas* cover = uitest::MakeCanvas("Cover", "Default", 10);
  // As large as the screen, so it lies over the button wherever that is placed.
  uitest::MakeImage(&cover->GetTransform(), "Shade", {}, {320, 240}, Color::White());
  EXPECT_EQ(Run("tap Canvas/Panel/OkButton\n"), 1);
  EXPECT_NE(printed.find("covered by Cover/Shade"), std::string::npos) << printed;
  EXPECT_NE(printed.find("line 1"), std::string::npos) << printed;
}

TEST_F(Scripts, WaitTappableHoldsUntilNothingCoversTheButton) {
  Canvas* cover = uitest::MakeCanvas("Cover", "Default", 10);
  uitest::MakeImage(&cover->GetTransform(), "Shade", {}, {320, 240}, Color::White());
  rt.StartRoutine([](GameObject* c) -> Routine {
    co_await WaitSeconds{0.5};
    c->SetActive(false);
  }(cover->GetGameObject()));
  // The cover goes after 0.5 s. Had the wait ended sooner, the tap on the next line would have
  // failed as covered.
  EXPECT_EQ(Run("waittappable Canvas/Panel/OkButton 2\ntap Canvas/Panel/OkButton\nwaitframes 2\n"
                "expect text Canvas/Panel/Label after\n"),
            0)
      << printed;
  EXPECT_GE(Time::RealtimeSinceStartup(), 0.5);
}

// A script follows what the game reports of itself: waitstate holds until a value of the state
// report reads as given (texts as they are, other values as JSON), and fails at its limit
// saying what it found.
TEST_F(Scripts, WaitStateHoldsUntilTheReportReadsSo) {
  // Both values of the report derive from this counter, which the routine raises at about 0.3 s
  // and 0.6 s.
  int step = 0;
  StateReport::Set("tour", [&step] {
    return Json{{"step", step}, {"arrow", step >= 2 ? "Canvas/Panel/OkButton" : ""}};
  });
  rt.StartRoutine([](int* s) -> Routine {
    for (int i = 0; i < 2; ++i) {
      co_await WaitSeconds{0.3};
      ++*s;
    }
  }(&step));
  // The third wait has a limit of 0 and so must hold at once: arrow changes together with step,
  // and the line before has just seen step at 2. That step is a number in the report, yet matches
  // the script's plain 2.
  EXPECT_EQ(Run("waitstate tour.arrow \"\" 1\nwaitstate tour.step 2 2\nwaitstate tour.arrow Canvas/Panel/OkButton 0\n"
                "tap Canvas/Panel/OkButton\nwaitframes 2\nexpect text Canvas/Panel/Label after\n"),
            0)
      << printed;
  EXPECT_GE(Time::RealtimeSinceStartup(), 0.6);
  // The reporter refers to the local step, so it has to be removed before the test returns.
  StateReport::Remove("tour");
}

TEST_F(Scripts, WaitStateFailsAtItsLimitSayingWhatItFound) {
  StateReport::Set("tour", [] { return Json{{"step", 2}}; });
  EXPECT_EQ(Run("waitstate tour.step 2 0\nwaitstate tour.missing x 0.1\n"), 1);
  EXPECT_NE(printed.find("line 2"), std::string::npos) << printed;
  EXPECT_NE(printed.find("expected \"x\", found \"(none)\""), std::string::npos) << printed;
  StateReport::Remove("tour");
}

// follow taps whatever the report names, screen after screen, until it names what was asked.
TEST_F(Scripts, FollowTapsWhatTheReportNamesUntilItReadsAsAsked) {
  Canvas* road = uitest::MakeCanvas("Road", "Default", 10);
  Button* first = uitest::MakeButton(&road->GetTransform(), "First", {-60, 0}, {50, 40});
  Button* second = uitest::MakeButton(&road->GetTransform(), "Second", {60, 0}, {50, 40});
  second->GetGameObject()->SetActive(false);
  int taps = 0;
  // Each button hides itself when clicked, and the first brings up the second. The report below
  // looks at which one is active, so every click changes what follow has to tap next.
  first->onClick.Add([&] {
    ++taps;
    first->GetGameObject()->SetActive(false);
    second->GetGameObject()->SetActive(true);
  });
  second->onClick.Add([&] {
    ++taps;
    second->GetGameObject()->SetActive(false);
  });
  StateReport::Set("guide", [&] {
    const char* at = first->GetGameObject()->ActiveSelf()    ? "Road/First"
                     : second->GetGameObject()->ActiveSelf() ? "Road/Second"
                                                             : "";
    return Json{{"arrow", at}};
  });
  EXPECT_EQ(Run("follow guide.arrow \"\" 5\n"), 0) << printed;
  // Exactly one click for each button: a second tap on the same one would show here.
  EXPECT_EQ(taps, 2);
  StateReport::Remove("guide");
}

TEST_F(Scripts, FollowFailsAtItsLimitWithTheLastValue) {
  // Names an object that is not in the scene, so the value never becomes the one asked for.
  StateReport::Set("guide", [] { return Json{{"arrow", "Canvas/Nowhere"}}; });
  EXPECT_EQ(Run("follow guide.arrow Canvas/Panel/OkButton 0.3\n"), 1);
  EXPECT_NE(printed.find("the last was \"Canvas/Nowhere\""), std::string::npos) << printed;
  StateReport::Remove("guide");
}

// A standing tap goes through whatever pops up while the script waits for something else, and
// ends with "autotap off".
TEST_F(Scripts, AutoTapTapsThroughPopUpsUntilItIsTurnedOff) {
  Canvas* over = uitest::MakeCanvas("Over", "Default", 10);
  // Fills the whole screen, like a line of dialogue that is tapped away anywhere.
  Button* next = uitest::MakeButton(&over->GetTransform(), "Next", {}, {320, 240});
  GameObject* line = over->GetGameObject();
  line->SetActive(false);
  int taps = 0;
  next->onClick.Add([&taps, line] {
    ++taps;
    line->SetActive(false);
  });
  // The line comes up at about 0.4, 0.8 and 1.2 s. The standing tap ends at about 0.9 s, so it
  // clears the first two, and the third is still up when the script checks at about 1.4 s.
  rt.StartRoutine([](GameObject* l) -> Routine {
    for (int i = 0; i < 3; ++i) {
      co_await WaitSeconds{0.4};
      l->SetActive(true);
    }
  }(line));
  EXPECT_EQ(Run("autotap Over/Next\nwait 0.9\nautotap off\nwait 0.5\nexpect active Over/Next\n"), 0) << printed;
  EXPECT_EQ(taps, 2) << "the two lines before the standing tap ended";
}

TEST_F(Scripts, KeysReachInput) {
  bool held = false, released = false;
  // Reads the input the way game code does, from Update. It writes through pointers to the test's
  // locals; they have no default and must be set before the first frame runs.
  struct Probe : Component {
    bool* held;
    bool* released;
    void Update() override {
      if (Input::GetKey(KeyCode::Right)) *held = true;
      if (Input::GetKeyUp(KeyCode::Right)) *released = true;
    }
  };
  auto* p = GameObject::Create("Probe")->AddComponent<Probe>();
  p->held = &held;
  p->released = &released;
  // The script's "gas" arrives as the Right key. The extra frame leaves time for the release to be
  // seen, as GetKeyUp reports it after the hold is over.
  EXPECT_EQ(Run("hold gas 0.2\nwaitframes 1\n"), 0) << printed;
  EXPECT_TRUE(held);
  EXPECT_TRUE(released);
}

TEST_F(Scripts, DragMovesAFingerFromTheObjectsCentreByTheDistanceAndLiftsIt) {
  // Notes the position of every pointer in every frame. With a single finger the list is its path
  // in order, so front is where it went down and back is where it was lifted.
  struct Probe : Component {
    std::vector<Vector2> seen;
    bool down = false, up = false;
    void Update() override {
      for (const auto& t : Input::Pointers()) {
        seen.push_back(t.position);
        down = down || t.phase == TouchPhase::Began;
        up = up || t.phase == TouchPhase::Ended;
      }
    }
  };
  auto* p = GameObject::Create("Probe")->AddComponent<Probe>();
  EXPECT_EQ(Run("drag Canvas/Panel/OkButton -100 20 0.2\nwaitframes 1\n"), 0) << printed;
  // Guards front and back below, which need a list that is not empty, and shows that the finger
  // moved through points between the two ends.
  ASSERT_GE(p->seen.size(), 3u);
  EXPECT_TRUE(p->down);
  EXPECT_TRUE(p->up);
  // From the button's centre to 100 left and 20 down, over several frames.
  auto* button = GameObject::Find("OkButton");
  ASSERT_NE(button, nullptr);
  const Vector2 centre = button->GetComponent<RectTransform>()->ScreenCenter();
  EXPECT_NEAR(p->seen.front().x, centre.x, 1);
  EXPECT_NEAR(p->seen.front().y, centre.y, 1);
  EXPECT_NEAR(p->seen.back().x, centre.x - 100, 1);
  EXPECT_NEAR(p->seen.back().y, centre.y + 20, 1);
  // A distance that is no number is a bad line.
  std::string error;
  EXPECT_FALSE(runner->Load("drag Canvas/Panel left 0\n", error));
}

// Load must refuse a bad script before any of it runs, so a runner of its own is enough here and
// no frame is stepped.
TEST(ScriptParsing, BadLinesAreReportedWithTheirNumber) {
  Runtime rt;
  ScriptRunner runner;
  struct Case {
    const char* script;
    // Only a part of the message: the test searches for it, so the rest of the wording may change.
    const char* error;
  };
  const Case cases[] = {
      {"dance\n", "line 1: unknown command"},
      {"wait\n", "line 1: wrong number of arguments"},
      {"\n# fine\nwait soon\n", "line 3: 'soon' is not a number"},
      {"press Hyperspace\n", "unknown key"},
      {"expect text Canvas/Label\n", "a path and a value"},
      {"expect visible X\n", "expect what?"},
      {"tap \"Canvas/Open\n", "unclosed quote"},
      {"@x tap A\n", "not a frame number"},
      {"waitstate a.b 1 soon\n", "'soon' is not a number"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(runner.Load(c.script, error)) << c.script;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.script << " gave: " << error;
  }
  std::string error;
  // The good case joins what the bad ones break: a frame number in front, quotes around a path
  // with a space, and a comment after the command.
  EXPECT_TRUE(runner.Load("@10 tap \"Canvas/Top Bar/Play\"  # comment\nkey BACK\n", error)) << error;
}
