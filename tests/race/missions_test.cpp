// The mode mission objects: what each mode sends with its start and finish, what the finish
// answer changes in the mode models and hands to the parent view, the tutorial's fast race
// that sends nothing, and the marathon's excluded cars on the device.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/CampaignTables.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "modes/DataCompain.h"
#include "modes/DataEvents.h"
#include "modes/DataMarathon.h"
#include "modes/DataTextQuest.h"
#include "modes/DataTournament.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/EventGPM.h"
#include "race/missions/MarathonGPM.h"
#include "race/missions/MissionOutcome.h"
#include "race/missions/RaduderaGPM.h"
#include "support/race/RaceFixture.h"
#include "ui/ParentView.h"

namespace {

using Menu::MissionPrepareType;
using Menu::Race::OutcomeTarget;
using Menu::Race::RaceOutcome;
using racetest::Bot;
using racetest::StraightTrack;
using racetest::TrackFile;
using testnet::FakeWebClient;
using testnet::Reply;

// Runs real mission objects and data models against a scripted web client, with only the menu
// above them replaced by a recorder. A test builds a mission, makes its race the pending one with
// Record, sends it with Finish, and then checks three places: the form that went out, the outcomes
// handed to the menu, and the models the answer should have changed.
class Missions : public racetest::RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    // The menu above the missions, as the test watches it; the campaign progress and the
    // marathon are the real models.
    struct Menu_ : Menu::Race::MissionMenuHooks {
      // DeliverOutcome and OpenWinScreen use this pointer without a check, so it has to be set
      // before the menu is installed as the hook.
      Missions* t = nullptr;
      int ParentViewType(const ParentView&) override { return 3; }
      // The returned link is the one the mission goes on with: replaceLink if a test has set it,
      // otherwise the parent that came in. The tournament test relies on this to see its
      // parentView exchanged.
      std::pair<std::shared_ptr<ParentView>, OutcomeTarget> DeliverOutcome(std::shared_ptr<ParentView> parent,
                                                                           const RaceOutcome& o) override {
        t->outcomes.push_back(o);
        return {t->replaceLink ? t->replaceLink : parent, t->target};
      }
      void OpenWinScreen(const RaceOutcome& o, std::shared_ptr<ParentView>) override {
        t->winScreens.push_back(o);
        // The order can only be seen at this moment. Once the send is over, the callback count
        // would be 1 whichever of the two came first.
        t->callbackBeforeWin = t->finishCallbacks > 0;
      }
    };
    auto menu = std::make_shared<Menu_>();
    menu->t = this;
    engine::Hook<Menu::Race::MissionMenuHooks>::Install(menu);
    campaigns = dm->GetDataModel<DataCompain>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so Campaign and Recorded can
    // use the pointer without a check.
    ASSERT_NE(campaigns, nullptr);
    LoadQuests();
  }

  /// Today's quests: every quest a race raises, none of them started, with room to count.
  void LoadQuests() {
    engine::Json list = engine::Json::array();
    // With 1000 parts to fill, the small steps raised here (6 at most) cannot complete a quest.
    // Starting from 0 makes the absolute progress in a report equal to what the races since the
    // load have added.
    for (int id : {2, 4, 7, 15, 17, 19})
      list.push_back({{"ID", id}, {"IsFinished", false}, {"PartsAll", 1000}, {"PartsCompleted", 0}, {"Loot", {}}});
    auto* quests = dm->GetDataModel<DataTextQuest>();
    ASSERT_NE(quests, nullptr);
    quests->ParseJson({{"Quests", {{"ResetTime", 99}, {"QuestData", list}}}});
    // Reports sent before this load are skipped by Raised. A test that loads the quests again for
    // each of its cases therefore gets only that case's reports.
    questsReported = SentTo("/quest/complete").size();
  }
  /// The quests raised since the list was loaded: (quest, absolute progress) of each report.
  std::vector<std::pair<int, int>> Raised() {
    Frames(20);  // the reports go out one at a time after the answer that raised them
    std::vector<std::pair<int, int>> out;
    auto sent = SentTo("/quest/complete");
    // The pairs keep the order of sending, so a comparison with an expected list checks the order
    // of the reports too.
    for (size_t i = questsReported; i < sent.size(); ++i)
      out.emplace_back(std::stoi(FakeWebClient::Field(*sent[i], "QuestID")),
                       std::stoi(FakeWebClient::Field(*sent[i], "Progress")));
    return out;
  }

  /// A pending race record of the mission with a finished result.
  void Record(std::shared_ptr<GaragePrepareMissionBase> mission, bool withSamples = true) {
    auto record = std::make_shared<CrossGameplayData>();
    record->SetGPM(mission);
    record->listRace->mapID = 3;
    // The values differ from one another, so a form field filled from the wrong source shows up:
    // map 3, car 7, time 61234, place 4.
    RaceFinish& f = *record->raceComplete;
    f.carID = 7;
    f.secontFinish = 61234;
    f.rankFinish = 4;
    // Both flags are set for every mode, and it is the mode that decides what becomes of them: the
    // campaign and the marathon send failure 3 and boost 1, the event and the tournament send 0
    // for both.
    f.isExit = true;
    f.isBoostTaked = true;
    // One sample is enough for the form to carry a track; with none, the marathon sends "0" in its
    // place.
    if (withSamples) f.carStampBehaviurs->emplace_back(0.f, engine::Vector2{1, 2}, TrackQuaternion::FromZDegrees(0));
    CrossSceneData::CreateGameplayData(record);
  }

  /// Sends the pending record's result; the form of the request.
  std::shared_ptr<WebRequest> Finish(GaragePrepareMissionBase& mission, const std::string& answer, bool* ok = nullptr) {
    // The answer is queued before the request is made, so that it is there when the request asks
    // for it.
    web->script.push_back(Reply::Ok(answer));
    // Without this reset a second Finish in the same test would see the first one's callback and
    // stop waiting at once.
    finishCallbacks = 0;
    mission.FinishRequestToServer([this, ok](bool success) {
      ++finishCallbacks;
      if (ok) *ok = success;
    });
    Until([&] { return finishCallbacks > 0; }, 10);
    // The wait ends as soon as the count is above zero, so this also catches a callback that was
    // called twice by then.
    EXPECT_EQ(finishCallbacks, 1);
    // Earlier finish requests of the same test are still in the list, so the last one is taken.
    // The result is null when none went out, and tests that read the form assert on that first.
    auto sent = SentTo("/mission/finish");
    return sent.empty() ? nullptr : sent.back();
  }

  // The form's Data field is itself JSON text, so it is parsed after being taken out of the form.
  static engine::Json Data(const WebRequest& r) { return engine::Json::parse(FakeWebClient::Field(r, "Data")); }

  // The two hook calls fill separate lists: a result delivered to the parent view goes to
  // outcomes, a win screen opened directly, as the fast race does, goes to winScreens.
  std::vector<RaceOutcome> outcomes, winScreens;
  // While this is null, the mission gets its own parent back.
  std::shared_ptr<ParentView> replaceLink;
  OutcomeTarget target = OutcomeTarget::Campaign;
  size_t questsReported = 0;
  DataCompain* campaigns = nullptr;
  /// A campaign's levels raced so far, with no stars and no tries record.
  void Campaign(int id, std::vector<int> levels) {
    // No HeroicData is given, so the tries of each level are whatever the model starts with. Tests
    // that compare them take a Recorded snapshot first.
    engine::Json list = engine::Json::array();
    for (int l : levels) list.push_back({{"Lev", l}, {"Stars", 0}});
    campaigns->ParseJson(engine::Json{{"Campaigns", {{{"ID", id}, {"Levels", list}}}}});
  }
  /// A level's stars and tries record in the campaign progress.
  std::array<int, 4> Recorded(int id, int level) {
    auto* m = campaigns->GetMission(id, level);
    // A level the model does not know gives -9 in every place, a value no test names as expected,
    // instead of a null dereference. The order is stars, tries left, bought today, reset time.
    if (!m) return {-9, -9, -9, -9};
    const auto& h = m->HeroicDataInfo();
    return {m->UserStars(), h.userTriesLeft, h.buyedToday, static_cast<int>(h.resetTime)};
  }
  int finishCallbacks = 0;
  bool callbackBeforeWin = false;
};

std::shared_ptr<ParentView> Lobby() { return std::make_shared<ParentView>(nullptr); }

// One row of the table below. It holds a maker instead of a mission, so each mission is built only
// when its row runs.
struct ResultCase {
  const char* mode;
  std::function<std::shared_ptr<GaragePrepareMissionBase>()> make;
  bool samples;
  // expected
  const char* id;
  const char* level;
  int failStatus, boost;
  // A missing track is sent as "0" and not left out, since the Track key is required in every row.
  bool hasTrack;
  size_t bots;
};

// Every row sends the same recorded race, apart from the samples, so differences between the forms
// come from the mode itself.
TEST_F(Missions, EachModeSendsItsOwnResultFields) {
  // The marathon row gets these two opponents as well and must still send an empty Bots list.
  auto withBots = [](std::shared_ptr<GaragePrepareMissionBase> m) {
    PrepareBotForRace a, b;
    a.idBot = 41;
    b.idBot = 42;
    m->GetMission().prepareBotsForRace = {a, b};
    return m;
  };
  // After the maker a row reads samples, id, level, failStatus, boost, hasTrack, bots. The
  // campaign row thus expects campaign "3", level "12", failure 3, boost 1, a track and two bots.
  // The marathon has no campaign number of its own here and goes out as "30".
  const ResultCase cases[] = {
      {"campaign",
       [&] {
         auto m = std::make_shared<Menu::Race::CompainGPM>();
         m->compaignId = 3;
         m->compaignLevel = 12;
         return withBots(m);
       },
       true, "3", "12", 3, 1, true, 2},
      {"event",
       [&] {
         auto m = std::make_shared<EventGPM>();
         m->eventID = 11;
         m->missionID = 2;
         return withBots(m);
       },
       true, "11", "2", 0, 0, true, 2},
      {"tournament",
       [&] {
         auto m = std::make_shared<TournamentGPM>();
         m->ID = 5;
         m->missionID = 1;
         return withBots(m);
       },
       true, "5", "1", 0, 0, true, 2},
      {"marathon",
       [&] {
         auto m = std::make_shared<Menu::Garage::MarathonGPM>();
         m->levelId = 4;
         return withBots(m);
       },
       true, "30", "4", 3, 1, true, 0},
      {"marathon without samples",
       [&] {
         auto m = std::make_shared<Menu::Garage::MarathonGPM>();
         m->levelId = 4;
         return m;
       },
       false, "30", "4", 3, 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    auto mission = c.make();
    Record(mission, c.samples);
    auto sent = Finish(*mission, R"({"Stars":0})");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(FakeWebClient::Field(*sent, "CampaignID"), c.id);
    EXPECT_EQ(FakeWebClient::Field(*sent, "Level"), c.level);
    EXPECT_EQ(FakeWebClient::Field(*sent, "Video"), "0");
    engine::Json data = Data(*sent);
    // The keys are compared as one list, so a missing key, an extra one and a changed order all
    // fail.
    std::vector<std::string> keys;
    for (auto& [k, v] : data.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"MapID", "CarID", "Time", "Place", "Track", "IsBoostUsed", "FailStatus",
                                              "PercCompleted", "Bots"}));
    EXPECT_EQ(data["MapID"], 3);
    EXPECT_EQ(data["CarID"], 7);
    EXPECT_EQ(data["Time"], 61234);
    EXPECT_EQ(data["Place"], 4);
    // Leaving from the preparation window is failure 3 in the campaign and the marathon; the
    // event and the tournament leave the failure and the boost at 0.
    EXPECT_EQ(data["FailStatus"], c.failStatus);
    EXPECT_EQ(data["IsBoostUsed"], c.boost);
    EXPECT_EQ(data["Track"] != "0", c.hasTrack) << data["Track"];
    EXPECT_EQ(data["Bots"].size(), c.bots);
    // Drops the pending record, so the next row starts from its own.
    CrossSceneData::DeleteCrossGameplayData();
  }
}

// The record has a sample here, so the "0" sent as the track can only come from isSaveTrack.
TEST_F(Missions, MarathonKeepsNoTrackWhenTheRecordDropsIt) {
  auto m = std::make_shared<Menu::Garage::MarathonGPM>();
  m->levelId = 2;
  m->parentView = Lobby();
  Record(m);
  // These changes come after Record, which builds a new result with place 4 and would undo them.
  CrossSceneData::GetCrossGameplayData()->raceComplete->isSaveTrack = false;
  CrossSceneData::GetCrossGameplayData()->raceComplete->rankFinish = 2;
  // Two values travel separately: the recorded place 2 ends up in userFinishRank, while the win is
  // reported with the answer's two stars.
  auto sent = Finish(*m, R"({"Stars":2,"Level":2,"MaratonData":{"Completed":2}})");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(Data(*sent)["Track"], "0");
  EXPECT_EQ(m->userFinishRank, 2);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].isWin);
  EXPECT_EQ(outcomes[0].mode, MissionPrepareType::Marathon);
  // The marathon model took the answer's state.
  auto* marathon = dm->GetDataModel<DataMarathon>();
  ASSERT_NE(marathon, nullptr);
  EXPECT_EQ(marathon->missionCompleteCount, 2);
}

TEST_F(Missions, CampaignOutcomeCarriesTheDoubledRewardAndAFailedAnswerNothing) {
  auto m = std::make_shared<Menu::Race::CompainGPM>();
  m->compaignId = 3;
  // Heroic levels are numbered from 1000 up: 1003 is shown to the player as level 3, but the
  // request still carries 1003.
  m->compaignLevel = 1003;
  m->parentView = Lobby();
  EXPECT_EQ(m->VisualLevel(), 3);
  Record(m);
  // One flag on the record has to appear in two places: as Video "1" in the form and as isX2Reward
  // on the delivered loot.
  CrossSceneData::GetCrossGameplayData()->SetX2Reward(true);
  bool ok = false;
  auto sent = Finish(*m, R"({"Stars":2,"Loot":[{"ID":2,"SubID":0,"Count":300}]})", &ok);
  ASSERT_NE(sent, nullptr);
  EXPECT_TRUE(ok);
  EXPECT_EQ(FakeWebClient::Field(*sent, "Level"), "1003");
  EXPECT_EQ(FakeWebClient::Field(*sent, "Video"), "1");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].stars, 2);
  ASSERT_TRUE(outcomes[0].loot);
  EXPECT_TRUE(outcomes[0].loot->isX2Reward);
  EXPECT_EQ(outcomes[0].GPM.get(), m.get());

  // The server refuses the next result: the view gets no stars and no reward, not the last ones.
  // The quest reports that the first answer raised go out before it, so the refusal is the
  // finish's own answer.
  Frames(20);
  // The same mission object is sent a second time, so stars or loot left over from the first
  // answer would show in the second outcome.
  Record(m);
  auto failed = Finish(*m, R"({"error":"no race"})", &ok);
  EXPECT_FALSE(ok);
  // A refused campaign result still reaches the parent view, marked as unsuccessful. The event in
  // the next test delivers nothing in that case.
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_FALSE(outcomes[1].isSuccess);
  EXPECT_EQ(outcomes[1].stars, 0);
  EXPECT_FALSE(outcomes[1].loot);
  EXPECT_FALSE(outcomes[1].lootChest);
}

TEST_F(Missions, EventOutcomeOnlyOnSuccessTournamentAlwaysInANewLink) {
  auto ev = std::make_shared<EventGPM>();
  ev->eventID = 12;
  ev->missionID = 1;
  ev->parentView = Lobby();
  auto* events = dm->GetDataModel<DataEvents>();
  ASSERT_NE(events, nullptr);
  // The stars lambda dereferences the level it looks up, so level 1 of event 12 has to be in the
  // model before it is called.
  events->ParseJson(
      engine::Json::parse(R"({"Events":[{"Location":1,"Data":[{"ID":12,"Levels":[{"ID":1,"UserStars":0}]}]}]})"));
  auto stars = [&] { return events->GetMissionAtEventAndLevel(12, 1)->starsComplete; };
  Record(ev);
  Finish(*ev, R"({"error":"over"})");
  EXPECT_TRUE(outcomes.empty());
  EXPECT_EQ(stars(), 0);
  Record(ev);
  Finish(*ev, R"({"Stars":-1,"Loot":[{"ID":2,"SubID":0,"Count":5}]})");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].stars, -1) << "a third place reaches the events screen as it came";
  EXPECT_EQ(stars(), 0) << "a third place wins no stars of the level";
  Record(ev);
  Finish(*ev, R"({"Stars":1,"Loot":[{"ID":2,"SubID":0,"Count":5}]})");
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[1].stars, 1);
  EXPECT_EQ(stars(), 1) << "the won level keeps its stars in the events model";
  // Leaves one outcome in the list, so the tournament's first one below is again number 1 of two.
  outcomes.erase(outcomes.begin());

  auto tour = std::make_shared<TournamentGPM>();
  tour->ID = 5;
  tour->missionID = 1;
  auto original = Lobby();
  tour->parentView = original;
  // The menu now answers with a different link. The mission must take it over as its parentView
  // even though the server refused the result.
  replaceLink = std::make_shared<ParentView>(nullptr, Menu::ViewType::Tournament, nullptr);
  target = OutcomeTarget::Tournament;
  Record(tour);
  Finish(*tour, R"({"error":"closed"})");
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[1].mode, MissionPrepareType::Tournament);
  EXPECT_EQ(outcomes[1].stars, 0);
  EXPECT_EQ(tour->parentView, replaceLink);
  // Sent as a tournament result: the answer's tournament state goes to its model.
  Record(tour);
  Finish(*tour, R"({"Stars":2,"Tournament":{"Global":[{"Id":7,"MapId":3}],"UserData":{"P":4,"T":56000}}})");
  auto* tournament = dm->GetDataModel<DataTournament>();
  ASSERT_NE(tournament, nullptr);
  EXPECT_EQ(tournament->data.globals[0].id, 7);
  EXPECT_EQ(tournament->data.userRecord.place, 4);
  EXPECT_EQ(tournament->data.userRecord.timeMS, 56000);
  // The tournament's answer carried two stars, and the event level must keep the one it had.
  EXPECT_EQ(stars(), 1) << "a tournament result is not an event's";
}

TEST_F(Missions, CampaignFinishAdvancesQuestsAndProgress) {
  // A row gives the campaign, the level, the stars in the answer and the expected reports as
  // (quest, progress). Two stars on level 4 raise quests 2, 4 and 17 by one each, one star raises
  // only quest 2, and a heroic level raises 19 where a normal one raises 2.
  struct Case {
    int comp, level, stars;
    std::vector<std::pair<int, int>> quests;
  };
  // The fuel of level 30 is this table's one row.
  dm->compainsReqDatabase->ClearDB();
  // The key is campaign and level joined by a colon, and the amount 6 is what quest 15 reports for
  // this level, won or not.
  dm->compainsReqDatabase->SetCompaignReq("8:30", Menu::LootElement{Menu::ResType::Benzin, 0, 6});
  // Campaign 1 has no fuel row either, yet its rows expect no report of quest 15; only those of
  // campaign 8 do.
  const Case cases[] = {
      {1, 4, 2, {{2, 1}, {4, 1}, {17, 1}}},
      {1, 4, 1, {{2, 1}}},
      {1, 4, 0, {}},
      // A third place: rewarded, but no quest of a won race and the level stays open.
      {1, 4, -1, {}},
      {1, 1004, 2, {{19, 1}, {4, 1}, {17, 1}}},
      {1, 1004, -1, {}},
      {8, 30, 0, {{15, 6}}},
      {8, 30, -1, {{15, 6}}},
      // A level without a fuel row still reports the fuel quest, unchanged; it comes last.
      {8, 31, 2, {{2, 1}, {4, 1}, {17, 1}, {15, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.comp << "/" << c.level << " stars " << c.stars);
    // Fresh quests for each row put the progress back to 0, so {2, 1} means one race counted and
    // not a sum over the rows.
    LoadQuests();
    // The campaign always holds the raced level and one of the other kind: 4 is loaded with 1001,
    // and 1004 with 1.
    Campaign(c.comp, {c.level < 1000 ? c.level : 1, c.level < 1000 ? 1001 : c.level});
    // Every answer below carries a tries record, also for normal levels. This snapshot shows that
    // a normal level did not take it.
    const auto before = Recorded(c.comp, c.level);
    auto m = std::make_shared<Menu::Race::CompainGPM>();
    m->compaignId = c.comp;
    m->compaignLevel = c.level;
    m->parentView = Lobby();
    Record(m);
    Finish(*m, engine::Json{{"Stars", c.stars}, {"HeroicData", {{"TriesLeft", 2}, {"BuysToday", 1}, {"ResetTime", 99}}}}
                   .dump());
    EXPECT_EQ(Raised(), c.quests);
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes.back().stars, c.stars) << "the win screen gets the answer's stars, a third place's -1 too";
    // A third place counts as no stars in the model, so -1 becomes 0, while 1 and 2 stay as they
    // are.
    const int kept = std::max(c.stars, 0);
    const auto after = Recorded(c.comp, c.level);
    EXPECT_EQ(after[0], kept) << "the level keeps the answer's stars; a third place leaves it open";
    // Only a heroic level keeps the answer's tries record.
    if (c.level > 1000) EXPECT_EQ(after, (std::array<int, 4>{kept, 2, 1, 99}));
    else
      EXPECT_EQ((std::array<int, 3>{after[1], after[2], after[3]}),
                (std::array<int, 3>{before[1], before[2], before[3]}));
  }
}

TEST_F(Missions, HeroicStartUpdatesTheTriesAndAMarathonStartAQuest) {
  const int car = FirstCarId();
  // A start sends several requests, so the replies are chosen by URL and not queued in order. The
  // init answer repeats the campaign and level from the form, which lets one responder serve all
  // three missions.
  web->responder = [&](const WebRequest& r) {
    if (r.url.ends_with("/mission/init")) {
      const std::string level = FakeWebClient::Field(r, "Level");
      engine::Json a{{"CampaignID", std::stoi(FakeWebClient::Field(r, "CampaignID"))},
                     {"Level", std::stoi(level)},
                     {"HeroicData", {{"TriesLeft", 4}, {"BuysToday", 0}, {"ResetTime", 7}}},
                     {"Bots", {Bot(61, car, 40000, "t61")}}};
      return Reply::Ok(a.dump());
    }
    if (r.url.ends_with("/t61.gzip")) return Reply::Ok(TrackFile(61, 1, StraightTrack(4)));
    if (r.url.ends_with("/quest/complete")) return Reply::Ok("{}");
    return Reply::Code(404);
  };
  // Waits for the callback before returning, both so the next start does not overlap and because
  // the callback writes to locals of this lambda.
  auto start = [&](GaragePrepareMissionBase& m) {
    int calls = 0;
    bool ok = false;
    m.StartRequestToServer([&](bool s) {
      ++calls;
      ok = s;
    });
    Until([&] { return calls > 0; }, 10);
    EXPECT_TRUE(ok);
  };
  Campaign(2, {5, 1001});
  const auto before = Recorded(2, 5);
  auto normal = std::make_shared<Menu::Race::CompainGPM>();
  normal->compaignId = 2;
  normal->compaignLevel = 5;
  start(*normal);
  EXPECT_EQ(Recorded(2, 5), before) << "a normal level ignores the tries";
  // The opponent in the answer must have arrived in the mission's own info by the time the start
  // reports success.
  ASSERT_EQ(normal->missionInfo.prepareBotsForRace.size(), 1u);
  EXPECT_EQ(normal->missionInfo.prepareBotsForRace[0].idBot, 61);

  auto hero = std::make_shared<Menu::Race::CompainGPM>();
  hero->compaignId = 2;
  hero->compaignLevel = 1001;
  start(*hero);
  // No stars, then the answer's HeroicData as it came: 4 tries left, 0 bought, reset time 7.
  EXPECT_EQ(Recorded(2, 1001), (std::array<int, 4>{0, 4, 0, 7}));

  auto marathon = std::make_shared<Menu::Garage::MarathonGPM>();
  marathon->levelId = 3;
  start(*marathon);
  EXPECT_EQ(FakeWebClient::Field(*SentTo("/mission/init").back(), "CampaignID"), "30");
  // The quests were loaded in SetUp, so this list covers all three starts: the two campaign ones
  // raised nothing and the marathon raised quest 7 once.
  EXPECT_EQ(Raised(), (std::vector<std::pair<int, int>>{{7, 1}}));
}

TEST_F(Missions, TheFastRaceSendsNothingAndOpensTheWinScreenAfterReportingSuccess) {
  // A raced fast race shows first place; one left from its line-up raced no place, so its win
  // screen shows none, and the tutorial's reward is handed over all the same.
  for (bool left : {false, true}) {
    SCOPED_TRACE(left ? "left from the line-up" : "raced");
    winScreens.clear();
    auto m = std::make_shared<Menu::Tutorial::Radudera::RaduderaGPM>();
    m->compaignId = 8;
    m->parentView = Lobby();
    EXPECT_EQ(m->GetMissionPrepareType(), MissionPrepareType::None);
    Record(m);
    // Record marks every result as left, so the flag is set to this turn's value afterwards.
    CrossSceneData::GetFromGameplayData()->GetRaceFinish().isExit = left;
    // Counts requests of every kind, so a quest report would be noticed as well as a finish.
    const size_t before = web->sent.size();
    int toMenu = 0;
    m->callbackToMenu = [&] { ++toMenu; };
    bool ok = false;
    // Finish is not used here, so the count is reset by hand; OpenWinScreen reads it to tell
    // whether the callback came first.
    finishCallbacks = 0;
    m->FinishRequestToServer([&](bool s) {
      ++finishCallbacks;
      ok = s;
    });
    // There is no answer to wait for. The ten frames give a request that should not exist time to
    // appear.
    Frames(10);
    EXPECT_EQ(web->sent.size(), before);
    EXPECT_TRUE(ok);
    EXPECT_EQ(toMenu, 1);
    ASSERT_EQ(winScreens.size(), 1u);
    EXPECT_TRUE(callbackBeforeWin);
    // Two stars although Record put the car fourth: the fast race does not take them from the
    // recorded place.
    EXPECT_EQ(winScreens[0].stars, left ? 0 : 2);
    EXPECT_EQ(winScreens[0].isLeft, left);
    EXPECT_EQ(winScreens[0].GPM.get(), m.get());
    ASSERT_TRUE(winScreens[0].loot);
    ASSERT_EQ(winScreens[0].loot->resOnTypes.size(), 1u);
    const auto& el = *winScreens[0].loot->resOnTypes[0];
    EXPECT_EQ(el.resType, Menu::ResType::Ingredient);
    EXPECT_EQ(el.elId, 3);
    EXPECT_EQ(el.elCount, 20);
  }
}

TEST_F(Missions, MarathonLockedCarsLiveOnTheDevice) {
  Menu::Garage::MarathonGPM m;
  // No stored value gives no list at all, which differs from the empty list that a damaged value
  // gives below.
  EXPECT_FALSE(m.GetLockCars());
  m.SetLockCar(5);
  // Locking a car twice stores it twice; duplicates are kept.
  m.SetLockCar(5);
  EXPECT_EQ(engine::Prefs::GetString("Marathon LockCars", ""), R"({"carsID":[5,5]})");
  EXPECT_EQ(m.GetLockCars(), (std::vector<int32_t>{5, 5}));
  m.ClearLockCars();
  EXPECT_FALSE(m.GetLockCars());
  // A damaged value is read as an empty list, and a new car starts it again.
  engine::Prefs::SetString("Marathon LockCars", "{not json");
  EXPECT_EQ(m.GetLockCars(), std::vector<int32_t>{});
  m.SetLockCar(9);
  EXPECT_EQ(m.GetLockCars(), (std::vector<int32_t>{9}));
  // Every other mode excludes no car.
  EventGPM ev;
  ev.SetLockCar(3);
  EXPECT_FALSE(ev.GetLockCars());
}

TEST_F(Missions, MissionRatingReadsTheFastestAndSlowestTimes) {
  auto* rating = RaceModels::Rating();
  ASSERT_NE(rating, nullptr);
  // The middle time must end up in neither field: 41000 is the minimum and 52250 the maximum.
  web->script.push_back(Reply::Ok(R"({"Data":[{"T":41000},{"T":43500},{"T":52250}]})"));
  int calls = 0;
  rating->LoadData([&](IData*) { ++calls; }, {3, 12});
  Until([&] { return calls > 0; }, 10);
  EXPECT_TRUE(rating->IsSuccess());
  EXPECT_EQ(rating->minTime, 41000);
  EXPECT_EQ(rating->maxTime, 52250);
  const auto& r = *web->sent.back();
  EXPECT_NE(r.url.find("/auth/missionrating"), std::string::npos) << r.url;
  EXPECT_EQ(FakeWebClient::Field(r, "CampaignID"), "3");
  EXPECT_EQ(FakeWebClient::Field(r, "Level"), "12");
  // An empty list has to set both times back to 0 and not leave those of the previous load.
  web->script.push_back(Reply::Ok(R"({"Data":[]})"));
  rating->LoadData([&](IData*) { ++calls; }, {3, 12});
  // The counter is not reset between the loads, so the second one is awaited as a count above 1.
  Until([&] { return calls > 1; }, 10);
  EXPECT_EQ(rating->minTime, 0);
  EXPECT_EQ(rating->maxTime, 0);
}

}  // namespace
