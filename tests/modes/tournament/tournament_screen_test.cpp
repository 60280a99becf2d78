// The tournament screen of the shipped menu scene over the game's own models and a scripted
// server: the countdown's digits and colours, the buttons by state and tries, the tab chosen after
// a race, closing itself without a current tournament, the badge, and the three tab pages (the
// board with its separator, own row and scroll, the reward bands by league and shard bonus, the
// previous board asked for once).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/Timer.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarInfo.h"
#include "modes/DataTournament.h"
#include "modes/tournament/TournamentTabs.h"
#include "modes/tournament/TournamentView.h"
#include "net/WebRequest.h"
#include "race/missions/EventGPM.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/ModePopupInfos.h"
#include "ui/Tabs.h"
#include "ui/TournamentOpenInfo.h"

namespace {

using engine::Json;
using namespace Menu::Tournament;

// Runs the tournament screen end to end: JSON goes in through a fake server and the results are
// read back from the screen's views. The responder serializes the fixture's answer at each
// request, so a test edits that member and calls Open, which feeds the timetable to the model and
// reopens the screen. Edits made after Open do not show until the next Open. The last place seen
// is static and survives reopening, so the test that depends on it resets it first. A second,
// empty fixture loads the menu with its default server to check how the scene's parts are bound.
constexpr int64_t kNow = 1'700'000'000;
constexpr int kMe = 42;  // the fixture's account id

// One timetable entry in the server's format, with start and end in Unix seconds. The id reappears
// on the screen as the mission id.
Json Entry(int id, int64_t start, int64_t end) {
  return Json{{"Id", id}, {"Startunixtime", start}, {"Endunixtime", end}, {"MapId", 2}};
}

// One board row in the server's short keys, with the time in milliseconds. A row whose account id
// equals kMe is the one the board treats as the player's own.
Json Row(int aid, int place, int timeMs, const std::string& nick = "P", const std::string& country = "GB") {
  return Json{{"A", aid}, {"P", place}, {"T", timeMs}, {"CI", 1}, {"S", 0}, {"CP", 100}, {"N", nick}, {"C", country}};
}

// Compares all four channels with a tolerance of 0.001, because colours worked out from bytes or
// floats need not match bit for bit.
bool Near(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
         std::abs(a.a - b.a) < 1e-3f;
}

class TournamentScreenTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    // One star is enough to own a car, so the player starts out owning just the first car of the
    // catalogue, which the start button needs.
    for (size_t i = 0; i < catalogue.carInfos.size(); ++i) catalogue.carInfos[i].stars = i == 0 ? 1 : 0;
    // The default state is a tournament that has run for a minute and ends in 3 hours 25 minutes,
    // a board without the player, a record without a place or time, and three tries. Tests
    // overwrite the sections they care about and inherit the rest.
    answer = {{"Global", Json::array({Entry(5, kNow - 60, kNow + 3 * 3600 + 25 * 60)})},
              {"Leaderboard", Json::array({Row(7, 1, 41000, "Vika", "PL")})},
              {"UserData", {{"P", 0}, {"L", 1}, {"T", 0}, {"CI", 0}, {"CP", 0}}},
              {"HeroicData", {{"TriesLeft", 3}, {"BuysToday", 0}, {"ResetTime", kNow + 999}}}};
    // Captures this, not a copy of the data, so that later changes to answer and results reach the
    // next request. It is set before the menu loads because requests may already go out then.
    web->responder = [this](const WebRequest& r) {
      const std::string path = UrlPath(r.url);
      if (path == "/userdata/tournament") return testnet::Reply::Ok(Json{{"Tournament", answer}}.dump());
      if (path == "/tournament/results") {
        ++resultRequests;
        return testnet::Reply::Ok(Json{{"Data", results}}.dump());
      }
      // Other requests get an empty but successful reply, so they do not fail for want of a
      // scripted answer.
      return testnet::Reply::Ok("{}");
    };
    SetProfile(12, "Tester", "DE");
    LoadMenu();
    view = dynamic_cast<TournamentView*>(ui->GetViewController(Menu::ViewType::Tournament));
    ASSERT_NE(view, nullptr);
  }
  // Reopens the screen on the current answer. An open screen is closed first, because changed data
  // is picked up by opening anew. The timetable is parsed into the model before the window opens,
  // and the wait at the end leaves time for the server's reply to reach the views. Without info
  // the opening counts as not coming from a race.
  void Open(std::shared_ptr<TournamentOpenInfo> info = nullptr) {
    if (view->IsOpened()) ui->CloseWindow(Menu::ViewType::Tournament, false);
    Frames(5);
    // The start-up's timetable, as the user data brings it.
    dm->GetDataModel<DataTournament>()->ParseGlobal(answer["Global"]);
    ui->OpenWindow(Menu::ViewType::Tournament, info,
                   std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, nullptr));
    RunFor(0.5);
  }
  void FromRace() {
    auto info = std::make_shared<TournamentOpenInfo>();
    info->isFromRace = true;
    Open(info);
  }
  // Changes the player's section of the next answer and nothing on the screen, so Open or FromRace
  // must follow. A time of 0 stands for no result yet, and a place of 0 for no place.
  void SetRecord(int place, int timeMs, int league = 1) {
    answer["UserData"] = {{"P", place}, {"L", league}, {"T", timeMs}, {"CI", 1}, {"CP", 100}};
  }
  // Clicks the tab, gives the page a moment to fill, and then finds it by its type among the
  // view's pages. Returns null when no page has that type; the page stays owned by the view.
  template <class Page>
  Page* OpenTab(Menu::Tab tab) {
    view->Tabs()->ClickTab(tab);
    RunFor(0.3);
    for (auto* p : view->TabPages()->Pages())
      if (auto* page = dynamic_cast<Page*>(p)) return page;
    return nullptr;
  }
  // Asks for activity in the whole hierarchy, so a button under a hidden parent counts as hidden.
  // Null counts as inactive too.
  static bool Active(engine::GameObject* g) { return g && g->ActiveInHierarchy(); }
  static bool Active(engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }
  // Reads the countdown's labels from left to right as single digits: 3 hours 25 minutes come out
  // as 0, 3, 2, 5.
  std::vector<int> Digits() const {
    std::vector<int> out;
    for (auto& n : view->GetTimerVisual()->Numbers()) out.push_back(std::stoi(n->NumberText()->GetText()));
    return out;
  }

  Json answer, results = Json::array();
  // Counts the requests for the previous board, which is how the caching test tells a second
  // request from stored rows.
  int resultRequests = 0;
  TournamentView* view = nullptr;
};

TEST_F(TournamentScreenTest, TheCountdownShowsHoursAndMinutesColouredInTheLastHour) {
  // The timer's base colour, expected in the cases with more than an hour to go.
  const engine::Color init = view->GetTimerVisual()->InitTimeColor();
  struct Case {
    const char* name;
    int64_t start, end;  ///< relative to now
    WaitState state;
    // Tens and units of the hours, then of the minutes. A started minute counts in full, so 40
    // seconds show as 0, 0, 0, 1, while exactly 10 minutes show as 0, 0, 1, 0.
    std::vector<int> digits;
    // Within the last hour the end is shown in red and the start in green. The start has two
    // greens: the paler one at 30 minutes and the stronger one at 10 minutes.
    engine::Color colour;
  } cases[] = {
      {"3 h 25 min to the end", -60, 3 * 3600 + 25 * 60, WaitState::WaitEnd, {0, 3, 2, 5}, init},
      {"10 min to the end", -60, 600, WaitState::WaitEnd, {0, 0, 1, 0}, {0.7f, 0.2f, 0.2f, 1}},
      {"40 s to the end", -60, 40, WaitState::WaitEnd, {0, 0, 0, 1}, {0.7f, 0.2f, 0.2f, 1}},
      {"30 min to the start", 1800, 7200, WaitState::WaitStart, {0, 0, 3, 0}, {0.4f, 0.7f, 0.4f, 1}},
      {"10 min to the start", 600, 7200, WaitState::WaitStart, {0, 0, 1, 0}, {0.2f, 0.7f, 0.2f, 1}},
      {"12 h to the start", 12 * 3600, 13 * 3600, WaitState::WaitStart, {1, 2, 0, 0}, init},
  };
  for (const auto& c : cases) {
    answer["Global"] = Json::array({Entry(5, kNow + c.start, kNow + c.end)});
    Open();
    auto* timer = view->GetTimerVisual();
    EXPECT_EQ(timer->GetWaitState(), c.state) << c.name;
    EXPECT_EQ(Digits(), c.digits) << c.name;
    for (auto& n : timer->Numbers()) EXPECT_TRUE(Near(n->NumberText()->GetColor(), c.colour)) << c.name;
    // The dots' own alpha is put into the expected colour, so the check covers red, green and blue
    // and leaves their opacity open.
    EXPECT_TRUE(
        Near(timer->Dots()->GetColor(), engine::Color{c.colour.r, c.colour.g, c.colour.b, timer->Dots()->GetColor().a}))
        << c.name;
    EXPECT_EQ(Active(view->GetGameObject()->GetTransform().Find("Timer/StartCaption")->GetGameObject()),
              c.state == WaitState::WaitStart)
        << c.name;
  }
}

TEST_F(TournamentScreenTest, TheCountdownMovesToTheNextEntryAndTheScreenClosesWhenNoneIsLeft) {
  // Two entries with a pause between them: the first ends in 30 seconds, the second runs from 60
  // to 120 seconds from now.
  answer["Global"] = Json::array({Entry(5, kNow - 60, kNow + 30), Entry(6, kNow + 60, kNow + 120)});
  Open();
  EXPECT_EQ(view->GetTimerVisual()->GetWaitState(), WaitState::WaitEnd);
  // Advance takes milliseconds, so this lands 40 seconds on, inside the pause. The tick fired next
  // has to switch the screen to the second entry without reopening it.
  clock->Advance(40'000);
  ::Timer::onTick.Invoke();
  RunFor(0.2);
  EXPECT_TRUE(view->IsOpened());
  EXPECT_EQ(view->GetTimerVisual()->GetWaitState(), WaitState::WaitStart) << "the next entry, before its start";
  EXPECT_EQ(view->GPM()->missionID, 6);
  EXPECT_FALSE(Active(view->StartButton()));

  // Together with the first step this makes 130 seconds, past the second entry's end at 120, so no
  // entry is left and the tick has to close the screen.
  clock->Advance(90'000);
  ::Timer::onTick.Invoke();
  RunFor(0.5);
  EXPECT_FALSE(view->IsOpened()) << "no running or coming tournament";

  // Opened while nothing is current: it closes itself at once.
  answer["Global"] = Json::array({Entry(5, kNow - 600, kNow - 300)});
  Open();
  EXPECT_FALSE(view->IsOpened());
}

TEST_F(TournamentScreenTest, ButtonsFollowTheStateAndTheTries) {
  struct Case {
    const char* name;
    bool running;
    std::optional<int> tries;  ///< none: the answer has no tries record
    bool ownsCar;
    // What must be visible: start needs a running tournament, tries and a car; the tries counter
    // needs the first two; buying shows while it runs and no tries are left. Before the start all
    // three are hidden.
    bool start, tries_, buy;
  } cases[] = {
      {"running with tries", true, 3, true, true, true, false},
      {"running without tries", true, 0, true, false, false, true},
      {"running, no tries record (-1)", true, std::nullopt, true, false, false, true},
      {"before the start with tries", false, 3, true, false, false, false},
      {"before the start without tries", false, 0, true, false, false, false},
      {"running with tries, no car", true, 3, false, false, true, false},
  };
  for (const auto& c : cases) {
    answer["Global"] = Json::array({c.running ? Entry(5, kNow - 60, kNow + 7200) : Entry(5, kNow + 600, kNow + 7200)});
    // The answer is kept from case to case, so the case without a record has to erase the section
    // or it would inherit the tries of the case before.
    if (c.tries) answer["HeroicData"] = {{"TriesLeft", *c.tries}, {"BuysToday", 0}, {"ResetTime", kNow + 999}};
    else answer.erase("HeroicData");
    catalogue.carInfos[0].stars = c.ownsCar ? 1 : 0;
    Open();
    EXPECT_EQ(Active(view->StartButton()), c.start) << c.name;
    EXPECT_EQ(Active(view->Tries()), c.tries_) << c.name;
    EXPECT_EQ(Active(view->BuyTriesButton()), c.buy) << c.name;
    // The counter's number is compared even where the counter is hidden, as in the case with 3
    // tries before the start.
    if (c.tries && *c.tries > 0) {
      EXPECT_EQ(view->Tries()->Count(), *c.tries) << c.name;
    }
  }
}

TEST_F(TournamentScreenTest, BuyTriesOpensItsPopupOnTheTournamentsRecordAndThePartTutorialStarts) {
  testio::GameLogCapture log;
  // Searches the captured lines for a piece of text. The capture is created before Open so that it
  // holds the tutorial message logged while the screen opens.
  auto logged = [&](const std::string& text) {
    for (auto& l : log.Lines())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  };
  answer["HeroicData"] = {{"TriesLeft", 0}, {"BuysToday", 0}, {"ResetTime", kNow + 999}};
  Open();
  EXPECT_TRUE(logged("Part tutorial shown: TournamentPartTutorialCanv(Clone) (tournament_part_tutor)"));
  ASSERT_TRUE(Active(view->BuyTriesButton()));
  view->OnBuyTriesBtnClick();
  RunFor(0.2);
  BaseView* popup = ui->GetViewController(Menu::ViewType::PopupMissionHeroTryReset);
  ASSERT_TRUE(popup && popup->IsOpened());
  // The popup's parameter arrives as a base pointer; a parameter of another type casts to null and
  // fails the next check before its fields are read.
  auto info =
      std::dynamic_pointer_cast<Menu::PopupTryReset::PopupMissionHeroTryResetOpenInfo>(popup->GetParamAvailable());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->compID, 31);
  EXPECT_EQ(info->eventLog, "tournaments_buyTries");
  EXPECT_TRUE(view->IsViewLock()) << "while the popup is open";
  ui->CloseWindow(Menu::ViewType::PopupMissionHeroTryReset, false);
  EXPECT_FALSE(view->IsViewLock()) << "the popup's close unlocks the screen";
}

TEST_F(TournamentScreenTest, TheBoardTabOpensAfterARaceOnlyWhenThePlaceGotBetter) {
  // The previous place is static, so it may hold a value left by an earlier test. After the reset
  // the next opening counts as the first of the run.
  TournamentView::PreviousPlaceReset();
  SetRecord(5, 60000);
  Open();
  EXPECT_EQ(view->Tabs()->CurrentTab(), Menu::Tab::none) << "the first opening of a run";
  EXPECT_EQ(TournamentView::PreviousPlace(), 5);
  struct Case {
    const char* name;
    int place;
    Menu::Tab tab;
  } cases[] = {{"equal", 5, Menu::Tab::none}, {"worse", 7, Menu::Tab::none}, {"better", 3, Menu::Tab::Leaderboard}};
  // The order of the cases matters, since each place is compared with the one before it: 5 after 5
  // is equal, 7 after 5 is worse, 3 after 7 is better. The previous place is replaced even when
  // the new one is worse, which is why 3 is measured against 7.
  for (const auto& c : cases) {
    SetRecord(c.place, 60000);
    FromRace();
    EXPECT_EQ(view->Tabs()->CurrentTab(), c.tab) << c.name;
    EXPECT_EQ(TournamentView::PreviousPlace(), c.place) << c.name;
    // Puts the tabs back to none, so a board tab seen in the next case was chosen by that opening
    // and not left over.
    view->Tabs()->ClickTab(Menu::Tab::none);
  }
  // A first race of the run: any place beats none.
  TournamentView::PreviousPlaceReset();
  // Place 0 means that there is no place yet. It is not treated as better than 40, so the first
  // real place opens the board tab.
  SetRecord(0, 0);
  Open();
  SetRecord(40, 70000);
  FromRace();
  EXPECT_EQ(view->Tabs()->CurrentTab(), Menu::Tab::Leaderboard);
}

TEST_F(TournamentScreenTest, TheBadgeShowsUntilThePlayerHasATime) {
  auto& model = *dm->GetDataModel<DataTournament>();
  // Written straight into the model, since the badge reads the stored record and needs no open
  // screen.
  model.data.userRecord.timeMS = 0;
  EXPECT_EQ(view->GetRedAlert(), 1);
  SetRecord(9, 61000);
  Open();
  EXPECT_EQ(view->GetRedAlert(), 0);
}

TEST_F(TournamentScreenTest, TheBoardEndsWithTheOwnRowAndScrollsToIt) {
  // The arguments are the row's index and the number of rows, and 1 is the top of the list. The
  // values fit 1 - (index - 3) / (count - 7) held between 0 and 1: index 10 of 20 gives 1 - 7/13,
  // index 2 stays at the top and index 17 at the bottom.
  EXPECT_FLOAT_EQ(TLeaderboardSheet::ScrollPosition(2, 20), 1.0f);
  EXPECT_FLOAT_EQ(TLeaderboardSheet::ScrollPosition(10, 20), 1.0f - 7.0f / 13.0f);
  EXPECT_FLOAT_EQ(TLeaderboardSheet::ScrollPosition(17, 20), 0.0f);

  // Twenty rows, the player's the eleventh.
  Json board = Json::array();
  // Index 10 gets the player's id, place 11 and 40000 + 10 * 100 = 41000 ms, the same place and
  // time as the record set below.
  for (int i = 0; i < 20; ++i) board.push_back(Row(i == 10 ? kMe : 100 + i, i + 1, 40000 + i * 100));
  answer["Leaderboard"] = board;
  SetRecord(11, 41000);
  Open();
  auto* page = OpenTab<TTabLeaderboard>(Menu::Tab::Leaderboard);
  ASSERT_NE(page, nullptr);
  auto* sheet = page->Sheet();
  ASSERT_EQ(sheet->Items().size(), 20u);
  // The player is already among the rows, so no extra own row is added and there is nothing to
  // separate.
  EXPECT_EQ(sheet->Separator(), nullptr);
  EXPECT_TRUE(sheet->Items()[10]->IsMe());
  EXPECT_NEAR(sheet->Scroll()->VerticalNormalizedPosition(), 1.0f - 7.0f / 13.0f, 1e-3);

  struct Case {
    const char* name;
    int timeMs;
    // The answer holds two other players. With a time, the player's own row is added behind a
    // separator and makes three; without a time there is nothing to add and the two rows stay.
    size_t rows;
    bool separator;
  } cases[] = {{"not on the board, with a time", 99000, 3, true}, {"not on the board, no time", 0, 2, false}};
  for (const auto& c : cases) {
    answer["Leaderboard"] = Json::array({Row(7, 1, 41000, "<b>Bold</b>", "XX"), Row(8, 2, 42000)});
    SetRecord(c.timeMs ? 150 : 0, c.timeMs);
    Open();
    auto* p = OpenTab<TTabLeaderboard>(Menu::Tab::Leaderboard);
    ASSERT_EQ(p->Sheet()->Items().size(), c.rows) << c.name;
    EXPECT_EQ(p->Sheet()->Separator() != nullptr, c.separator) << c.name;
    EXPECT_EQ(p->Sheet()->Items().back()->IsMe(), c.separator) << c.name;
    // Others' names are plain text; an unknown country has no flag.
    auto* first = p->Sheet()->Items().front()->GetGameObject();
    auto* nick = first->GetTransform().Find("Nickname")->GetGameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(nick->GetText(), "<b>Bold</b>");
    EXPECT_FALSE(nick->SupportRichText());
    EXPECT_FALSE(Active(first->GetTransform().Find("Flag")->GetGameObject()));
  }
  // The league strip marks the player's league.
  SetRecord(150, 99000, 3);
  Open();
  auto* p = OpenTab<TTabLeaderboard>(Menu::Tab::Leaderboard);
  // Walks the whole strip, so it also proves that the glow is off on the leagues other than the
  // player's.
  for (auto& l : p->Leagues())
    EXPECT_EQ(Active(l->GetGameObject()->GetTransform().Find("Glow")->GetGameObject()), l->League() == 3)
        << l->League();
}

TEST_F(TournamentScreenTest, RewardBandsScaleByLeagueAndShowTheShardBonusOnlyWhenItsBandIsThere) {
  // A bonus band holding a single reward with the given count; the cases vary just the count and
  // the keys the bands stand under.
  auto band = [](int count) { return Json::array({{{"ID", 1}, {"SubID", 2}, {"Count", count}}}); };
  // Finds the row of the fifth band by its rank, not by its position in the list, and gives null
  // when it is absent.
  auto rank5 = [&](TTabRewards* page) -> TRewardItem* {
    for (auto& i : page->Items())
      if (i->Rank() == 5) return i.Get();
    return nullptr;
  };
  auto shown = [](TRewardItem* item, const char* child) {
    return Active(item->GetGameObject()->GetTransform().Find(child)->GetGameObject());
  };
  auto text = [](TRewardItem* item, const char* child) {
    return item->GetGameObject()->GetTransform().Find(child)->GetGameObject()->GetComponent<engine::Text>()->GetText();
  };
  struct Case {
    const char* name;
    // Key 5 on its own is not enough to show the bonus, and neither is a fifth entry under key 6.
    // It appears when bands 1 to 5 are all there and the fifth has something in it.
    Json bonus;
    bool shard;
  } cases[] = {
      {"only key 5", {{"5", band(4)}}, false},
      {"keys 1 to 4 and 6", {{"1", band(1)}, {"2", band(1)}, {"3", band(1)}, {"4", band(1)}, {"6", band(4)}}, false},
      {"1 to 5, the fifth empty",
       {{"1", band(1)}, {"2", band(1)}, {"3", band(1)}, {"4", band(1)}, {"5", Json::array()}},
       false},
      {"1 to 5, full", {{"1", band(1)}, {"2", band(1)}, {"3", band(1)}, {"4", band(1)}, {"5", band(4)}}, true},
  };
  for (const auto& c : cases) {
    Json entry = Entry(5, kNow - 60, kNow + 7200);
    entry["BonusLoot"] = c.bonus;
    answer["Global"] = Json::array({entry});
    // League 1 multiplies rewards by 6 - 1 = 5, so the band's 4 shards have to appear as 20.
    SetRecord(150, 99000, 1);
    Open();
    auto* page = OpenTab<TTabRewards>(Menu::Tab::Reward);
    ASSERT_NE(page, nullptr);
    auto* item = rank5(page);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(shown(item, "Shard"), c.shard) << c.name;
    if (c.shard) {
      EXPECT_EQ(text(item, "Shard/Count"), "20") << "4 shards in league 1";
    }
  }
  // The shipped table's fifth band: 101 and up, fuel 10 and silver 1000 a league-5 player sees as
  // they are and a league-1 player five times; the player's band is marked.
  struct League {
    int league;
    const char* fuel;
    const char* silver;
  } leagues[] = {{5, "10", "1k"}, {1, "50", "5k"}, {0, "10", "1k"}};  // 0: no league, as the lowest
  for (const auto& l : leagues) {
    SetRecord(150, 99000, l.league);
    Open();
    auto* item = rank5(OpenTab<TTabRewards>(Menu::Tab::Reward));
    EXPECT_EQ(text(item, "Place"), "101+");
    EXPECT_EQ(text(item, "Fuel"), l.fuel) << l.league;
    EXPECT_EQ(text(item, "Silver"), l.silver) << l.league;
    EXPECT_FALSE(shown(item, "Gold")) << "the band has no gold";
    // The plain factor is 6 minus the league, which gives 6 for league 0. The row nevertheless
    // shows the unscaled 10 fuel for league 0, so the screen does not pass 0 straight into this
    // function.
    EXPECT_EQ(TRewardItem::LeagueFactor(l.league), 6 - l.league);
    EXPECT_TRUE(Near(item->GetGameObject()->GetComponent<engine::Image>()->GetColor(),
                     engine::Color{0x8E / 255.0f, 0x6A / 255.0f, 0x12 / 255.0f, 1}))
        << "place 150 is in the fifth band";
  }
}

TEST_F(TournamentScreenTest, ThePreviousBoardIsAskedForOnceAndHasNoSeparator) {
  // The final board leaves the player out although the record set next has a time. On the current
  // board this would add an own row and a separator; here it must not.
  results = Json::array({Row(7, 1, 40000), Row(8, 2, 41000)});
  SetRecord(150, 99000);
  Open();
  auto* page = OpenTab<TTabResults>(Menu::Tab::Result);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(resultRequests, 1);
  EXPECT_EQ(page->Sheet()->Items().size(), 2u);
  EXPECT_EQ(page->Sheet()->Separator(), nullptr) << "the player is missing but this is the final board";
  // The request for the results must not leave the screen locked once its reply is in.
  EXPECT_FALSE(view->IsViewLock());
  view->Tabs()->ClickTab(Menu::Tab::Leaderboard);
  OpenTab<TTabResults>(Menu::Tab::Result);
  // Covers both ways back to the tab: switching away and returning, and reopening the whole
  // screen. Neither may send a second request, and the page fetched at the start must still hold
  // its two rows.
  Open();
  OpenTab<TTabResults>(Menu::Tab::Result);
  EXPECT_EQ(resultRequests, 1) << "once a run";
  EXPECT_EQ(page->Sheet()->Items().size(), 2u);
}

// The tournament stands on the select-car screen's base but races only from its own start button:
// the shipped menu scene binds every part its screens name, and the instant-race button only on
// the select-car screen, where it still opens the instant race.
class ShippedMenuBinding : public menutest::GameMenuFixture {};

TEST_F(ShippedMenuBinding, EveryScreenFindsThePartsItNamesAndOnlyTheSelectCarScreenRacesInstantly) {
  // Has to exist before the menu loads, because the messages about missing parts are logged while
  // the scene is bound.
  testio::GameLogCapture log;
  SetProfile(12, "Tester", "DE");
  LoadMenu();
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("is not found"), std::string::npos) << line.text;
  // The tournament screen does without this button on purpose, so its absence must not be reported
  // either.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"InstantlyButton"}), 0);

  auto* select = ui->GetViewController(Menu::ViewType::SelectCar);
  auto* tournament = ui->GetViewController(Menu::ViewType::Tournament);
  ASSERT_TRUE(select && tournament);
  EXPECT_EQ(tournament->GetTransform().Find("InstantlyButton"), nullptr);
  engine::Transform* instant = select->GetTransform().Find("InstantlyButton");
  ASSERT_NE(instant, nullptr);
  auto* button = instant->GetGameObject()->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  // The count is exact: a second handler bound to the same button, for example by shared base
  // code, would make it 2.
  EXPECT_EQ(button->onClick.Count(), 1u) << "the select-car screen's own click";
}

}  // namespace
