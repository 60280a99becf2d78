// Part tutorials: steps found by probing stages and steps, the device key after the first step,
// skip before and after it, a pointer step's delayed graphics (also when hidden meanwhile), a
// dialogue step that plays its lines in the part tutorial's window and then hands over to the
// next step, and one without lines that is done at once.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/ui/Text.h"
#include "support/core/StartupFixture.h"
#include "support/io/LogCapture.h"
#include "tutorial/parts/InteractiveService.h"
#include "tutorial/parts/StepTutorialBase.h"
#include "tutorial/story/Dialogue.h"
#include "tutorial/story/StepStoryEpisode.h"

namespace {

using engine::Json;
using Menu::Interactive::InteractiveService;
using Menu::PartTutorial::StepTutorialBase;

/// A part tutorial whose steps are in a folder of the test's choosing.
class TestPartTutorial : public InteractiveService {
 public:
  void Configure(const Json& v) override {
    InteractiveService::Configure(v);
    folder = engine::json::GetString(v, "folder", "", "test part tutorial");
  }
  std::string PathLoad() const override { return folder; }
  Menu::Interactive::InteractiveType GetInteractiveType() const override {
    return Menu::Interactive::InteractiveType::Tutorial;
  }
  std::string folder;
};

/// A trigger event the test fires by hand.
class ManualEvent : public Menu::Story::EpisodeEventBase {
 public:
  void EventSubscribe() override { ++subscribed; }
  void EventUnsubscribe() override { ++unsubscribed; }
  int subscribed = 0, unsubscribed = 0;
};

Json PointStep(bool withActivator = true) {
  Json comp = {{"type", "Menu::PartTutorial::SimpleTutorialStep"},
               {"episodeEvent", "Release"},
               {"triggerEvent", "Done"},
               {"timeShow", 1}};
  Json children = Json::array({{{"name", "Release"}, {"components", Json::array({{{"type", "test::ManualEvent"}}})}},
                               {{"name", "Done"}, {"components", Json::array({{{"type", "test::ManualEvent"}}})}}});
  if (withActivator) {
    comp["activator"] = "Activator";
    children.push_back({{"name", "Activator"}, {"components", Json::array()}});
  }
  return {{"name", "PointStep"}, {"components", Json::array({comp})}, {"children", children}};
}

Json TalkStep(std::vector<std::string> lines) {
  Json dialogs = Json::array();
  for (auto& l : lines) dialogs.push_back({{"message", l}});
  return {
      {"name", "TalkStep"},
      {"components",
       Json::array({{{"type", "Menu::Story::StepStoryEpisode"}, {"dialogs", dialogs}, {"episodeEvent", "Release"}}})},
      {"children",
       Json::array({{{"name", "Release"}, {"components", Json::array({{{"type", "test::ManualEvent"}}})}}})}};
}

class PartTutorialTest : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    engine::Templates::RegisterComponent<TestPartTutorial>("test::PartTutorial");
    engine::Templates::RegisterComponent<ManualEvent>("test::ManualEvent");
    engine::Templates::RegisterComponent<Menu::PartTutorial::SimpleTutorialStep>(
        "Menu::PartTutorial::SimpleTutorialStep");
    engine::Templates::RegisterComponent<Menu::Story::StepStoryEpisode>("Menu::Story::StepStoryEpisode");
    engine::Templates::RegisterComponent<Menu::Story::Dialogue>("Menu::Story::Dialogue");
    engine::Prefs::DeleteAll();
  }
  /// Registers the step templates of a folder: (stage, step) → tree. Builders outlive a test, so
  /// every test has folders of its own.
  static void Steps(const std::string& folder, std::vector<std::pair<std::pair<int, int>, Json>> steps) {
    for (auto& [at, tree] : steps) {
      std::string path = folder + "/Stage_" + std::to_string(at.first) + "/step_" + std::to_string(at.second);
      engine::Templates::RegisterBuilder(path,
                                         [t = tree](engine::Transform* p) { return engine::Templates::Build(t, p); });
    }
  }
  /// Starts the folder's part tutorial as a host does, through its canvas template, and runs its
  /// first frame.
  TestPartTutorial* Start(const std::string& folder, const std::string& key) {
    Json canvas = {
        {"name", "Canv"},
        {"components", Json::array({{{"type", "test::PartTutorial"},
                                     {"folder", folder},
                                     {"trTutorial", "Steps"},
                                     {"dialogue", "Dialogue"},
                                     {"skipBtn", "Skip"}}})},
        {"children",
         Json::array(
             {{{"name", "Steps"}, {"components", Json::array()}},
              {{"name", "Dialogue"},
               {"components", Json::array({{{"type", "Menu::Story::Dialogue"}, {"messageTxt", "Message"}}})},
               {"children", Json::array({{{"name", "Message"}, {"components", Json::array({{{"type", "Text"}}})}}})}},
              {{"name", "Skip"}, {"components", Json::array({{{"type", "Button"}}})}}})}};
    const std::string path = folder + "/Canv";
    engine::Templates::RegisterBuilder(path,
                                       [canvas](engine::Transform* p) { return engine::Templates::Build(canvas, p); });
    engine::GameObject* g = Menu::Interactive::StartPartTutorial(path, key);
    EXPECT_NE(g, nullptr);
    if (!g) return nullptr;
    EXPECT_EQ(g->GetTransform().Parent(), nullptr) << "the canvas sits at the scene root";
    EXPECT_EQ(Menu::Interactive::FindPartTutorial(), g);
    engine::Ref<TestPartTutorial> s(g->GetComponent<TestPartTutorial>());
    runtime->RunFrames(1);  // its first frame; one without steps is gone after it
    return s.Get();
  }
  static ManualEvent* Event(InteractiveService* s, const char* name) {
    auto* step = s ? dynamic_cast<engine::Component*>(s->CurrentStep()) : nullptr;
    auto* at = step ? step->GetGameObject()->GetTransform().Find(name) : nullptr;
    return at ? at->GetGameObject()->GetComponent<ManualEvent>() : nullptr;
  }
  static void CompleteCurrent(InteractiveService* s) {
    auto* done = Event(s, "Done");
    ASSERT_NE(done, nullptr);
    done->OnComplete();
  }
};

TEST_F(PartTutorialTest, StepsRunByStageAndStepThenTheTutorialEndsAndTheKeyIsWrittenOnce) {
  Steps("pt_probe", {{{0, 0}, PointStep()}, {{0, 1}, PointStep()}, {{1, 0}, PointStep()}});
  testio::GameLogCapture log;
  engine::LaunchOptions::Current().log = true;
  engine::Ref<TestPartTutorial> s = Start("pt_probe", "probe_key");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->keySaveTutor, "probe_key") << "the host hands over the key";
  std::vector<std::pair<int, int>> seen;
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(s->CurrentStep(), nullptr) << "step " << i;
    seen.emplace_back(s->Stage(), s->Step());
    if (i == 1) engine::Prefs::SetInt("probe_key", 2);  // marks what a later step would overwrite
    CompleteCurrent(s.Get());
    if (i == 0) {
      EXPECT_EQ(engine::Prefs::GetInt("probe_key", 0), 1) << "written once the first step is done";
    }
    runtime->RunFrames(1);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}}));
  EXPECT_EQ(engine::Prefs::GetInt("probe_key", 0), 2) << "later steps leave the key alone";
  EXPECT_FALSE(s) << "stage 1 step 1 and stage 2 step 0 are missing: the canvas is gone";
  EXPECT_EQ(log.Count(engine::LogLevel::Debug, {"tutorial part complete"}), 1);
  engine::LaunchOptions::Current().log = false;
}

TEST_F(PartTutorialTest, SkipEndsTheWholeTutorialAndTheKeyExistsOnlyAfterAStepWasDone) {
  Steps("pt_skip", {{{0, 0}, PointStep()}, {{0, 1}, PointStep()}});
  for (bool afterFirst : {false, true}) {
    SCOPED_TRACE(afterFirst ? "after the first step" : "during the first step");
    engine::Prefs::DeleteAll();
    engine::Ref<TestPartTutorial> s = Start("pt_skip", "skip_key");
    ASSERT_TRUE(s);
    if (afterFirst) CompleteCurrent(s.Get());
    engine::Ref<engine::GameObject> step(dynamic_cast<engine::Component*>(s->CurrentStep())->GetGameObject());
    s->SkipStep();
    EXPECT_FALSE(s->GetGameObject()->ActiveSelf()) << "hidden at once";
    runtime->RunFrames(1);
    EXPECT_FALSE(s);
    EXPECT_FALSE(step) << "the step goes with its canvas";
    EXPECT_EQ(engine::Prefs::HasKey("skip_key"), afterFirst);
  }
}

TEST_F(PartTutorialTest, APointerStepShowsItsGraphicsAndTheSkipButtonAfterItsDelay) {
  Steps("pt_point", {{{0, 0}, PointStep()}, {{0, 1}, PointStep(false)}});
  engine::Ref<TestPartTutorial> s = Start("pt_point", "point_key");
  ASSERT_TRUE(s);
  auto* step = dynamic_cast<StepTutorialBase*>(s->CurrentStep());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->GetGameObject()->GetTransform().GetSiblingIndex(), 0);
  EXPECT_FALSE(s->SkipBtn()->ActiveSelf()) << "a step hides the skip button until it shows";
  EXPECT_EQ(Event(s.Get(), "Release")->subscribed, 1);
  EXPECT_EQ(Event(s.Get(), "Done")->subscribed, 1);
  Event(s.Get(), "Release")->OnRelease();
  runtime->RunFrames(18, 0.05);  // 0.9 s
  EXPECT_FALSE(step->activator->ActiveSelf());
  EXPECT_FALSE(s->SkipBtn()->ActiveSelf());
  runtime->RunFrames(4, 0.05);
  EXPECT_TRUE(step->activator->ActiveSelf());
  EXPECT_TRUE(s->SkipBtn()->ActiveSelf());
  // A second completion before the step is gone (an event that stays subscribed) counts once.
  auto* done = Event(s.Get(), "Done");
  done->OnComplete();
  done->OnComplete();
  EXPECT_EQ(s->Step(), 1);
  // Without an activator a release shows nothing, and the trigger still completes the step.
  runtime->RunFrames(1);
  Event(s.Get(), "Release")->OnRelease();
  runtime->RunFrames(30, 0.05);
  EXPECT_FALSE(s->SkipBtn()->ActiveSelf());
  CompleteCurrent(s.Get());
  runtime->RunFrames(1);
  EXPECT_FALSE(s);
}

TEST_F(PartTutorialTest, ADialogueStepPlaysItsLinesInTheTutorialsWindowThenTheNextStepLoads) {
  Steps("pt_talk", {{{0, 0}, TalkStep({"line_a", "line_b"})}, {{0, 1}, PointStep()}});
  engine::Ref<TestPartTutorial> s = Start("pt_talk", "talk_key");
  ASSERT_TRUE(s);
  auto* d = s->Dialogue();
  ASSERT_NE(d, nullptr);
  auto* talk = dynamic_cast<Menu::Story::StepStoryEpisode*>(s->CurrentStep());
  ASSERT_NE(talk, nullptr);
  EXPECT_EQ(d->Message(), "") << "nothing shows before the step's event";
  Event(s.Get(), "Release")->OnRelease();
  EXPECT_EQ(d->Message(), "line_a");
  runtime->RunFrames(10, 0.05);
  EXPECT_EQ(d->messageTxt->GetText(), "line_a");
  d->OnNextEpisodeTap();
  EXPECT_EQ(d->Message(), "line_b");
  d->OnNextEpisodeTap();  // completes the typing
  EXPECT_EQ(d->messageTxt->GetText(), "line_b");
  EXPECT_FALSE(engine::Prefs::HasKey("talk_key"));
  d->OnNextEpisodeTap();  // past the last line: the window closes and the step is done
  EXPECT_EQ(s->Step(), 1);
  EXPECT_EQ(engine::Prefs::GetInt("talk_key", 0), 1);
  EXPECT_NE(dynamic_cast<StepTutorialBase*>(s->CurrentStep()), nullptr);
  d->OnNextEpisodeTap();  // a late tap on the closed window does nothing
  EXPECT_EQ(s->Step(), 1);
  engine::GameObject::DestroyImmediate(s->GetGameObject());
}

// A part tutorial's first step can be done as soon as its screen shows it: a dialogue step
// without lines completes on its release, without playing the closing clip of a window that
// never opened, and the key is written at once.
TEST_F(PartTutorialTest, ADialogueStepWithoutLinesIsDoneAsSoonAsItIsReleased) {
  Steps("pt_seen", {{{0, 0}, TalkStep({})}, {{0, 1}, PointStep()}});
  engine::Ref<TestPartTutorial> s = Start("pt_seen", "seen_key");
  ASSERT_TRUE(s);
  // The window's body with its animation controller, closed as the window starts.
  auto* body = engine::GameObject::Create("Body");
  body->GetTransform().SetParent(&s->Dialogue()->GetGameObject()->GetTransform());
  body->AddComponent<engine::Animator>();
  s->Dialogue()->dialogueAnimation = body->AddComponent<Menu::Story::DialogueAnimation>();
  body->SetActive(false);
  Event(s.Get(), "Release")->OnRelease();
  EXPECT_EQ(s->Step(), 1) << "the next step is on";
  EXPECT_EQ(engine::Prefs::GetInt("seen_key", 0), 1);
  engine::GameObject::DestroyImmediate(s->GetGameObject());
}

// The level-up popup hides the part tutorial while it shows; a pointer step hidden during its
// wait still shows its graphics once the part tutorial is shown again.
TEST_F(PartTutorialTest, APointerStepHiddenDuringItsWaitStillShows) {
  Steps("pt_hidden", {{{0, 0}, PointStep()}});
  engine::Ref<TestPartTutorial> s = Start("pt_hidden", "hidden_key");
  ASSERT_TRUE(s);
  auto* step = dynamic_cast<StepTutorialBase*>(s->CurrentStep());
  ASSERT_NE(step, nullptr);
  Event(s.Get(), "Release")->OnRelease();
  runtime->RunFrames(10, 0.05);
  s->GetGameObject()->SetActive(false);
  runtime->RunFrames(10, 0.05);
  s->GetGameObject()->SetActive(true);
  runtime->RunFrames(25, 0.05);
  EXPECT_TRUE(step->activator->ActiveSelf());
  EXPECT_TRUE(step->IsShowingGraphics());
  EXPECT_TRUE(s->SkipBtn()->ActiveSelf());
  engine::GameObject::DestroyImmediate(s->GetGameObject());
}

TEST_F(PartTutorialTest, NoStepsEndAtOnceAndAStepWithoutATargetWaitsForSkip) {
  testio::GameLogCapture log;
  engine::LaunchOptions::Current().log = true;
  engine::Ref<TestPartTutorial> none = Start("pt_none", "none_key");
  EXPECT_FALSE(none && none->GetGameObject()->ActiveSelf());
  runtime->RunFrames(1);
  EXPECT_FALSE(none);

  // Stage 0 is empty: stage 1 is tried once. Its step has no component that completes it.
  Steps("pt_bare", {{{1, 0}, Json{{"name", "Bare"}, {"components", Json::array()}}}});
  engine::Ref<TestPartTutorial> bare = Start("pt_bare", "bare_key");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->Stage(), 1);
  EXPECT_EQ(bare->CurrentStep(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"pt_bare/Stage_1/step_0", "nothing that completes it"}), 1);
  runtime->RunFrames(20, 0.1);
  EXPECT_TRUE(bare) << "it stays on the step";
  bare->SkipStep();
  runtime->RunFrames(1);
  EXPECT_FALSE(bare);
  EXPECT_FALSE(engine::Prefs::HasKey("bare_key"));
  engine::LaunchOptions::Current().log = false;
}

}  // namespace
