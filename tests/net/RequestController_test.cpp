// The request table, URL and form building, request numbering and the one-at-a-time queue.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/platform/LaunchOptions.h"
#include "support/net/TransportFixture.h"

using testnet::FakeWebClient;
using testnet::Reply;
using R = RequestController::Request;

namespace {

// Adds nothing to the base: net, web, rt, clock, LogIn and RunFor used below all come from
// TransportFixture. Tests written with plain TEST call only static functions and need no
// transport.
class RequestControllerTest : public testnet::TransportFixture {};

// The safe flag decides whether a form carries a RequestID: in the URL test further down, Energy,
// Shop and the two /auth/change requests have one, while UserData and AnalyticServer do not.
TEST(RequestTableTest, PathsAndFlags) {
  struct Case {
    R value;
    const char* path;
    bool market, safe, ignore;
  } cases[] = {
      {R::PlayerInit, "/user/init", false, false, false},
      {R::UserData, "/userdata/all_gzip", false, false, false},
      {R::NikChange, "/auth/change", false, true, false},
      {R::AvatarChange, "/auth/change", false, true, false},
      {R::AnalyticServer, "/api/ev", false, false, true},
      {R::Shop, "/market/getlist_gzip", true, true, false},
      {R::Buy, "/market/buy", true, true, false},
      {R::CompaignTriesResetSettings, "/stat/camapigntry_gzip", false, false, false},
      {R::ArenaRating, "/arena/rating", false, false, false},
      {R::MarathonData, "/userdata/maraton", false, true, false},
      // Both pay: a retry must carry the RequestID that the server answered the first time.
      {R::MailGet, "/userdata/mailconfirm", false, true, false},
      {R::AdsReward, "/userdata/getvideo", false, true, false},
      {R::DebugSaveCarStats, "/test/setcar", false, false, false},
  };
  for (auto& c : cases) {
    std::string path;
    // All three start as true, so a false expected in the table passes only if RequestToString
    // really writes that output.
    bool m = true, s = true, i = true;
    RequestController::RequestToString(c.value, path, m, s, i);
    EXPECT_EQ(path, c.path) << static_cast<int>(c.value);
    EXPECT_EQ(m, c.market) << c.path;
    EXPECT_EQ(s, c.safe) << c.path;
    EXPECT_EQ(i, c.ignore) << c.path;
  }
  // Every value from 1 to 92 but the content-server one has a path.
  for (int v = 1; v <= 92; ++v) {
    std::string path;
    bool m, s, i;
    if (v == 63) {
      EXPECT_THROW(RequestController::RequestToString(static_cast<R>(v), path, m, s, i), std::out_of_range);
    } else {
      EXPECT_NO_THROW(RequestController::RequestToString(static_cast<R>(v), path, m, s, i)) << v;
      EXPECT_EQ(path.front(), '/') << v;
    }
  }
  // Values just outside both ends of the range, and far outside it, must throw rather than return
  // an empty path that would be sent to the bare host.
  for (int v : {0, -1, 93, 1000}) {
    std::string path;
    bool m, s, i;
    EXPECT_THROW(RequestController::RequestToString(static_cast<R>(v), path, m, s, i), std::out_of_range) << v;
  }
}

// The parts weigh 100, 10 and 1 and are simply added, so 2.10.1 gives 200 + 100 + 1 = 301, the
// same as 3.0.1. A version without three numeric parts gives 0.
TEST(RequestTableTest, BuildNumberWeights) {
  struct Case {
    const char* version;
    int build;
  } cases[] = {{"1.2.3", 123}, {"2.10.1", 301}, {"3.0.1", 301}, {"0.0.0", 0}, {"1.2", 0}, {"1.x.3", 0}, {"", 0}};
  for (auto& c : cases) EXPECT_EQ(RequestController::ApkVersionOf(c.version), c.build) << c.version;
}

// Each row starts a fresh numbering, sends one request and inspects it. Some requests go to the
// init host even after the login, and those URLs carry the build number: 123 is what ApkVersionOf
// makes of 1.2.3.
TEST_F(RequestControllerTest, UrlsAndFormsBeforeAndAfterLogin) {
  struct Case {
    bool loggedIn;
    R value;
    const char* url;
    std::vector<std::string> fields;
  } cases[] = {
      {false, R::PlayerInit, "https://init.test/user/init?apk=123", {"Gaid"}},
      {true, R::Energy, "https://s1.game.test/userdata/energy", {"Gaid", "Token", "Aid", "RequestID"}},
      {true, R::UserData, "https://s1.game.test/userdata/all_gzip", {"Gaid", "Token", "Aid"}},
      {true, R::Shop, "https://m1.game.test/market/getlist_gzip", {"Gaid", "Token", "Aid", "RequestID"}},
      {true, R::NikChange, "https://init.test/auth/change?apk=123", {"Gaid", "Token", "Aid", "RequestID"}},
      {true, R::AvatarChange, "https://init.test/auth/change?apk=123", {"Gaid", "Token", "Aid", "RequestID"}},
      {true, R::MissionRating, "https://init.test/auth/missionrating?apk=123", {"Gaid", "Token", "Aid"}},
      {true, R::Saves, "https://init.test/auth/setextra?apk=123", {"Gaid", "Token", "Aid"}},
      {true, R::AnalyticServer, "https://e1.game.test/api/ev", {"Gaid", "Token", "Aid"}},
  };
  for (auto& c : cases) {
    // Logs out what the previous row logged in, so a row with loggedIn false really runs without a
    // token or host prefixes.
    net->ReinitGame();
    if (c.loggedIn) LogIn(7, "secret");
    // Drops the previous row's request, so that sent[0] below is this row's own.
    web->sent.clear();
    net->SendPOST(c.value, nullptr, {{"Gaid", "g-1"}});
    rt->RunFrames(1);
    ASSERT_EQ(web->sent.size(), 1u) << c.url;
    const WebRequest& r = *web->sent[0];
    EXPECT_EQ(r.url, c.url);
    // The order counts as well: the caller's fields come first, then Token, Aid and, where the
    // request has one, RequestID.
    EXPECT_EQ(FakeWebClient::FieldNames(r), c.fields) << c.url;
    EXPECT_EQ(FakeWebClient::Field(r, "Gaid"), "g-1");
    if (c.loggedIn) {
      EXPECT_EQ(FakeWebClient::Field(r, "Token"), "secret");
      EXPECT_EQ(FakeWebClient::Field(r, "Aid"), "7");
    }
    EXPECT_EQ(r.timeoutSeconds, 6);
  }
}

// The login is posted last but must overtake the two requests queued before it, because they
// cannot be built without its token and hosts.
TEST_F(RequestControllerTest, RequestsThatNeedTheLoginWaitForIt) {
  net->ReinitGame();
  web->fallback = Reply::Never();
  // Read after ReinitGame, which starts a new session id; one taken earlier could differ from the
  // prefix of the RequestID checked below.
  const std::string session = std::to_string(net->RequestsSessionId());
  net->SendPOST(R::Energy, nullptr, {{"k", "1"}});  // queued before the login
  net->SendPOST(R::AnalyticServer, nullptr, {{"k", "2"}});
  net->SendPOST(R::PlayerInit, nullptr, {{"Gaid", "g-1"}});
  // Two seconds stay below the six-second time-out of an attempt, so the hanging login is not sent
  // a second time.
  RunFor(2);
  // Only the login went out; the others keep their place and their RequestID.
  ASSERT_EQ(web->sent.size(), 1u);
  EXPECT_EQ(web->sent[0]->url, "https://init.test/user/init?apk=123");
  // The login in flight has left the queue, so only the two waiting requests are counted.
  EXPECT_EQ(net->QueueSize(), 2u);
  web->sent[0]->CompleteWith(200, R"({"aid":7,"t":"secret","s":"s1","ms":"m1","ds":"d1","es":"e1"})");
  // The login was posted without a callback, so nothing here turns its answer into a logged-in
  // state. This must happen before more frames run, or the waiting requests would stay held.
  LogIn(7, "secret");  // what the login model makes of that answer
  // Energy needs an answer of this shape: an empty one would be asked for again and upset the
  // count of three sent requests.
  web->fallback = Reply::Ok(R"({"Energy":{"BenzCur":1,"BenzMax":30,"BenzNextTick":0}})");
  RunFor(0.5);
  ASSERT_EQ(web->sent.size(), 3u);
  // Built when they left the queue: to the logged-in hosts, with the login in the form.
  EXPECT_EQ(web->sent[1]->url, "https://s1.game.test/userdata/energy");
  EXPECT_EQ(FakeWebClient::FieldNames(*web->sent[1]), (std::vector<std::string>{"k", "Token", "Aid", "RequestID"}));
  EXPECT_EQ(FakeWebClient::Field(*web->sent[1], "Token"), "secret");
  // Number 0 was given when Energy was posted, not when it was sent: the analytics post took 1 and
  // the login 2, although the login went out first.
  EXPECT_EQ(FakeWebClient::Field(*web->sent[1], "RequestID"), session + "_0");
  EXPECT_EQ(web->sent[2]->url, "https://e1.game.test/api/ev");
}

// Plain http is chosen only when the address is accepted as a whole. A missing scheme, a missing
// port or a space in the host each fall back to https, even where the text begins with http.
TEST(SchemeTest, OnlyAnAcceptedServerAddressChoosesTheScheme) {
  auto& server = engine::LaunchOptions::Current().server;
  struct Case {
    const char* server;
    const char* scheme;
  } cases[] = {{"http://127.0.0.1:8080", "http"}, {"https://127.0.0.1:8443", "https"},
               {"127.0.0.1:8080", "https"},       {"http://127.0.0.1", "https"},
               {"http://a b:80", "https"},        {"http://game.example.net:80/x", "https"}};
  for (auto& c : cases) {
    server = c.server;
    EXPECT_EQ(RequestController::Scheme(), c.scheme) << c.server;
  }
  // The launch options are shared by the whole process, so the last row's address must not stay
  // behind for later tests.
  server.clear();
}

// The id must be a whole number that fits: 77.0 passes, the text "77" and 4294967296 (2 to the
// 32nd) do not. The token must not be empty, and all four host prefixes are needed. A prefix
// becomes part of the host name, so one with a dot or slash is refused.
TEST(LoginAnswerTest, OnlyAWholeLoginOrAVersionVerdictIsUsable) {
  // Sets the own build to 123, which makes 124 in the table a newer build and 123 no verdict at
  // all.
  engine::Application::SetVersion("1.2.3");
  struct Case {
    const char* answer;
    bool usable;
  } cases[] = {
      {R"({"aid":77,"t":"T0K","s":"s3","ms":"m3","ds":"d3","es":"e3"})", true},
      {R"({"aid":77.0,"t":"T0K","s":"s3","ms":"m3","ds":"d3","es":"e3","m":false})", true},
      {R"({"apk":124})", true},  // too old a build: the loader shows the new-version message
      {R"({"apk":123})", false},
      {R"({})", false},
      {R"({"aid":77,"s":"s3","ms":"m3","ds":"d3","es":"e3"})", false},
      {R"({"aid":77,"t":"","s":"s3","ms":"m3","ds":"d3","es":"e3"})", false},
      {R"({"aid":"77","t":"T0K","s":"s3","ms":"m3","ds":"d3","es":"e3"})", false},
      {R"({"aid":4294967296,"t":"T0K","s":"s3","ms":"m3","ds":"d3","es":"e3"})", false},
      {R"({"aid":77,"t":"T0K","s":"evil.com/x?","ms":"m3","ds":"d3","es":"e3"})", false},
      {R"({"aid":77,"t":"T0K","s":"s3","ms":"m3","ds":"d3"})", false},
      {R"([1])", false},
  };
  for (auto& c : cases)
    EXPECT_EQ(RequestController::IsUsableLogin(engine::Json::parse(c.answer)), c.usable) << c.answer;
}

// The path is looked up before anything changes, so a failed post neither queues a request nor
// uses up a number.
TEST_F(RequestControllerTest, PathlessValueThrowsAndQueuesNothing) {
  EXPECT_THROW(net->SendPOST(R::Non, nullptr), std::out_of_range);
  EXPECT_THROW(net->SendPOST(R::ArenaCdnTracks, nullptr), std::out_of_range);
  EXPECT_EQ(net->QueueSize(), 0u);
  EXPECT_EQ(net->RequestIterator(), 0);
}

TEST_F(RequestControllerTest, RequestIdsCountEveryPost) {
  // 2023-11-14 22:13:20 UTC at +01:00 is this many local milliseconds after 2021-01-01.
  const int64_t session = clock->LocalMillisecondsSince2021();
  // The clock does not move between reading it and this call, so the new session id equals that
  // reading exactly.
  net->ReinitGame();
  LogIn();
  EXPECT_EQ(net->RequestsSessionId(), session);
  net->SendPOST(R::RewardConfirm, nullptr);
  net->SendPOST(R::Campaigns, nullptr);  // no RequestID, still uses a counter value
  net->SendPOST(R::RewardConfirm, nullptr);
  net->SendPOST(R::Ping, nullptr);
  rt->RunFrames(5);
  ASSERT_EQ(web->sent.size(), 4u);
  const std::string prefix = std::to_string(session) + "_";
  EXPECT_EQ(FakeWebClient::Field(*web->sent[0], "RequestID"), prefix + "0");
  // Field gives an empty text for a field the form does not have. The number 1 is skipped, which
  // is why the next request carries 2.
  EXPECT_EQ(FakeWebClient::Field(*web->sent[1], "RequestID"), "");
  EXPECT_EQ(FakeWebClient::Field(*web->sent[2], "RequestID"), prefix + "2");
  EXPECT_EQ(FakeWebClient::Field(*web->sent[3], "RequestID"), prefix + "3");

  // A new numbering starts from 0 with a new session id and logs out.
  LogIn();
  // The session id is the clock's reading in milliseconds, so five seconds later the new one is
  // exactly 5000 higher.
  clock->Advance(5000);
  net->ReinitGame();
  EXPECT_EQ(net->RequestIterator(), 0);
  EXPECT_EQ(net->RequestsSessionId(), session + 5000);
  EXPECT_FALSE(net->IsLoggedIn());
  EXPECT_EQ(net->HostPrefixRegular(), "");
  EXPECT_EQ(net->HostPrefixAnalitic(), "e1.");  // analytics and content prefixes stay
  EXPECT_EQ(net->HostPrefixCDN(), "d1.");
}

// Posting only queues; frames do the sending. While an attempt is open nothing else leaves, and
// callbacks run in the order of the posts.
TEST_F(RequestControllerTest, QueuedRequestsGoOutOneAtATimeInOrder) {
  web->fallback = Reply::Never();
  std::vector<std::string> answers;
  for (const char* tag : {"a", "b", "c"})
    net->SendPOST(R::Campaigns, [&answers, tag](const std::string& body) { answers.push_back(tag + body); },
                  {{"tag", tag}});
  EXPECT_EQ(net->QueueSize(), 3u);
  rt->RunFrames(3);
  ASSERT_EQ(web->sent.size(), 1u);  // the first is in flight and holds the queue
  EXPECT_EQ(FakeWebClient::Field(*web->sent[0], "tag"), "a");
  web->sent[0]->CompleteWith(200, R"({"n":1})");
  rt->RunFrames(1);  // the answer is seen; the next one may go in the frame after
  EXPECT_EQ(answers, (std::vector<std::string>{R"(a{"n":1})"}));
  rt->RunFrames(1);
  ASSERT_EQ(web->sent.size(), 2u);
  EXPECT_EQ(FakeWebClient::Field(*web->sent[1], "tag"), "b");
  web->sent[1]->CompleteWith(200, R"({"n":2})");
  // Two frames are needed: the first hands over the answer of b, the second sends c.
  rt->RunFrames(2);
  ASSERT_EQ(web->sent.size(), 3u);
  // Status 208 counts as success like 200: the body reaches the callback and the request is not
  // repeated.
  web->sent[2]->CompleteWith(208, R"({"n":3})");
  rt->RunFrames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{R"(a{"n":1})", R"(b{"n":2})", R"(c{"n":3})"}));
  EXPECT_FALSE(net->IsLock());
}

// With answers ready at once, a request is sent and its callback run within the same frame, but
// the next one still waits for the following frame. Three posts therefore take three frames.
TEST_F(RequestControllerTest, ImmediateAnswersStillTakeOneFrameEach) {
  int calls = 0;
  for (int i = 0; i < 3; ++i) net->SendPOST(R::Campaigns, [&](const std::string&) { ++calls; });
  rt->RunFrames(1);
  EXPECT_EQ(web->sent.size(), 1u);
  rt->RunFrames(1);
  EXPECT_EQ(web->sent.size(), 2u);
  rt->RunFrames(1);
  EXPECT_EQ(web->sent.size(), 3u);
  EXPECT_EQ(calls, 3);
}

// One request is in flight and one is queued when the object is destroyed, so both kinds of
// leftover work are covered.
TEST_F(RequestControllerTest, DestroyedTransportDropsItsQueue) {
  web->fallback = Reply::Never();
  net->SendPOST(R::Campaigns, nullptr);
  net->SendPOST(R::Campaigns, nullptr);
  rt->RunFrames(1);
  engine::GameObject::Destroy(net->GetGameObject());
  rt->RunFrames(2);
  EXPECT_EQ(RequestController::Instance(), nullptr);
  RunFor(20);  // the hanging attempt's time-out and any waits must not touch the dead transport
  // Still one: the timed-out attempt was not retried and the second request never left the queue.
  EXPECT_EQ(web->sent.size(), 1u);
}

}  // namespace
