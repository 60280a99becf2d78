// The lobby's mode buttons on the shipped menu: the unlock markers against the campaign's open
// level (also once the regular track is complete), the lock text and the grey look of a locked
// button, its ignored clicks and hidden badge, the countdowns ticking only while shown and showing
// nothing while their model is missing, the analytics events, and targets not yet in the menu.
#include <gtest/gtest.h>

#include "core/Localizer.h"
#include "core/Timer.h"
#include "data/CampaignTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/io/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "modes/DataAutoRace.h"
#include "modes/DataCompain.h"
#include "modes/DataEvents.h"
#include "modes/DataMarathon.h"
#include "modes/DataTournament.h"
#include "modes/lobby/LobbyButtonBase.h"
#include "modes/lobby/LobbyTabs.h"
#include "modes/lobby/LobbyView.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/PartTutorialHost.h"

namespace {

using namespace Menu::Lobby;

class LobbyButtonsTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    // The markers: heroic at 10, friends 12, marathon 20, automatic race 30, events 15 and 17 at
    // 40 and 50, the tournament at 360.
    auto* table = dm->compainsLootOnceDatabase.get();
    table->listCompaignLoots.clear();
    for (auto [sub, level] : {std::pair{11, 10}, {12, 12}, {13, 20}, {14, 30}, {15, 40}, {17, 50}, {18, 360}}) {
      Menu::Static::CompaignLootOnce row(8, level, nullptr);
      row.resType = Menu::ResType::GameProgress;
      row.subId = sub;
      table->listCompaignLoots.push_back(row);
    }
    SetLastMission(1, false);
  }
  /// The main campaign's regular track up to level, every level before it with two stars and
  /// level itself with stars when done.
  void SetLastMission(int level, bool done) {
    engine::Json levels = engine::Json::array();
    for (int l = 1; l <= level; ++l) levels.push_back({{"Lev", l}, {"Stars", l < level || done ? 2 : 0}});
    dm->GetDataModel<DataCompain>()->ParseJson(engine::Json{{"Campaigns", {{{"ID", 8}, {"Levels", levels}}}}});
  }
  void Load() {
    SetProfile(5, "Tester", "de");
    LoadMenu();
    lobby = dynamic_cast<LobbyView*>(ui->GetViewController(Menu::ViewType::Lobby));
    ASSERT_NE(lobby, nullptr);
    if (!lobby->IsOpened()) Reopen();
  }
  void Reopen() {
    if (lobby->IsOpened()) ui->CloseWindow(Menu::ViewType::Lobby, false);
    Frames(20);
    ui->OpenWindow(Menu::ViewType::Lobby);
    Frames(2);
  }
  template <class T = LobbyButtonBase>
  T* Button(const char* path) const {
    auto* t = lobby->GetTransform().Find(path);
    return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
  }
  std::string Text(const char* path) const {
    auto* t = lobby->GetTransform().Find(path);
    auto* text = t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  bool Active(const char* path) const {
    auto* t = lobby->GetTransform().Find(path);
    return t && t->GetGameObject()->ActiveSelf();
  }
  static bool Grey(engine::Color c) { return std::abs(c.r - c.g) < 0.01f && std::abs(c.g - c.b) < 0.01f; }

  LobbyView* lobby = nullptr;
};

TEST(LobbyOpenLevel, TheLastMissionAndTheCompleteTrack) {
  struct Case {
    std::optional<std::pair<int32_t, bool>> last;
    int32_t open;
  } cases[] = {
      {std::nullopt, 1},      // no campaign model: the first level
      {{{1, false}}, 1},      // a fresh player
      {{{11, false}}, 11},    // levels 1 to 10 passed
      {{{360, false}}, 360},  // the last level open
      {{{360, true}}, 361},   // the whole regular track complete
  };
  for (const auto& c : cases) EXPECT_EQ(OpenLevel(c.last), c.open) << (c.last ? c.last->first : -1);
}

TEST_F(LobbyButtonsTest, MarkerLocksUntilItsLevelIsPassedAndUnlocksAtTheNextOpening) {
  Load();
  auto* heroic = Button("HeroicButton");
  ASSERT_NE(heroic, nullptr);
  EXPECT_EQ(heroic->BuildId(), 11);
  struct Case {
    int level;
    bool done, unlocked;
  } cases[] = {{1, false, false}, {10, false, false}, {11, false, true}, {10, false, false}};
  for (const auto& c : cases) {
    SetLastMission(c.level, c.done);
    Reopen();
    EXPECT_EQ(heroic->IsOpened(), c.unlocked) << "open level " << c.level;
    EXPECT_EQ(Active("HeroicButton/Lock"), !c.unlocked);
    EXPECT_EQ(Active("HeroicButton/Descriptions"), c.unlocked);
    EXPECT_EQ(Button<engine::Selectable>("HeroicButton")->Interactable(), c.unlocked);
    if (!c.unlocked) {
      EXPECT_EQ(Text("HeroicButton/Lock/Text"), Localizer::GetTextLocalize("lb_level") + " 10");
    }
  }
  // The tournament's marker sits on the last level: it opens only once the track is complete.
  auto* tournament = Button("Pages/PVP/TournamentButton");
  SetLastMission(360, false);
  Reopen();
  EXPECT_FALSE(tournament->IsOpened());
  SetLastMission(360, true);
  Reopen();
  EXPECT_TRUE(tournament->IsOpened()) << "a complete track counts as level 361";
  // Buttons without a marker are always open.
  EXPECT_TRUE(Button("CampaignButton")->IsOpened());
  EXPECT_TRUE(Button("GarageButton")->IsOpened());
}

TEST_F(LobbyButtonsTest, TheHeroicPartTutorialWaitsForTheHeroicButtonToUnlock) {
  engine::Prefs::DeleteKey("lobby_hero_part_tutor");
  auto partTutorial = [] { return Menu::Interactive::FindPartTutorial(); };
  SetLastMission(5, false);
  Load();
  EXPECT_EQ(partTutorial(), nullptr) << "the heroic button is locked at level 5";
  SetLastMission(11, false);
  Reopen();
  ASSERT_NE(partTutorial(), nullptr) << "the heroic button is open at level 11";
  EXPECT_EQ(partTutorial()->Name(), "LobbyHeroPartTutorialCanv(Clone)");
}

TEST_F(LobbyButtonsTest, LockedButtonIsGreyIgnoresClicksAndShowsNoBadge) {
  Load();
  // A running event with tries in the first location; none in the second.
  dm->GetDataModel<DataEvents>()->ParseJson(engine::Json::parse(
      R"({"Events":[{"Location":1,"Data":[{"ID":11,"TimeStart":0,"TimeEnd":4000000000,"HeroicData":{"TriesLeft":3}}]}]})"));
  auto* event1 = Button<EventLBBase>("Pages/Game/Event1Button");
  auto* event2 = Button<EventLBBase>("Pages/Game/Event2Button");
  ASSERT_NE(event1, nullptr);
  EXPECT_EQ(event1->LocationID(), 1);
  EXPECT_EQ(event2->LocationID(), 2);
  struct Case {
    int level;
    bool unlocked, badge1;
  } cases[] = {{40, false, false}, {60, true, true}};
  for (const auto& c : cases) {
    SetLastMission(c.level, false);
    Reopen();
    EXPECT_EQ(event1->IsOpened(), c.unlocked);
    EXPECT_EQ(Active("Pages/Game/Event1Button/RedAlert"), c.badge1) << "level " << c.level;
    EXPECT_FALSE(Active("Pages/Game/Event2Button/RedAlert")) << "no news for the second location";
    // The button's face and its badge are grey while locked, in their colours when open.
    EXPECT_EQ(Grey(event1->GetGameObject()->GetComponent<engine::Image>()->GetColor()), !c.unlocked);
    EXPECT_EQ(Grey(Button<engine::Image>("Pages/Game/Event1Button/RedAlert")->GetColor()), !c.unlocked);
    EXPECT_EQ(Text("Pages/Game/Event1Button/Desc").empty(), c.unlocked);
  }
  // A locked button's click leaves the lobby open.
  SetLastMission(1, false);
  Reopen();
  ASSERT_FALSE(event1->IsOpened());
  event1->Click();
  Frames(2);
  EXPECT_TRUE(lobby->IsOpened());
}

TEST_F(LobbyButtonsTest, AutoRaceCountdownFollowsTheLatestSlotTicksWhileShownAndIsSilentWithoutSlots) {
  // The slots as the server sends them: the client shows each finish 5 s early.
  auto slots = [&](std::vector<int64_t> finishes) {
    engine::Json data = engine::Json::array();
    int slot = 0;
    for (int64_t f : finishes)
      data.push_back({{"SlotID", slot++}, {"CarID", 1}, {"Start", 0}, {"Finish", f + 5}, {"Loot", nullptr}});
    dm->GetDataModel<DataAutoRace>()->ParseJson({{"AdvTriesLeft", 5}, {"GoldTriesLeft", 3}, {"Data", data}});
  };
  int64_t finish = Timer::ServerTimeNow() + 125;
  slots({finish - 100, finish});
  SetLastMission(31, false);
  Load();
  auto* autorace = Button<LobbyButtonTimeredBase>("Pages/PVP/AutoraceButton");
  ASSERT_NE(autorace, nullptr);
  lobby->Tabs()->SelectTab(LobbyTabType::PVP);
  Reopen();
  ASSERT_TRUE(autorace->IsOpened());
  EXPECT_EQ(autorace->FinishTime(), finish);
  EXPECT_EQ(Text("Pages/PVP/AutoraceButton/Timer"),
            Timer::GetTimerFormat(static_cast<int32_t>(autorace->TimeToFinish())));
  EXPECT_NEAR(static_cast<double>(autorace->TimeToFinish()), 125, 2);

  // Hidden on another tab it does not follow the tick; shown again it ticks at once.
  lobby->Tabs()->SelectTab(LobbyTabType::Home);
  finish = Timer::ServerTimeNow() - 5;
  slots({finish});
  Reopen();
  EXPECT_EQ(autorace->FinishTime(), finish);
  const std::string before = Text("Pages/PVP/AutoraceButton/Timer");
  Timer::onTick.Invoke();
  EXPECT_EQ(Text("Pages/PVP/AutoraceButton/Timer"), before) << "no tick while hidden";
  lobby->Tabs()->SelectTab(LobbyTabType::PVP);
  EXPECT_EQ(Text("Pages/PVP/AutoraceButton/Timer"), Localizer::GetTextLocalize("lb_chest_ready"));

  // Without slots: no countdown at all; below level 7 no badge either.
  slots({});
  Button<engine::Text>("Pages/PVP/AutoraceButton/Timer")->SetText("");
  Reopen();
  EXPECT_EQ(autorace->FinishTime(), -1);
  Timer::onTick.Invoke();
  EXPECT_EQ(Text("Pages/PVP/AutoraceButton/Timer"), "");
  EXPECT_FALSE(Active("Pages/PVP/AutoraceButton/RedAlert"));
}

TEST_F(LobbyButtonsTest, MarathonCountdownRunsOnlyForAStartedRun) {
  auto* marathon = dm->GetDataModel<DataMarathon>();
  ASSERT_NE(marathon, nullptr);
  const int64_t reset = Timer::ServerTimeNow() + 3600;
  SetLastMission(21, false);
  Load();
  lobby->Tabs()->SelectTab(LobbyTabType::Game);
  auto* button = Button<LobbyButtonTimeredBase>("Pages/Game/MarathonButton");
  ASSERT_NE(button, nullptr);
  struct Case {
    const char* name;
    int started;
    int64_t finish;
  } cases[] = {{"started", 1, reset}, {"not started", 0, -1}};
  for (const auto& c : cases) {
    marathon->ParseJson(
        engine::Json{{"MaratonData", {{"Completed", c.started}, {"NextReset", reset}, {"IsStarted", c.started}}}});
    Reopen();
    ASSERT_TRUE(button->IsOpened()) << c.name;
    EXPECT_EQ(button->FinishTime(), c.finish) << c.name;
    EXPECT_EQ(Text("Pages/Game/MarathonButton/Timer"),
              c.started ? Timer::GetTimerFormat(static_cast<int32_t>(button->TimeToFinish())) : "")
        << c.name;
  }
}

TEST_F(LobbyButtonsTest, ClicksReportTheirEventsAndMissingTargetsKeepTheLobby) {
  testio::GameLogCapture log;
  SetLastMission(361, false);
  // A running tournament, so that its screen stays open.
  dm->GetDataModel<DataTournament>()->ParseGlobal(
      engine::Json::array({{{"Id", 5}, {"Startunixtime", 0}, {"Endunixtime", 4'000'000'000LL}}}));
  Load();
  struct Case {
    const char* path;
    const char* event;
    Menu::ViewType target;
  } cases[] = {
      {"Pages/PVP/TournamentButton", "lobby_tournament_PVP", Menu::ViewType::Tournament},
      {"Pages/PVP/FriendsButton", "lobby_friends", Menu::ViewType::Friends},
      {"Pages/Game/MarathonButton", "lobby_marathon", Menu::ViewType::Marathon},
      {"GarageButton", "lobby_garage", Menu::ViewType::Garage},
  };
  for (const auto& c : cases) {
    Reopen();
    log.Clear();
    auto* b = Button(c.path);
    ASSERT_NE(b, nullptr) << c.path;
    EXPECT_EQ(b->OpenViewType(), c.target);
    b->Click();
    Frames(30);
    const bool present = ui->GetViewController(c.target) != nullptr;
    if (present) {
      EXPECT_FALSE(lobby->IsOpened()) << c.path;
      EXPECT_EQ(ui->OpenedView()->GetViewType(), c.target);
      int events = 0;
      for (auto& l : log.Lines()) events += l.text.find(c.event) != std::string::npos;
      EXPECT_GT(events, 0) << c.event;
      ui->CloseWindow(c.target, false);
    } else {
      EXPECT_TRUE(lobby->IsOpened()) << c.path << ": a missing screen leaves the lobby open";
      EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"is not in the game yet"}), 1) << c.path;
    }
  }
}

TEST_F(LobbyButtonsTest, CampaignButtonsShowTheirCompletion) {
  // 150 regular levels at two stars and the 151st open, 30 heroic ones and the 31st open: every
  // level counts its stars and one, out of three for each of the 360 levels.
  engine::Json levels = engine::Json::array();
  for (int l = 1; l <= 151; ++l) levels.push_back({{"Lev", l}, {"Stars", l <= 150 ? 2 : 0}});
  for (int l = 1001; l <= 1031; ++l) levels.push_back({{"Lev", l}, {"Stars", l <= 1030 ? 2 : 0}});
  dm->GetDataModel<DataCompain>()->ParseJson(engine::Json{{"Campaigns", {{{"ID", 8}, {"Levels", levels}}}}});
  Load();
  Reopen();
  EXPECT_EQ(Text("CampaignButton/Percent"), "41%");            // 451 of 1080
  EXPECT_EQ(Text("HeroicButton/Descriptions/Percent"), "8%");  // 91 of 1080
  EXPECT_EQ(Text("CampaignButton/Label"), engine::ToUpperUnicode(Localizer::GetTextLocalize("lb_company_low")));
}

TEST_F(LobbyButtonsTest, LockedAndUnlockedOnScreen) {
  auto& renderer = engine::Renderer::Install(*rt);
  const std::string dir = std::getenv("RACING_TEST_TMP") ? std::getenv("RACING_TEST_TMP") : "/tmp";
  Load();
  struct Shot {
    int level;
    const char* file;
    bool heroicGrey;
  } shots[] = {{1, "/lobby_buttons_locked.png", true}, {361, "/lobby_buttons_unlocked.png", false}};
  for (const auto& s : shots) {
    SetLastMission(s.level, false);
    Reopen();
    Frames(10);
    ASSERT_TRUE(renderer.SaveScreenshot(dir + s.file));
    engine::Color c;
    // The heroic button at the left under the player card, right of its caption (y up from the
    // bottom): red unlocked, grey and darkened under its lock when locked.
    ASSERT_TRUE(renderer.ReadPixel(640 - 415 + 160, 360 - 66 - 24, c));
    // (A disabled button also fades, so the page shows through the locked one a little.)
    const bool red = c.r > 0.5f && c.g < 0.3f && c.b < 0.3f;
    EXPECT_EQ(red, !s.heroicGrey) << s.file << " " << c.r << "," << c.g << "," << c.b;
    if (s.heroicGrey) {
      EXPECT_LT(std::abs(c.r - c.b), 0.05f) << "no red left in the locked button";
    }
    // The campaign button above it is always open: blue.
    ASSERT_TRUE(renderer.ReadPixel(640 - 415 + 160, 360 + 38 - 28, c));
    EXPECT_GT(c.b, 0.5f) << s.file;
    EXPECT_LT(c.r, 0.3f);
  }
}

}  // namespace

namespace {

// The laid-out lines of a label, run together without their blanks: what the player reads.
std::string Shown(engine::Text& t) {
  std::string out;
  for (const auto& p : t.Layout())
    for (char ch : p.text)
      if (ch != ' ') out += ch;
  return out;
}

std::string WithoutBlanks(std::string s) {
  std::erase(s, ' ');
  return s;
}

}  // namespace

// A locked mode tile's description says in the player's language at which level the mode opens,
// and the tile shows it whole, its level too, in every shipped language.
TEST_F(LobbyButtonsTest, LockDescriptionsShowWholeWithTheirLevelInEveryLanguage) {
  using Lang = Localizer::Lang;
  Load();
  const auto keep = Localizer::currentLanguageType;
  struct Tile {
    const char* path;
    Menu::Lobby::LobbyTabType page;
    int level;
  } tiles[] = {{"Pages/Game/Event1Button/Desc", LobbyTabType::Game, 40},
               {"Pages/Game/Event2Button/Desc", LobbyTabType::Game, 50},
               {"Pages/Game/MarathonButton/Desc", LobbyTabType::Game, 20},
               {"Pages/PVP/AutoraceButton/Desc", LobbyTabType::PVP, 30}};
  for (Lang lang : {Lang::EN, Lang::RU, Lang::GR, Lang::DE, Lang::FR, Lang::BR, Lang::IT, Lang::ES, Lang::PL}) {
    Localizer::currentLanguageType = lang;
    for (const auto& tile : tiles) {
      SCOPED_TRACE(std::string(tile.path) + " in language " + std::to_string(static_cast<int>(lang)));
      if (lobby->IsOpened()) ui->CloseWindow(Menu::ViewType::Lobby, false);
      Frames(20);
      ui->OpenWindow(Menu::ViewType::Lobby, std::make_shared<LobbyOpen>(tile.page));
      Frames(3);
      auto* t = lobby->GetTransform().Find(tile.path);
      ASSERT_NE(t, nullptr);
      auto* text = t->GetGameObject()->GetComponent<engine::Text>();
      ASSERT_NE(text, nullptr);
      const std::string desc = text->GetText();
      EXPECT_NE(desc.find(std::to_string(tile.level)), std::string::npos) << desc;
      EXPECT_EQ(Shown(*text), WithoutBlanks(desc)) << "cut on the tile";
    }
  }
  Localizer::currentLanguageType = Lang::PL;
  Reopen();
  EXPECT_EQ(Text("Pages/Game/MarathonButton/Desc"), "Maraton od poziomu 20");
  Localizer::currentLanguageType = keep;
}
