// The loading screen's screens, scene switching through the game core, and the tutorial hook.
#include "core/ScreenLoader.h"

#include <gtest/gtest.h>

#include "core/FaderScreen.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/SplashScreen.h"
#include "core/StartupBackend.h"
#include "core/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "support/core/StartupFixture.h"

namespace {

using SL = ScreenLoader::SLType;
using SV = ScreenLoader::ScreenVariantType;

// Drives the loading screen frame by frame with a counting callback in place of a real scene
// change, then the tutorial and story set-up of a booted game core. In the loader tests Make
// builds a loader from its template, ActivateScreenLoader picks a screen and takes the callback,
// and SetProgress sets a target that the shown progress follows as frames run. The changes counter
// tells when the switch came and that it came once. The game core tests call BootLoader before
// they use GameCore::Instance.
class ScreenLoaderTest : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    runtime->Scenes().RegisterBuilder("Loader", [] {});
    runtime->Scenes().LoadSceneImmediate(0);
  }
  // Gives null when the template cannot be instantiated or carries no ScreenLoader.
  ScreenLoader* Make() {
    auto* g = engine::Templates::Instantiate("loader/ScreenLoader");
    return g ? g->GetComponent<ScreenLoader>() : nullptr;
  }
  int changes = 0, finishes = 0;
  engine::Action<> change{[this] { ++changes; }};
};

TEST_F(ScreenLoaderTest, StartSplashChangesSceneAtFiftyThenFillsToTheEnd) {
  auto* sl = Make();
  ASSERT_NE(sl, nullptr);
  int loaded = 0;
  sl->onGameLoaded += engine::Action<>([&] { ++loaded; });
  sl->ActivateScreenLoader(SL::ProgressBar, SV::LoaderGame, change);
  auto* splash = sl->StartScreen();
  EXPECT_EQ(splash->Target(), 5);
  sl->SetProgress(100);  // before any load: the change still comes first
  runtime->RunFrames(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(loaded, 0);
  ASSERT_TRUE(Until([&] { return loaded == 1; }, 2000));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sl->CurrentActiveType(), SL::None);
  EXPECT_FALSE(splash->GetGameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(splash->Fill(), 1.f);
  EXPECT_EQ(splash->AidText(), "aid:777 beta:" + engine::Application::Version());
}

TEST_F(ScreenLoaderTest, LongFrameJumpsStraightToTheTarget) {
  auto* sl = Make();
  sl->ActivateScreenLoader(SL::ProgressBar, SV::LoaderGame, change);
  sl->SetProgress(40);
  // Four frames of 0.3 s add up to 1.2 s, yet the progress stays below 40: the one-second limit
  // counts per frame, not over their sum.
  runtime->Step(0.3);
  runtime->Step(0.3);
  runtime->Step(0.3);
  runtime->Step(0.3);  // clamped frames below a second move part of the way
  EXPECT_LT(sl->GetProgress(), 40);
  // With a frame of a second or more (here 0.3 s at four times speed) the factor clamps to 1:
  // straight to the target.
  engine::Time::SetTimeScale(4.f);
  runtime->Step(0.3);
  engine::Time::SetTimeScale(1.f);
  EXPECT_EQ(sl->GetProgress(), 40);
  EXPECT_EQ(sl->StartScreen()->ProgressText(), "40%");
  // The target of 40 lies below the fifty at which the scene change is due, so the callback has
  // not run.
  EXPECT_EQ(changes, 0);
}

TEST_F(ScreenLoaderTest, FaderStaysOpaqueUntilOneHundred) {
  auto* sl = Make();
  sl->ActivateScreenLoader(SL::Fader, SV::FromGameplay, change);
  runtime->RunFrames(30);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sl->GetProgress(), 100);
  // The fader has already run to 100 by itself, so 51 and 99 neither pull it back nor release it.
  // Only an explicit 100 lets it fade out.
  sl->SetProgress(51);
  sl->SetProgress(99);
  runtime->RunFrames(60);
  EXPECT_EQ(sl->GetProgress(), 100);
  EXPECT_EQ(sl->CurrentActiveType(), SL::Fader);
  sl->SetProgress(100);
  ASSERT_TRUE(Until([&] { return sl->CurrentActiveType() == SL::None; }, 60));
  EXPECT_EQ(sl->FaderBar()->Alpha(), 0.f);
}

TEST_F(ScreenLoaderTest, FromRaceSplashShowsOnePictureAndReportsWhetherTheMenuExists) {
  auto* sl = Make();
  std::vector<bool> reports;
  sl->onFromGameplayLoaded += engine::Action<bool>([&](bool menu) { reports.push_back(menu); });
  struct MenuUp : IStartupBackend {
    bool IsMenuPresent() override { return true; }
  };
  // The loader's menu report comes from this backend, so the true expected in reports is the
  // answer of MenuUp.
  engine::Hook<IStartupBackend>::Install(std::make_shared<MenuUp>());
  sl->ActivateScreenLoader(SL::ProgressBar, SV::FromGameplay, change);
  auto* splash = sl->FromGameplayScreen();
  ASSERT_GE(splash->IndexScreen(), 0);
  ASSERT_LT(splash->IndexScreen(), 3);
  sl->SetProgress(51);
  sl->SetProgress(100);
  ASSERT_TRUE(Until([&] { return !reports.empty(); }, 600));
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(changes, 1);
}

TEST_F(ScreenLoaderTest, SeasonalDecorationFollowsTheDeviceClock) {
  struct Case {
    int64_t utcSeconds;
    bool shown;
  } cases[] = {
      {kHalloweenEndSeconds - 100, true}, {kHalloweenEndSeconds + 1, false}, {kHalloweenEndSeconds - 100, false}};
  // The order of the cases matters. The first and third use the same time, but the second, one
  // second past the end, stores 0 under the enable key, and that keeps the decoration hidden even
  // when the clock goes back.
  for (auto& c : cases) {
    clock->SetUtcMilliseconds(c.utcSeconds * 1000);
    auto* sl = Make();
    auto* deco = sl->GetTransform().Find("StartSplash/Halloween");
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->GetGameObject()->ActiveSelf(), c.shown) << c.utcSeconds;
    engine::GameObject::DestroyImmediate(sl->GetGameObject());
  }
  EXPECT_EQ(engine::Prefs::GetInt(kHalloweenEnableKey, 1), 0);
}

class GameCoreTest : public testsupport::StartupFixture {};

TEST_F(GameCoreTest, NextStepTutorialMatchesStageAndStep) {
  engine::Prefs::SetInt("TermsOfUse", 1);
  BootLoader();
  GameCore* core = GameCore::Instance();
  ASSERT_NE(core, nullptr);
  core->InitTutorial(0);
  TutorialBase* t = core->GetTutorial();
  ASSERT_NE(t, nullptr);
  using T = TutorialBase::TutorType;
  // All rows act on one tutorial, which the fifth row moves on, so the later rows are judged from
  // the new position. A pair of -1 and -1 fits whatever stage and step are current.
  struct Case {
    T type;
    int stage, step;
    bool advances;
  } cases[] = {
      {T::Original, -1, -1, false}, {T::Radudera, 1, -1, false}, {T::Radudera, 0, 5, false},  {T::Tamok, 0, 0, false},
      {T::Radudera, 0, 0, true},    {T::Radudera, 0, -1, false}, {T::Radudera, -1, -1, true},
  };
  for (auto& c : cases) {
    // Folds the position into one number, so stage 1 step 2 is 102 and a change of either part
    // shows.
    int before = t->Stage() * 100 + t->Step();
    core->NextStepTutorial(c.type, c.stage, c.step);
    EXPECT_EQ(t->Stage() * 100 + t->Step() != before, c.advances)
        << static_cast<int>(c.type) << " " << c.stage << " " << c.step;
  }
}

TEST_F(GameCoreTest, MissingTemplatesAreLoggedAndSkipped) {
  engine::Prefs::SetInt("TermsOfUse", 1);
  BootLoader();
  GameCore* core = GameCore::Instance();
  core->InitTutorial(3);
  EXPECT_EQ(core->GetTutorial(), nullptr);
  core->InitStory(1);  // only index 0 names a template
  EXPECT_EQ(core->Story(), nullptr);
  // Index 0 does name a tutorial, as the test above shows; here the completed flag alone keeps it
  // from being created.
  GameSettings::gameSettingSaves.isHardTutorialComplete = true;
  core->InitTutorial(0);
  EXPECT_EQ(core->GetTutorial(), nullptr);
}

}  // namespace
