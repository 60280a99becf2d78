// A race start whose opponent's track file is gone from the content server, through the game's
// transport against the stand-in: the fuel is taken, so the race must start without that opponent.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "race/missions/RaceRequests.h"
#include "support/net/StandInTransport.h"

using engine::Json;

namespace {

class MissingGhost : public testnet::StandInTransport {
 protected:
  // Another player's finished run on the level's map, which the stand-in then hands out.
  void StoreARivalRun() {
    httplib::Client c("127.0.0.1", server.Port());
    auto init = c.Post("/user/init?apk=123", httplib::MultipartFormDataItems{{"Gaid", "rival", "", ""}});
    ASSERT_TRUE(init && init->status == 200);
    Json login = Json::parse(init->body);
    auto form = [&](httplib::MultipartFormDataItems f, const std::string& rid) {
      f.push_back({"Token", login["t"].get<std::string>(), "", ""});
      f.push_back({"Aid", std::to_string(login["aid"].get<int>()), "", ""});
      f.push_back({"RequestID", rid, "", ""});
      return f;
    };
    auto start = c.Post("/mission/init", form({{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}}, "r_0"));
    ASSERT_TRUE(start && start->status == 200) << (start ? start->body : "");
    const Json result{{"MapID", 1},      {"CarID", 1},          {"Time", 30000},
                      {"Place", 1},      {"Track", "QUJDRA=="}, {"IsBoostUsed", 0},
                      {"FailStatus", 0}, {"PercCompleted", 0},  {"Bots", Json::array()}};
    auto finish = c.Post("/mission/finish", form({{"CampaignID", "1", "", ""},
                                                  {"Level", "1", "", ""},
                                                  {"Data", result.dump(), "", ""},
                                                  {"Video", "0", "", ""}},
                                                 "r_1"));
    ASSERT_TRUE(finish && finish->status == 200) << (finish ? finish->body : "");
  }
};

TEST_F(MissingGhost, TheStartGoesOnWithoutThatOpponent) {
  StoreARivalRun();
  ASSERT_TRUE(LogIn());
  Faults(Json::array({Json{{"path", "/t*.gzip"}, {"kind", "status"}, {"status", 404}}}));
  auto* start = RaceModels::Start();
  ASSERT_NE(start, nullptr);
  int calls = 0;
  bool ok = false;
  start->LoadData(
      [&](IData* d) {
        ++calls;
        ok = d->IsSuccess();
      },
      {1, 1});
  ASSERT_TRUE(Pump([&] { return calls > 0; }));
  EXPECT_TRUE(ok);
  // The opponent whose file could not be had leaves the race, as one with an unreadable file does.
  ASSERT_EQ(start->prepareRaces.size(), 1u);
  EXPECT_TRUE(start->prepareRaces[0].prepareBotForRaces.empty());
  EXPECT_EQ(Count("/t1.gzip"), 1) << "a missing file is not asked for again";
  EXPECT_FALSE(overlay->IsMessageShown());
  EXPECT_FALSE(net->IsLock());
}

}  // namespace
