// The marathon over the game's registry, the shipped menu scene and a scripted server: the model's
// answers (the next level's time, a partial state, the reset and the level reward), the ladder's
// marks and locks, the reward summary, the start of the next level, the result of a race, the
// reset button on the virtual clock, the reset itself, the part tutorial and the zoom.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "data/ShopEventTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "garage/screens/SelectCarView.h"
#include "modes/DataMarathon.h"
#include "modes/DataTextQuest.h"
#include "modes/marathon/MarathonView.h"
#include "net/WebRequest.h"
#include "race/missions/MarathonGPM.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "support/net/FakeWebClient.h"
#include "ui/FromRaceOpenInfo.h"
#include "ui/MarathonOpenInfo.h"
#include "ui/SharedPopups.h"

namespace {

using engine::Json;
using namespace Menu::Marathon;

// Reset times in these tests are offsets from this value. The clock itself counts milliseconds, so
// setting it takes kNow * 1000.
constexpr int64_t kNow = 1'700'000'000;  // the fixture's server clock, seconds

// A run's state as the server writes it. NextTime belongs to the level after the completed ones.
// The reload answer wraps this object in "MaratonData", while the reset answer carries it bare.
Json State(int completed, int64_t nextReset, int started, int nextTime) {
  return Json{{"Completed", completed}, {"NextReset", nextReset}, {"IsStarted", started}, {"NextTime", nextTime}};
}

// A loot list with a single entry. The tests use kind 13 for marathon points and 3 for gold.
Json Loot(int kind, int count) { return Json::array({Json{{"ID", kind}, {"SubID", 0}, {"Count", count}}}); }

// Fixture with the whole menu loaded over a scripted server. SetState writes straight into the
// model, while `server` is what a reload brings back, so a test in which the screen reloads has to
// set both. Tests set the state first and call Open afterwards, so that the ladder is built from
// it.
class MarathonTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    engine::Prefs::DeleteKey("Marathon LockCars");
    // The part tutorial has been seen unless a test says otherwise.
    engine::Prefs::SetInt(MarathonView::kTutorKey, 1);
    // The members are read when a request arrives, not here, so a test can change an answer at any
    // time before the request goes out.
    web->responder = [this](const WebRequest& r) {
      const std::string path = UrlPath(r.url);
      if (path == "/userdata/maraton") {
        // Counted so that a test can tell one reload from several.
        ++reloads;
        return testnet::Reply::Ok(Json{{"MaratonData", server}}.dump());
      }
      if (path == "/maraton/reset") return testnet::Reply::Ok(resetAnswer.dump());
      if (path == "/maraton/get") return testnet::Reply::Ok(getAnswer.dump());
      return testnet::Reply::Ok("{}");
    };
    SetProfile(12, "Tester", "DE");
    LoadMenu();
    view = dynamic_cast<MarathonView*>(ui->GetViewController(Menu::ViewType::Marathon));
    ASSERT_NE(view, nullptr);
    ladder = dm->marathoneDatabase.get();
    ASSERT_NE(ladder, nullptr);
    // The tests below spell out six states and marks and place the chests by level, so another
    // ladder has to stop them here.
    ASSERT_EQ(ladder->GetMissionsCount(), 6) << "the shipped ladder";
  }
  DataMarathon& Model() { return *dm->GetDataModel<DataMarathon>(); }
  void SetState(const Json& state) { Model().ParseJson(Json{{"MaratonData", state}}); }
  // Closes the screen first if it is open, so that a loop goes through a real opening for each
  // case. The parent link names the lobby, which is where the back key leads. The default argument
  // makes a fresh open-info at each call, so nothing carries over from an earlier opening.
  void Open(std::shared_ptr<MarathonOpenInfo> info = std::make_shared<MarathonOpenInfo>()) {
    if (view->IsOpened()) ui->CloseWindow(Menu::ViewType::Marathon, false);
    Frames(5);
    ui->OpenWindow(Menu::ViewType::Marathon, info,
                   std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, nullptr));
    RunFor(0.5);
  }
  // One name per level widget in ladder order. A widget whose level has no table row reports
  // "none".
  std::vector<std::string> States() const {
    std::vector<std::string> out;
    for (auto& m : view->Missions()) out.push_back(m->StateName());
    return out;
  }
  // The mark on each level widget, in ladder order, and an empty string for a level that is done.
  std::vector<std::string> Marks() const {
    std::vector<std::string> out;
    for (auto& m : view->Missions()) out.push_back(m->MarkName());
    return out;
  }
  std::vector<bool> Chests() const {
    std::vector<bool> out;
    for (auto& c : view->Info()->Chests()) out.push_back(c->IsCollected());
    return out;
  }
  /// One press of the back key.
  void PressBack() {
    // Held for one frame so that the frame sees the key down, then released so that a later call
    // counts as a new press.
    engine::Input::Press(engine::KeyCode::Escape);
    Frames(1);
    engine::Input::Release(engine::KeyCode::Escape);
    Frames(2);
  }
  /// Whether an analytics event went out (the test's game logs each event it sends).
  static bool Sent(testio::LogCapture& log, const std::string& event) {
    for (auto& l : log.Lines())
      if (l.text.find(event) != std::string::npos) return true;
    return false;
  }

  // What a reload answers unless a test replaces it: a run that has not started.
  Json server = State(0, 0, 0, 50000);
  // An empty object by default, which the model takes as a failed reset.
  Json resetAnswer = Json::object();
  Json getAnswer = Json::object();
  int reloads = 0;
  MarathonView* view = nullptr;
  Database::MarathoneDatabase* ladder = nullptr;
};

TEST_F(MarathonTest, TheStateSetsTheNextLevelsTimeAndKeepsWhatItLacks) {
  // Three levels are complete, so the 41234 is the time of level 4.
  SetState(State(3, kNow + 60, 1, 41234));
  EXPECT_EQ(Model().missionCompleteCount, 3);
  EXPECT_EQ(Model().nextResetTime, kNow + 60);
  EXPECT_TRUE(Model().isStarted);
  EXPECT_EQ(ladder->GetMarathoneLevelInfoAtLevel(4)->requirementTime, 41234) << "the server's time of level 4";
  EXPECT_EQ(ladder->GetMarathoneLevelInfoAtLevel(3)->requirementTime, 70000) << "other levels keep the table's";

  // A complete ladder has no next level: no time changes.
  std::vector<int> before;
  for (auto& l : ladder->marathoneLevelsSettings) before.push_back(l.requirementTime);
  // With 6 of 6 complete the next level would be 7. The time of 1 would stand out in whichever row
  // it was wrongly written to.
  SetState(State(6, kNow + 60, 1, 1));
  std::vector<int> after;
  for (auto& l : ladder->marathoneLevelsSettings) after.push_back(l.requirementTime);
  EXPECT_EQ(after, before);

  // A partial object changes only what it names; a missing object changes nothing.
  testio::GameLogCapture log;
  Model().ParseJson(Json{{"MaratonData", {{"Completed", 2}}}});
  EXPECT_EQ(Model().missionCompleteCount, 2);
  EXPECT_EQ(Model().nextResetTime, kNow + 60);
  EXPECT_TRUE(Model().isStarted);
  // Without its section the answer counts as failed and is logged, but the progress read before
  // stays.
  Model().ParseJson(Json{{"Other", 1}});
  EXPECT_FALSE(Model().IsSuccess());
  EXPECT_EQ(Model().missionCompleteCount, 2);
  EXPECT_FALSE(log.Lines().empty());

  // The start-up section reaches the model.
  auto* userData = dm->GetDataModel<DataUserData>();
  // The start-up answer goes through two steps: ParseJson takes it in and ParseAllUserData passes
  // the sections on, so both calls are needed before the marathon changes.
  userData->ParseJson(Json{{"GlobalVersions", Json::object()}, {"MaratonData", State(1, kNow + 5, 1, 55555)}});
  userData->ParseAllUserData();
  EXPECT_EQ(Model().missionCompleteCount, 1);
  EXPECT_EQ(ladder->GetMarathoneLevelInfoAtLevel(2)->requirementTime, 55555);
}

TEST_F(MarathonTest, AResetAnswerWithoutPropertiesFailsAndAGoodOneReplacesTheRun) {
  SetState(State(4, kNow - 1, 1, 65000));
  auto* reset = dm->GetDataModel<DataMarathonReset>();
  // Missing fields must not be read as zeros, since that would wipe the four completed levels.
  reset->ParseJson(Json::object());
  EXPECT_FALSE(reset->IsSuccess());
  EXPECT_EQ(Model().missionCompleteCount, 4);
  EXPECT_TRUE(Model().isStarted);
  // The good answer is the bare state without the "MaratonData" wrapper, and it goes through to
  // the marathon's own model.
  reset->ParseJson(State(0, kNow + 999, 0, 50000));
  EXPECT_TRUE(reset->IsSuccess());
  EXPECT_EQ(Model().missionCompleteCount, 0);
  EXPECT_FALSE(Model().isStarted);
  EXPECT_EQ(Model().nextResetTime, kNow + 999);
}

TEST_F(MarathonTest, TheLevelRewardSendsItsLevelAndReadsTheRewardAndTheRun) {
  // The reward and the run's new state come in one answer: "Loot" for the result screen's side,
  // "Data" for the marathon's model.
  getAnswer = {{"Loot", Loot(13, 30)}, {"Data", {{"NextReset", kNow + 77}, {"Completed", 3}}}};
  auto* get = dm->GetDataModel<DataMarathonMissionComplete>();
  bool called = false;
  get->LoadData(DataCallback([&](IData*) { called = true; }), {3});
  RunFor(0.5);
  ASSERT_TRUE(called);
  ASSERT_FALSE(web->sent.empty());
  // The {3} passed to LoadData goes out as the "Level" field.
  EXPECT_EQ(testnet::FakeWebClient::Field(*web->sent.back(), "Level"), "3");
  EXPECT_TRUE(get->IsSuccess());
  ASSERT_EQ(get->lootReward->GetAvailableRes().size(), 1u);
  EXPECT_EQ(get->lootReward->GetAvailableRes()[0]->elCount, 30);
  EXPECT_EQ(get->nextResetTime, kNow + 77);
  EXPECT_EQ(Model().missionCompleteCount, 3);
  // A null answer has to end as a failure and not as an exception.
  get->ParseJson(nullptr);
  EXPECT_FALSE(get->IsSuccess());
}

TEST_F(MarathonTest, TheLadderShowsDoneOpenAndClosedLevelsWithTheirChestsAndRewards) {
  // Chests on levels 3 and 6; each level pays 10 × its number marathon points (210 in all).
  struct Case {
    int completed;
    // A level with a chest shows "cornerLock" while closed and "chest" once it is the open one.
    // Levels without a chest show "lock" and "open" instead.
    std::vector<std::string> states, marks;
    std::vector<bool> chests;
    // Collected over total: two levels done give 10 + 20 = 30, three give 60, all six give 210.
    std::string points;
    bool start;
  } cases[] = {
      {0,
       {"open", "closed", "closed", "closed", "closed", "closed"},
       {"open", "lock", "cornerLock", "lock", "lock", "cornerLock"},
       {false, false},
       "0/210",
       true},
      {2,
       {"done", "done", "open", "closed", "closed", "closed"},
       {"", "", "chest", "lock", "lock", "cornerLock"},
       {false, false},
       "30/210",
       true},
      {3,
       {"done", "done", "done", "open", "closed", "closed"},
       {"", "", "", "open", "lock", "cornerLock"},
       {true, false},
       "60/210",
       true},
      {6, {"done", "done", "done", "done", "done", "done"}, {"", "", "", "", "", ""}, {true, true}, "210/210", false},
  };
  for (const auto& c : cases) {
    // The run counts as started only once a level is complete, as in a real first visit.
    SetState(State(c.completed, kNow + 600, c.completed > 0 ? 1 : 0, 50000));
    Open();
    EXPECT_EQ(States(), c.states) << c.completed;
    EXPECT_EQ(Marks(), c.marks) << c.completed;
    EXPECT_EQ(Chests(), c.chests) << c.completed;
    EXPECT_EQ(view->IsStartShown(), c.start) << c.completed;
    const auto& slots = view->Info()->RewardList();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->CountText(), c.points) << c.completed;
    EXPECT_FALSE(slots[1]->GetGameObject()->ActiveSelf()) << "the ladder pays no silver";
    EXPECT_FALSE(slots[2]->GetGameObject()->ActiveSelf()) << "the ladder pays no gold";
  }
  // A collected chest shows through.
  auto* img = view->GetGameObject()
                  ->GetTransform()
                  .Find("Summary/Chest1/Image")
                  ->GetGameObject()
                  ->GetComponent<engine::Graphic>();
  // Read after the last case, in which both chests are collected.
  EXPECT_NEAR(img->GetColor().a, 0.35f, 1e-4f);
}

TEST_F(MarathonTest, ASlotOfAKindTheLadderDoesNotPayHidesAndTheNextSlotsStillCount) {
  // The summary's first slot counts silver, which no level pays; the marathon points after it
  // must still show this run's numbers.
  auto& slots = view->Info()->RewardList();
  ASSERT_EQ(slots.size(), 3u);
  Menu::Loot all, collected;
  // The ladder pays 100 points and 5 gold, of which 40 points are collected. The code's slots are
  // points, silver and gold, in that order.
  Json points = Loot(13, 100), gold = Loot(3, 5), half = Loot(13, 40);
  all.Parse(&points);
  // A second Parse adds to the loot and does not replace it, so `all` ends up with both kinds.
  all.Parse(&gold);
  collected.Parse(&half);
  // A leftover text, to show that SetChanges really writes this slot.
  slots[0]->SetCount("stale");
  view->Info()->SetChanges(collected, all, 0);
  EXPECT_TRUE(slots[0]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(slots[0]->CountText(), "40/100");
  EXPECT_FALSE(slots[1]->GetGameObject()->ActiveSelf()) << "silver: not paid";
  EXPECT_TRUE(slots[2]->GetGameObject()->ActiveSelf());
  // Gold is paid but not yet collected, so its slot stays visible and counts from 0. Only a kind
  // absent from the total hides.
  EXPECT_EQ(slots[2]->CountText(), "0/5");
}

TEST_F(MarathonTest, ALevelWithoutARowHidesAndSoDoesTheStartWhenTheNextLevelHasNone) {
  // Level 4 leaves the table: its widget hides, and with 3 cleared there is nothing to start.
  auto& rows = ladder->marathoneLevelsSettings;
  // Index 3 is level 4. Levels 5 and 6 must keep their own widgets afterwards, so rows have to be
  // found by level number and not by position.
  rows.erase(rows.begin() + 3);
  SetState(State(3, kNow + 600, 1, 65000));
  Open();
  EXPECT_EQ(States(), (std::vector<std::string>{"done", "done", "done", "none", "closed", "closed"}));
  EXPECT_FALSE(view->IsStartShown());
  testio::GameLogCapture log;
  // Called directly although the button is hidden. It has to return before it locks or closes
  // anything, or the player would be stuck on the screen.
  view->StartRace();
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_TRUE(view->IsOpened());
}

TEST_F(MarathonTest, StartRacesTheNextLevelThroughTheSelectCarScreenWithoutOpponents) {
  SetState(State(3, kNow + 600, 1, 65000));
  Open();
  // Capturing starts before the race does, because the analytics event is logged during the start.
  testio::GameLogCapture log;
  view->StartRace();
  RunFor(0.5);
  const auto& gpm = view->LastMission();
  ASSERT_NE(gpm, nullptr);
  // Three levels are complete, so the race is for level 4, and its time is the NextTime that the
  // state wrote into the ladder.
  EXPECT_EQ(gpm->levelId, 4);
  EXPECT_EQ(gpm->reqTime, 65000);
  EXPECT_EQ(gpm->countBots, 0);
  EXPECT_EQ(gpm->GetMission().mapID, 1);
  EXPECT_EQ(gpm->GetMission().carTypeAccept, Menu::CarType::Hill) << "the shipped ladder's fourth class";
  EXPECT_FALSE(view->IsOpened());
  auto* select = ui->GetViewController(Menu::ViewType::SelectCar);
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(select->IsOpened());
  auto sc = std::dynamic_pointer_cast<Menu::SelectCar::SCOpenInfo>(select->GetParamAvailable());
  ASSERT_NE(sc, nullptr);
  // The same object and not a copy, so what the select-car screen sets on the mission is seen by
  // everyone who holds it.
  EXPECT_EQ(sc->SCPM, gpm);
  EXPECT_TRUE(Sent(log, "marathonRaceStart_level_4"));
}

TEST_F(MarathonTest, ARaceResultOpensTheWinOrLoseScreenAndReportsIt) {
  auto* quests = dm->GetDataModel<DataTextQuest>();
  // The quest starts at 0 of 10 parts, so its progress counts the wins.
  quests->ParseJson({{"Quests",
                      {{"ResetTime", kNow + 9999},
                       {"QuestData", Json::array({{{"ID", 21},
                                                   {"IsFinished", false},
                                                   {"PartsAll", 10},
                                                   {"PartsCompleted", 0},
                                                   {"Loot", Json::array()}}})}}}});
  SetState(State(5, kNow + 600, 1, 75000));
  struct Case {
    bool win;
    Menu::ViewType screen;
    const char* event;
    // Progress after the case, carried over from the one before: the win moves it from 0 to 1 and
    // the loss leaves it at 1.
    int quest;
  } cases[] = {{true, Menu::ViewType::WinReward, "marathonFinish_level_5_isWin_True", 1},
               {false, Menu::ViewType::LooseReward, "marathonFinish_level_5_isWin_False", 1}};
  for (const auto& c : cases) {
    // The link stands for the way back that a mission carries. DeliverOutcome puts the result into
    // the link's open-info, and opening the marathon with that open-info shows the result screen.
    auto link = std::make_shared<ParentView>(nullptr, Menu::ViewType::Marathon, std::make_shared<MarathonOpenInfo>());
    Menu::Race::RaceOutcome o;
    o.mode = Menu::MissionPrepareType::Marathon;
    o.isWin = c.win;
    o.stars = c.win ? 2 : 0;
    o.level = 5;
    const Json paid = Loot(13, 50);
    // A lost race has no loot, so the lose screen has to cope with null.
    o.loot = c.win ? Menu::Loot::FromArray(&paid) : nullptr;
    o.GPM = std::make_shared<Menu::Garage::MarathonGPM>();
    ASSERT_TRUE(MarathonView::DeliverOutcome(link, o));
    // Clears the result screen that the case before left open, so that the marathon opens anew.
    ui->CloseAllWindows();
    Frames(5);
    testio::GameLogCapture log;
    ui->OpenWindow(Menu::ViewType::Marathon, link->openInfo, link->previous);
    RunFor(0.5);
    auto* shown = ui->GetViewController(c.screen);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsOpened()) << c.event;
    EXPECT_EQ(view->IsViewLock(), c.win) << "a win locks the screen until its reward is taken";
    auto from = std::dynamic_pointer_cast<FromRaceOpenInfo>(shown->GetParamAvailable());
    ASSERT_NE(from, nullptr);
    EXPECT_NE(from->GPM, nullptr) << "the result screen gets the mission";
    if (c.win) {
      EXPECT_EQ(from->stars, 2);
    }
    EXPECT_TRUE(Sent(log, c.event)) << c.event;
    EXPECT_EQ(quests->FindQuest(21)->Progress(), c.quest) << "only a win advances the quest";
    auto oi = std::dynamic_pointer_cast<MarathonOpenInfo>(link->openInfo);
    // Opening uses the result up, so opening with the same link again does not count as a return
    // from a race.
    EXPECT_FALSE(oi->isFromRace);
    EXPECT_EQ(oi->GPM, nullptr) << "the open-info lets go of the mission";
  }
  // Another view's link takes no marathon outcome.
  auto other = std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, std::make_shared<MarathonOpenInfo>());
  // The open-info has the right type here. The link is refused because its view is the lobby.
  EXPECT_FALSE(MarathonView::DeliverOutcome(other, Menu::Race::RaceOutcome{}));
}

TEST_F(MarathonTest, TheResetButtonFollowsTheRunOnTheClockAndACompleteLadderReloadsOnce) {
  struct Case {
    const char* name;
    Json state;
    // The state right after opening. A run that has not started is `disable` even though its reset
    // time of 0 is long past. With a reset time ahead, a partial ladder waits for the button and a
    // complete one waits to reload by itself. A time one second past is `ready`.
    ResetState state0;
    bool resetShown, waitShown;
  } cases[] = {
      {"not started", State(0, 0, 0, 50000), ResetState::disable, false, false},
      {"waiting", State(2, kNow + 90, 1, 60000), ResetState::wait, false, true},
      {"waiting, complete", State(6, kNow + 90, 1, 0), ResetState::autoResetWait, false, true},
      {"ready", State(2, kNow - 1, 1, 60000), ResetState::ready, true, false},
  };
  auto reset = [&] { return view->ResetButton(); };
  auto shown = [&](const char* path) {
    auto* t = view->GetGameObject()->GetTransform().Find(path);
    // Checks the whole parent chain, so a button under a hidden parent counts as not shown. A
    // missing path also gives false.
    return t && t->GetGameObject()->ActiveInHierarchy();
  };
  for (const auto& c : cases) {
    clock->SetUtcMilliseconds(kNow * 1000);
    SetState(c.state);
    Open();
    EXPECT_EQ(reset()->State(), c.state0) << c.name;
    EXPECT_EQ(shown("Reset/ResetButton"), c.resetShown) << c.name;
    EXPECT_EQ(shown("Reset/Wait"), c.waitShown) << c.name;
  }
  // Waiting turns ready once the time has come.
  clock->SetUtcMilliseconds(kNow * 1000);
  SetState(State(2, kNow + 3, 1, 60000));
  Open();
  EXPECT_EQ(reset()->State(), ResetState::wait);
  // Four seconds pass a reset time that is three seconds ahead. Moving the virtual clock does not
  // by itself tick the timer, hence the Invoke that follows.
  clock->Advance(4000);
  Timer::onTick.Invoke();
  EXPECT_EQ(reset()->State(), ResetState::ready);
  EXPECT_TRUE(shown("Reset/ResetButton"));

  // A complete ladder reloads by itself when its time comes; an answer that still holds the
  // old run does not start a second reload.
  clock->SetUtcMilliseconds(kNow * 1000);
  SetState(State(6, kNow + 3, 1, 0));
  // The server still holds the old run, so the reload brings back a complete ladder whose time is
  // already past.
  server = State(6, kNow + 3, 1, 0);
  Open();
  // Zeroed after opening, so that only the reloads caused by the clock are counted.
  reloads = 0;
  clock->Advance(4000);
  // The old run still looks due on each of these ticks. A button that did not remember its reload
  // would ask three times.
  for (int second = 0; second < 3; ++second) {
    Timer::onTick.Invoke();
    RunFor(1);
  }
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(reset()->State(), ResetState::inProcess);
  EXPECT_FALSE(shown("Reset/ResetButton"));
  // When the server has started the new run, the ladder shows it.
  server = State(0, 0, 0, 50000);
  // One second past the reset time when the screen opens, so the reload is due at once and now
  // finds the new run.
  clock->SetUtcMilliseconds(kNow * 1000 + 4000);
  SetState(State(6, kNow + 3, 1, 0));
  Open();
  RunFor(1);
  EXPECT_EQ(Model().missionCompleteCount, 0);
  EXPECT_EQ(States()[0], "open");
  EXPECT_EQ(reset()->State(), ResetState::disable);
}

TEST_F(MarathonTest, AConfirmedResetStartsAgainAndFreesTheCarsOnlyWhenTheServerReset) {
  struct Case {
    const char* name;
    Json answer;
    int completed;
    bool lockKept;
  } cases[] = {
      {"refused", Json::object(), 4, true},
      {"reset", State(0, 0, 0, 50000), 0, false},
  };
  for (const auto& c : cases) {
    clock->SetUtcMilliseconds(kNow * 1000);
    // Two cars locked by the run. The lock may go only when the server has really reset, or a
    // refused reset would free cars in a run that continues.
    engine::Prefs::SetString("Marathon LockCars", R"({"carsID":[1,2]})");
    SetState(State(4, kNow - 10, 1, 70000));
    resetAnswer = c.answer;
    Open();
    ASSERT_EQ(view->ResetButton()->State(), ResetState::ready) << c.name;
    // The click only opens the confirmation. The request goes out after OnYesClick, so the frames
    // run after each call are needed.
    view->ResetButton()->OnResetClick();
    RunFor(0.5);
    auto* confirm = dynamic_cast<PopupConfirmation*>(ui->GetViewController(Menu::ViewType::PopupConfirmation));
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->IsOpened()) << c.name;
    confirm->OnYesClick();
    RunFor(1);
    EXPECT_EQ(Model().missionCompleteCount, c.completed) << c.name;
    EXPECT_EQ(engine::Prefs::GetString("Marathon LockCars", "") != "", c.lockKept) << c.name;
    // The lock held during the request has to end on a refusal too.
    EXPECT_FALSE(view->IsViewLock()) << c.name;
    EXPECT_EQ(States()[0], c.completed == 0 ? "open" : "done") << c.name;
    // A refused reset brings the button back; a reset run has not started.
    EXPECT_EQ(view->ResetButton()->State(), c.lockKept ? ResetState::ready : ResetState::disable) << c.name;
  }
}

TEST_F(MarathonTest, ThePartTutorialIsDueUnlessMigratedOrSeen) {
  struct Case {
    const char* name;
    bool migrated, seen, due;
  } cases[] = {{"new player", false, false, true}, {"migrated", true, false, false}, {"seen", false, true, false}};
  for (const auto& c : cases) {
    dm->GetDataModel<DataPlayerInit>()->ParseJson(Json{{"m", c.migrated}});
    // The fixture marks the tutorial as seen, so a case that is not "seen" has to remove the key.
    // This also clears what the opening in an earlier case may have stored.
    if (c.seen) engine::Prefs::SetInt(MarathonView::kTutorKey, 1);
    else engine::Prefs::DeleteKey(MarathonView::kTutorKey);
    // The tutorial reports itself in the log while the screen opens, so capturing has to start
    // before Open.
    testio::GameLogCapture log;
    Open();
    bool logged = false;
    for (auto& l : log.Lines())
      logged = logged || l.text.find("Part tutorial shown: MarathonPartTutorialCanv") != std::string::npos;
    EXPECT_EQ(logged, c.due) << c.name;
  }
}

TEST_F(MarathonTest, ALongFrameZoomsOntoItsTargetWithoutOvershootingAndBack) {
  SetState(State(1, kNow + 600, 1, 55000));
  Open();
  auto* zoom = view->Zoom();
  ASSERT_NE(zoom, nullptr);
  // The level at ladder position 300 comes to the middle of the room beside the info panel.
  auto width = [&](const char* path) {
    // A null path means the view's own rectangle, which gives the full width of the screen.
    auto* t = path ? view->GetGameObject()->GetTransform().Find(path) : &view->GetGameObject()->GetTransform();
    return t->GetGameObject()->GetComponent<engine::RectTransform>()->Rect().width;
  };
  // Half of the width left beside the panel. A view 1440 wide, for example, would give (1440 -
  // 440) / 2 = 500.
  const float offset = (width(nullptr) - 440.f) * 0.5f;  // the panel is 440 wide
  ASSERT_GT(offset, 0.f);
  // The argument is the ladder's shift, which is the negative of the level's position.
  zoom->StartZoom(-300);
  EXPECT_TRUE(view->GetGameObject()->GetTransform().Find("InfoPanel")->GetGameObject()->ActiveSelf());
  zoom->Step(1.0f);  // one whole second at once
  EXPECT_NEAR(zoom->Scale(), 1.2f, 1e-4f) << "clamped: no overshoot past 1.2";
  // The shift grows with the scale: -300 * 1.2 = -360, then the offset is added to reach the
  // middle of the free room.
  EXPECT_NEAR(zoom->Position().x, -300 * 1.2f + offset, 1e-3f);
  EXPECT_TRUE(zoom->IsZoom());
  zoom->Step(1.0f);
  EXPECT_NEAR(zoom->Scale(), 1.2f, 1e-4f) << "it stays once there";
  EXPECT_NEAR(zoom->Position().x, -300 * 1.2f + offset, 1e-3f);
  zoom->Unzoom();
  zoom->Step(1.0f);
  EXPECT_NEAR(zoom->Scale(), 1.0f, 1e-4f);
  EXPECT_NEAR(zoom->Position().x, 0.f, 1e-3f);
  zoom->Step(0.02f);
  // The zoom ends only when the way back is complete. This extra short step covers an ending that
  // comes one frame after scale 1 is reached.
  EXPECT_FALSE(zoom->IsZoom());
}

// At the frame rate a player has, zooming onto a level ends exactly on its target, and zooming back
// exactly where the ladder was, at scale 1: stopping once the scale is near its end would leave the
// ladder a twentieth of the way short, most of a card's width after the far levels.
TEST_F(MarathonTest, AZoomEndsOnItsTargetAndTheUnzoomWhereTheLadderWas) {
  SetState(State(2, kNow + 600, 1, 55000));
  Open();
  auto* zoom = view->Zoom();
  ASSERT_NE(zoom, nullptr);
  // A near, a middle and the last level, since an error proportional to the distance shows most on
  // the far one. Each round starts where the last unzoom ended, so a drift would also add up.
  for (int level : {3, 6, 1}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    const engine::Vector2 before = zoom->Position();
    auto* card = view->Missions()[level - 1].Get();
    ASSERT_NE(card, nullptr);
    view->ZoomTo(card);
    // At most 600 steps, ten seconds of frames, so a zoom that never arrives fails the check below
    // and does not hang. The exact comparison is meant: the last step has to set 1.2 itself and
    // not only come close.
    for (int i = 0; i < 600 && zoom->Scale() != 1.2f; ++i) zoom->Step(1.f / 60);
    EXPECT_EQ(zoom->Scale(), 1.2f) << "the zoom stops short";
    const engine::Vector2 target = zoom->Position();
    zoom->Step(1.f / 60);
    EXPECT_EQ(zoom->Position().x, target.x) << "it stays once there";
    zoom->Unzoom();
    for (int i = 0; i < 600 && zoom->IsZoom(); ++i) zoom->Step(1.f / 60);
    EXPECT_FALSE(zoom->IsZoom());
    EXPECT_EQ(zoom->Scale(), 1.f);
    // Compared exactly, because even a small remainder would shift the ladder a little further
    // with each zoom.
    EXPECT_EQ(zoom->Position().x, before.x) << "the ladder is left off where it was";
    EXPECT_EQ(zoom->Position().y, before.y);
  }
  // Closed before it has moved at all: the ladder stays put.
  view->ZoomTo(view->Missions()[5].Get());
  // Unzoomed before a single step, so scale and position are already at their end values and one
  // step has to finish the zoom.
  zoom->Unzoom();
  zoom->Step(1.f / 60);
  EXPECT_FALSE(zoom->IsZoom());
  EXPECT_EQ(zoom->Scale(), 1.f);
  EXPECT_EQ(zoom->Position().x, 0.f);
}

TEST_F(MarathonTest, TheBackKeyClosesTheZoomFirstAndThenTheMarathon) {
  SetState(State(2, kNow + 600, 1, 55000));
  Open();
  auto* zoom = view->Zoom();
  ASSERT_NE(zoom, nullptr);
  // False tells the caller that the view did not use the key, so it goes on to the back item.
  EXPECT_FALSE(view->HandleBackKeyForPanelInFront()) << "no zoom: the key is the back item's";
  view->ZoomTo(view->Missions()[2].Get());
  RunFor(2);
  ASSERT_TRUE(zoom->IsInfoShown());
  PressBack();
  // The info panel goes at once while the ladder is still moving back, so the scale is checked
  // only after two more seconds.
  EXPECT_FALSE(zoom->IsInfoShown()) << "the key closes the zoom as its back button does";
  EXPECT_TRUE(view->IsOpened());
  RunFor(2);
  EXPECT_FALSE(zoom->IsZoom());
  EXPECT_LT(zoom->Scale(), 1.01f);
  PressBack();
  RunFor(0.5);
  EXPECT_FALSE(view->IsOpened()) << "then the marathon's back item";
  // The lobby opens because Open named it as the parent of the marathon.
  EXPECT_TRUE(ui->GetViewController(Menu::ViewType::Lobby)->IsOpened());
}

}  // namespace
