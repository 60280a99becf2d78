// The error and rating reports against a loopback report service: the form and its order, the
// address with the app number and the access token, and that the caller never waits.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>

#include "core/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/io/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "net/RequestController.h"
#include "publisher/LogServer.h"
#include "support/io/LogCapture.h"
#include "support/io/LoopbackServer.h"

namespace {

// The error report test also searches the captured log for this text, so it has to be a string
// that no ordinary log line would contain.
constexpr const char* kToken = "AbcdefghijKlmnopqrstUvwxyzABCDEF";

// One report as the service saw it. The fields are a list of pairs and not a map because the tests
// compare the order in which the form sent them.
struct Received {
  std::string path, id, token;
  std::vector<std::pair<std::string, std::string>> fields;
};

// Runs two loopback services, one for errors and one for ratings, that write into the same list.
// The handlers run on the servers' threads while the test thread drives the HTTP client, so the
// list is shared under the mutex.
class ReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto handler = [this](const char* which) {
      return [this, which](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        Received r;
        // The prefix tells the two services apart: a report to the first one is stored as
        // "crash/report", one to the second as "usage/report".
        r.path = std::string(which) + req.path;
        r.id = req.get_param_value("id");
        r.token = req.get_param_value("token");
        std::string name, value;
        bool open = false;
        reader(
            [&](const httplib::MultipartFormData& f) {
              // The reader announces the start of a part but not its end, so a field is stored
              // when the next one begins. The flag keeps the first announcement from storing an
              // empty pair.
              if (open) r.fields.emplace_back(name, value);
              name = f.name;
              value.clear();
              open = true;
              return true;
            },
            [&](const char* data, size_t len) {
              // The content of one part may come in several pieces, so it is appended and not
              // assigned.
              value.append(data, len);
              return true;
            });
        // No further part follows the last field, so it is stored here; without this step the form
        // would lose its final entry, such as "Stars".
        if (open) r.fields.emplace_back(name, value);
        std::lock_guard lock(mutex);
        received.push_back(std::move(r));
        res.set_content("{}", "application/json");
      };
    };
    crash.server.Post("/report", handler("crash"));
    usage.server.Post("/report", handler("usage"));
    crash.Start();
    usage.Start();
    engine::Application::SetIdentifier("com.test.racing");
    engine::Application::SetVersion("1.2.3");
    // One address is built with a closing slash and the other without, and the tests expect
    // "/report" from both, so joining the path must cope with either form.
    GameConfig::Set(engine::Json{
        {"crashReportUrl", crash.Url("/")}, {"usageReportUrl", usage.Url("")}, {"reportAccessToken", kToken}});
    engine::LaunchOptions::Current().log = true;
  }
  void TearDown() override {
    // The runtime goes first, while the settings are still in place. It is null in tests that did
    // not create one. The settings and the log option are process-wide and would otherwise reach
    // the next test.
    runtime.reset();
    GameConfig::Set(engine::Json::object());
    engine::LaunchOptions::Current().log = false;
  }
  /// Polls the HTTP client until n reports arrived (at most ~10 s).
  std::vector<Received> WaitFor(size_t n) {
    auto& http = engine::Http::Current();
    for (int i = 0; i < 1000; ++i) {
      {
        std::lock_guard lock(mutex);
        // Both conditions are needed: the service stores a report before its answer is back at the
        // client, and the log lines about the answer exist only once the request has ended.
        if (received.size() >= n && http.InFlight() == 0) break;
      }
      // The lock is released before this wait, or the handler could not store the report being
      // waited for.
      http.Wait(10);
    }
    std::lock_guard lock(mutex);
    // After the last round this returns whatever has arrived, so callers check the size before
    // they index.
    return received;
  }
  static std::vector<std::string> Names(const Received& r) {
    std::vector<std::string> out;
    for (auto& [k, v] : r.fields) out.push_back(k);
    return out;
  }
  static std::string Value(const Received& r, const std::string& key) {
    for (auto& [k, v] : r.fields)
      if (k == key) return v;
    // Lets a test tell a field that was not sent from one that was sent empty.
    return "<absent>";
  }

  std::unique_ptr<engine::Runtime> runtime;
  testio::LoopbackHttpServer crash, usage;
  std::mutex mutex;
  std::vector<Received> received;
};

TEST_F(ReportsTest, AnErrorReportCarriesTheDeviceFieldsThenTitleAndDetails) {
  testio::LogCapture logs;
  // The account id comes from the transport.
  runtime = std::make_unique<engine::Runtime>();
  engine::GameObject::Create("Net")->AddComponent<RequestController>()->SetAid(42);
  LogServer::Message("www.responseCode: 500", "{\"error\":\"boom\"}");
  LogServer::Message("", "");
  EXPECT_TRUE(received.empty()) << "the caller does not wait for the report";
  auto got = WaitFor(2);
  ASSERT_EQ(got.size(), 2u);
  const std::vector<std::string> order = {"Bundle", "SDKVerC", "OS",     "OSV",    "Make",
                                          "Model",  "GAID",    "Report", "Details"};
  for (auto& r : got) {
    EXPECT_EQ(r.path, "crash/report");
    EXPECT_EQ(r.id, "51");
    EXPECT_EQ(r.token, kToken);
    EXPECT_EQ(Names(r), order);
    EXPECT_EQ(Value(r, "Bundle"), "com.test.racing");
    EXPECT_EQ(Value(r, "SDKVerC"), "1.2.3");
    // A single space is expected here, which is neither an empty value nor an absent field.
    EXPECT_EQ(Value(r, "OSV"), " ");
    EXPECT_EQ(Value(r, "GAID"), "42");
  }
  // Reports may arrive in either order; each is whole.
  bool sawError = false, sawEmpty = false;
  for (auto& r : got) {
    // Title and details are compared within one report, so two reports with their details swapped
    // would fail.
    sawError |= Value(r, "Report") == "www.responseCode: 500" && Value(r, "Details") == "{\"error\":\"boom\"}";
    sawEmpty |= Value(r, "Report").empty() && Value(r, "Details") == "empty";
  }
  EXPECT_TRUE(sawError);
  EXPECT_TRUE(sawEmpty) << "an empty title is sent empty, empty details as \"empty\"";
  // The level may be either of the two; the sum has to be one line for each report.
  EXPECT_EQ(logs.Count(engine::LogLevel::Debug, {"server log responce: 200"}) +
                logs.Count(engine::LogLevel::Info, {"server log responce: 200"}),
            2);
  // The token is part of the query, so a log line with the full address would give it away.
  for (auto& line : logs.Lines()) EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
}

TEST_F(ReportsTest, WithoutATransportTheAccountIsEmptyAndRatingsGoToTheUsageService) {
  RateServer::Message(5, "");
  auto got = WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].path, "usage/report");
  // There is no RequestController in this test. The field must still be sent, since an absent one
  // would read "<absent>".
  EXPECT_EQ(Value(got[0], "GAID"), "");
  EXPECT_EQ(Value(got[0], "Report"), "empty");
  EXPECT_EQ(Value(got[0], "Stars"), "5");
  EXPECT_EQ(Names(got[0]).back(), "Stars");
}

TEST_F(ReportsTest, AnEndpointThatIsNotConfiguredSendsNothing) {
  // Replaces the settings from SetUp, so neither address is left while the token still is.
  GameConfig::Set(engine::Json{{"reportAccessToken", kToken}});
  testio::LogCapture logs;
  LogServer::Message("t", "d");
  EXPECT_EQ(engine::Http::Current().InFlight(), 0u);
  // With zero reports to wait for, this returns as soon as no request is in flight. Both services
  // are still listening and would have recorded a stray report.
  EXPECT_TRUE(WaitFor(0).empty());
}

}  // namespace

namespace {

TEST_F(ReportsTest, AReportToAnEndpointThatNeverAnswersEndsAtItsTimeOutAndLeavesNoTrace) {
  // A port that takes the connection and never answers: only the report's own time-out ends it.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The system completes connections into this queue by itself, so the client connects although
  // accept is never called.
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t len = sizeof addr;
  // The port was left at zero for the system to choose a free one; this reads back which it took.
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  GameConfig::Set(engine::Json{{"usageReportUrl", "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port))},
                               {"reportAccessToken", kToken}});
  testio::GameLogCapture logs;
  RateServer::Message(5, "");
  auto& http = engine::Http::Current();
  EXPECT_EQ(http.InFlight(), 1u) << "the caller has returned; the report goes on in the background";
  // Polled well past the time-out: the job must have ended by itself by then.
  const auto start = std::chrono::steady_clock::now();
  while (http.InFlight() > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(15)) http.Wait(50);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::close(listener);
  EXPECT_EQ(http.InFlight(), 0u);
  // The two seconds allow for polling and a slow machine. The loop's own limit of 15 seconds only
  // keeps a request that never ends from hanging the test.
  EXPECT_LE(took, LogServer::kTimeoutSeconds + 2);
  EXPECT_EQ(logs.Count(engine::LogLevel::Debug, {"responce code: 0"}), 1);
  EXPECT_TRUE(received.empty());
}

}  // namespace
