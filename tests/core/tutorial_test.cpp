// The first-run tutorial's stages and steps, saved per stage.
#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"
#include "engine/core/Json.h"
#include "support/core/StartupFixture.h"
#include "core/TutorialBase.h"

namespace {

using T = TutorialBase::TutorType;

// Walks a tutorial made from JSON stage lists through its stages and steps. Make configures the
// component before Init, which reads the saved stage and decides where to resume. Next moves one
// step and, at a stage's last step, saves that stage and opens the following one. Completion also
// shows in the static game settings, so statics are reset around each test.
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetGameStatics();
    runtime = std::make_unique<engine::Runtime>();
  }
  void TearDown() override {
    runtime.reset();
    testsupport::ResetGameStatics();
  }
  RaduderaTutorial* Make(const char* stages) {
    auto* t = engine::GameObject::Create("Tutorial")->AddComponent<RaduderaTutorial>();
    t->Configure(engine::Json::parse(stages));
    t->Init();
    return t;
  }
  std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(TutorialTest, ResumesAfterTheLastSavedStage) {
  // The key holds the index of the last finished stage, and play resumes one further: 4 gives
  // stage 5. With nine stages, 8 gives 9, which is past the end and so complete; 12 lies beyond
  // the list and counts as complete too.
  struct Case {
    int saved;  // -2: no key
    int stage;
    bool complete;
  } cases[] = {{-2, 0, false}, {4, 5, false}, {8, 9, true}, {12, 13, true}};
  for (auto& c : cases) {
    testsupport::ResetGameStatics();
    if (c.saved != -2) engine::Prefs::SetInt(kTutorialStagesKey, c.saved);
    auto* t = Make(R"({"stages":[{"steps":2},{"steps":2},{"steps":2},{"steps":2},{"steps":2},{"steps":2},{"steps":2},{"steps":2},{"steps":2}]})");
    EXPECT_EQ(t->Stage(), c.stage) << c.saved;
    EXPECT_EQ(t->Step(), 0);
    EXPECT_EQ(t->IsTutorialComplete(), c.complete) << c.saved;
    EXPECT_EQ(GameSettings::gameSettingSaves.IsHardTutorialComplete(), c.complete) << c.saved;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(t->Stages()[i].isComplete, i <= c.saved) << c.saved << " stage " << i;
    engine::GameObject::DestroyImmediate(t->GetGameObject());
  }
}

TEST_F(TutorialTest, AdvancesStepsThenStagesAndFinishesAfterTheLast) {
  auto* t = Make(R"({"stages":[{"steps":2},{"steps":1}]})");
  t->Next(T::Original);  // not its type
  EXPECT_EQ(t->Step(), 0);
  t->Next(T::Radudera);
  EXPECT_EQ(t->Step(), 1);
  // Stage 0 has two steps, so this second advance finishes it, saves index 0 and starts stage 1 at
  // step 0.
  t->Next(T::Radudera);
  EXPECT_EQ(t->Stage(), 1);
  EXPECT_EQ(t->Step(), 0);
  EXPECT_EQ(engine::Prefs::GetInt(kTutorialStagesKey, -1), 0);
  t->Next(T::Radudera);
  EXPECT_TRUE(t->IsTutorialComplete());
  EXPECT_EQ(engine::Prefs::GetInt(kTutorialStagesKey, -1), 1);
  EXPECT_TRUE(GameSettings::gameSettingSaves.IsHardTutorialComplete());
  t->Next(T::Radudera);  // a finished tutorial ignores every advance
  EXPECT_EQ(t->Stage(), 2);
}

TEST_F(TutorialTest, SkipFinishesAtOnce) {
  auto* t = Make(R"({"stages":[{"steps":3},{"steps":3}]})");
  t->SkipTutorial();
  EXPECT_TRUE(t->IsTutorialComplete());
  t->Next(T::Radudera);
  EXPECT_EQ(t->Step(), 0);
  // Skipping saves no stage number, unlike finishing by steps.
  EXPECT_FALSE(engine::Prefs::HasKey(kTutorialStagesKey));
}

}  // namespace
