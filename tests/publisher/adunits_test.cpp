// The ad-unit tables and the notifiers: the shipped kit template's tables reach the plugin ten
// strings a network in the plugin's order (the HuAds network on the phone platform only), the
// off-device client hands the kit its platform's set, and each kind of notifier registers once.
#include "publisher/AdUnits.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/platform/Application.h"
#include "publisher/AdsNotifiers.h"
#include "publisher/DarvAds.h"
#include "support/core/StartupFixture.h"
#include "support/io/LogCapture.h"
#include "support/platform/FakeJavaBridge.h"

namespace {

using namespace Darv::Ads;
using namespace Darv::Ads::Platforms;
using Strings = std::vector<std::string>;

// Index 0 is the app id, then come the banner, interstitial and reward ids, low to high. Authored
// compares its output with this order position by position, so a key moved here no longer lines up
// with what ToStrings returns.
constexpr const char* kOrder[] = {"m_AppId",           "m_bannerLow",          "m_bannerMedium",     "m_bannerHigh",
                                  "m_interstitialLow", "m_interstitialMedium", "m_interstitialHigh", "m_rewardLow",
                                  "m_rewardMedium",    "m_rewardHigh"};

/// The values of one component of the shipped kit template.
engine::Json TemplateComponent(const std::string& type) {
  // Returns the first component whose type matches. When the template or the component is absent
  // it marks the test failed and hands back an empty object; ADD_FAILURE is used because gtest's
  // fatal ASSERT macros need a function that returns void.
  auto t = engine::Templates::LoadJson("templates/publisher/_DarvAds.json");
  if (t)
    for (auto& c : (*t)["components"])
      if (c.value("type", "") == type) return c;
  ADD_FAILURE() << "the kit template has no " << type;
  return engine::Json::object();
}

/// A table's ten strings as authored, in the plugin's order; "" where the table has no app id.
Strings Authored(const engine::Json& table, bool withAppId, const char* prefix = "") {
  Strings out;
  // A key the table lacks yields "<missing>", which tells it apart from an id authored as empty
  // text. The prefix goes on in either case, so with prefix "String " a table without an app id
  // starts with "String " and nothing after it.
  for (const char* key : kOrder)
    out.push_back(std::string(prefix) + (key == kOrder[0] && !withAppId ? "" : table.value(key, "<missing>")));
  return out;
}

// Copies the ten strings into a vector, so they can be compared with Authored's result and cut
// into sub-ranges.
Strings Of(const IAdUnitsData& units) {
  auto s = ToStrings(units);
  return Strings(s.begin(), s.end());
}

class AdUnitsTest : public testsupport::StartupFixture {
 protected:
  // Loader gets an empty builder before scene 0 is loaded, so a load that reaches that builder
  // adds no objects to the test.
  void SetUp() override {
    StartupFixture::SetUp();
    runtime->Scenes().RegisterBuilder("Loader", [] {});
    runtime->Scenes().LoadSceneImmediate(0);
  }
  // The platform is process-wide state that these tests switch to Android or iPhone. It is put
  // back before the base tear-down, so the next test doesn't start out as a phone.
  void TearDown() override {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    StartupFixture::TearDown();
  }
};

// Runs the whole start on a recording bridge, then compares what was sent with the same template
// read directly. The expected ids thus follow the template when it is edited, while the networks,
// their order and their app-id rule are fixed here.
TEST_F(AdUnitsTest, OnThePhoneTheAuthoredTablesReachThePluginTenStringsEachAndHuAdsLast) {
  // The recorder and the Android platform are in place before Init, so the Java calls made during
  // start-up land in the fake.
  auto fake = testsupport::FakeJavaBridge::Install();
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  ASSERT_TRUE(DarvAds::Init());
  DarvAds::launching(dg_OnStarting([] {}));

  const engine::Json android = TemplateComponent("AdUnitsAndroid");
  // The appId column says whether the first of the ten strings carries an id. For Facebook,
  // AppLovin and HuAds it is sent empty rather than left out, so the later ids keep their
  // positions.
  const struct {
    const char* method;
    const char* table;
    bool appId;
  } networks[] = {{"AddNetworkAdmob", "m_admobAds", true},
                  {"AddNetworkFacebook", "m_facebookAds", false},
                  {"AddNetworkKadroAds", "m_kadroAds", true},
                  {"AddNetworkAppLovin", "m_appLovinAds", false},
                  {"AddNetworkHuAds", "m_huaweiAds", false}};
  Strings order;
  // CallsOf looks at one method at a time and can't show how the networks are interleaved, so the
  // order is taken from the full call list. rfind with position 0 matches at the start of the name
  // alone, which makes it a prefix test.
  for (auto& c : fake->Calls())
    if (c.member.rfind("AddNetwork", 0) == 0) order.push_back(c.member);
  EXPECT_EQ(order, (Strings{"AddNetworkAdmob", "AddNetworkFacebook", "AddNetworkKadroAds", "AddNetworkAppLovin",
                            "AddNetworkHuAds"}));
  for (auto& n : networks) {
    SCOPED_TRACE(n.method);
    auto calls = fake->CallsOf(n.method);
    // A fatal check, because the lines below index calls[0].
    ASSERT_EQ(calls.size(), 1u);
    // The bridge records an argument as its Java type, a space and its value, hence the "String "
    // prefix. The placeholder check after this uses index 1, the low banner id, since index 0 is
    // empty for the networks without an app id.
    EXPECT_EQ(calls[0].args, Authored(android[n.table], n.appId, "String "));
    // Placeholders only: real ids are deployment data.
    EXPECT_NE(calls[0].args[1].find("placeholder"), std::string::npos);
  }
}

// Builds a kit by hand for the desktop and then for the iPhone, and checks which of the dummy
// component's sets the client passes on. Neither case installs a Java bridge, so the evidence is
// the tables themselves and the debug log.
TEST_F(AdUnitsTest, TheOffDeviceClientHandsTheKitItsPlatformsSetAndTheDesktopAddsFourNetworks) {
  const engine::Json dummy = TemplateComponent("AdUnitsDummy");
  // The strings are keys into the dummy component's values. The desktop is expected to take the
  // Android set, so LinuxPlayer is paired with the m_android keys and IPhonePlayer with the m_iOS
  // ones.
  struct Case {
    engine::RuntimePlatform platform;
    const char *admob, *facebook, *kadro, *appLovin;
  } cases[] = {
      {engine::RuntimePlatform::LinuxPlayer, "m_androidAdmob", "m_androidFacebook", "m_androidKadroAds",
       "m_androidAppLovin"},
      {engine::RuntimePlatform::IPhonePlayer, "m_iOSAdmob", "m_iOSFacebook", "m_iOSKadroAds", "m_iOSAppLovin"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    engine::Application::SetPlatform(c.platform);
    // Drops the client left from before, so that the next one is made for the platform just set.
    Platform::Reset();
    auto* kit = engine::GameObject::Create("kit");
    // The tables are on the object before DarvAds is added and started. InitLocal is called
    // directly because this kit is assembled here and doesn't come from DarvAds::Init.
    kit->AddComponent<Dummy::AdUnitsDummy>()->Configure(dummy);
    auto* ads = kit->AddComponent<DarvAds>();
    ads->InitLocal();
    // Opened after InitLocal, so the counts below cover what Starting logs and nothing earlier.
    testio::GameLogCapture log;
    ads->Starting(dg_OnStarting([] {}));

    AdUnitsData* units = Platform::AdUnits();
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->GetGameObject(), nullptr);  // a set of its own, not a component of the kit
    EXPECT_EQ(Of(units->GetAdmob()), Authored(dummy[c.admob], true));
    EXPECT_EQ(Of(units->GetFacebook()), Authored(dummy[c.facebook], false));
    EXPECT_EQ(Of(units->GetKadroGameId()), Authored(dummy[c.kadro], true));
    EXPECT_EQ(Of(units->GetAppLovin()), Authored(dummy[c.appLovin], false));
    EXPECT_EQ(units->GetHuAds(), nullptr);  // a plain set keeps no HuAds table
    // One debug line is expected for each of these four networks; a second line would mean that a
    // network was added twice.
    for (const char* n : {"AddNetworkAdmob", "AddNetworkFacebook", "AddNetworkKadroAds", "AddNetworkAppLovin"})
      EXPECT_EQ(log.Count(engine::LogLevel::Debug, {"off-device client", n, "of 10 ids set"}), 1) << n;
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, {"AddNetworkHuAds"}), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"no ad networks are added"}), 0);
    // The set lives in the client: once the client is gone nothing reads it.
    Platform::Reset();
    EXPECT_EQ(Platform::AdUnits(), nullptr);
    // The next turn creates another object named "kit", so this one is removed at once.
    engine::GameObject::DestroyImmediate(kit);
  }
}

// Reads one authored object into both table types, then feeds a component malformed input. The
// short and full tables must agree on nine ids and differ in the app id alone.
TEST_F(AdUnitsTest, TablesReadTheirIdsAndOnlyAFullTableHasAnAppId) {
  const engine::Json authored = {
      {"m_AppId", "app-1"},        {"m_bannerLow", "b0"},          {"m_bannerMedium", "b1"},     {"m_bannerHigh", "b2"},
      {"m_interstitialLow", "i0"}, {"m_interstitialMedium", "i1"}, {"m_interstitialHigh", "i2"}, {"m_rewardLow", "r0"},
      {"m_rewardMedium", "r1"},    {"m_rewardHigh", "r2"}};
  // What both tables should give after the app id: three banner, three interstitial and three
  // reward ids, low to high.
  const Strings nine = {"b0", "b1", "b2", "i0", "i1", "i2", "r0", "r1", "r2"};
  AdUnitsDataShort shortTable;
  AdUnitsDataFull fullTable;
  shortTable.Read(authored, "test");
  fullTable.Read(authored, "test");
  Strings s = Of(shortTable), f = Of(fullTable);
  EXPECT_EQ(s[0], "");  // whatever is authored
  EXPECT_EQ(f[0], "app-1");
  // Skips slot 0, the app id, which was checked separately above.
  EXPECT_EQ(Strings(s.begin() + 1, s.end()), nine);
  EXPECT_EQ(Strings(f.begin() + 1, f.end()), nine);

  // A table that is not an object, or an id that is not text, is empty and said so.
  testio::GameLogCapture log;
  Android::AdUnitsAndroid broken;
  // Three kinds of bad input at once: text where a table belongs, the number 7 where an id
  // belongs, and m_huaweiAds not given at all. Each must end in empty strings or a warning,
  // without stopping the rest from being read.
  broken.Configure({{"m_admobAds", "not a table"}, {"m_facebookAds", {{"m_bannerLow", 7}}}});
  // A rejected table still gives ten strings, all of them empty, so code that passes them on by
  // position needs no special case.
  EXPECT_EQ(Of(broken.GetAdmob()), Strings(10, ""));
  EXPECT_EQ(broken.GetFacebook().GetBannerLow(), "");
  // At least one warning must name the table; how many are written is left open.
  EXPECT_GE(log.Count(engine::LogLevel::Warning, {"m_admobAds"}), 1);
  EXPECT_GE(log.Count(engine::LogLevel::Warning, {"m_huaweiAds", "missing"}), 1);
}

// Gives the same tables to the plain, iPhone and phone components through their common base, then
// starts a phone kit that has no tables at all.
TEST_F(AdUnitsTest, OnlyThePhoneComponentHasAHuAdsTable) {
  AdUnitsDataFull admob;
  admob.m_AppId = "a";
  AdUnitsDataShort huAds;
  huAds.m_rewardHigh = "hu-reward";
  AdUnitsData plain;
  iOS::AdUnitsiOS iphone;
  Android::AdUnitsAndroid phone;
  // The casts give the elements of the braced list one common type, without which the range can't
  // be deduced. The admob and HuAds tables are filled in and the three between them are left
  // empty.
  for (AdUnitsData* d : {&plain, static_cast<AdUnitsData*>(&iphone), static_cast<AdUnitsData*>(&phone)})
    d->SetDummyData(admob, {}, {}, {}, huAds);
  EXPECT_EQ(plain.GetHuAds(), nullptr);
  EXPECT_EQ(iphone.GetHuAds(), nullptr);
  // Fatal, as the next line dereferences the table.
  ASSERT_NE(phone.GetHuAds(), nullptr);
  EXPECT_EQ(phone.GetHuAds()->GetRewardHigh(), "hu-reward");
  for (AdUnitsData* d : {&plain, static_cast<AdUnitsData*>(&iphone), static_cast<AdUnitsData*>(&phone)})
    EXPECT_EQ(d->GetAdmob().GetAppId(), "a");

  // On the phone, a kit without the phone's tables adds no network and still starts.
  auto fake = testsupport::FakeJavaBridge::Install();
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  // Nothing but DarvAds is added, so there is no AdUnitsAndroid component for the client to take
  // tables from.
  auto* kit = engine::GameObject::Create("bare kit");
  auto* ads = kit->AddComponent<DarvAds>();
  ads->InitLocal();
  testio::GameLogCapture log;
  ads->Starting(dg_OnStarting([] {}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"no ad networks are added"}), 1);
  // No recorded call may begin with AddNetwork, whichever network it names. The check after it
  // shows that the plugin's Starting was still called once, so lacking tables doesn't hold up the
  // start.
  for (auto& c : fake->Calls()) EXPECT_NE(c.member.rfind("AddNetwork", 0), 0u) << c.member;
  EXPECT_EQ(fake->CallsOf("Starting").size(), 1u);
}

// Starts the kit, then adds a second notifier of each kind on another object. The first must stay
// the instance, and the Java side must not see another registration.
TEST_F(AdUnitsTest, EachKindOfNotifierRegistersOnceAndASecondOneNeverBecomesTheInstance) {
  auto fake = testsupport::FakeJavaBridge::Install();
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  ASSERT_TRUE(DarvAds::Init());
  DarvAds::launching(dg_OnStarting([] {}));
  // The kit keeps its notifiers on the child object _DNotifier; the loop below checks that the
  // three instances sit on that same object.
  auto* holder = engine::GameObject::Find("_DarvAds")->GetTransform().Find("_DNotifier");
  ASSERT_NE(holder, nullptr);
  auto* first = holder->GetGameObject();
  // The three notifier types have separate get functions and AddComponent calls. The lambdas bring
  // both down to the base Notifier pointer, so one loop can cover them.
  struct Case {
    const char* method;
    std::function<Notifiers::Notifier*()> instance;
    std::function<Notifiers::Notifier*(engine::GameObject*)> add;
  } cases[] = {
      {"AddNotifier_BANNER", [] { return Notifiers::NotifierBanner::get(); },
       [](engine::GameObject* g) { return g->AddComponent<Notifiers::NotifierBanner>(); }},
      {"AddNotifier_INTERSTITIAL", [] { return Notifiers::NotifierInterstitial::get(); },
       [](engine::GameObject* g) { return g->AddComponent<Notifiers::NotifierInterstitial>(); }},
      {"AddNotifier_REWARD", [] { return Notifiers::NotifierReward::get(); },
       [](engine::GameObject* g) { return g->AddComponent<Notifiers::NotifierReward>(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.method);
    Notifiers::Notifier* kitOne = c.instance();
    ASSERT_NE(kitOne, nullptr);
    EXPECT_EQ(kitOne->GetGameObject(), first);
    Notifiers::Notifier* extra = c.add(engine::GameObject::Create(std::string("more ") + c.method));
    // Counted after the extra component was added: the one call is the kit's own.
    EXPECT_EQ(fake->CallsOf(c.method).size(), 1u);
    EXPECT_EQ(c.instance(), kitOne);
    EXPECT_EQ(extra->Client(), nullptr);  // it has no client: no report can reach it
  }
  // The notifiers were added banner, interstitial, reward.
  Strings registered;
  for (auto& c : fake->Calls())
    if (c.member.rfind("AddNotifier", 0) == 0) registered.push_back(c.member);
  EXPECT_EQ(registered, (Strings{"AddNotifier_BANNER", "AddNotifier_INTERSTITIAL", "AddNotifier_REWARD"}));
}

// Uses the clients of the banner and interstitial notifiers to send the full set of reports while
// a reward request waits. If any of them reached the reward notifier, answers would rise above 0.
TEST_F(AdUnitsTest, BannerAndInterstitialReportsDoNothingAndLeaveARewardRequestPending) {
  ASSERT_TRUE(DarvAds::Init());
  DarvAds::launching(dg_OnStarting([] {}));
  runtime->RunFrames(1);
  int answers = 0;
  DarvAds::get()->RewardShow(dg_OnRewardedNotifier([&](bool, std::string, std::string) { ++answers; }), "k", "v");
  for (Notifiers::Notifier* n : {static_cast<Notifiers::Notifier*>(Notifiers::NotifierBanner::get()),
                                 static_cast<Notifiers::Notifier*>(Notifiers::NotifierInterstitial::get())}) {
    ASSERT_NE(n, nullptr);
    auto client = n->Client();
    ASSERT_NE(client, nullptr);
    client->OnLoaded(3, 0);
    client->OnFailedToLoad(3, 0, "no fill");
    client->OnShowing(3, 1);
    client->OnClicked(3, 1);
    client->OnClosed(3, 1);
    // Carries the same key and value as the waiting request, so matching on those alone would
    // wrongly answer it.
    client->OnRewarded(3, 2, true, "k", "v");
  }
  // Reports are delivered on a later frame, so frames must pass before a count of 0 proves
  // anything.
  runtime->RunFrames(2);
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(Notifiers::NotifierReward::get()->HasPending());
  // Closing on the reward notifier's own client does answer the request, even though no OnRewarded
  // came first. The callback runs in the next frame and answers becomes 1.
  Notifiers::NotifierReward::get()->Client()->OnClosed(3, 2);
  runtime->RunFrames(1);
  EXPECT_EQ(answers, 1);
}

}  // namespace
