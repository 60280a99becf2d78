// The settings record and the analytics batches: their forms, hosts and policies, and how a
// settings save waits for a login and survives a transport that went away.
#include <gtest/gtest.h>

#include "data/DataAnalyticServer.h"
#include "data/DataManager.h"
#include "data/DataSaves.h"
#include "support/net/CrashReports.h"
#include "support/net/TransportFixture.h"

using testnet::FakeWebClient;
using testnet::Reply;

namespace {

// Checks the requests that carry a single field, the settings record and the analytics batch, and
// then the life of a settings save. A save made while logged out is held and goes out after the
// login; one whose transport is destroyed before an answer is sent again through the next
// transport. The pending record is static state in DataSaves and outlives a test's objects, so it
// is reset both before and after each test.
class SmallRequestsTest : public testnet::TransportFixture {
 protected:
  void SetUp() override {
    TransportFixture::SetUp();
    DataSaves::ResetPending();
    dm = engine::GameObject::Create("Core")->AddComponent<DataManager>();
    dm->Init();
  }
  void TearDown() override {
    DataSaves::ResetPending();
    TransportFixture::TearDown();
  }
  // Picks the settings saves out of everything sent, in sending order. A record sent twice appears
  // twice, which is how the tests tell a resend from a single send.
  std::vector<std::string> SentRecords() const {
    std::vector<std::string> out;
    for (auto& r : web->sent)
      if (r->url.find("/auth/setextra") != std::string::npos) out.push_back(FakeWebClient::Field(*r, "Extra"));
    return out;
  }
  DataManager* dm = nullptr;
};

// One row per model. The load function hides the concrete model type, so a single test body can
// run both.
struct OneFieldCase {
  const char* name;
  std::function<void(DataManager&, DataCallback)> load;
  const char* url;
  const char* field;
  int errorStatus;
  /// What the caller gets for that error answer: nothing (retried) or "{}" (error-ignore).
  bool calledBackOnError;
};

class OneFieldModels : public SmallRequestsTest, public ::testing::WithParamInterface<OneFieldCase> {};

// Sends the field twice, first with a good answer and then with an error. The login comes first
// because the form must also carry Token and Aid, after the model's own field.
TEST_P(OneFieldModels, SendTheirOneFieldToTheirHostUnderTheirPolicy) {
  const OneFieldCase& c = GetParam();
  LogIn();
  int reports = 0;
  testnet::CatchCrashReports([&](const std::string&, const std::string&) { ++reports; });
  int calls = 0;
  c.load(*dm, DataCallback([&](IData* d) {
    ++calls;
    EXPECT_TRUE(d->IsSuccess());
  }));
  RunFor(0.2);
  ASSERT_EQ(web->sent.size(), 1u);
  EXPECT_EQ(web->sent[0]->url, c.url);
  EXPECT_EQ(FakeWebClient::FieldNames(*web->sent[0]), (std::vector<std::string>{c.field, "Token", "Aid"}));
  EXPECT_EQ(FakeWebClient::Field(*web->sent[0], c.field), "[1]");
  EXPECT_EQ(calls, 1);

  // An error answer: the settings save is retried (and reported), the analytics batch is not.
  web->fallback = Reply::Code(c.errorStatus, "nope");
  // The calls total includes the first, successful load. Saves stays at 1 with one crash report,
  // since its failed request is still being retried; AnalyticServer reaches 2 with no report,
  // since the error is passed over and the caller is answered.
  c.load(*dm, DataCallback([&](IData*) { ++calls; }));
  RunFor(0.2);
  testnet::StopCatchingCrashReports();
  EXPECT_EQ(calls, c.calledBackOnError ? 2 : 1);
  EXPECT_EQ(reports, c.calledBackOnError ? 0 : 1);
}

// The last argument names each test after its row, so a row's name must be unique and made of
// characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Models, OneFieldModels,
                         ::testing::Values(OneFieldCase{"Saves",
                                                        [](DataManager& dm, DataCallback cb) {
                                                          dm.GetDataModel<DataSaves>()->LoadData(cb,
                                                                                                 {std::string("[1]")});
                                                        },
                                                        "https://init.test/auth/setextra?apk=123", "Extra", 500, false},
                                           OneFieldCase{"AnalyticServer",
                                                        [](DataManager& dm, DataCallback cb) {
                                                          dm.GetDataModel<DataAnalyticServer>()->LoadData(
                                                              cb, {std::string("[1]")});
                                                        },
                                                        "https://e1.game.test/api/ev", "Data", 500, true}),
                         [](const ::testing::TestParamInfo<OneFieldCase>& i) { return std::string(i.param.name); });

// Only one record can wait: the second save replaces the first, so language 5 is sent and language
// 1 never is.
TEST_F(SmallRequestsTest, ASaveBeforeTheLoginWaitsAndTheLatestRecordGoesRightAfterIt) {
  net->ReinitGame();  // logged out
  DataSaves::SaveRecord(R"({"language":1})");
  DataSaves::SaveRecord(R"({"language":5})");
  RunFor(1);
  EXPECT_TRUE(web->sent.empty()) << "nothing that needs the token goes out before the login";
  EXPECT_TRUE(DataSaves::IsSavePending());

  LogIn();
  RunFor(0.5);
  EXPECT_EQ(SentRecords(), std::vector<std::string>{R"({"language":5})"});
  EXPECT_EQ(FakeWebClient::Field(*web->sent.back(), "Token"), "tok");
  EXPECT_FALSE(DataSaves::IsSavePending());
  // A further second shows that the record was not left pending and sent again.
  RunFor(1);
  EXPECT_EQ(SentRecords().size(), 1u);
}

// Unlike the waiting case, saves made while logged in do not replace each other: both "a" and "b"
// go out, though no frame runs between them.
TEST_F(SmallRequestsTest, WhileLoggedInEverySaveSendsItsRecordInOrder) {
  LogIn();
  DataSaves::SaveRecord("a");
  DataSaves::SaveRecord("b");
  RunFor(0.5);
  EXPECT_EQ(SentRecords(), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(DataSaves::IsSavePending());
}

TEST_F(SmallRequestsTest, ASaveLostWithItsTransportGoesThroughTheNextOneAfterItsLogin) {
  LogIn();
  // With no answer ever coming, the save has been sent but not confirmed, which is the state the
  // test needs before the transport goes.
  web->fallback = Reply::Never();
  DataSaves::SaveRecord("kept");
  RunFor(0.2);
  ASSERT_EQ(SentRecords().size(), 1u);
  // A reload of the loader scene: the transport goes with its queue, a new one starts logged out.
  engine::GameObject::DestroyImmediate(net->GetGameObject());
  web->fallback = Reply::Ok("{}");
  net = engine::GameObject::Create("Network2")->AddComponent<RequestController>();
  net->ReinitGame();
  RunFor(0.5);
  EXPECT_EQ(SentRecords().size(), 1u) << "not before the new login";
  EXPECT_TRUE(DataSaves::IsSavePending());
  LogIn();
  RunFor(0.5);
  // The first "kept" went through the old transport and the second through the new one. Its answer
  // clears the pending state.
  EXPECT_EQ(SentRecords(), (std::vector<std::string>{"kept", "kept"}));
  EXPECT_FALSE(DataSaves::IsSavePending());
}

}  // namespace
