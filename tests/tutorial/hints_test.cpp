// The menu's hint widgets over the shipped menu scene: hint windows that light the first pending
// hint of [1, 12, 23] by campaign state, completing and skipping hints, the badges and the
// delayed pointer waiting their turn behind the other guides, the delayed pointer by player level
// and tutorial graphics, and the typed caption with its sound a letter.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/GameCore.h"
#include "core/Guides.h"
#include "core/SoundController.h"
#include "core/TutorialBase.h"
#include "data/HelperWindowsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Text.h"
#include "modes/DataCompain.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "tutorial/hints/HelperWindow.h"

namespace {

using engine::Json;
using Menu::Tutorial::HelperWindow;

class HintsTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    SetProfile(2, "Tester", "de");
    LoadMenu();
    hints = dm->helperDatabase.get();
    ASSERT_NE(hints, nullptr);
    hints->ResetTutorial();
  }
  void TearDown() override {
    Menu::SoundController::SetPlayer(nullptr);
    GameMenuFixture::TearDown();
  }
  /// Campaign 1's records: (level, stars). None: the server never sent the campaign (a sent one
  /// always has a record for its open level).
  void Campaign1(std::vector<std::pair<int, int>> levels) {
    if (levels.empty()) return;
    Json list = Json::array();
    for (auto [level, stars] : levels) list.push_back({{"Lev", level}, {"Stars", stars}});
    dm->GetDataModel<DataCompain>()->ParseJson(Json{{"Campaigns", {{{"ID", 1}, {"Levels", list}}}}});
  }
  /// A window over ids with the three campaign checks (or only those named) and one indicator.
  HelperWindow* Window(std::vector<int> ids, std::vector<const char*> checks = {"Menu::Tutorial::CRHComp1Mission1",
                                                                                "Menu::Tutorial::CRHComp1Mission2",
                                                                                "Menu::Tutorial::CRHComp1Mission3"}) {
    Json children = Json::array({{{"name", "Indicator"}, {"components", Json::array()}}});
    Json paths = Json::array();
    for (size_t i = 0; i < checks.size(); ++i) {
      std::string name = "Check" + std::to_string(i);
      children.push_back({{"name", name}, {"components", Json::array({{{"type", checks[i]}}})}});
      paths.push_back(name);
    }
    Json tree = {{"name", "HintWindow"},
                 {"components", Json::array({{{"type", "Menu::Tutorial::HelperWindow"},
                                              {"idHelpers", ids},
                                              {"chackHelper", paths},
                                              {"tutorIndicators", Json::array({"Indicator"})}}})},
                 {"children", children}};
    engine::Ref<HelperWindow> w(engine::Templates::Build(tree)->GetComponent<HelperWindow>());
    Frames(1);  // it starts (and may remove itself at the end of the frame)
    return w.Get();
  }
  static bool Lit(HelperWindow* w) { return w->tutorIndicators.at(0)->ActiveSelf(); }

  HelperWindowsDatabase* hints = nullptr;
};

TEST_F(HintsTest, AWindowLightsTheFirstHintThatMayShowByCampaignState) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> levels;
    std::vector<int> done;
    int shown;  // 0: none
    bool stays;
  } cases[] = {
      {"fresh player: campaign 1 not played", {}, {}, 1, true},
      {"level 1 won, its hint done", {{1, 2}}, {1}, 12, true},
      {"level 2 won too", {{1, 2}, {2, 1}}, {1, 12}, 23, true},
      {"level 1 raced without a star: hint 12 waits", {{1, 0}}, {1}, 0, true},
      {"level 1 raced without a star: hint 1 still shows", {{1, 0}}, {}, 1, true},
      {"every hint done: the window removes itself", {{1, 2}, {2, 2}}, {1, 12, 23}, 0, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    hints->ResetTutorial();
    for (int id : c.done) hints->GetHelperAtId(id)->isComplete = true;
    Campaign1(c.levels);
    engine::Ref<HelperWindow> w(Window({1, 12, 23}));
    Frames(1);
    ASSERT_EQ(bool(w), c.stays);
    if (!w) continue;
    EXPECT_EQ(Lit(w.Get()), c.shown != 0);
    if (c.shown) {
      EXPECT_EQ(w->currentId, c.shown);
      EXPECT_TRUE(ui->HelperSkipCanv()->ActiveSelf()) << "the menu's skip-hints button shows with a hint";
    }
    engine::GameObject::DestroyImmediate(w->GetGameObject());
    ui->HelperSkipCanv()->SetActive(false);
  }
}

TEST_F(HintsTest, CompletingAHintMovesOnAndTheNextOneLightsAtTheFollowingUpdate) {
  Campaign1({{1, 2}});
  // Hint 1 without its check, so it shows although level 1 has a record.
  engine::Ref<HelperWindow> w(Window({1, 12}, {"Menu::Tutorial::CRHComp1Mission2"}));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->currentId, 1);
  ASSERT_TRUE(Lit(w.Get()));
  w->Complete();
  EXPECT_TRUE(hints->GetHelperAtId(1)->isComplete);
  // The update inside the completion already chose hint 12; the window's own switch-off came after.
  EXPECT_EQ(w->currentId, 12);
  EXPECT_FALSE(Lit(w.Get()));
  hints->onComplete.Invoke();
  EXPECT_TRUE(Lit(w.Get()));
  // A missing id is one error per update and is passed over.
  testio::GameLogCapture log;
  engine::LaunchOptions::Current().log = true;
  engine::Ref<HelperWindow> odd(Window({404, 12}, {"Menu::Tutorial::CRHComp1Mission2"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"Database don't find helper by id 404"}), 1);
  EXPECT_EQ(odd->currentId, 12);
  engine::LaunchOptions::Current().log = false;
  // Completed elsewhere, the hint on screen stays lit until its own control or the skip.
  hints->SetComplete(*hints->GetHelperAtId(12));
  Frames(1);
  EXPECT_FALSE(w) << "no pending hint left in its list";
  EXPECT_FALSE(odd);
}

// A window whose hints wait for their turn has lit none: its control's click marks nothing and
// asks the table for no hint.
TEST_F(HintsTest, AWindowThatHasLitNoHintYetHasNothingToComplete) {
  Campaign1({{1, 0}});  // level 1 raced without a star: hint 12 waits for it
  hints->GetHelperAtId(1)->isComplete = true;
  engine::Ref<HelperWindow> w(Window({12, 23}));
  ASSERT_TRUE(w) << "a pending hint keeps the window";
  ASSERT_FALSE(Lit(w.Get()));
  testio::GameLogCapture log;
  w->Complete();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_FALSE(hints->GetHelperAtId(12)->isComplete);
  EXPECT_FALSE(hints->GetHelperAtId(23)->isComplete);
  EXPECT_FALSE(Lit(w.Get()));
}

TEST_F(HintsTest, TheSkipButtonCompletesEveryHintAtOnceAndTheWindowsGo) {
  engine::Ref<HelperWindow> a(Window({1, 12, 23})), b(Window({23}));
  ASSERT_TRUE(a && b);
  engine::GameObject* skip = ui->HelperSkipCanv();
  ASSERT_NE(skip, nullptr) << "the menu scene's UI manager holds the skip-hints button";
  ASSERT_TRUE(skip->ActiveSelf());
  // It shows only while a lit window is on screen (b waits for hint 23: not lit; the lobby's own
  // window is put away).
  if (auto* lobbyHint = engine::FindByPath("Lobby/CampaignButton/HintWindow")) lobbyHint->SetActive(false);
  a->GetGameObject()->SetActive(false);
  EXPECT_FALSE(skip->ActiveSelf());
  a->GetGameObject()->SetActive(true);
  EXPECT_TRUE(skip->ActiveSelf());
  int raised = 0;
  engine::Action<> count([&] { ++raised; });
  hints->onComplete += count;
  skip->GetComponent<HelperSkipCanv>()->SkipClick();
  hints->onComplete -= count;
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(skip->ActiveSelf());
  Frames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

TEST_F(HintsTest, TheDelayedPointerShowsAfterSevenSecondsOnlyForNewPlayersWithoutTutorialGraphics) {
  struct Case {
    const char* name;
    int level;
    bool tutorialGraphics, shows;
  } cases[] = {{"level 2", 2, false, true}, {"level 3", 3, false, false}, {"tutorial graphics", 2, true, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetProfile(c.level, "Tester", "de");
    // The menu alone has no game core: without one there is neither a story line nor a tutorial.
    GameCore* core = nullptr;
    if (c.tutorialGraphics) {
      core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
      engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
      core->InitTutorial(0);
      ASSERT_NE(core->GetTutorial(), nullptr);
      ASSERT_TRUE(core->GetTutorial()->IsShowGraphic());
    }
    Json tree = {{"name", "Sleep"},
                 {"components", Json::array({{{"type", "SleepHelper"}, {"arrow", "Arrow"}}})},
                 {"children", Json::array({{{"name", "Arrow"}, {"components", Json::array()}}})}};
    auto* g = engine::Templates::Build(tree);
    auto* arrow = g->GetComponent<SleepHelper>()->arrow.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->ActiveSelf());
    Frames(69, 0.1);
    EXPECT_FALSE(arrow->ActiveSelf()) << "6.9 s";
    Frames(3, 0.1);
    EXPECT_EQ(arrow->ActiveSelf(), c.shows);
    // Shown again, it hides and waits anew.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_FALSE(arrow->ActiveSelf());
    engine::GameObject::DestroyImmediate(g);
    if (core) {
      if (auto* t = core->GetTutorial()) engine::GameObject::DestroyImmediate(t->GetGameObject());
      engine::GameObject::DestroyImmediate(core->GetGameObject());
    }
  }
}

// One guide at a time: a lit hint's badge (and the skip-hints button with it) waits while a part
// tutorial or the delayed arrow shows or the first-run tutorial runs, and while a screen stands
// over its own; the delayed arrow, once due, steps aside for a part tutorial and comes back.
TEST_F(HintsTest, TheBadgesAndTheDelayedArrowWaitTheirTurn) {
  // The lobby's own hint window and delayed arrow are put away: the test brings its own.
  for (const char* own : {"Lobby/CampaignButton/HintWindow", "Lobby/CampaignButton/SleepHelper"})
    if (auto* g = engine::FindByPath(own)) g->SetActive(false);
  engine::GameObject* skip = ui->HelperSkipCanv();
  auto* lobby = ui->GetViewController(Menu::ViewType::Lobby);
  ASSERT_NE(lobby, nullptr);
  ui->OpenWindow(Menu::ViewType::Lobby);
  // A window of hint 1 on the lobby.
  Json tree = {{"name", "OnLobby"},
               {"components", Json::array({{{"type", "Menu::Tutorial::HelperWindow"},
                                            {"idHelpers", Json::array({1})},
                                            {"tutorIndicators", Json::array({"Indicator"})}}})},
               {"children", Json::array({{{"name", "Indicator"}, {"components", Json::array()}}})}};
  engine::Ref<HelperWindow> w(
      engine::Templates::Build(tree, &lobby->GetGameObject()->GetTransform())->GetComponent<HelperWindow>());
  int other = 0;
  auto lit = [&](bool expected, const char* why) {
    Frames(2);
    EXPECT_EQ(Lit(w.Get()), expected) << why;
    EXPECT_EQ(skip->ActiveSelf(), expected) << why;
  };
  lit(true, "the lobby on display");
  Menu::Tutorial::Guides::SetPartTutorialShowing(&other, true);
  lit(false, "a part tutorial explains the screen");
  Menu::Tutorial::Guides::SetPartTutorialShowing(&other, false);
  lit(true, "its turn again");
  Menu::Tutorial::Guides::SetDelayedArrowShowing(&other, true);
  lit(false, "the delayed arrow nudges the player");
  Menu::Tutorial::Guides::SetDelayedArrowShowing(&other, false);
  lit(true, "its turn again");
  ui->OpenWindow(Menu::ViewType::Settings);
  lit(false, "the settings over the lobby: the skip-hints button must not take their taps");
  ui->CloseWindow(Menu::ViewType::Settings, true);
  lit(true, "the lobby again");

  // The delayed arrow of a level 2 player, due after its wait.
  Json sleep = {{"name", "Sleep"},
                {"components", Json::array({{{"type", "SleepHelper"}, {"arrow", "Arrow"}}})},
                {"children", Json::array({{{"name", "Arrow"}, {"components", Json::array()}}})}};
  auto* g = engine::Templates::Build(sleep);
  auto* arrow = g->GetComponent<SleepHelper>()->arrow.Get();
  Frames(75, 0.1);
  ASSERT_TRUE(arrow->ActiveSelf());
  lit(false, "one guide on the lobby: the arrow");
  Menu::Tutorial::Guides::SetPartTutorialShowing(&other, true);
  Frames(1);
  EXPECT_FALSE(arrow->ActiveSelf()) << "a part tutorial goes first";
  Menu::Tutorial::Guides::SetPartTutorialShowing(&other, false);
  Frames(1);
  EXPECT_TRUE(arrow->ActiveSelf()) << "and the arrow comes back";
  engine::GameObject::DestroyImmediate(g);
  lit(true, "the arrow gone, the badge has its turn");

  // A player in the menu part of the first-run tutorial (its game core brings its own data
  // registry: last).
  engine::Prefs::SetInt(kTutorialStagesKey, 1);
  auto* core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
  engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
  core->InitTutorial(0);
  ASSERT_NE(core->GetTutorial(), nullptr);
  lit(false, "the first-run tutorial leads the way");
  core->GetTutorial()->SkipTutorial();
  Frames(2);
  EXPECT_TRUE(Lit(w.Get())) << "the tutorial is over";
  engine::GameObject::DestroyImmediate(core->GetTutorial()->GetGameObject());
  engine::GameObject::DestroyImmediate(core->GetGameObject());
}

struct SoundLog : Menu::ISoundPlayer {
  void PlaySingle(Menu::SoundClipType type) override { played.push_back(type); }
  std::vector<Menu::SoundClipType> played;
};

TEST_F(HintsTest, TheCaptionTypesALetterEvery30msWithItsSoundAndStopsWhenDisabled) {
  auto sounds = std::make_shared<SoundLog>();
  Menu::SoundController::SetPlayer(sounds);
  // Not a key of the table: the caption types the text itself; "é" is one letter of two bytes.
  Json tree = {{"name", "Caption"},
               {"components",
                Json::array({{{"type", "Text"}, {"text", "Héllo wörld"}}, {{"type", "Menu::Tutorial::Teacher"}}})}};
  auto* g = engine::Templates::Build(tree);
  auto* label = g->GetComponent<engine::Text>();
  Frames(1, 0.001);  // starts and shows the first letter
  EXPECT_EQ(label->GetText(), "H");
  Frames(1, 0.031);
  EXPECT_EQ(label->GetText(), "Hé");
  Frames(3, 0.031);
  EXPECT_EQ(label->GetText(), "Héllo");
  EXPECT_EQ(sounds->played.size(), 5u);
  for (auto t : sounds->played) EXPECT_EQ(t, Menu::SoundClipType::TextPrint);
  g->SetActive(false);
  Frames(20, 0.03);
  EXPECT_EQ(label->GetText(), "Héllo") << "typing stops when the caption is disabled";
  // Shown again before it was whole, it types itself again from its first letter rather than
  // stay cut off; once whole, it stays whole.
  g->SetActive(true);
  Frames(1, 0.001);
  EXPECT_EQ(label->GetText(), "H");
  Frames(20, 0.031);
  EXPECT_EQ(label->GetText(), "Héllo wörld");
  g->SetActive(false);
  g->SetActive(true);
  Frames(2, 0.031);
  EXPECT_EQ(label->GetText(), "Héllo wörld");
  engine::GameObject::DestroyImmediate(g);
}

}  // namespace
