// The tournament model over the game's registry and a scripted transport: the timetable's entries
// and which one is current, the board, record and tries of an answer, a partial answer that keeps
// everything, the start-up sections, the tries record of campaign 31, and the results request.
#include <gtest/gtest.h>

#include "core/Timer.h"
#include "data/DataUserData.h"
#include "engine/core/Json.h"
#include "modes/DataCompain.h"
#include "modes/DataTournament.h"
#include "net/WebRequest.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"

namespace {

using engine::Json;

// The fixture's device clock, in seconds.
constexpr int64_t kNow = 1'700'000'000;

// True when some captured line contains the text. It takes the capture by its general type, so the
// tests can pass their game log capture.
bool Logged(testio::LogCapture& log, const std::string& text) {
  for (auto& l : log.Lines())
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

// Builds a timetable entry with times in Unix seconds; the map matters only to tests that name
// one.
Json Entry(int id, int64_t start, int64_t end, int map = 2) {
  return Json{{"Id", id}, {"Startunixtime", start}, {"Endunixtime", end}, {"MapId", map}};
}

class TournamentModelTest : public menutest::GameMenuFixture {
 protected:
  DataTournament& Model() { return *dm->GetDataModel<DataTournament>(); }
  DataTournamentResults& Results() { return *dm->GetDataModel<DataTournamentResults>(); }
  // Feeds a tournament section straight to the parser, past the network and the callback. The test
  // of partial answers calls the receiving method itself because it needs both.
  void Answer(const Json& tournament) { Model().ParseJson(Json{{"Tournament", tournament}}); }
  // An answer with all four sections, rebuilt on each call, so a test can erase parts of it
  // without affecting the next. The board holds exactly one row; the extra pair of braces is what
  // makes it a list of one object.
  static Json Full() {
    return Json{
        {"Global", Json::array({Entry(7, kNow - 100, kNow + 3600, 3)})},
        {"Leaderboard",
         Json::array(
             {{{"A", 9}, {"P", 1}, {"T", 41250}, {"CI", 2}, {"S", 1}, {"CP", 260}, {"N", "Vika"}, {"C", "PL"}}})},
        {"UserData", {{"P", 4}, {"L", 2}, {"T", 56000}, {"CI", 1}, {"CP", 120}}},
        {"HeroicData", {{"TriesLeft", 2}, {"BuysToday", 1}, {"ResetTime", kNow + 500}}}};
  }
};

TEST_F(TournamentModelTest, TheCurrentEntryIsTheFirstThatHasNotEnded) {
  testio::GameLogCapture log;
  struct Case {
    const char* name;
    Json global;
    // When nothing is current, the second of the two kept entries is given. A timetable with one
    // ended entry therefore yields id 0 from the empty second slot, and one with three entries
    // yields id 2 although the third is running.
    int currentId;  ///< the entry given
    // An entry counts until its end, even before its start. The end second itself is already over:
    // the entry ending exactly at kNow is not current.
    bool isCurrent;
  } cases[] = {
      {"first running", Json::array({Entry(1, kNow - 10, kNow + 10), Entry(2, kNow + 10, kNow + 20)}), 1, true},
      {"first ended, second later", Json::array({Entry(1, kNow - 20, kNow - 10), Entry(2, kNow - 10, kNow + 99)}), 2,
       true},
      {"not started yet counts", Json::array({Entry(3, kNow + 50, kNow + 99)}), 3, true},
      {"both ended: the last", Json::array({Entry(1, kNow - 30, kNow - 20), Entry(2, kNow - 20, kNow)}), 2, false},
      {"one element: the zero second entry", Json::array({Entry(1, kNow - 30, kNow - 20)}), 0, false},
      {"three elements: only two kept", Json::array({Entry(1, 0, 1), Entry(2, 0, 2), Entry(3, kNow, kNow + 99)}), 2,
       false},
      {"none", Json::array(), 0, false},
  };
  for (const auto& c : cases) {
    // The check below expects the message just in the cases without a current entry, so lines from
    // earlier cases have to go.
    log.Clear();
    Model().ParseGlobal(c.global);
    // Starts as true, so the cases without a current entry pass only if GetGlobal really writes
    // false.
    bool current = true;
    EXPECT_EQ(Model().data.GetGlobal(&current).id, c.currentId) << c.name;
    EXPECT_EQ(current, c.isCurrent) << c.name;
    EXPECT_EQ(Logged(log, "Global not found!!!"), !c.isCurrent) << c.name;
  }
  // One element leaves the second entry all zero.
  Model().ParseGlobal(Json::array({Entry(5, 1, 2)}));
  const auto& second = Model().data.globals[1];
  EXPECT_EQ(std::make_tuple(second.id, second.starttime, second.endtime, second.mapID, second.rankLoot.size()),
            std::make_tuple(0, int64_t{0}, int64_t{0}, 0, size_t{0}));
}

TEST_F(TournamentModelTest, BonusLootKeysAreRankNumbers) {
  testio::GameLogCapture log;
  Json entry = Entry(1, 0, kNow + 10);
  // Four kinds of band: a filled one, an empty list, a key that is no number and a value that is
  // no list. Just the key that is no number is dropped, with a log line; the other two bad or
  // empty ones keep their rank with nothing in them.
  entry["BonusLoot"] = {{"1", Json::array({{{"ID", 1}, {"SubID", 2}, {"Count", 30}}})},
                        {"2", Json::array()},
                        {"x", Json::array({{{"ID", 1}, {"SubID", 2}, {"Count", 9}}})},
                        {"3", "not a list"}};
  Model().ParseGlobal(Json::array({entry}));
  const auto& bands = Model().data.globals[0].rankLoot;
  std::vector<int> keys;
  for (auto& [k, v] : bands) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(bands.at(1)->GetAvailableRes().front()->elCount, 30);
  EXPECT_TRUE(bands.at(2)->GetAvailableRes().empty());
  EXPECT_TRUE(bands.at(3)->GetAvailableRes().empty()) << "a band that is no list is an empty bundle";
  EXPECT_TRUE(Logged(log, "bonus band \"x\" that is no rank number"));
}

TEST_F(TournamentModelTest, AnAnswerReplacesBoardRecordAndTriesAndAPartialOneKeepsThem) {
  bool called = false;
  Answer(Full());
  // A reference into the model, not a copy, so the checks after each later answer see the new
  // state without fetching it again.
  const auto& d = Model().data;
  ASSERT_TRUE(d.leaderboard);
  ASSERT_EQ(d.leaderboard->size(), 1u);
  const auto& row = d.leaderboard->front();
  EXPECT_EQ(
      std::make_tuple(row.aid, row.place, row.timeMS, row.carID, row.skinID, row.carPower, row.nickname, row.country),
      std::make_tuple(9, 1, 41250, 2, 1, 260, std::string("Vika"), std::string("PL")));
  // The record's section has no skin key, so the skin is expected to be 0, while the other fields
  // come from the answer.
  EXPECT_EQ(std::make_tuple(d.userRecord.place, d.userRecord.league, d.userRecord.timeMS, d.userRecord.carID,
                            d.userRecord.carPower, d.userRecord.skinID),
            std::make_tuple(4, 2, 56000, 1, 120, 0));
  ASSERT_TRUE(d.heroicData);
  EXPECT_EQ(d.heroicData->userTriesLeft, 2);
  EXPECT_EQ(d.heroicData->buyedToday, 1);

  // Without a board and without tries: no board, the default record (-1, unlimited).
  Json bare = Full();
  bare.erase("Leaderboard");
  bare.erase("HeroicData");
  Answer(bare);
  EXPECT_FALSE(d.leaderboard);
  ASSERT_TRUE(d.heroicData);
  EXPECT_EQ(d.heroicData->userTriesLeft, -1);

  // Partial answers keep the whole state and still call back, so the screen unlocks.
  Answer(Full());
  // The full answer parsed just before is the state to keep. Each round sends an answer lacking a
  // required section and expects no change, a failed load, a log line and a callback.
  for (const char* missing : {"Tournament", "Global", "UserData"}) {
    testio::GameLogCapture log;
    Json answer{{"Tournament", Full()}};
    if (std::string(missing) == "Tournament") answer = Json{{"Other", 1}};
    else answer["Tournament"].erase(missing);
    // Place 99 differs from the stored 4, so a parser that wrote the record before noticing the
    // missing section would be caught.
    answer["Tournament"]["UserData"] = {{"P", 99}};
    // The line above has just put a record in, so the round that tests its absence must take it
    // out again.
    if (std::string(missing) == "UserData") answer["Tournament"].erase("UserData");
    called = false;
    Model().LoadDataReicve(answer.dump(), DataCallback([&](IData*) { called = true; }));
    EXPECT_TRUE(called) << missing;
    EXPECT_FALSE(Model().IsSuccess()) << missing;
    EXPECT_EQ(d.userRecord.place, 4) << missing;
    EXPECT_EQ(d.globals[0].id, 7) << missing;
    EXPECT_TRUE(d.leaderboard) << missing;
    EXPECT_TRUE(Logged(log, "the tournament state is kept")) << missing;
  }
}

TEST_F(TournamentModelTest, StartUpSectionsAndCampaign31TriesReachTheModel) {
  auto* userData = dm->GetDataModel<DataUserData>();
  userData->ParseJson(Json{{"GlobalVersions", Json::object()},
                           {"TournamentGlobal", Json::array({Entry(11, kNow - 5, kNow + 5)})},
                           {"UserData", {{"P", 3}, {"L", 4}, {"T", 61000}, {"CI", 2}, {"CP", 99}}}});
  // ParseJson alone is not what this test relies on: the sections are checked after this second
  // step, which has to hand them on to the tournament model.
  userData->ParseAllUserData();
  EXPECT_EQ(Model().data.globals[0].id, 11);
  EXPECT_EQ(Model().data.userRecord.timeMS, 61000);
  EXPECT_EQ(Model().data.userRecord.league, 4);

  // The third argument arrives as the tries left and the last as the reset time in Unix seconds.
  // Campaign 31 must end up in the tournament's record and must not appear in the list of ordinary
  // campaigns, which the loop below checks.
  dm->GetDataModel<DataCompain>()->UpdateHeroicData(31, 11, 2, 1, kNow + 900);
  ASSERT_TRUE(Model().data.heroicData);
  EXPECT_EQ(Model().data.heroicData->userTriesLeft, 2);
  EXPECT_EQ(Model().data.heroicData->resetTime, kNow + 900);
  for (auto& c : dm->GetDataModel<DataCompain>()->Compains()) EXPECT_NE(c->compaignId, 31);
}

TEST_F(TournamentModelTest, ResultsAskForThePreviousTournamentAndKeepTheirRows) {
  // The current id sets which board is requested: the previous tournament is the id minus one, so
  // 57 leads to a request for 56.
  Model().ParseGlobal(Json::array({Entry(57, kNow - 5, kNow + 5)}));
  // The reply is queued before the request goes out. Its row has no car, skin or power and must
  // still be accepted.
  web->script.push_back(testnet::Reply::Ok(R"({"Data":[{"A":3,"P":1,"T":50000,"N":"Ana","C":"ES"}]})"));
  bool called = false;
  Results().LoadData(DataCallback([&](IData*) { called = true; }));
  RunFor(0.5);
  ASSERT_TRUE(called);
  // Guards the back() calls below, which are undefined on an empty list.
  ASSERT_FALSE(web->sent.empty());
  EXPECT_EQ(UrlPath(web->sent.back()->url), "/tournament/results");
  EXPECT_EQ(testnet::FakeWebClient::Field(*web->sent.back(), "Id"), "56");
  EXPECT_TRUE(Results().IsLoaded());
  ASSERT_TRUE(Results().results);
  EXPECT_EQ(Results().results->front().nickname, "Ana");

  // Without "Data": no rows, yet loaded.
  Results().ParseJson(Json::object());
  EXPECT_FALSE(Results().results);
  EXPECT_TRUE(Results().IsLoaded());
}

}  // namespace
