// The retry policies on the virtual clock: answer codes, the back-off, the reconnect message.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Json.h"
#include "support/net/CrashReports.h"
#include "support/net/TransportFixture.h"

using testnet::FakeWebClient;
using testnet::Reply;
using R = RequestController::Request;
using NT = Menu::NotificationCanv::NotifyType;

namespace {

// Tests queue requests through net and advance the virtual clock; nothing moves between frames
// unless a call sends at once, as a click on the reconnect message does. Replies in web->script
// are used up first, then web->fallback answers, while a test that sets web->responder picks the
// reply at each send.
class RetrayerTest : public testnet::TransportFixture {
 protected:
  std::vector<std::string> answers;
  RequestController::Callback Collect() {
    // The callbacks of a test's requests share one list, so its order shows which request was
    // answered first and its size shows whether a caller was called at all.
    return [this](const std::string& b) { answers.push_back(b); };
  }
  /// Realtime of each sent request (the virtual clock of the runtime).
  std::vector<double> sentAt;
  void TrackTimes() {
    // The responder reads next at each send, so a test can switch from failure to success halfway
    // by assigning it, with no new responder.
    web->responder = [this](const WebRequest&) {
      sentAt.push_back(engine::Time::RealtimeSinceStartup());
      return next;
    };
  }
  // Starting as a network failure, it makes each attempt fail for tests that call TrackTimes and
  // never change it.
  Reply next = Reply::Down();
};

// Three outcomes are told apart: 200 and 208 go to the caller, 412 and 417 go to the caller and
// also open the error message, and 500 and 404 reach no caller and are retried. An empty 200
// arrives as "{}", so a handler can still parse it.
TEST_F(RetrayerTest, AnswerCodes) {
  struct Case {
    Reply reply;
    std::vector<std::string> callbacks;  // what the caller gets
    bool errorMessage;
    std::string description;
    // In this table a case is retried exactly when its callbacks list is empty: an answer is
    // either delivered or asked for again.
    bool retried;
  } cases[] = {
      {Reply::Code(200, R"({"a":1})"), {R"({"a":1})"}, false, "", false},
      {Reply::Code(208, R"({"b":2})"), {R"({"b":2})"}, false, "", false},
      {Reply::Code(200, ""), {"{}"}, false, "", false},
      {Reply::Code(412, R"({"error":"No fuel"})"), {R"({"error":"No fuel"})"}, true, "No fuel", false},
      {Reply::Code(417, R"({"x":1})"), {R"({"x":1})"}, true, "Undefined", false},
      {Reply::Code(412, "not json"), {"not json"}, true, "Undefined", false},
      {Reply::Code(500, "oops"), {}, false, "", true},
      {Reply::Code(404, ""), {}, false, "", true},
  };
  // The cases share one controller and overlay, so what the last case recorded or left open is
  // cleared first; a message left over would make the next IsMessageShown check meaningless.
  for (auto& c : cases) {
    answers.clear();
    web->sent.clear();
    overlay->CloseMessage();
    overlay->CloseWaiter();
    web->script = {c.reply};
    // A retried case takes its scripted reply first; the second attempt then stays open until it
    // is completed by hand below.
    web->fallback = Reply::Never();
    net->ReinitGame();
    LogIn();
    net->SendPOST(R::Campaigns, Collect());
    rt->RunFrames(2);
    EXPECT_EQ(answers, c.callbacks) << c.reply.status;
    EXPECT_EQ(overlay->IsMessageShown(), c.errorMessage) << c.reply.status;
    if (c.errorMessage) {
      EXPECT_EQ(overlay->OpenInfo()->notifyType, NT::Error);
      EXPECT_EQ(overlay->ErrorTitle(), "Server error " + std::to_string(c.reply.status));
      EXPECT_EQ(overlay->ErrorDescription(), c.description);
      EXPECT_TRUE(overlay->IsErrorShown());
    }
    // The lock stays held between attempts, which keeps later requests from overtaking the one
    // being retried.
    EXPECT_EQ(net->IsLock(), c.retried) << c.reply.status;
    if (c.retried) {
      EXPECT_TRUE(overlay->IsWaiterShown());
      EXPECT_EQ(overlay->WaiterColor(), Menu::NotificationCanv::kYellow);
      EXPECT_TRUE(overlay->IsNotifyShown());
      // The raw body is the notice text, so the 404 case shows a notice with empty text.
      EXPECT_EQ(overlay->NotifyText(), c.reply.body);
      RunFor(1.1);
      EXPECT_EQ(web->sent.size(), 2u) << "retried after 1 s";
      // Let the attempt hang out so the next case starts clean.
      web->sent.back()->CompleteWith(200, "{}");
      // Frames are needed for the controller to pick up the completed attempt. The "{}" this adds
      // to answers is cleared by the next case.
      rt->RunFrames(2);
    } else {
      EXPECT_FALSE(overlay->IsNotifyShown());
    }
  }
}

TEST_F(RetrayerTest, NetworkErrorsBackOffThenReconnectMessageResendsTheSameRequest) {
  TrackTimes();
  LogIn();
  net->SendPOST(R::RewardConfirm, Collect(), {{"k", "v"}});
  net->SendPOST(R::Campaigns, Collect());  // queued behind: must wait for the first
  // The waits add up to 1 + 2 + 4 + 8 = 15 s, so 20 s covers all five attempts. A retry can start
  // only on a frame, so the 0.05 s step keeps each gap within the 0.06 s tolerance.
  RunFor(20, 0.05);
  ASSERT_EQ(sentAt.size(), 5u);
  const double gaps[] = {1, 2, 4, 8};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(sentAt[i + 1] - sentAt[i], gaps[i], 0.06) << i;
  EXPECT_TRUE(overlay->IsMessageShown());
  EXPECT_EQ(overlay->OpenInfo()->notifyType, NT::Reconnect);
  EXPECT_TRUE(overlay->IsNoInternetShown());
  EXPECT_FALSE(overlay->IsErrorShown());
  EXPECT_FALSE(overlay->IsCloseShown());
  EXPECT_EQ(overlay->ErrorTitle(), "sys_recon_title");
  EXPECT_FALSE(overlay->IsWaiterShown());
  EXPECT_FALSE(overlay->IsNotifyShown());
  EXPECT_TRUE(net->IsLock());  // the queue is held
  // Had the doubling gone on, the next wait would be 16 s, well inside these 30 s.
  RunFor(30);
  EXPECT_EQ(sentAt.size(), 5u);  // nothing more until the player answers
  EXPECT_TRUE(answers.empty());

  // All attempts must carry one RequestID, since that is how a repeat can be recognised as the
  // same request.
  const std::string id = FakeWebClient::Field(*web->sent[0], "RequestID");
  for (auto& r : web->sent) EXPECT_EQ(FakeWebClient::Field(*r, "RequestID"), id);

  // This must come before the click, because the resend happens inside MessageClick and reads next
  // at that moment.
  next = Reply::Ok(R"({"ok":1})");
  overlay->MessageClick();
  EXPECT_FALSE(overlay->IsMessageShown());
  ASSERT_EQ(sentAt.size(), 6u);  // sent again at once
  EXPECT_EQ(FakeWebClient::Field(*web->sent[5], "RequestID"), id);
  EXPECT_EQ(FakeWebClient::Field(*web->sent[5], "k"), "v");
  rt->RunFrames(3);
  ASSERT_EQ(answers.size(), 2u);  // the held request, then the one queued behind it
  EXPECT_EQ(answers[0], R"({"ok":1})");
  // Indexes 0 to 4 are the failed attempts and 5 is the resend, so 6 is the first send of the
  // queued request.
  EXPECT_EQ(web->sent[6]->url, "https://s1.game.test/userdata/missions");
}

TEST_F(RetrayerTest, AfterReconnectTheBackOffStartsAgainFromOneSecond) {
  TrackTimes();
  net->SendPOST(R::Campaigns, Collect());
  RunFor(16);
  ASSERT_EQ(sentAt.size(), 5u);
  ASSERT_TRUE(overlay->IsMessageShown());
  overlay->MessageClick();
  // The click sends the sixth attempt at once and the seventh follows 1 s later. The one after
  // that would wait 2 s more, so 1.5 s gives exactly seven.
  RunFor(1.5);
  ASSERT_EQ(sentAt.size(), 7u);
  EXPECT_NEAR(sentAt[6] - sentAt[5], 1.0, 0.06);
}

// A network error is told apart from a bad status by the white waiter, not yellow, and by the
// absence of a notice, as there is no answer body to show.
TEST_F(RetrayerTest, NetworkErrorShowsWhiteWaiter) {
  web->script = {Reply::Down()};
  web->fallback = Reply::Never();
  net->SendPOST(R::Campaigns, Collect());
  rt->RunFrames(1);
  EXPECT_TRUE(overlay->IsWaiterShown());
  EXPECT_EQ(overlay->WaiterColor(), engine::Color::White());
  EXPECT_FALSE(overlay->IsNotifyShown());
}

TEST_F(RetrayerTest, UnexpectedCodesAreReportedOnEveryAttempt) {
  std::vector<std::string> reports;
  testnet::CatchCrashReports(
      [&](const std::string& title, const std::string& details) { reports.push_back(title + "|" + details); });
  web->fallback = Reply::Code(500, "boom");
  net->SendPOST(R::Campaigns, Collect());
  // Five attempts fit in the 15 s of waits, and each failure is reported by itself, not just the
  // last one.
  RunFor(16);
  testnet::StopCatchingCrashReports();
  EXPECT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports[0], "www.responseCode: 500|boom");
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(overlay->IsMessageShown());
}

TEST_F(RetrayerTest, SlowAttemptShowsWaiterAfterSixSecondsAndTimesOut) {
  web->fallback = Reply::Never();
  net->SendPOST(R::Campaigns, Collect());
  // Just short of the limit only the notice is up; the waiter must not appear while the attempt
  // may still be answered.
  RunFor(5.9, 0.1);
  EXPECT_TRUE(overlay->IsNotifyShown());
  EXPECT_FALSE(overlay->IsWaiterShown());
  RunFor(0.3, 0.1);
  // At 6 s the attempt times out as a network error: white waiter, retry in 1 s.
  EXPECT_TRUE(overlay->IsWaiterShown());
  EXPECT_EQ(overlay->WaiterColor(), engine::Color::White());
  EXPECT_TRUE(web->sent[0]->isNetworkError);
  // The clock now stands at 7.4 s: the timeout at 6 s plus the 1 s wait puts the second attempt
  // near 7 s, and it is still pending.
  RunFor(1.2, 0.1);
  EXPECT_EQ(web->sent.size(), 2u);
}

// Opening a waiter that is already open does not recolour it; a new colour takes effect only after
// CloseWaiter.
TEST_F(RetrayerTest, WaiterKeepsItsFirstColour) {
  overlay->OpenWaiter("", Menu::NotificationCanv::kYellow);
  overlay->OpenWaiter("", engine::Color::White());
  EXPECT_EQ(overlay->WaiterColor(), Menu::NotificationCanv::kYellow);
  overlay->CloseWaiter();
  overlay->OpenWaiter("", engine::Color::White());
  EXPECT_EQ(overlay->WaiterColor(), engine::Color::White());
}

TEST_F(RetrayerTest, AnalyticsPostIsDroppedAfterFiveAttemptsAndTheQueueMovesOn) {
  LogIn();
  // Choosing by address makes only the analytics request fail, so the queued request succeeds on
  // its first send.
  web->responder = [](const WebRequest& r) {
    return r.url.find("/api/ev") != std::string::npos ? Reply::Down() : Reply::Ok("{}");
  };
  net->SendPOST(R::AnalyticServer, Collect());
  net->SendPOST(R::Campaigns, Collect());
  RunFor(1);
  // The first attempt has already failed by now, which for a Campaigns request would show the
  // white waiter.
  EXPECT_FALSE(overlay->IsWaiterShown());  // the silent policy shows nothing
  EXPECT_FALSE(overlay->IsNotifyShown());
  RunFor(16);
  // The analytics attempts fall near 0, 1, 3, 7 and 15 s, then the request is dropped without
  // calling its callback. The sixth send is the Campaigns request.
  ASSERT_EQ(web->sent.size(), 6u);
  EXPECT_EQ(web->sent[5]->url, "https://s1.game.test/userdata/missions");
  EXPECT_EQ(answers, std::vector<std::string>{"{}"});  // only the second request's
  EXPECT_FALSE(overlay->IsMessageShown());
}

// A bad status ends this request at once, unlike a network error, which is retried. The caller
// gets "{}" in place of the body "down", and the lock is released.
TEST_F(RetrayerTest, ErrorIgnoreRequestGetsEmptyObjectOnBadCode) {
  web->fallback = Reply::Code(503, "down");
  net->SendPOST(R::AnalyticServer, Collect());
  rt->RunFrames(2);
  EXPECT_EQ(answers, std::vector<std::string>{"{}"});
  EXPECT_FALSE(net->IsLock());
}

TEST(RedactForLogTest, MasksTheTokenKeysOfTheTopLevelObjectOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {R"({"aid":5,"t":"abc123","s":"x"})", R"({"aid":5,"t":"***","s":"x"})"},
      {R"({ "Token" : "a\"b", "x":{"t":"inner"}, "token":"z"})",
       R"({ "Token" : "***", "x":{"t":"inner"}, "token":"***"})"},
      {R"({"s":"t","t":7})", R"({"s":"t","t":7})"},           // a value named "t" and a non-string token stay
      {R"({"aid":1,"t":"cut-off)", R"({"aid":1,"t":"***")"},  // truncated text is masked too
      {"plain text", "plain text"},
      {R"(["t","x"])", R"(["t","x"])"},
  };
  // The cases also fix that an escaped quote does not end a masked value, that spacing is kept,
  // and that text which is not an object comes back unchanged.
  for (auto& c : cases) EXPECT_EQ(RedactForLog(c.in), c.out) << c.in;

  // Deep nesting is only text to skip: no parse, no recursion.
  const size_t levels = 200000;
  std::string deep = R"({"t":"secret","d":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
  const std::string masked = RedactForLog(deep);
  EXPECT_EQ(masked.find("secret"), std::string::npos);
  // "secret" has six characters and "***" three, so a difference of exactly 3 shows that nothing
  // else was dropped or added.
  EXPECT_EQ(masked.size(), deep.size() - 3);
}

// A 200 whose body cannot be used is handled like a network error: no callback, lock held, white
// waiter, resend after 1 s. Valid JSON can fail too, when it is an array or has null where the
// request reads a number.
TEST_F(RetrayerTest, ASuccessThatCannotBeReadIsALostAnswer) {
  const std::string deep = R"({"t":"x","d":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
  struct Case {
    const char* name;
    R request;
    Reply reply;
    /// An answer the request takes.
    std::string good;
  } cases[] = {
      {"not JSON", R::RaceStart, Reply::Ok("{\"Bots\":["), R"({"CampaignID":1,"Level":1})"},
      {"too deep", R::RaceFinish, Reply::Ok(deep), R"({"Stars":1})"},
      {"an array", R::Energy, Reply::Ok("[1,2]"), R"({"Energy":{"BenzCur":1,"BenzMax":2,"BenzNextTick":3}})"},
      {"not gzip", R::UserData, Reply::Ok("{\"GlobalVersions\":{}}"), R"({"GlobalVersions":{}})"},
      {"gzip of bad JSON", R::ChestSettings, Reply::Gz("{\"Version\":"), R"({"ok":1})"},
      {"empty", R::UserData, Reply::Gz(""), R"({"GlobalVersions":{}})"},
      {"a null read as a value", R::Energy, Reply::Ok(R"({"Energy":{"BenzCur":null,"BenzMax":2,"BenzNextTick":3}})"),
       R"({"Energy":{"BenzCur":1,"BenzMax":2,"BenzNextTick":3}})"},
  };
  for (auto& c : cases) {
    answers.clear();
    web->sent.clear();
    web->script = {c.reply};
    // The second attempt gets no reply by itself, so the test can inspect it before completing it
    // with a good answer.
    web->fallback = Reply::Never();
    net->SendPOST(c.request, Collect(), {{"k", "v"}});
    rt->RunFrames(2);
    EXPECT_TRUE(answers.empty()) << c.name;
    EXPECT_TRUE(net->IsLock()) << c.name;
    EXPECT_TRUE(overlay->IsWaiterShown()) << c.name;
    EXPECT_EQ(overlay->WaiterColor(), engine::Color::White()) << c.name;
    // The same request, RequestID and all, after the regular first wait.
    RunFor(1.1);
    ASSERT_EQ(web->sent.size(), 2u) << c.name;
    // Comparing whole forms covers both the RequestID and the caller's own field k.
    EXPECT_EQ(web->sent[1]->form, web->sent[0]->form) << c.name;
    EXPECT_EQ(web->sent[1]->url, web->sent[0]->url) << c.name;
    const bool gz = web->sent[1]->url.find("_gzip") != std::string::npos;
    // A gzip path needs a compressed body here, or the good answer would be lost as in the "not
    // gzip" case. The caller still receives the plain text.
    web->sent[1]->CompleteWith(200, gz ? Reply::Gz(c.good).body : c.good);
    rt->RunFrames(2);
    EXPECT_EQ(answers, std::vector<std::string>{c.good}) << c.name;
    EXPECT_FALSE(net->IsLock()) << c.name;
    // A waiter left open would let the next case's waiter checks pass without its own failure
    // having opened one.
    overlay->CloseWaiter();
  }

  // Lost every time, it ends in the reconnect message like any lost answer.
  web->fallback = Reply::Ok("garbage");
  net->SendPOST(R::Campaigns, Collect());
  RunFor(16);
  EXPECT_TRUE(overlay->IsMessageShown());
  EXPECT_EQ(overlay->OpenInfo()->notifyType, NT::Reconnect);
}

// If the body were unpacked first, a plain-text error on a gzip path would count as a lost answer
// and be retried, and the player would never see its message.
TEST_F(RetrayerTest, TheStatusOfAGzipAnswerIsJudgedBeforeItsBody) {
  std::vector<std::string> reports;
  testnet::CatchCrashReports([&](const std::string& title, const std::string&) { reports.push_back(title); });
  // Error answers sent uncompressed on a "_gzip" path.
  web->script = {Reply::Code(412, R"({"error":"Token expired"})")};
  web->fallback = Reply::Never();
  net->SendPOST(R::UserData, Collect());
  rt->RunFrames(2);
  EXPECT_EQ(answers, std::vector<std::string>{R"({"error":"Token expired"})"});
  ASSERT_TRUE(overlay->IsMessageShown());
  EXPECT_EQ(overlay->ErrorTitle(), "Server error 412");
  EXPECT_EQ(overlay->ErrorDescription(), "Token expired");
  EXPECT_FALSE(net->IsLock());
  EXPECT_EQ(web->sent.size(), 1u);
  overlay->CloseMessage();

  web->script = {Reply::Code(503, "Service down")};
  net->SendPOST(R::ChestSettings, Collect());
  rt->RunFrames(2);
  EXPECT_EQ(overlay->NotifyText(), "Service down");
  // The single entry also shows that the earlier 412 was not reported: it is an answer for the
  // player, not an unexpected code.
  EXPECT_EQ(reports, std::vector<std::string>{"www.responseCode: 503"});
  testnet::StopCatchingCrashReports();

  // A compressed error answer still reads as text.
  answers.clear();
  auto gz = Reply::Gz(R"({"error":"No fuel"})");
  // No new request is sent here: this reply goes to the retry of the ChestSettings request that
  // got the 503, due 1 s after it.
  web->script = {Reply::Code(417, gz.body)};
  RunFor(1.1);
  EXPECT_EQ(answers, std::vector<std::string>{R"({"error":"No fuel"})"});
  EXPECT_EQ(overlay->ErrorDescription(), "No fuel");
}

TEST_F(RetrayerTest, AnAnswerHandlerThatThrowsIsReportedAndTheGameGoesOn) {
  std::vector<std::string> reports;
  testnet::CatchCrashReports(
      [&](const std::string& title, const std::string& details) { reports.push_back(title + "|" + details); });
  // The exception must stop at the controller. If it escaped, the lock would stay held and the
  // request queued next would not go out.
  net->SendPOST(R::Campaigns, [](const std::string&) { throw std::runtime_error("bad section"); });
  net->SendPOST(R::RewardConfirm, Collect());
  RunFor(0.3);
  testnet::StopCatchingCrashReports();
  EXPECT_EQ(reports, std::vector<std::string>{"Exception in the answer handler of /userdata/missions|bad section"});
  EXPECT_EQ(answers, std::vector<std::string>{"{}"});  // the next request went out and was answered
  EXPECT_EQ(web->sent.size(), 2u);                     // the throwing one was not sent again
  EXPECT_FALSE(net->IsLock());
}

TEST_F(RetrayerTest, AnswerBodiesAreCappedAtTheLargestRealAnswer) {
  net->SendPOST(R::Campaigns, Collect());
  rt->RunFrames(1);
  ASSERT_EQ(web->sent.size(), 1u);
  EXPECT_EQ(web->sent[0]->maxBodyBytes, WebRequest::kMaxAnswerBytes);
  // 4u << 20 is 4,194,304 bytes. Writing the number out makes a change to the constant fail here,
  // which the comparison above could not notice.
  EXPECT_EQ(WebRequest::kMaxAnswerBytes, 4u << 20);
}

}  // namespace
