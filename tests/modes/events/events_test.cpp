// The timed events: the player's events model and the instant-race answer that patches it, the
// events screen built from its shipped templates over the game's own models (rows, their order,
// timers and badges, the level page's states, the normal and the instant race, the fuel
// shortage), and its two popups (the required cars with the way to the workshop and back, the
// event's merged rewards).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "core/GameConfig.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/ShopEventTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "modes/DataCompain.h"
#include "modes/DataCompainRaceAutoFinish.h"
#include "modes/DataEvents.h"
#include "modes/DataTextQuest.h"
#include "modes/campaign/CompainView.h"
#include "modes/events/EventPopups.h"
#include "modes/events/EventsView.h"
#include "race/missions/EventGPM.h"
#include "shop/DataChests.h"
#include "support/core/StartupFixture.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "support/menu/PlaceholderView.h"
#include "ui/MenuChrome.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace {

using engine::Json;
using Menu::ViewType;
using namespace Menu::Events;
using Levels::EventLevelState;
using testnet::Reply;

// Looks for the piece anywhere in a captured line, so a test need not repeat the whole message.
bool Logged(testio::LogCapture& log, std::string_view piece) {
  for (const auto& l : log.Lines())
    if (l.text.find(piece) != std::string::npos) return true;
  return false;
}

class EventsTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    // The badge state lives in the preferences. They are cleared before and after each test, since
    // a key left by another test would make an event look already announced or checked.
    engine::Prefs::DeleteAll();
    engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
    GameConfig::Load();
    model = dm->GetDataModel<DataEvents>();
    ASSERT_NE(model, nullptr);
    // Read once and used as the base of the event times. It does not move when a test advances the
    // clock, so a later answer still counts from the start of the test.
    now = Timer::ServerTimeNow();
    // The bodies are read when a request arrives, not when the responder is set, so a test can
    // change answer or instant between two loads.
    web->responder = [this](const WebRequest& r) {
      if (r.url.find("/userdata/events") != std::string::npos) return Reply::Ok(answer.dump());
      if (r.url.find("/mission/auto") != std::string::npos) return Reply::Ok(instant);
      return Reply::Ok("{}");
    };
    // Takes the place of the select-car screen: instead of opening a window it hands the prepared
    // mission back to the test.
    struct Opener : Menu::Compain::ISelectCarOpener {
      EventsTest* t = nullptr;
      void Open(Menu::UIManager&, std::shared_ptr<GaragePrepareMissionBase> m, ParentViewPtr) override { t->raced = m; }
    };
    auto opener = std::make_shared<Opener>();
    opener->t = this;
    engine::Hook<Menu::Compain::ISelectCarOpener>::Install(opener);
  }
  void TearDown() override {
    engine::Prefs::DeleteAll();
    GameMenuFixture::TearDown();
  }

  // The events screen and its popups from their templates, the views they open as stand-ins
  // (with or without the buy-fuel popup) and the menu over them.
  void Build(bool fuelPopup = true) {
    for (const char* t : {"menu/Events", "menu/PopupEventCarsRequire", "menu/PopupEventReward"})
      ASSERT_NE(engine::Templates::Instantiate(t, nullptr), nullptr) << t;
    std::vector<ViewType> others{ViewType::SelectCar, ViewType::Workspace, ViewType::WinReward};
    if (fuelPopup) others.push_back(ViewType::PopupFuelEmpty);
    for (ViewType type : others) menutest::BuildPlaceholderView(type);
    ui = engine::Templates::Build({{"name", "UIManager"}, {"components", Json::array({{{"type", "Menu::UIManager"}}})}})
             ->GetComponent<Menu::UIManager>();
    // The menu gets a short run before its views are looked up.
    RunFor(0.1);
    view = dynamic_cast<EventsView*>(ui->GetViewController(ViewType::Events));
    ASSERT_NE(view, nullptr);
  }

  // An event entry of an answer: its run, tries left (none: no tries record) and level stars.
  static Json Event(int id, int64_t start, int64_t end, std::optional<int> tries, std::vector<int> stars = {}) {
    Json levels = Json::array();
    // Level ids count from 1 by position: stars {1, 0} give level 1 one star and level 2 none.
    for (size_t i = 0; i < stars.size(); ++i) levels.push_back({{"ID", i + 1}, {"UserStars", stars[i]}});
    Json e = {{"ID", id}, {"TimeStart", start}, {"TimeEnd", end}, {"Levels", levels}};
    // No record at all and a record with -1 tries are different inputs: the first leaves
    // HeroicData out of the entry, the second sends it.
    if (tries) e["HeroicData"] = {{"BuysToday", 0}, {"TriesLeft", *tries}, {"ResetTime", 0}};
    return e;
  }
  // Groups the events by location in the order given; a call with no locations gives an empty
  // "Events" list, which is not the same as a missing one.
  static Json Answer(std::vector<std::pair<int, std::vector<Json>>> locations) {
    Json list = Json::array();
    for (auto& [loc, events] : locations) list.push_back({{"Location", loc}, {"Data", events}});
    return {{"Events", list}};
  }
  // An event of the tables with that many levels, each asking for car 1 at level 1, one star.
  void AddTableEvent(int id, int levels, std::vector<int> cars = {1}) {
    Menu::Static::EvStatic st;
    st.eventID = id;
    for (int l = 1; l <= levels; ++l) {
      Menu::Static::EvLevelsStatic row;
      row.levelId = l;
      row.mapId = l;
      row.missionRquireCars.listCarIds = cars;
      row.missionRquireCars.level = 1;
      row.missionRquireCars.stars = 1;
      st.evLevelsStatics.push_back(row);
    }
    // An event needs both entries to be listed: this static row with its levels and the display
    // row added below. A test that wants an incomplete event removes one of them again.
    dm->eventLootDatabase->AddEventStatic(st);
    dm->eventDatabase->eventInfos.push_back({"event_11_title", id, "icons/events/event11", ""});
  }
  // Changes the catalogue's own car, so the values hold until the test sets them again. Sets count
  // from 0 here, while the popup shows them from 1.
  void Car(int id, int level, int stars, int set = 0) {
    CarInfo* car = catalogue.GetCarInfoAtId(id);
    ASSERT_NE(car, nullptr) << id;
    car->SetLevel(level);
    car->stars = stars;
    car->SetSet(set);
  }
  // With the default event id of -1 the screen shows the location's list; with a real id it goes
  // straight to that event's level page.
  EventsView* Open(int location, int eventId = -1) {
    auto info = std::make_shared<EventOpenInfo>();
    info->locationId = location;
    info->eventId = eventId;
    // An open screen is closed first, so that each call is a full opening with a new open-info.
    if (view->IsOpened()) ui->CloseWindow(ViewType::Events, false);
    ui->OpenWindow(ViewType::Events, info, nullptr);
    // Gives the load that the opening starts time to be answered before the test looks at the
    // rows.
    RunFor(0.3);
    return view;
  }
  std::vector<int> RowIds() {
    std::vector<int> ids;
    for (auto* r : view->GetEventsList()->ShownItems()) ids.push_back(r->EventID());
    return ids;
  }
  // Gives null when the event has no shown row, so a test can tell a hidden event from a listed
  // one.
  EventItem* Row(int id) {
    for (auto* r : view->GetEventsList()->ShownItems())
      if (r->EventID() == id) return r;
    return nullptr;
  }
  std::vector<EventLevelState> States() {
    std::vector<EventLevelState> s;
    for (auto* i : view->GetEventLevels()->ShownItems()) s.push_back(i->GetEventState());
    return s;
  }
  // Same order as States(), so the two vectors describe the same levels position by position.
  std::vector<bool> Instants() {
    std::vector<bool> s;
    for (auto* i : view->GetEventLevels()->ShownItems()) s.push_back(i->IsInstantShown());
    return s;
  }
  // Takes the level number from 1 up; 0 or a number beyond the shown levels gives null instead of
  // reading past the list.
  Levels::EventLevelItem* Level(int n) {
    auto items = view->GetEventLevels()->ShownItems();
    return n >= 1 && n <= static_cast<int>(items.size()) ? items[n - 1] : nullptr;
  }
  // Reads the stored badge state without changing it: -1 when there is no key, 1 for an event that
  // is new, 0 once its row has been opened.
  static int Key(int location, int id) { return engine::Prefs::GetInt(EventsView::RedAlertKey(location, id), -1); }

  DataEvents* model = nullptr;
  EventsView* view = nullptr;
  int64_t now = 0;
  Json answer = Json::object();
  std::string instant = "{}";
  std::shared_ptr<GaragePrepareMissionBase> raced;
};

// ---------------------------------------------------------------- the model

TEST_F(EventsTest, ParsingKeepsOrderAndLeavesTheListAloneWithoutEvents) {
  model->ParseJson(Answer({{1, {Event(11, 1, 2, 3, {1, 0})}}, {2, {Event(13, 1, 2, 0)}}}));
  ASSERT_EQ(model->events.size(), 2u);
  EXPECT_EQ(model->events[1]->locationID, 2);
  EXPECT_EQ(model->events[0]->eventDataLevels.at(0).starsComplete, 1);

  struct Case {
    const char* name;
    Json json;
    std::vector<int> ids;
  } cases[] = {
      {"no properties", Json::object(), {11, 13}},
      {"no Events array", Json{{"Other", 1}}, {11, 13}},
      {"a location without Data",
       Json::parse(R"({"Events":[{"Location":1},{"Location":2,"Data":[{"ID":13}]}]})"),
       {13}},
      {"an empty list", Json{{"Events", Json::array()}}, {}},
  };
  testio::GameLogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from 11 and 13, so the ids left afterwards show whether the answer
    // was taken or ignored. A location without "Data" adds nothing, but the one after it is still
    // read, which leaves 13.
    model->ParseJson(Answer({{1, {Event(11, 1, 2, 3)}}, {2, {Event(13, 1, 2, 0)}}}));
    model->ParseJson(c.json);
    std::vector<int> ids;
    for (auto& e : model->events) ids.push_back(e->eventID);
    EXPECT_EQ(ids, c.ids);
  }
  // Without a tries record an event is always playable, and its record resets tomorrow.
  model->ParseJson(Answer({{1, {Event(11, 1, 2, std::nullopt)}}}));
  EXPECT_EQ(model->events[0]->heroicData.userTriesLeft, -1);
  EXPECT_EQ(model->events[0]->heroicData.resetTime, EventData::HeroicData::NextServerMidnight());
}

TEST_F(EventsTest, LevelLookupAndStarRaisesAreSafeForUnknownEventsAndLevels) {
  model->ParseJson(Answer({{1, {Event(11, 1, 2, 3, {1, 0})}}}));
  testio::GameLogCapture log;
  EXPECT_EQ(model->GetMissionAtEventAndLevel(99, 1), nullptr);
  EXPECT_EQ(model->GetMissionAtEventAndLevel(11, 7), nullptr);
  EXPECT_TRUE(Logged(log, "Database don't find mission by Event 11 level 7"));
  EXPECT_TRUE(Logged(log, "Event 99"));
  // A raise for an event that is not in the list has to return without touching anything.
  model->RaiseLevelStars(99, 1, 2);
  // Level 1 already has one star; a raise to 0 is a worse result and is dropped, whereas level 2
  // goes from 0 to 2 below.
  model->RaiseLevelStars(11, 1, 0);
  EXPECT_EQ(model->GetMissionAtEventAndLevel(11, 1)->starsComplete, 1) << "stars never go down";
  model->RaiseLevelStars(11, 2, 2);
  EXPECT_EQ(model->GetMissionAtEventAndLevel(11, 2)->starsComplete, 2);
}

// The answer is applied as a whole or not at all: fuel, powder, tries and reward belong to one
// race, and an answer that lacks a part must not change the others.
TEST_F(EventsTest, AnInstantRaceAnswerChangesThatEventsTriesOrNothingAtAll) {
  auto* race = dm->GetDataModel<DataCompainRaceAutoFinish>();
  auto* money = dm->GetDataModel<DataMoney>();
  auto* quests = dm->GetDataModel<DataTextQuest>();
  ASSERT_TRUE(race && money && quests);
  // Quest 2 starts at 0 of 9, so a raise by mistake would be visible at the end and could not be
  // hidden by a reached target.
  quests->ParseJson(Json{{"Quests",
                          {{"ResetTime", now + 86400},
                           {"QuestData", Json::array({{{"ID", 2},
                                                       {"PartsAll", 9},
                                                       {"PartsCompleted", 0},
                                                       {"IsFinished", false},
                                                       {"Loot", Json::array()}}})}}}});
  const std::string full =
      R"({"Energy":{"BenzCur":9,"BenzMax":30,"BenzNextTick":0},"Powder":4,)"
      R"("HeroicData":{"TriesLeft":1,"BuysToday":0,"ResetTime":5},"Loot":[{"ID":2,"SubID":0,"Count":300}]})";
  // The whole answer through the transport; part-answers, which the transport asks for again
  // instead of handing them on, read by the model itself after it.
  struct Case {
    const char* name;
    std::string body;
    bool success;
  } cases[] = {
      {"whole", full, true},
      {"no Energy", R"({"Powder":4,"HeroicData":{"TriesLeft":1},"Loot":[]})", false},
      {"no Powder", R"({"Energy":{},"HeroicData":{"TriesLeft":1},"Loot":[]})", false},
      {"no Loot", R"({"Energy":{},"Powder":4,"HeroicData":{"TriesLeft":1}})", false},
  };
  testio::GameLogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Tries and powder are put back before each case, so every case starts from 3 tries and 9
    // powder and no result can come from the one before.
    model->ParseJson(Answer({{1, {Event(11, 1, 2, 3), Event(12, 1, 2, 3)}}}));
    money->SetPowder(9);
    if (c.success) {
      instant = c.body;
      bool called = false, success = false;
      race->LoadData(
          [&](IData* d) {
            called = true;
            // Success is read inside the callback, where a caller of LoadData would read it.
            success = d->IsSuccess();
          },
          {11, 1, int32_t{1}, Menu::MissionPrepareType::Event});
      RunFor(0.3);
      ASSERT_TRUE(called);
      EXPECT_TRUE(success);
    } else {
      race->ParseJson(Json::parse(c.body));
      EXPECT_FALSE(race->IsSuccess());
    }
    EXPECT_EQ(money->Powder(), c.success ? 4 : 9);
    // The incomplete answers also say one try is left. Still reading 3 shows that the model checks
    // all the parts before it writes the first.
    EXPECT_EQ(model->events[0]->heroicData.userTriesLeft, c.success ? 1 : 3);
    EXPECT_EQ(model->events[1]->heroicData.userTriesLeft, 3) << "another event keeps its tries";
    EXPECT_EQ(race->loot != nullptr, c.success);
    // The model keeps its reward after a success; without this the failed cases would find the old
    // one and look as if they had paid.
    race->loot = nullptr;
  }
  EXPECT_EQ(quests->FindQuest(2)->Progress(), 0) << "an event's instant race is no campaign win";
}

// ---------------------------------------------------------------- the list

TEST_F(EventsTest, RowsRunFirstThenWaitThenFinishEachSoonestFirstAndHiddenEventsStayOut) {
  Build();
  for (int id : {21, 22, 23, 24, 25}) AddTableEvent(id, 1);
  // Display rows are appended, so the last one is that of event 25. Its static row stays, which
  // shows that one of the two is not enough.
  dm->eventDatabase->eventInfos.erase(dm->eventDatabase->eventInfos.end() - 1);  // 25: no display row
  answer = Answer(
      {{2,
        {Event(21, now + 300, now + 900, 2), Event(22, now - 10, now + 5000, 2), Event(23, now - 900, now - 10, 2),
         Event(24, now - 10, now + 1000, 2), Event(25, now - 10, now + 1000, 2)}},
       {1, {Event(11, now - 10, now + 100, 2)}}});
  testio::GameLogCapture log;
  Open(2);
  EXPECT_EQ(RowIds(), (std::vector<int>{24, 22, 21, 23}));
  EXPECT_TRUE(Logged(log, "Event 25 of location 2 has no display or static row; not listed"));
  // Both 24 and 22 are running with tries left, yet the value is 1: it says that there is news,
  // not how many events have it. The call also writes the keys read below, so it has to come
  // first.
  EXPECT_EQ(view->GetRedAlert(2), 1);
  EXPECT_EQ(Key(2, 25), -1) << "no badge points at an event the list does not show";
  EXPECT_EQ(Key(2, 24), 1);

  // A shorter answer reuses rows: the surplus row hides and no row keeps an old title.
  answer = Answer({{2, {Event(22, now - 10, now + 5000, 2)}}});
  // Opens the view itself while its window is still up, so the rows built for four events are
  // there to be reused for one.
  view->Open();
  RunFor(0.3);
  ASSERT_EQ(RowIds(), (std::vector<int>{22}));
  EXPECT_EQ(Row(22)->GetEventTimer()->GetEventTimeState(), EventTimeState::Ready);
}

// What follows a run depends on the event. One without a known next run waits with its timer
// stopped, while a periodical one goes on ticking towards a predicted start.
TEST_F(EventsTest, AFirstLocationEventThatFinishesWaitsForItsNextRunAndStopsTicking) {
  Build();
  answer = Answer({{1, {Event(11, now - 10, now + 60, 3)}}, {2, {Event(13, now - 10, now + 60, 2)}}});
  Open(1);
  auto* row = Row(11);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->IsPlayable());
  // 120,000 ms is 120 seconds, past the end of the run at now + 60.
  clock->Advance(120'000);
  // Ticked by hand so that the timer sees the new time at once, without a wait for its next turn.
  row->GetEventTimer()->Tick();
  EXPECT_EQ(row->GetEventTimer()->GetEventTimeState(), EventTimeState::Waiting);
  EXPECT_FALSE(row->GetEventTimer()->IsTicking());
  EXPECT_FALSE(row->IsPlayable());
  // A periodical event of the second location counts down to its predicted next run instead.
  Open(2);
  auto* periodical = Row(13);
  ASSERT_NE(periodical, nullptr);
  EXPECT_EQ(periodical->GetEventTimer()->GetEventTimeState(), EventTimeState::Waiting);
  EXPECT_TRUE(periodical->GetEventTimer()->IsTicking());
  // The next start is the old start plus the period of 172800 seconds, which is two days. It is
  // counted from the start of the run and not from its end or from the current time.
  EXPECT_EQ(periodical->GetEventTimer()->StartTime(), now - 10 + 172800);
}

TEST_F(EventsTest, AWaitingEventSaysWhenItOpensWhereNoCountdownOrRunDaysDo) {
  ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
  Build();
  // 12 runs once and has not started; 11 has run days; 13 is periodical with its countdown.
  answer = Answer({{1, {Event(12, now + 7260, now + 90000, 3), Event(11, now + 3600, now + 9000, 3)}},
                   {2, {Event(13, now + 600, now + 900, 2)}}});
  // Tells a line that is shown but empty ("") from one that is missing or switched off
  // ("<hidden>"), since the two mean different things here.
  auto desc = [](EventItem* row) {
    auto* t = row ? row->GetGameObject()->GetTransform().Find("Timer/Desc") : nullptr;
    return t && t->GetGameObject()->ActiveInHierarchy() ? t->GetGameObject()->GetComponent<engine::Text>()->GetText()
                                                        : std::string("<hidden>");
  };
  Open(1);
  // 7260 seconds lie between now and the start. The expected text is built with the game's own
  // formatter, so the test does not depend on how a duration is written.
  EXPECT_EQ(desc(Row(12)), "Opens in " + Timer::GetTimerFormat(7260));
  EXPECT_FALSE(Row(12)->IsPlayable()) << "the row stays closed; only the line is added";
  // A position of 0 means the text begins with "Runs on"; the days after it are left open.
  EXPECT_EQ(desc(Row(11)).rfind("Runs on", 0), 0u) << desc(Row(11));
  // The line counts down with the clock.
  clock->Advance(60'000);
  // After 60,000 ms the remaining time is 7260 - 60 = 7200 seconds.
  Row(12)->GetEventTimer()->Tick();
  EXPECT_EQ(desc(Row(12)), "Opens in " + Timer::GetTimerFormat(7200));
  // Once it has run and is over, no start is known: nothing is said of one.
  answer = Answer({{1, {Event(12, now - 7200, now - 60, 3)}}});
  Open(1);
  EXPECT_EQ(desc(Row(12)), "");
  Open(2);
  EXPECT_EQ(desc(Row(13)), "<hidden>") << "a periodical event shows its countdown instead";
}

// One timer shows one event after another (a reused row, the one level page): each state sets its
// own title, and where no countdown shows (waiting without a period, finished) it sets none, so
// that no "Ends in" of the event shown before heads a clock that is not there.
TEST_F(EventsTest, ATimersTitleIsItsStatesOwnAndEmptyWhereNoCountdownShows) {
  ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
  Build();
  AddTableEvent(21, 1);  // a second-location event that runs once
  // The order of the steps matters: each state with an empty title comes after one that set a
  // title, so a timer that merely left its text alone would still show "Ends in" and fail.
  struct Step {
    const char* name;
    int location;
    Json event;
    EventTimeState state;
    const char* title;
  } steps[] = {
      {"running", 1, Event(11, now - 60, now + 3600, 3), EventTimeState::Ready, "Ends in"},
      {"waiting, not periodical", 1, Event(12, now + 7200, now + 90000, 3), EventTimeState::Waiting, ""},
      {"running again", 1, Event(11, now - 60, now + 3600, 3), EventTimeState::Ready, "Ends in"},
      {"waiting, periodical", 2, Event(13, now + 600, now + 900, 2), EventTimeState::Waiting, "Starts in"},
      {"running, second location", 2, Event(21, now - 60, now + 3600, 2), EventTimeState::Ready, "Ends in"},
      {"finished, second location", 2, Event(21, now - 900, now - 60, 2), EventTimeState::Finished, ""},
  };
  auto title = [](EventTimer* timer) {
    auto* t = timer ? timer->GetGameObject()->GetTransform().Find("Title") : nullptr;
    return t && t->GetGameObject()->ActiveInHierarchy() ? t->GetGameObject()->GetComponent<engine::Text>()->GetText()
                                                        : std::string("<hidden>");
  };
  // The whole sequence runs once over list rows and once over the level page, because both use the
  // same kind of timer but reach it in different ways.
  for (const char* place : {"row", "level page"}) {
    for (const auto& s : steps) {
      SCOPED_TRACE(testing::Message() << place << ", " << s.name);
      answer = Answer({{s.location, {s.event}}});
      const int id = s.event.value("ID", 0);
      EventTimer* timer = nullptr;
      if (std::string(place) == "row") {
        Open(s.location);
        timer = Row(id) ? Row(id)->GetEventTimer() : nullptr;
      } else {
        // With an event id the screen opens on the level page, whose info panel has a timer of its
        // own.
        Open(s.location, id);
        auto* info = view->GetEventLevels() ? view->GetEventLevels()->GetEventLevelsInfo() : nullptr;
        timer = info ? info->GetEventTimer() : nullptr;
      }
      ASSERT_NE(timer, nullptr);
      EXPECT_EQ(timer->GetEventTimeState(), s.state);
      EXPECT_EQ(title(timer), s.title);
    }
  }
}

TEST_F(EventsTest, TheBadgeKeyGoesNewCheckedAndOldAndUnlimitedTriesNeverRaiseIt) {
  Build();
  answer = Answer({{1, {Event(11, now - 10, now + 600, 3), Event(12, now - 10, now + 600, -1)}}});
  Open(1);
  // Opening the list does not write the key; the first question for the location's badge does,
  // which is why it turns to 1 only after the next line.
  EXPECT_EQ(Key(1, 11), -1);
  EXPECT_EQ(view->GetRedAlert(1), 1);
  EXPECT_EQ(Key(1, 11), 1);
  EXPECT_EQ(Key(1, 12), -1) << "unlimited tries alone do not make the event news";
  EXPECT_EQ(view->GetRedAlert(1), 1) << "still new until its row is opened";
  // A location without events in the answer has no news, and asking for it must not switch the
  // screen over to it.
  EXPECT_EQ(view->GetRedAlert(2), 0);
  EXPECT_EQ(view->EventOI()->locationId, 1) << "asking for a location leaves the screen's open-info alone";
  // The key was written after the rows were built, so the screen is opened again for the row to
  // show its badge.
  Open(1);
  EXPECT_TRUE(Row(11)->IsRedAlertShown());
  EXPECT_TRUE(Row(12)->IsPlayable());
  // Opening the event is what marks it as checked: the key goes from 1 to 0 and the badges of the
  // row and of the location both go out.
  Row(11)->Click();
  EXPECT_EQ(Key(1, 11), 0);
  EXPECT_FALSE(Row(11)->IsRedAlertShown());
  EXPECT_EQ(view->GetRedAlert(1), 0);
  // 700,000 ms is 700 seconds, past the end of both runs at now + 600.
  clock->Advance(700'000);
  EXPECT_EQ(view->GetRedAlert(1), 0);
  // The key is removed, not left at 0, once the run is over. A 0 that stayed would keep the next
  // run of the same event silent.
  EXPECT_EQ(Key(1, 11), -1) << "the next run is announced again";
}

// ---------------------------------------------------------------- the level page

TEST_F(EventsTest, LevelStatesFollowStarsTriesCarsAndTheEventsRun) {
  Build();
  AddTableEvent(31, 3);
  AddTableEvent(32, 3);
  // Meets the tables' demand of level 1 and one star exactly, so the cases differ only in stars,
  // tries and run.
  Car(1, 1, 1);
  struct Case {
    const char* name;
    int location;
    Json event;
    std::vector<EventLevelState> states;
    std::vector<bool> instant;
  } cases[] = {
      {"level 2 has stars",
       1,
       Event(31, now - 10, now + 600, 3, {0, 1, 0}),
       {EventLevelState::Ready, EventLevelState::Ready, EventLevelState::Ready},
       {false, false, false}},
      {"level 3 has stars",
       1,
       Event(31, now - 10, now + 600, 3, {0, 0, 2}),
       {EventLevelState::Ready, EventLevelState::Lock, EventLevelState::Ready},
       {false, false, true}},
      {"nothing won",
       1,
       Event(31, now - 10, now + 600, 3, {0, 0, 0}),
       {EventLevelState::Ready, EventLevelState::Lock, EventLevelState::Lock},
       {false, false, false}},
      {"first location, all won",
       1,
       Event(31, now - 10, now + 600, 3, {2, 2, 2}),
       {EventLevelState::Ready, EventLevelState::Ready, EventLevelState::Ready},
       {true, true, true}},
      {"second location, all won",
       2,
       Event(32, now - 10, now + 600, 3, {2, 2, 2}),
       {EventLevelState::Complete, EventLevelState::Complete, EventLevelState::Complete},
       {false, false, false}},
      {"no tries",
       1,
       Event(31, now - 10, now + 600, 0, {1, 0, 0}),
       {EventLevelState::NoTries, EventLevelState::NoTries, EventLevelState::Lock},
       {false, false, false}},
      {"unlimited tries",
       1,
       Event(31, now - 10, now + 600, -1, {1, 0, 0}),
       {EventLevelState::Ready, EventLevelState::Ready, EventLevelState::Lock},
       {false, false, false}},
      {"not started",
       1,
       Event(31, now + 60, now + 600, 3, {1, 0, 0}),
       {EventLevelState::TimerWait, EventLevelState::TimerWait, EventLevelState::TimerWait},
       {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer = Answer({{c.location, {c.event}}});
    Open(c.location, c.event["ID"].get<int>());
    ASSERT_EQ(view->ViewState(), EventsViewState::Levels);
    EXPECT_EQ(States(), c.states);
    // The instant race needs two stars in these cases: a level with one star does not offer it,
    // and neither does a completed level of the second location, even with two.
    EXPECT_EQ(Instants(), c.instant);
    if (c.location == 2) {
      // Goes back to the list without a new load to look at the row of the same event. It still
      // runs and has tries left, but with every level complete there is no badge.
      view->ChangeViewState(EventsViewState::Events);
      EXPECT_FALSE(Row(32)->IsRedAlertShown()) << "nothing left to play";
    }
  }
  // Without a qualifying car every open level says so.
  Car(1, 1, 0);
  // The car now has 0 stars where 1 is asked for. Levels 1 and 2 turn to NoReq, while level 3
  // stays locked, because a lock counts before the cars.
  answer = Answer({{1, {Event(31, now - 10, now + 600, 3, {1, 0, 0})}}});
  Open(1, 31);
  EXPECT_EQ(States(),
            (std::vector<EventLevelState>{EventLevelState::NoReq, EventLevelState::NoReq, EventLevelState::Lock}));
}

// Follows one race out of the screen and back: the mission carries the link to the events screen,
// the outcome is put into that link, and opening the screen again with the link's open-info pays
// it out.
TEST_F(EventsTest, ANormalRaceHandsTheSelectCarScreenAnEventMissionOfQualifyingCars) {
  Build();
  AddTableEvent(31, 2, {2, 1, 3});
  Car(1, 1, 1);
  // Below the asked level and stars, so car 2 drops out of {2, 1, 3}. Cars 1 and 3 are left in the
  // order of the table.
  Car(2, 0, 0);
  Car(3, 4, 2);
  answer = Answer({{1, {Event(31, now - 10, now + 600, 3, {1, 0})}}});
  Open(1, 31);
  ASSERT_NE(Level(2), nullptr);
  // Level 2 can be raced because level 1 has a star.
  Level(2)->NormalRace();
  auto mission = std::dynamic_pointer_cast<EventGPM>(raced);
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->eventID, 31);
  EXPECT_EQ(mission->missionID, 2);
  EXPECT_EQ(mission->countBots, 1);
  EXPECT_EQ(mission->missionInfo.mapID, 2);
  EXPECT_EQ(mission->missionInfo.carIds, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(mission->parentView->viewType, ViewType::Events);
  EXPECT_FALSE(view->IsOpened());
  // The open-info keeps the level, so the screen still knows which one was raced when it comes
  // back.
  EXPECT_EQ(view->EventOI()->levelId, 2);

  // The race's outcome comes back in the screen's link: the win screen, quest 20, a reload.
  auto* quests = dm->GetDataModel<DataTextQuest>();
  quests->ParseJson(Json{{"Quests",
                          {{"ResetTime", now + 86400},
                           {"QuestData", Json::array({{{"ID", 20},
                                                       {"PartsAll", 9},
                                                       {"PartsCompleted", 0},
                                                       {"IsFinished", false},
                                                       {"Loot", Json::array()}}})}}}});
  Menu::Race::RaceOutcome outcome;
  outcome.stars = 2;
  outcome.loot = std::make_shared<Menu::Loot>(
      std::make_shared<Menu::LootElement>(Menu::LootElement{Menu::ResType::Silver, 0, 50}));
  ASSERT_TRUE(EventsView::DeliverOutcome(mission->parentView, outcome));
  // Counted before the screen reopens, so the difference below is the one reload caused by coming
  // back.
  const int loads = Sent("/userdata/events");
  // It has to be the open-info of the mission's own link: a new one would not hold the outcome
  // delivered above.
  ui->OpenWindow(ViewType::Events, mission->parentView->openInfo, nullptr);
  RunFor(0.3);
  EXPECT_TRUE(ui->GetViewController(ViewType::WinReward)->IsOpened());
  EXPECT_EQ(quests->FindQuest(20)->Progress(), 1);
  EXPECT_EQ(Sent("/userdata/events"), loads + 1);
  EXPECT_EQ(view->ViewState(), EventsViewState::Levels) << "the event stays open after its race";
}

// The screen is locked while an instant race is under way, so each way out has to unlock it: the
// paid race, the closed popup, and the case in which no popup can open.
TEST_F(EventsTest, AnInstantRacePaysThroughTheWinScreenAndNeedsPowder) {
  Build();
  AddTableEvent(31, 1);
  Car(1, 1, 1);
  auto* money = dm->GetDataModel<DataMoney>();
  // Two stars, because the level offers the instant race only from there on.
  answer = Answer({{1, {Event(31, now - 10, now + 600, 3, {2})}}});
  instant = R"({"Energy":{"BenzCur":9,"BenzMax":30,"BenzNextTick":0},"Powder":0,)"
            R"("HeroicData":{"TriesLeft":2,"BuysToday":0,"ResetTime":5},"Loot":[{"ID":2,"SubID":0,"Count":300}]})";
  money->SetPowder(1);
  Open(1, 31);
  Level(1)->InstantlyRace();
  RunFor(0.5);
  EXPECT_EQ(Sent("/mission/auto"), 1);
  // The powder is the answer's figure of 0, which here equals the 1 set above less the race's
  // cost.
  EXPECT_EQ(money->Powder(), 0);
  EXPECT_TRUE(ui->GetViewController(ViewType::WinReward)->IsOpened());
  EXPECT_FALSE(view->IsViewLock());
  ui->CloseWindow(ViewType::WinReward, false);

  // Without powder: the buy-fuel popup while today's purchases last, its close unlocks; once
  // they are used up nothing opens and the screen unlocks at once.
  const int rows = dm->energyBuyPriceDatabase->GetCount(Menu::ResType::Benzin);
  ASSERT_GT(rows, 0);
  auto* fuel = ui->GetViewController(ViewType::PopupFuelEmpty);
  for (int taken : {0, rows}) {
    SCOPED_TRACE(taken);
    dm->GetDataModel<DataChests>()->ParseJson(
        engine::Json{{"Chests", {{{"Type", "ChestVar_Benzin"}, {"CurrentStatus", taken}}}}});
    Open(1, 31);
    Level(1)->InstantlyRace();
    // Still the one request of the first race; the powder is checked before anything is sent.
    EXPECT_EQ(Sent("/mission/auto"), 1) << "no request without powder";
    EXPECT_EQ(fuel->IsOpened(), taken < rows);
    EXPECT_EQ(view->IsViewLock(), taken < rows);
    if (fuel->IsOpened()) {
      auto info = std::dynamic_pointer_cast<PopupFuelEmptyOpenInfo>(fuel->GetParamAvailable());
      ASSERT_TRUE(info && info->onClose);
      ui->CloseWindow(ViewType::PopupFuelEmpty, false);
      info->onClose();
      EXPECT_FALSE(view->IsViewLock());
    }
  }
}

// The unlock normally hangs on the popup's close callback. With no popup to close, nobody would
// ever call it, so the screen has to let go by itself.
TEST_F(EventsTest, WithoutTheBuyFuelPopupAnInstantRaceWithoutPowderUnlocksAtOnce) {
  Build(false);
  AddTableEvent(31, 1);
  Car(1, 1, 1);
  dm->GetDataModel<DataMoney>()->SetPowder(0);
  answer = Answer({{1, {Event(31, now - 10, now + 600, 3, {2})}}});
  Open(1, 31);
  testio::GameLogCapture log;
  Level(1)->InstantlyRace();
  EXPECT_FALSE(view->IsViewLock());
  EXPECT_TRUE(Logged(log, "buy-fuel popup is not in the game"));
}

// ---------------------------------------------------------------- the popups

TEST_F(EventsTest, TheRequiredCarsPopupCountsQualifyingCarsAndScrollsFromFourCars) {
  Build();
  auto* popup = dynamic_cast<PopupEventCarsRequire*>(ui->GetViewController(ViewType::PopupEventCarsRequire));
  ASSERT_NE(popup, nullptr);
  auto text = [&](const char* path) {
    return popup->GetTransform().Find(path)->GetGameObject()->GetComponent<engine::Text>();
  };
  Car(1, 10, 3, 2);
  // Car 2 misses the demand by one level and car 3 by one star, so only car 1 counts: lists with
  // it read 1/1, the list of 2 and 3 reads 0/1.
  Car(2, 9, 3, 2);
  Car(3, 10, 2, 2);
  struct Case {
    std::vector<int32_t> cars;
    std::string count;
    bool enough, horizontal;
  } cases[] = {{{1, 2, 3}, "1/1", true, false}, {{2, 3}, "0/1", false, false}, {{1, 2, 3, 4}, "1/1", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cars.size());
    auto info = std::make_shared<PopupECROpenInfo>();
    // The three numbers after the cars are stars, set and level: 3 stars, set 2 and level 10. Set
    // 2 is shown as "3" below.
    info->eventCarReq = {c.cars, 3, 2, 10};
    ui->OpenWindow(ViewType::PopupEventCarsRequire, info, nullptr);
    auto* necessary = text("Panel/Bottom/Necessary");
    EXPECT_NE(necessary->GetText().find(" - " + c.count), std::string::npos) << necessary->GetText();
    EXPECT_EQ(necessary->GetColor().g > 0.6f, c.enough) << "green when enough, red when not";
    EXPECT_EQ(text("Panel/Bottom/Set")->GetText(), "3") << "sets are shown from 1";
    EXPECT_EQ(text("Panel/Bottom/Level")->GetText(), "10");
    // Three cars fit without scrolling; the fourth one turns it on. Whether the cars qualify plays
    // no part in this.
    EXPECT_EQ(popup->CarsScroll()->IsHorizontal(), c.horizontal);
    EXPECT_EQ(popup->CarsScroll()->TileCount(), c.cars.size());
    ui->CloseWindow(ViewType::PopupEventCarsRequire, false);
  }
  // A car the catalogue lacks gets no tile.
  testio::GameLogCapture log;
  auto info = std::make_shared<PopupECROpenInfo>();
  // One known car and one id the catalogue does not have, so a single tile must be left.
  info->eventCarReq = {{1, 987654}, 1, 0, 1};
  ui->OpenWindow(ViewType::PopupEventCarsRequire, info, nullptr);
  EXPECT_EQ(popup->CarsScroll()->TileCount(), 1u);
}

// The way back has to be stored before the windows close, since a click on a car closes both the
// popup and the screen under it.
TEST_F(EventsTest, ACarClickGoesToTheWorkshopAndComingBackReopensThePopup) {
  Build();
  AddTableEvent(31, 2, {1, 2});
  Car(1, 1, 1);
  answer = Answer({{1, {Event(31, now - 10, now + 600, 3, {1, 0})}}});
  Open(1, 31);
  Level(2)->OnInfoClick();
  auto* popup = dynamic_cast<PopupEventCarsRequire*>(ui->GetViewController(ViewType::PopupEventCarsRequire));
  ASSERT_TRUE(popup->IsOpened());
  popup->CarsScroll()->OnCarClick(2);
  auto* workshop = ui->GetViewController(ViewType::Workspace);
  EXPECT_TRUE(workshop->IsOpened());
  EXPECT_FALSE(view->IsOpened());
  EXPECT_FALSE(popup->IsOpened());
  // The events screen is two links back from the workshop, and closing the workshop follows that
  // chain.
  ASSERT_EQ(workshop->GetParentView()->previous->viewType, ViewType::Events);
  // The second argument asks for the way back: with true the screens before it return, while the
  // calls with false elsewhere just close a window.
  ui->CloseWindow(ViewType::Workspace, true);
  RunFor(0.3);
  EXPECT_TRUE(view->IsOpened());
  EXPECT_EQ(view->ViewState(), EventsViewState::Levels);
  EXPECT_TRUE(popup->IsOpened()) << "the popup of the same level opens again";
  EXPECT_EQ(popup->EcrOpenInfo()->eventCarReq.listCarIds, (std::vector<int32_t>{1, 2}));
  // The request to reopen the popup is used up once it has been met, so the next plain opening of
  // the screen shows no popup.
  EXPECT_FALSE(view->EventOI()->isOpenPopupEventCarsRequire);
}

// Rewards of the same kind and id become one element whose count holds a range as minimum * 100000
// + maximum. 100 and 500 give 10000500, and an entry that is already a range is widened: 2 to 300
// with 500 gives 200500. Equal counts stay a plain number, as with gold 5 and 5.
TEST_F(EventsTest, EventRewardsMergeIntoRangesInOrderOfFirstAppearance) {
  using Menu::ResType;
  auto loot = [](std::vector<Menu::LootElement> elements) {
    auto l = std::make_shared<Menu::Loot>();
    for (auto& e : elements) l->AddRes(std::make_shared<Menu::LootElement>(e));
    return l;
  };
  struct Level {
    std::vector<Menu::LootElement> percented, random;
  };
  // The last two cases are those in which no range can be written. A maximum of 100000 does not
  // fit below the factor, and 30000 * 100000 + 90000 = 3000090000 is above the 32-bit limit of
  // 2147483647. Both fall back to the maximum alone.
  struct Case {
    const char* name;
    std::vector<Level> levels;
    std::vector<Menu::LootElement> merged;
  } cases[] = {
      {"100 and 500",
       {{{{ResType::Silver, 0, 100}}, {}}, {{{ResType::Silver, 0, 500}}, {}}},
       {{ResType::Silver, 0, 100 * 100000 + 500}}},
      {"300 alone", {{{{ResType::Silver, 0, 300}}, {}}}, {{ResType::Silver, 0, 300}}},
      {"500 then 2 to 300",
       {{{{ResType::Silver, 0, 500}}, {}}, {{}, {{ResType::Silver, 0, 2 * 100000 + 300}}}},
       {{ResType::Silver, 0, 2 * 100000 + 500}}},
      {"kinds apart, first seen first",
       {{{{ResType::Gold, 0, 5}}, {{ResType::Shard, 3, 4}}}, {{{ResType::Shard, 3, 9}, {ResType::Gold, 0, 5}}, {}}},
       {{ResType::Gold, 0, 5}, {ResType::Shard, 3, 4 * 100000 + 9}}},
      {"a maximum too large for a range",
       {{{{ResType::Silver, 0, 10}}, {}}, {{{ResType::Silver, 0, 100000}}, {}}},
       {{ResType::Silver, 0, 100000}}},
      {"a range past 32 bits",
       {{{{ResType::Silver, 0, 30000}}, {}}, {{{ResType::Silver, 0, 90000}}, {}}},
       {{ResType::Silver, 0, 90000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Menu::Static::EvStatic st;
    for (const auto& l : c.levels) {
      Menu::Static::EvLevelsStatic row;
      // An empty list leaves the level without that reward object, so the merge also meets levels
      // that have only one of the two.
      if (!l.percented.empty()) row.percentedLoot = loot(l.percented);
      if (!l.random.empty()) row.randomLoot = loot(l.random);
      st.evLevelsStatics.push_back(row);
    }
    auto merged = PopupEventRewards::CalculateLoot(st);
    // Fatal on purpose: the loop below indexes the merged list by the expected size.
    ASSERT_EQ(merged->resOnTypes.size(), c.merged.size());
    for (size_t i = 0; i < c.merged.size(); ++i) {
      EXPECT_EQ(merged->resOnTypes[i]->resType, c.merged[i].resType);
      EXPECT_EQ(merged->resOnTypes[i]->elId, c.merged[i].elId);
      EXPECT_EQ(merged->resOnTypes[i]->elCount, c.merged[i].elCount);
    }
  }
}

TEST_F(EventsTest, TheRewardPopupShowsTheEventsRewardsAndItsButtonOpensTheEvent) {
  Build();
  answer = Answer({{1, {Event(11, now - 10, now + 600, 3, {0, 0})}}});
  // Opened without an event, so the id found in the open-info at the end can only come from the
  // popup's button.
  Open(1);
  Row(11)->OnInfoClick();
  auto* popup = dynamic_cast<PopupEventRewards*>(ui->GetViewController(ViewType::PopupEventReward));
  ASSERT_TRUE(popup->IsOpened());
  // Event 11 pays silver 300 and 500 and shards of car 2, 5 and 8.
  ASSERT_EQ(popup->GetLoot()->resOnTypes.size(), 2u);
  // 300 and 500 silver are packed as 30000500, and 5 and 8 shards below as 500008.
  EXPECT_EQ(popup->GetLoot()->resOnTypes[0]->elCount, 300 * 100000 + 500);
  EXPECT_EQ(popup->GetLoot()->resOnTypes[1]->elCount, 5 * 100000 + 8);
  // The button closes the popup and leads from the list to the level page of the event whose
  // rewards were shown.
  popup->OnClick();
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_EQ(view->ViewState(), EventsViewState::Levels);
  EXPECT_EQ(view->EventOI()->eventId, 11);
}

}  // namespace
