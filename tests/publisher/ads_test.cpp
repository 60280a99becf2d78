// The ads kit: creation, its start-up order towards the plugin, and its pending callbacks.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Application.h"
#include "engine/core/Json.h"
#include "publisher/DarvAds.h"
#include "support/core/StartupFixture.h"

namespace {

using namespace Darv::Ads;

/// A client that records each call by name and reports the start only when told.
class RecordingClient : public Platforms::IClient {
 public:
  explicit RecordingClient(std::vector<std::string>& log) : log_(log) {}
  void ApplicationPause(bool) override { log_.push_back("ApplicationPause"); }
  void ScenarioInit(bool b, bool i, bool r) override {
    log_.push_back("ScenarioInit " + std::to_string(b) + std::to_string(i) + std::to_string(r));
  }
  void SetNetworksParams(bool a, bool f, bool k, bool c, bool e, bool d, bool h, bool l) override {
    log_.push_back("SetNetworksParams " + std::to_string(a) + std::to_string(f) + std::to_string(k) + std::to_string(c) +
                   std::to_string(e) + std::to_string(d) + std::to_string(h) + std::to_string(l));
  }
  std::shared_ptr<AdUnitsData> GetAdUnitsData(engine::GameObject&) override {
    log_.push_back("GetAdUnitsData");
    auto d = std::make_shared<AdUnitsData>();
    d->admob[0] = "admob-app";
    return d;
  }
  void AddNetworkAdmob(const AdUnitStrings& u) override { log_.push_back("AddNetworkAdmob " + u[0]); }
  void AddNetworkFacebook(const AdUnitStrings&) override { log_.push_back("AddNetworkFacebook"); }
  void AddNetworkKadroAds(const AdUnitStrings&) override { log_.push_back("AddNetworkKadroAds"); }
  void AddNetworkAppLovin(const AdUnitStrings&) override { log_.push_back("AddNetworkAppLovin"); }
  void AddNetworkHuAds(const AdUnitStrings&) override { log_.push_back("AddNetworkHuAds"); }
  void CreateBannerXml(bool s, int g, bool b, const std::string& c) override {
    log_.push_back("CreateBannerXml " + std::to_string(s) + " " + std::to_string(g) + " " + std::to_string(b) + " " + c);
  }
  void Starting() override { log_.push_back("Starting"); }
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
  void RewardShow(bool, const std::string&, const std::string&) override {}
  void AppQuit() override {}

 private:
  std::vector<std::string>& log_;
};

class AdsTest : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    Platforms::Platform::SetClientFactory([this](Platforms::IOnPlatform&, const Platforms::InitArgs& a) {
      args = a;
      return std::make_unique<RecordingClient>(calls);
    });
    runtime->Scenes().RegisterBuilder("Loader", [] {});
    runtime->Scenes().LoadSceneImmediate(0);
  }
  std::vector<std::string> calls;
  Platforms::InitArgs args;
};

TEST_F(AdsTest, InitCreatesOneKitThatSurvivesSceneLoads) {
  EXPECT_EQ(DarvAds::get(), nullptr);
  EXPECT_TRUE(DarvAds::Init());
  EXPECT_FALSE(DarvAds::Init());
  EXPECT_EQ(engine::Screen::SleepTimeoutSeconds(), engine::SleepTimeout::NeverSleep);
  auto* kit = engine::GameObject::Find("_DarvAds");
  ASSERT_NE(kit, nullptr);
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
  DarvAds::launching(dg_OnStarting([&] { started += 100; }));  // a second start is ignored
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
  platform.OnStarting();
  EXPECT_EQ(started, 0);  // not inside the plugin's report
  runtime->RunFrames(2);
  EXPECT_EQ(started, 1);
}

TEST_F(AdsTest, OnlyTheLastInterstitialCallbackRuns) {
  ASSERT_TRUE(DarvAds::Init());
  std::vector<int> closed;
  EXPECT_TRUE(DarvAds::get()->InterstitialShow(dg_OnInterstitialClosed([&] { closed.push_back(1); })));
  DarvAds::get()->InterstitialShow(dg_OnInterstitialClosed([&] { closed.push_back(2); }));
  Platforms::Platform::Instance().OnInterstitialClosed();
  Platforms::Platform::Instance().OnInterstitialClosed();
  EXPECT_EQ(closed, std::vector<int>{2});
}

TEST(AdsColour, ChannelsAreTruncatedAndAlphaDropped) {
  struct Case {
    engine::Color c;
    const char* text;
  } cases[] = {{{1, 0.5f, 0, 1}, "#FF7F00"}, {{0.999f, 0, 1, 0.2f}, "#FE00FF"}, {{0, 0, 0, 0}, "#000000"},
               {{2, -1, 0.0625f, 1}, "#FF000F"}};
  for (auto& c : cases) EXPECT_EQ(GetColorConversion(c.c), c.text);
}

TEST_F(AdsTest, PackageNameByStoreType) {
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
    auto* ads = g->AddComponent<DarvAds>();
    ads->Configure(engine::Json::parse(c.settings));
    ads->InitLocal();
    std::string expectedPackage = *c.package ? c.package : engine::Application::Identifier();
    EXPECT_EQ(ads->PackageName(), expectedPackage) << c.settings;
    std::string expectedGoogle = *c.googleId ? c.googleId : engine::Application::Identifier();
    EXPECT_EQ(ads->GetGoogleAppID(), expectedGoogle) << c.settings;
    engine::GameObject::DestroyImmediate(g);
  }
}

}  // namespace
