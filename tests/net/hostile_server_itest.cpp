// The transport against the stand-in server's fault switches: answers that cannot be read, error
// answers in another form, a login that does not work, handlers that throw and bodies too large.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "support/net/CrashReports.h"
#include "support/net/StandInTransport.h"

using R = RequestController::Request;
using NT = Menu::NotificationCanv::NotifyType;
using engine::Json;

namespace {

class HostileServer : public testnet::StandInTransport {};

TEST_F(HostileServer, ADeeplyNestedLoginAnswerIsLostNotFatalWithOrWithoutTheLog) {
  for (bool log : {false, true}) {
    engine::LaunchOptions::Current().log = log;
    net->ReinitGame();
    Control({{"resetCounts", true}});
    // 100,000 levels with a token key: this took the process down in the log's masking.
    Faults(Json::array({Json{{"path", "/user/init"}, {"kind", "deep"}, {"size", 100000}, {"count", 1}}}));
    ASSERT_TRUE(LogIn()) << "log " << log;
    EXPECT_EQ(Count("/user/init"), 2) << "the deep answer was lost and the login sent again";
    EXPECT_NE(net->Token(), "deep-token");
  }
}

TEST_F(HostileServer, AnUnreadableRaceStartOrFinishIsSentAgainWithItsRequestId) {
  ASSERT_TRUE(LogIn());
  // The server handles each request, then its answer is broken on the way: the game must ask
  // again with the same RequestID and get the stored answer, never a second charge or payment.
  Faults(Json::array({Json{{"path", "/mission/init"}, {"kind", "malformed"}, {"count", 1}},
                      Json{{"path", "/mission/finish"}, {"kind", "malformed"}, {"count", 1}}}));
  std::string start, finish;
  net->SendPOST(R::RaceStart, [&](const std::string& b) { start = b; }, {{"CampaignID", "1"}, {"Level", "1"}});
  ASSERT_TRUE(Pump([&] { return !start.empty(); }));
  const Json started = Json::parse(start);
  ASSERT_TRUE(started.contains("Energy")) << start;
  EXPECT_EQ(Count("/mission/init"), 2);
  // The fuel was taken once.
  std::string energy;
  net->SendPOST(R::Energy, [&](const std::string& b) { energy = b; });
  ASSERT_TRUE(Pump([&] { return !energy.empty(); }));
  EXPECT_EQ(Json::parse(energy)["Energy"]["BenzCur"], started["Energy"]["BenzCur"]);

  const Json result{{"MapID", 1},      {"CarID", 1},          {"Time", 31000},
                    {"Place", 1},      {"Track", "QUJDRA=="}, {"IsBoostUsed", 0},
                    {"FailStatus", 0}, {"PercCompleted", 0},  {"Bots", Json::array()}};
  net->SendPOST(R::RaceFinish, [&](const std::string& b) { finish = b; },
                {{"CampaignID", "1"}, {"Level", "1"}, {"Data", result.dump()}, {"Video", "0"}});
  ASSERT_TRUE(Pump([&] { return !finish.empty(); }));
  EXPECT_EQ(Json::parse(finish).value("Stars", -1), 2) << finish;
  EXPECT_EQ(Count("/mission/finish"), 2);
  // The repeat got the stored answer: a second finish of the same race would have been refused.
  EXPECT_FALSE(overlay->IsMessageShown());
}

TEST_F(HostileServer, AnUncompressedErrorOnAGzipPathShowsItsMessageAndLoadsNothing) {
  ASSERT_TRUE(LogIn());
  Faults(Json::array(
      {Json{{"path", "/userdata/all_gzip"}, {"kind", "status"}, {"status", 412}, {"plain", true}, {"count", 1}}}));
  auto* user = dm->GetDataModel<DataUserData>();
  bool answered = false;
  user->LoadData([&](IData*) { answered = true; });
  ASSERT_TRUE(Pump([&] { return answered; }));
  PumpFor(2);
  ASSERT_TRUE(overlay->IsMessageShown());
  EXPECT_EQ(overlay->OpenInfo()->notifyType, NT::Error);
  EXPECT_EQ(overlay->ErrorTitle(), "Server error 412");
  EXPECT_EQ(overlay->ErrorDescription(), "Fault switch: status 412");
  EXPECT_EQ(Count("/userdata/all_gzip"), 1) << "an error answer is not retried";
  EXPECT_FALSE(user->IsSuccess());
  EXPECT_FALSE(user->IsStaticAndUserDataLoaded()) << "an error answer is no player data";
  EXPECT_FALSE(net->IsLock());
}

TEST_F(HostileServer, AnUnusableLoginIsSentAgainAndNothingNeedingItLeavesBefore) {
  Faults(Json::array({Json{{"path", "/user/init"}, {"kind", "body"}, {"body", "{\"ab\":\"07_01\"}"}, {"count", 1}}}));
  SendLogin();
  auto* user = dm->GetDataModel<DataUserData>();
  bool answered = false;
  user->LoadData([&](IData*) { answered = true; });  // queued behind the login, as the loader does
  ASSERT_TRUE(Pump([&] { return answered; }));
  EXPECT_TRUE(net->IsLoggedIn());
  EXPECT_EQ(loginCalls, 1) << "the caller hears of the login that worked, once";
  EXPECT_EQ(Count("/user/init"), 2);
  EXPECT_EQ(Count("/userdata/all_gzip"), 1);
  EXPECT_TRUE(user->IsSuccess());
  EXPECT_FALSE(overlay->IsMessageShown());
}

TEST_F(HostileServer, AHandlerThatThrowsIsReportedWithItsPathAndTheQueueGoesOn) {
  std::vector<std::string> reports;
  testnet::CatchCrashReports([&](const std::string& title, const std::string&) { reports.push_back(title); });
  ASSERT_TRUE(LogIn());
  net->SendPOST(R::Main, [](const std::string&) { throw std::out_of_range("Myself"); });
  std::string energy;
  net->SendPOST(R::Energy, [&](const std::string& b) { energy = b; });
  ASSERT_TRUE(Pump([&] { return !energy.empty(); }));
  EXPECT_EQ(reports, std::vector<std::string>{"Exception in the answer handler of /userdata/main"});
  EXPECT_EQ(Count("/userdata/main"), 1);
}

TEST_F(HostileServer, AnAnswerBeyondTheCapIsRefusedAndAskedForAgain) {
  ASSERT_TRUE(LogIn());
  Faults(Json::array({Json{{"path", "/userdata/main"}, {"kind", "huge"}, {"size", 30 << 20}, {"count", 1}}}));
  std::string main;
  net->SendPOST(R::Main, [&](const std::string& b) { main = b; });
  ASSERT_TRUE(Pump([&] { return !main.empty(); }));
  EXPECT_TRUE(Json::parse(main).contains("Main"));
  EXPECT_LT(main.size(), WebRequest::kMaxAnswerBytes);
  EXPECT_EQ(Count("/userdata/main"), 2);
}

}  // namespace
