// The ads kit: creation, its start-up order towards the plugin, its pending callbacks (each run
// once, on the main thread, whatever thread the plugin reports on) and the window's pause.
#include <gtest/gtest.h>

#include <thread>

#include "core/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Application.h"
#include "publisher/AdUnits.h"
#include "publisher/AdsNotifiers.h"
#include "publisher/DarvAds.h"
#include "support/core/StartupFixture.h"
#include "support/io/LogCapture.h"

namespace {

using namespace Darv::Ads;

/// A client that records each call by name and reports the start only when told.
class RecordingClient : public Platforms::IClient {
 public:
  // The log belongs to the fixture and is held by reference, because the client itself is handed
  // over to the platform. The tests read the calls from there.
  explicit RecordingClient(std::vector<std::string>& log) : log_(log) {}
  void ApplicationPause(bool p) override { log_.push_back("ApplicationPause " + std::to_string(p)); }
  void ScenarioInit(bool b, bool i, bool r) override {
    // Flags are written as 1 or 0 without spaces, so "ScenarioInit 011" means b is false and the
    // other two are true.
    log_.push_back("ScenarioInit " + std::to_string(b) + std::to_string(i) + std::to_string(r));
  }
  void SetNetworksParams(bool a, bool f, bool k, bool c, bool e, bool d, bool h, bool l) override {
    log_.push_back("SetNetworksParams " + std::to_string(a) + std::to_string(f) + std::to_string(k) +
                   std::to_string(c) + std::to_string(e) + std::to_string(d) + std::to_string(h) + std::to_string(l));
  }
  // Returns a pointer to a member, valid only as long as this client lives. Just the first set of
  // units gets an application id, which comes back as the first string in AddNetworkAdmob and so
  // shows that the units pass from this call to that one.
  engine::Ref<Platforms::AdUnitsData> GetAdUnitsData(engine::GameObject&) override {
    log_.push_back("GetAdUnitsData");
    Platforms::AdUnitsDataFull admob;
    admob.m_AppId = "admob-app";
    units_.SetDummyData(admob, {}, {}, {}, {});
    return &units_;
  }
  void AddNetworkAdmob(const AdUnitStrings& u) override { log_.push_back("AddNetworkAdmob " + u[0]); }
  void AddNetworkFacebook(const AdUnitStrings&) override { log_.push_back("AddNetworkFacebook"); }
  void AddNetworkKadroAds(const AdUnitStrings&) override { log_.push_back("AddNetworkKadroAds"); }
  void AddNetworkAppLovin(const AdUnitStrings&) override { log_.push_back("AddNetworkAppLovin"); }
  void AddNetworkHuAds(const AdUnitStrings&) override { log_.push_back("AddNetworkHuAds"); }
  void CreateBannerXml(bool s, int g, bool b, const std::string& c) override {
    log_.push_back("CreateBannerXml " + std::to_string(s) + " " + std::to_string(g) + " " + std::to_string(b) + " " +
                   c);
  }
  void Starting() override { log_.push_back("Starting"); }
  // The calls from here on that record nothing can happen without changing the lists the tests
  // compare.
  void BannerShow() override {}
  void BannerHide() override {}
  void BannerSetGravity(int) override {}
  void BannerSetBackground(bool) override {}
  void BannerSetBackgroundColor(const std::string&) override {}
  float BannerGetHeight() override { return 0; }
  void InterstitialSetPeriodShow(int p) override { log_.push_back("InterstitialSetPeriodShow " + std::to_string(p)); }
  bool InterstitialShow() override { return true; }
  int RewardGetTimeToShowing() override { return 0; }
  bool RewardIsReady() override { return false; }
  // Showing a video reports nothing by itself; the tests play the plugin and send each report
  // through the notifier's client.
  void RewardShow(bool, const std::string&, const std::string&) override {}
  void AppQuit() override {}

 private:
  std::vector<std::string>& log_;
  Platforms::AdUnitsData units_;
};

// Gives each test a runtime with an empty scene loaded and a platform whose client is the
// recording one. No kit exists yet: each test calls Init itself or builds a DarvAds component by
// hand.
class AdsTest : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    // Has to be installed before Init, which creates the client through it. The arguments are
    // copied so that tests can check what the kit passed on.
    Platforms::Platform::SetClientFactory([this](Platforms::IOnPlatform&, const Platforms::InitArgs& a) {
      args = a;
      return std::make_unique<RecordingClient>(calls);
    });
    // The builder creates nothing, so loading scene 0 again serves as a plain scene change that
    // clears away whatever does not persist.
    runtime->Scenes().RegisterBuilder("Loader", [] {});
    runtime->Scenes().LoadSceneImmediate(0);
  }
  std::vector<std::string> calls;
  Platforms::InitArgs args;
};

TEST_F(AdsTest, InitCreatesOneKitThatSurvivesSceneLoads) {
  EXPECT_EQ(DarvAds::get(), nullptr);
  EXPECT_TRUE(DarvAds::Init());
  // A second call finds the kit in place, creates nothing and says so with false.
  EXPECT_FALSE(DarvAds::Init());
  EXPECT_EQ(engine::Screen::SleepTimeoutSeconds(), engine::SleepTimeout::NeverSleep);
  auto* kit = engine::GameObject::Find("_DarvAds");
  ASSERT_NE(kit, nullptr);
  // Loading the scene again removes its ordinary objects; finding the same pointer afterwards
  // shows that the kit was neither destroyed nor created anew.
  runtime->Scenes().LoadSceneImmediate(0);
  EXPECT_EQ(engine::GameObject::Find("_DarvAds"), kit);
  EXPECT_EQ(DarvAds::get(), DarvAds::Kit());
  // The shipped settings leave the package name empty: the application identifier stands in.
  EXPECT_EQ(args.packageName, engine::Application::Identifier());
  EXPECT_EQ(args.language, 10);
}

TEST_F(AdsTest, StartingSendsTheSettingsInOrderAndCallsBackOnceOnTheMainThread) {
  ASSERT_TRUE(DarvAds::Init());
  int started = 0;
  DarvAds::launching(dg_OnStarting([&] { ++started; }));
  // Adds 100 and not 1, so a run of this callback would show in the final count as 100 or 101 and
  // could not pass for the first one.
  DarvAds::launching(dg_OnStarting([&] { started += 100; }));  // a second start is ignored
  // The whole list is compared, so an additional call fails as well as a missing or misplaced one.
  // AddNetworkHuAds exists on the client but is not expected with these settings. In
  // CreateBannerXml the values are s false, g 1 and b false.
  std::vector<std::string> expected = {"ScenarioInit 011",
                                       "SetNetworksParams 10000000",
                                       "GetAdUnitsData",
                                       "AddNetworkAdmob admob-app",
                                       "AddNetworkFacebook",
                                       "AddNetworkKadroAds",
                                       "AddNetworkAppLovin",
                                       "CreateBannerXml 0 1 0 #000000",
                                       "InterstitialSetPeriodShow 60",
                                       "Starting"};
  EXPECT_EQ(calls, expected);
  ASSERT_NE(engine::GameObject::Find("_DarvAds")->GetTransform().Find("_DNotifier"), nullptr);

  auto& platform = Platforms::Platform::Instance();
  platform.OnStarting();
  // The repeated report must find no callback left, which is why the count stays at 1 after the
  // frames.
  platform.OnStarting();
  EXPECT_EQ(started, 0);  // not inside the plugin's report
  runtime->RunFrames(2);
  EXPECT_EQ(started, 1);
}

TEST_F(AdsTest, InterstitialCallbacksRunOnceOnTheMainThreadAndOnlyTheLastOne) {
  ASSERT_TRUE(DarvAds::Init());
  auto& platform = Platforms::Platform::Instance();
  std::vector<int> closed;
  const auto mainThread = std::this_thread::get_id();
  // Makes a callback that records its own number, so the list shows which request was answered and
  // how often.
  auto callback = [&](int n) {
    return dg_OnInterstitialClosed([&closed, n, mainThread] {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      closed.push_back(n);
    });
  };
  // Two interstitials before a close report: the first callback is dropped.
  EXPECT_TRUE(DarvAds::get()->InterstitialShow(callback(1)));
  DarvAds::get()->InterstitialShow(callback(2));
  platform.OnInterstitialClosed();
  // The first report uses up the pending callback, so this one has nothing to run; otherwise the
  // list would be {2, 2}.
  platform.OnInterstitialClosed();
  EXPECT_TRUE(closed.empty()) << "not inside the plugin's report";
  runtime->RunFrames(1);
  EXPECT_EQ(closed, std::vector<int>{2});

  // The plugin's own thread reports the close.
  DarvAds::get()->InterstitialShow(callback(3));
  // The join makes sure the report has been delivered before the next check, so the unchanged list
  // means that the callback waits for a frame and not that the thread was slow.
  std::thread([&] { platform.OnInterstitialClosed(); }).join();
  EXPECT_EQ(closed, std::vector<int>{2});
  runtime->RunFrames(1);
  EXPECT_EQ(closed, (std::vector<int>{2, 3}));
}

/// What the reward notifier's client reports, as the plugin would.
enum class Report { Reward, Unwatched, Close };

TEST_F(AdsTest, ARewardedVideoAnswersItsCallerOnceWithTheFirstReport) {
  ASSERT_TRUE(DarvAds::Init());
  // The start has to come before the requests: one made earlier gets no answer, as a later test
  // shows.
  DarvAds::launching(dg_OnStarting([] {}));
  auto* notifier = Notifiers::NotifierReward::get();
  ASSERT_NE(notifier, nullptr);
  ASSERT_NE(notifier->Client(), nullptr);
  struct Answer {
    bool isFinish;
    std::string key, value;
    bool operator==(const Answer&) const = default;
  };
  // In the first row the reward answers {true, "X2", "1"} and uses up the request, so the close
  // after it adds nothing. OnClosed is given neither key nor value, so in the rows answered by a
  // close they come from the request that was kept. In the last row the second request takes the
  // place of the first, and only "2" is answered.
  struct Case {
    const char* what;
    int requests;  // RewardShowIgnore calls, the n-th with value "n"
    std::vector<Report> reports;
    std::vector<Answer> answers;
  } cases[] = {
      {"reward then close", 1, {Report::Reward, Report::Close}, {{true, "X2", "1"}}},
      {"close alone", 1, {Report::Close}, {{false, "X2", "1"}}},
      {"not watched to the end", 1, {Report::Unwatched, Report::Close}, {{false, "X2", "1"}}},
      {"no request", 0, {Report::Close, Report::Reward}, {}},
      {"a second request replaces the first", 2, {Report::Close}, {{false, "X2", "2"}}},
  };
  // All rows use the same notifier, so each must end with nothing pending or its request would be
  // answered in the next row.
  for (auto& c : cases) {
    std::vector<Answer> got;
    std::vector<int> whose;
    for (int i = 1; i <= c.requests; ++i)
      DarvAds::get()->RewardShowIgnore(dg_OnRewardedNotifier([&got, &whose, i](bool f, std::string k, std::string v) {
                                         got.push_back({f, k, v});
                                         // The answer's value alone would not prove which callback
                                         // ran, so each one also notes the number of its request.
                                         whose.push_back(i);
                                       }),
                                       "X2", std::to_string(i));
    for (auto r : c.reports) {
      if (r == Report::Close) notifier->Client()->OnClosed(3, 0);
      else notifier->Client()->OnRewarded(3, 0, r == Report::Reward, "X2", std::to_string(c.requests));
    }
    EXPECT_TRUE(got.empty()) << c.what << ": not inside the plugin's report";
    runtime->RunFrames(1);
    EXPECT_EQ(got, c.answers) << c.what;
    // The row without a request has no answer, and back() on an empty list is not allowed.
    if (!whose.empty()) {
      EXPECT_EQ(whose.back(), c.requests) << c.what;
    }
    EXPECT_FALSE(notifier->HasPending()) << c.what;
  }
}

TEST_F(AdsTest, ACloseReportFromThePluginsThreadReachesTheCallerOnTheMainThread) {
  ASSERT_TRUE(DarvAds::Init());
  DarvAds::launching(dg_OnStarting([] {}));
  auto* notifier = Notifiers::NotifierReward::get();
  ASSERT_NE(notifier, nullptr);
  // A default id stands for no thread, so it serves as the mark that the callback has not run yet.
  std::thread::id ranOn;
  // Starts as true because the expected answer is false; the check would otherwise pass without
  // the callback setting it.
  bool finished = true;
  std::string key, value;
  DarvAds::get()->RewardShowIgnore(dg_OnRewardedNotifier([&](bool f, std::string k, std::string v) {
                                     ranOn = std::this_thread::get_id();
                                     finished = f;
                                     key = k;
                                     value = v;
                                   }),
                                   "AutoRace", "SpeedUp");
  // The test keeps this handle and uses it again after the notifier is destroyed, as a plugin
  // thread with a late report would.
  auto reports = notifier->Client();
  std::thread([reports] { reports->OnClosed(3, 0); }).join();
  EXPECT_EQ(ranOn, std::thread::id());
  runtime->RunFrames(1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(finished);
  EXPECT_EQ(key, "AutoRace");
  EXPECT_EQ(value, "SpeedUp");

  // A report that comes after the notifier is gone is dropped.
  engine::GameObject::DestroyImmediate(notifier->GetGameObject());
  std::thread([reports] { reports->OnRewarded(3, 0, true, "X2", "1"); }).join();
  // No expectation follows: the point is that the late report and the next frame run through
  // without touching the destroyed notifier.
  runtime->RunFrames(1);
}

TEST_F(AdsTest, ARewardedVideoAskedForBeforeTheStartIsNeverAnswered) {
  ASSERT_TRUE(DarvAds::Init());
  // This counter hides the fixture's list of the same name for the rest of the test.
  int calls = 0;
  DarvAds::get()->RewardShowIgnore(dg_OnRewardedNotifier([&](bool, std::string, std::string) { ++calls; }), "X2", "1");
  DarvAds::launching(dg_OnStarting([] {}));
  // The start has created the notifier by now, but the earlier request was not kept for it, so the
  // close finds no one to answer.
  Notifiers::NotifierReward::get()->Client()->OnClosed(3, 0);
  runtime->RunFrames(1);
  EXPECT_EQ(calls, 0);
}

TEST_F(AdsTest, TheWindowsPauseAndResumeReachTheClient) {
  ASSERT_TRUE(DarvAds::Init());
  // Drops what Init itself sent to the client.
  calls.clear();
  // The steps build on each other and must stay in this order. The client should hear of a pause
  // when the window is minimised or unfocused, and only when that combined state changes: losing
  // focus while minimised sends nothing, nor does restoring without focus, and only the return of
  // focus sends "ApplicationPause 0".
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> sent;
  } steps[] = {
      {"minimised", [] { engine::Application::SetWindowMinimised(true); }, {"ApplicationPause 1"}},
      {"and unfocused", [] { engine::Application::SetWindowFocused(false); }, {}},
      {"restored, still unfocused", [] { engine::Application::SetWindowMinimised(false); }, {}},
      {"focused", [] { engine::Application::SetWindowFocused(true); }, {"ApplicationPause 0"}},
      {"unfocused", [] { engine::Application::SetWindowFocused(false); }, {"ApplicationPause 1"}},
      {"focused", [] { engine::Application::SetWindowFocused(true); }, {"ApplicationPause 0"}},
  };
  for (auto& s : steps) {
    calls.clear();
    s.change();
    EXPECT_EQ(calls, s.sent) << s.what;
  }
  // The kit object gone, the window's changes go nowhere.
  engine::GameObject::DestroyImmediate(engine::GameObject::Find("_DarvAds"));
  calls.clear();
  // The last step left the window restored and focused, so with a kit still present this would
  // send "ApplicationPause 1".
  engine::Application::SetWindowMinimised(true);
  EXPECT_TRUE(calls.empty());
}

TEST_F(AdsTest, ThePublisherAccountComesFromTheDeploymentSettingsAndGoesOnlyToTheClient) {
  // The settings are shared by the whole process, so the earlier ones are kept to be put back at
  // the end.
  const engine::Json saved = GameConfig::All();
  GameConfig::Set({{"adsAccountId", "acct-1"}, {"adsAccessToken", "secret-token"}});
  // Capturing begins before Init, so lines written while the kit is created, started and run for
  // two frames are all searched for the account and the token.
  testio::GameLogCapture log;
  ASSERT_TRUE(DarvAds::Init());
  DarvAds::launching(dg_OnStarting([] {}));
  runtime->RunFrames(2);
  EXPECT_EQ(args.accountId, "acct-1");
  EXPECT_EQ(args.token, "secret-token");
  for (auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("acct-1"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("secret-token"), std::string::npos) << line.text;
  }
  GameConfig::Set(saved);
}

TEST(AdsColour, ChannelsAreTruncatedAndAlphaDropped) {
  struct Case {
    engine::Color c;
    const char* text;
  } cases[] = {{{1, 0.5f, 0, 1}, "#FF7F00"},
               {{0.999f, 0, 1, 0.2f}, "#FE00FF"},
               {{0, 0, 0, 0}, "#000000"},
               {{2, -1, 0.0625f, 1}, "#FF000F"}};
  for (auto& c : cases) EXPECT_EQ(GetColorConversion(c.c), c.text);
}

TEST_F(AdsTest, PackageNameByStoreType) {
  // An empty text in the last two columns means that the application identifier is expected. In
  // the first row "abcde" is not accepted as the package name, yet GetGoogleAppID still returns
  // it. In the rows for store types 1 and 2 the store's own id becomes the package name, while the
  // Google id falls back to the identifier.
  struct Case {
    const char* settings;
    const char* package;
    const char* googleId;
  } cases[] = {
      {R"({"m_storeType":0,"m_GooglePlay_PackageName":"abcde"})", "", "abcde"},
      {R"({"m_storeType":0,"m_GooglePlay_PackageName":"com.long.name"})", "com.long.name", "com.long.name"},
      {R"({"m_storeType":1,"m_Huawei_AppID":"hw1"})", "hw1", ""},
      {R"({"m_storeType":2,"m_Apple_AppID":"ap1"})", "ap1", ""},
  };
  for (auto& c : cases) {
    auto* g = engine::GameObject::Create("kit");
    // The component is added by hand and not through Init, so that each row can bring its own
    // settings.
    auto* ads = g->AddComponent<DarvAds>();
    ads->Configure(engine::Json::parse(c.settings));
    // Comes after Configure because the names checked below are derived from the settings given
    // there.
    ads->InitLocal();
    std::string expectedPackage = *c.package ? c.package : engine::Application::Identifier();
    EXPECT_EQ(ads->PackageName(), expectedPackage) << c.settings;
    std::string expectedGoogle = *c.googleId ? c.googleId : engine::Application::Identifier();
    EXPECT_EQ(ads->GetGoogleAppID(), expectedGoogle) << c.settings;
    // Removed at once, so the next row starts without the component of this one.
    engine::GameObject::DestroyImmediate(g);
  }
}

}  // namespace
