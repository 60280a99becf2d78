// The dialogue story: which episode template is read by season, what is saved at a line, the
// move to the next season and the story's end, and the two-sided trigger events.
#include "tutorial/story/Story.h"

#include <gtest/gtest.h>

#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/TutorialBase.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "support/core/StartupFixture.h"

namespace {

using engine::Json;
using Menu::Story::Story;

/// A target that counts what its event did.
struct CountingTarget : Menu::Interactive::IReleaseble {
  void Init(Menu::Interactive::InteractiveService*) override {}
  void Release() override { ++released; }
  void Complete() override { ++completed; }
  int released = 0, completed = 0;
};

class StoryTest : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    engine::Templates::RegisterComponent<Story>("Menu::Story::Story");
    engine::Templates::RegisterComponent<Menu::Story::Episode>("Menu::Story::Episode");
    engine::Templates::RegisterComponent<Menu::Story::SkipEvent>("Menu::Story::SkipEvent");
    engine::Templates::RegisterComponent<Menu::Story::LobbyLoadedEvent>("Menu::Story::LobbyLoadedEvent");
    engine::Prefs::DeleteAll();
    GameSettings::gameSettingSaves.SetIsHardStoryComplete(false);
  }
  /// Registers season `season`'s episodes 0..count-1, each with `lines` lines and an event.
  void Season(int season, int count, int lines, const char* event = "Menu::Story::LobbyLoadedEvent") {
    for (int e = 0; e < count; ++e) {
      Json dialogs = Json::array();
      for (int l = 0; l < lines; ++l)
        dialogs.push_back(
            {{"message", "s" + std::to_string(season) + "e" + std::to_string(e) + "l" + std::to_string(l)}});
      Json tree = {
          {"name", "Episode_" + std::to_string(e)},
          {"components", Json::array({{{"type", "Menu::Story::Episode"}, {"dialogs", dialogs}}, {{"type", event}}})}};
      std::string path = "story/Story" + std::to_string(season) + "Episodes/Episode_" + std::to_string(e);
      engine::Templates::RegisterBuilder(
          path, [tree](engine::Transform* parent) { return engine::Templates::Build(tree, parent); });
    }
  }
  Story* Make() {
    auto* obj =
        engine::Templates::Build({{"name", "Story"}, {"components", Json::array({{{"type", "Menu::Story::Story"}}})}});
    auto* s = obj->GetComponent<Story>();
    s->Init();
    return s;
  }
  template <class E>
  static E* Event(Story* s) {
    return s->episode ? s->episode->GetGameObject()->GetComponent<E>() : nullptr;
  }
};

TEST_F(StoryTest, ResumesAtTheSavedEpisodeAndSavesAtTheFirstLine) {
  Season(1, 6, 2);
  engine::Prefs::SetInt("story_episode", 3);
  Story* s = Make();
  ASSERT_NE(s->episode.Get(), nullptr);
  EXPECT_EQ(s->episode->dialogs[0].message, "s1e3l0");
  EXPECT_EQ(s->EpisodeStage(), 4);
  // Nothing is written while the episode only waits.
  EXPECT_EQ(engine::Prefs::GetInt("story_episode", -1), 3);
  auto* e = Event<Menu::Story::LobbyLoadedEvent>(s);
  ASSERT_NE(e, nullptr);
  e->OnLobbyOpened();
  e->OnGameLoaded();
  EXPECT_TRUE(s->IsActiveDialogue());
  EXPECT_EQ(engine::Prefs::GetInt("story_campaign", -1), 1);
  EXPECT_EQ(engine::Prefs::GetInt("story_episode", -1), 4);
  engine::GameObject::DestroyImmediate(s->GetGameObject());
}

TEST_F(StoryTest, ASeasonWithoutFurtherEpisodesMovesOnAndAMissingSeasonEndsTheStory) {
  // Template builders outlive a test, so each case has seasons of its own.
  struct Case {
    const char* name;
    int season;
    bool nextSeason;
  } cases[] = {{"the next season exists", 3, true}, {"no next season", 5, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteAll();
    GameSettings::gameSettingSaves.SetIsHardStoryComplete(false);
    engine::Prefs::SetInt("story_campaign", c.season);
    Season(c.season, 1, 1, "Menu::Story::SkipEvent");
    if (c.nextSeason) Season(c.season + 1, 1, 1);
    Story* s = Make();
    // The skip event released the season's only episode at once: its line is up, and what is
    // saved already points past it.
    EXPECT_TRUE(s->IsActiveDialogue());
    EXPECT_EQ(engine::Prefs::GetInt("story_episode", -1), 1);
    s->NextStep();  // past the last line: the window closes, the next episode loads
    if (c.nextSeason) {
      EXPECT_EQ(s->campaign, c.season + 1);
      EXPECT_EQ(engine::Prefs::GetInt("story_campaign", -1), c.season + 1);
      EXPECT_EQ(engine::Prefs::GetInt("story_episode", -1), 0);
      ASSERT_NE(s->episode.Get(), nullptr);
      EXPECT_EQ(s->episode->dialogs[0].message, "s" + std::to_string(c.season + 1) + "e0l0");
      EXPECT_FALSE(s->IsActiveDialogue());
      EXPECT_FALSE(GameSettings::gameSettingSaves.IsHardStoryComplete());
      engine::GameObject::DestroyImmediate(s->GetGameObject());
    } else {
      EXPECT_TRUE(GameSettings::gameSettingSaves.IsHardStoryComplete());
      runtime->RunFrames(1);  // the story object is gone at the end of the frame
    }
  }
}

TEST_F(StoryTest, TheHardTutorialsGraphicsHideWhileALineIsUpAndReturnWhenTheEpisodeCloses) {
  auto* core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
  // The package's own hard tutorial (a builder registered here would outlive the test).
  engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
  core->InitTutorial(0);
  TutorialBase* tutorial = core->GetTutorial();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(tutorial->IsShowGraphic());
  engine::Prefs::SetInt("story_campaign", 7);
  Season(7, 2, 1, "Menu::Story::SkipEvent");
  Story* s = Make();
  EXPECT_TRUE(s->IsActiveDialogue());
  EXPECT_FALSE(tutorial->IsShowGraphic());
  s->NextStep();  // the episode closes; the next one releases at once and its line is up
  EXPECT_TRUE(s->IsActiveDialogue());
  EXPECT_FALSE(tutorial->IsShowGraphic());
  s->NextStep();  // the last episode closes: no further one in this season or the next
  EXPECT_FALSE(s->IsActiveDialogue());
  EXPECT_TRUE(tutorial->IsShowGraphic());
  engine::GameObject::DestroyImmediate(s->GetGameObject());
  engine::GameObject::DestroyImmediate(core->GetGameObject());
}

TEST_F(StoryTest, TheEpisodeFolderFollowsTheSeasonAndOnlyTheFirstSeasonsGroup) {
  DataManager::SetModelRegistration(
      [](DataManager& dm) { dm.Register(std::make_unique<DataPlayerInit>(), "DataPlayerInit"); });
  auto* dm = engine::GameObject::Create("Data")->AddComponent<DataManager>();
  dm->Init();
  struct Case {
    const char* ab;
    int season;
    const char* folder;
  } cases[] = {{"07_01", 1, "Story1Episodes"},
               {"17_01", 1, "Story1Episodes_1"},
               {"17_01", 2, "Story2Episodes"},
               {"07_01", 2, "Story2Episodes"}};
  auto* obj =
      engine::Templates::Build({{"name", "Story"}, {"components", Json::array({{{"type", "Menu::Story::Story"}}})}});
  auto* s = obj->GetComponent<Story>();
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.ab) + " season " + std::to_string(c.season));
    dm->GetDataModel<DataPlayerInit>()->ParseJson(Json{{"ab", c.ab}});
    s->campaign = c.season;
    EXPECT_EQ(s->EpisodeFolder(), c.folder);
  }
  engine::GameObject::DestroyImmediate(obj);
  engine::GameObject::DestroyImmediate(dm->GetGameObject());
}

TEST_F(StoryTest, TwoSidedEventsReleaseOnlyWhenBothSidesHaveHappened) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, bool>> calls;  // 'L' the menu loaded (from a race?), 'R' a race result (win?)
    int released;
  } cases[] = {
      {"load then win", {{'L', true}, {'R', true}}, 1},
      {"win then load", {{'R', true}, {'L', true}}, 1},
      {"loss then win, the menu loaded before", {{'L', true}, {'R', false}, {'R', true}}, 0},
      {"loss then win, then the menu loads", {{'L', true}, {'R', false}, {'R', true}, {'L', true}}, 1},
      {"a load not from a race", {{'L', false}, {'R', true}}, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountingTarget target;
    auto* obj = engine::GameObject::Create("Event");
    auto* e = obj->AddComponent<Menu::Story::OnRaceFinishEvent>();
    e->Init(&target);
    e->EventSubscribe();
    for (auto [kind, value] : c.calls) {
      if (kind == 'L') e->OnFromGameplayLoaded(value);
      else e->OnRaceFinishResult(value);
    }
    EXPECT_EQ(target.released, c.released);
    engine::GameObject::DestroyImmediate(obj);
  }
}

TEST_F(StoryTest, TheLobbyEventNeedsTheLobbyAndTheLoadInEitherOrderAndReleasesAgainAfter) {
  for (bool lobbyFirst : {true, false}) {
    SCOPED_TRACE(lobbyFirst);
    CountingTarget target;
    auto* obj = engine::GameObject::Create("Event");
    auto* e = obj->AddComponent<Menu::Story::LobbyLoadedEvent>();
    e->Init(&target);
    e->EventSubscribe();
    if (lobbyFirst) e->OnLobbyOpened();
    else e->OnGameLoaded();
    EXPECT_EQ(target.released, 0);
    if (lobbyFirst) e->OnGameLoaded();
    else e->OnLobbyOpened();
    EXPECT_EQ(target.released, 1);
    e->OnLobbyOpened();
    EXPECT_EQ(target.released, 2);
    // Subscribing again starts from neither side.
    e->EventSubscribe();
    e->OnLobbyOpened();
    EXPECT_EQ(target.released, 2);
    engine::GameObject::DestroyImmediate(obj);
  }
}

}  // namespace
