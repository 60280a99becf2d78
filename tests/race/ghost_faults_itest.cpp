// The opponents' ghost files under a content server that keeps failing, and a race-start answer
// that names far more opponents than a race has, through the game's transport against the
// stand-in. The fuel is taken by then, so the race must start, without what cannot be had.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "race/missions/RaceRequests.h"
#include "support/devserver/RivalRun.h"
#include "support/net/CrashReports.h"
#include "support/net/StandInTransport.h"

using engine::Json;

namespace {

class GhostFaults : public testnet::StandInTransport {
 protected:
  // Starts campaign 1, level 1; true when the start called back.
  bool Start(bool& ok) {
    int calls = 0;
    RaceModels::Start()->LoadData(
        [&](IData* d) {
          ++calls;
          ok = d->IsSuccess();
        },
        {1, 1});
    // Five attempts with 1, 2, 4 and 8 s between them, on the virtual clock.
    return Pump([&] { return calls > 0; }, 60) && calls == 1;
  }
};

TEST_F(GhostFaults, AFileThatKeepsFailingIsGivenUpAfterItsRetriesAndTheRaceStartsWithoutIt) {
  struct Kind {
    Json fault;
    int attempts;
  } kinds[] = {
      {{{"kind", "status"}, {"status", 500}}, 5},
      {{{"kind", "status"}, {"status", 403}}, 5},
      {{{"kind", "drop"}}, 5},
      // cut in half, the file is no gzip data: given up at once, not fetched again
      {{{"kind", "truncate"}}, 1},
  };
  ASSERT_TRUE(testsupport::StoreARivalRun(server));
  ASSERT_TRUE(LogIn());
  for (auto& k : kinds) {
    Control({{"resetCounts", true}});
    Json fault = k.fault;
    fault["path"] = "/t1.gzip";
    Faults(Json::array({fault}));
    bool ok = false;
    ASSERT_TRUE(Start(ok)) << fault.dump();
    EXPECT_TRUE(ok);
    ASSERT_EQ(RaceModels::Start()->prepareRaces.size(), 1u);
    EXPECT_TRUE(RaceModels::Start()->prepareRaces[0].prepareBotForRaces.empty()) << "the opponent leaves the race";
    EXPECT_EQ(Count("/t1.gzip"), k.attempts) << fault.dump();
    EXPECT_FALSE(overlay->IsMessageShown()) << "no reconnect message holds the player";
    EXPECT_FALSE(overlay->IsWaiterShown());
    EXPECT_FALSE(net->IsLock());
  }
}

TEST_F(GhostFaults, AnAnswerNamingHundredsOfOpponentsRacesTheWindowsRowsAndFetchesEachFileOnce) {
  ASSERT_TRUE(testsupport::StoreARivalRun(server));
  ASSERT_TRUE(LogIn());
  Json bots = Json::array();
  for (int i = 0; i < 500; ++i)
    bots.push_back({{"ID", 1},
                    {"CarPower", 100},
                    {"BotInfo", {{"Fn", "t1"}, {"Nickname", "Rival"}, {"Country", "GB"}, {"TimerSec", 30000}}},
                    {"Car", {{"ID", 1}, {"Level", 1}, {"Set", 0}, {"Stars", 1}}}});
  const Json answer{{"CampaignID", 1}, {"Level", 1}, {"Bots", bots}};
  Faults(Json::array(
      {Json{{"path", "/mission/init"}, {"kind", "body"}, {"body", answer.dump()}, {"after", true}, {"count", 1}}}));
  bool ok = false;
  ASSERT_TRUE(Start(ok));
  EXPECT_TRUE(ok);
  ASSERT_EQ(RaceModels::Start()->prepareRaces.size(), 1u);
  const auto& racers = RaceModels::Start()->prepareRaces[0].prepareBotForRaces;
  EXPECT_EQ(racers.size(), DataRaceStart::MostOpponents());
  EXPECT_EQ(DataRaceStart::MostOpponents(), 3u) << "four rows in the window, the player's first";
  EXPECT_EQ(Count("/t1.gzip"), 1) << "one file named three times is fetched once";
}

TEST_F(GhostFaults, AnUnexpectedStatusOfAFileIsReportedAsText) {
  std::vector<std::string> details;
  testnet::CatchCrashReports([&](const std::string&, const std::string& d) { details.push_back(d); });
  ASSERT_TRUE(testsupport::StoreARivalRun(server));
  ASSERT_TRUE(LogIn());
  // The file itself, gzip data, with an error status: the report says what it holds, in text.
  Faults(Json::array({Json{{"path", "/t1.gzip"}, {"kind", "status"}, {"status", 500}, {"after", true}, {"count", 1}}}));
  bool ok = false;
  ASSERT_TRUE(Start(ok));
  ASSERT_EQ(details.size(), 1u);
  EXPECT_EQ(details[0].rfind("{\"ID\":1,\"MapID\":1,", 0), 0u) << details[0];
  // Bytes that are no text at all go as Base64.
  EXPECT_EQ(RetrayerBase::ReportableBody(std::string("\xff\xfe\x00\x01", 4)), "Base64: //4AAQ==");
  EXPECT_EQ(RetrayerBase::ReportableBody("Größe"), "Größe");
  testnet::StopCatchingCrashReports();
}

}  // namespace
