// The phone-build clients on a recording Java bridge: the plugin objects they make, the calls they
// make with their Java names and types, the notifier registration, and the plugin's reports,
// which may come on any thread and reach game code on the main thread.
#include <gtest/gtest.h>

#include <thread>

#include "core/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/platform/Application.h"
#include "publisher/AdsNotifiers.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "publisher/ExtraPlatform.h"
#include "support/core/StartupFixture.h"
#include "support/io/LogCapture.h"
#include "support/platform/FakeJavaBridge.h"

namespace {

namespace java = engine::java;
using testsupport::FakeJavaBridge;
using Strings = std::vector<std::string>;

// The tests raise reports through these Java interface names. The ads and extras interfaces share
// the short name IOnClient, so the package part is what keeps them apart.
constexpr const char* kAdsCallback = "com.darvads.darvplugin.core.IOnClient";
constexpr const char* kNotifierCallback = "com.darvads.darvplugin.core.IOnNotifier";
constexpr const char* kExtrasCallback = "com.darv.extras.core.IOnClient";

class JavaClients : public testsupport::StartupFixture {
 protected:
  // The bridge and the platform are set before any client is made, and the reset comes after both,
  // so the clients that follow are the phone ones and their calls are recorded.
  void SetUp() override {
    StartupFixture::SetUp();
    fake = FakeJavaBridge::Install();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // The clients the build's platform chooses, not the start-up tests' dummy.
    Darv::Extra::Platforms::Platform::SetClientFactory(nullptr);
    Darv::Extra::Platforms::Platform::Reset();
    runtime->Scenes().RegisterBuilder("Loader", [] {});
    runtime->Scenes().LoadSceneImmediate(0);
  }
  // Starts both kits the way most tests here need. The failing asserts return from this helper and
  // not from the calling test. The started counter goes up when the ads kit tells the game that
  // starting is done.
  void StartKits() {
    ASSERT_TRUE(DarvAds::Init());
    DarvAds::launching(Darv::Ads::dg_OnStarting([this] { ++started; }));
    ASSERT_TRUE(DarvExtra::Init());
  }
  /// The last call of a member, as "Member(arg, arg)".
  std::string Last(const std::string& member) const {
    auto calls = fake->CallsOf(member);
    // A text no real call can produce, so comparing it with an expected call fails with a readable
    // message instead of reading an empty list.
    if (calls.empty()) return "<not called>";
    std::string out = member + "(";
    for (size_t i = 0; i < calls.back().args.size(); ++i) out += (i ? ", " : "") + calls.back().args[i];
    return out + ")";
  }

  // Scripts the Java side as well as recording it: Answer sets return values, Fail makes a member
  // fail and Raise sends a report through a proxy.
  std::shared_ptr<FakeJavaBridge> fake;
  int started = 0;
};

// Creates a kit per row and compares the constructor's arguments. The platform decides whether a
// Java object is made; the store type changes the package argument and the last number.
TEST_F(JavaClients, TheAdsObjectGetsTwelveTypedArgumentsAndTheStoreNeverChoosesTheClient) {
  // The game configuration is shared by the whole process, so it is saved here and put back at the
  // end.
  const engine::Json saved = GameConfig::All();
  GameConfig::Set({{"adsAccountId", "acct-7"}, {"adsAccessToken", "tok-7"}});
  // The package is null where no Java object is expected, and those rows never read it.
  struct Case {
    engine::RuntimePlatform platform;
    int storeType;
    const char* package;
    bool javaObject;
  } cases[] = {
      {engine::RuntimePlatform::Android, 0, "com.long.name", true},
      {engine::RuntimePlatform::Android, 1, "hw1", true},
      {engine::RuntimePlatform::Android, 2, "ap1", true},  // the Apple store still gets the phone client
      {engine::RuntimePlatform::LinuxPlayer, 0, nullptr, false},
      {engine::RuntimePlatform::LinuxPlayer, 2, nullptr, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.storeType);
    engine::Application::SetPlatform(c.platform);
    // Makes each row get a client for its own platform; clearing the calls next keeps the counts
    // to a single row.
    Darv::Ads::Platforms::Platform::Reset();
    fake->ClearCalls();
    auto* g = engine::GameObject::Create("kit");
    auto* ads = g->AddComponent<DarvAds>();
    // The three ids and the first two flags have distinct values, so two settings swapped on the
    // way to the constructor would show up.
    ads->Configure(engine::Json{{"m_storeType", c.storeType},
                                {"m_GooglePlay_PackageName", "com.long.name"},
                                {"m_Huawei_AppID", "hw1"},
                                {"m_Apple_AppID", "ap1"},
                                {"m_isClienIDUsing", true},
                                {"m_isShowRequestPermissionPolicy", false},
                                {"m_yourPolicyLink", "https://example.net/p"},
                                {"m_contentRating", 2},
                                {"m_isTesting", true}});
    ads->InitLocal();
    // The bridge records a constructor call under the class name.
    auto made = fake->CallsOf("com.darvads.darvplugin.DarvAds");
    ASSERT_EQ(made.size(), c.javaObject ? 1u : 0u);
    if (c.javaObject) {
      // The arguments are matched by position and Java type. For store type 1 the ninth is "String
      // hw1" and the twelfth "int 1"; for store type 0 they are "String com.long.name" and "int
      // 0".
      EXPECT_EQ(made[0].args, (Strings{"android.app.Activity", std::string("proxy ") + kAdsCallback, "boolean true",
                                       "boolean false", "String https://example.net/p", "int 10", "String acct-7",
                                       "String tok-7", std::string("String ") + c.package, "int 2", "boolean true",
                                       "int " + std::to_string(c.storeType)}));
      EXPECT_EQ(fake->CallsOf("currentActivity").size(), 1u);
    }
    engine::GameObject::DestroyImmediate(g);
  }
  GameConfig::Set(saved);
}

// Writes the method calls of a whole start as text and compares them with one list, so a call that
// is missing, added or moved fails the test.
TEST_F(JavaClients, StartingRegistersTheNotifiersAndSendsTheSettingsThenThePluginsReportStartsTheGame) {
  StartKits();
  Strings sent;
  for (auto& c : fake->Calls()) {
    // Field reads and constructions are left out, which leaves the method calls; the extras
    // constructor is checked further down.
    if (c.kind == "field" || c.kind == "new") continue;
    // The ad-unit tables' ten strings are checked with the tables themselves.
    if (c.member.rfind("AddNetwork", 0) == 0) {
      // Keeps the count without the ids, so a change to the tables doesn't touch the list below.
      sent.push_back(c.member + "(" + std::to_string(c.args.size()) + " strings)");
      continue;
    }
    std::string line = c.member + "(";
    for (size_t i = 0; i < c.args.size(); ++i) line += (i ? ", " : "") + c.args[i];
    sent.push_back(line + ")");
  }
  const std::string notifier = std::string("proxy ") + kNotifierCallback;
  // The registration method is named after the unit type, leading underscore included.
  EXPECT_EQ(sent,
            (Strings{"getInstance()", "AddNotifier_BANNER(" + notifier + ")", "getInstance()",
                     "AddNotifier_INTERSTITIAL(" + notifier + ")", "getInstance()",
                     "AddNotifier_REWARD(" + notifier + ")", "ScenarioInit(boolean false, boolean true, boolean true)",
                     "SetNetworksParams(boolean true, boolean false, boolean false, boolean false, boolean false, "
                     "boolean false, boolean false, boolean false)",
                     "AddNetworkAdmob(10 strings)", "AddNetworkFacebook(10 strings)", "AddNetworkKadroAds(10 strings)",
                     "AddNetworkAppLovin(10 strings)", "AddNetworkHuAds(10 strings)",
                     "CreateBannerXml(boolean false, int 1, boolean false, String #000000)",
                     "InterstitialSetPeriodShow(int 60)", "Starting()"}));
  // getInstance is a method name many Java classes have, so the class it was called on is checked
  // too.
  EXPECT_EQ(fake->CallsOf("getInstance")[0].className, "com.darvads.darvplugin.core.NotifierAdUnitType");
  EXPECT_EQ(fake->CallsOf("com.darv.extras.DarvExtra")[0].args,
            (Strings{"android.app.Activity", std::string("proxy ") + kExtrasCallback}));

  // A second reward notifier neither registers nor takes the first one's place.
  auto* first = Darv::Ads::Notifiers::NotifierReward::get();
  // Same rule as for the kit's own three: the registration count stays at 1 and get() still
  // returns the first.
  engine::GameObject::Create("more")->AddComponent<Darv::Ads::Notifiers::NotifierReward>();
  EXPECT_EQ(fake->CallsOf("AddNotifier_REWARD").size(), 1u);
  EXPECT_EQ(Darv::Ads::Notifiers::NotifierReward::get(), first);

  // The plugin reports twice from its own thread. Joining first means the check for 0 isn't a
  // race: the report has arrived but waits for a frame. After that frame the count is 1, so the
  // repeated report doesn't start the game again.
  std::thread([this] {
    fake->Raise(kAdsCallback, "OnStarting", {});
    fake->Raise(kAdsCallback, "OnStarting", {});
  }).join();
  EXPECT_EQ(started, 0);
  runtime->RunFrames(1);
  EXPECT_EQ(started, 1);
}

// Drives the two facades and compares the last Java call of each member, with its argument types.
TEST_F(JavaClients, EachCallCarriesItsJavaTypesAndCallsWithoutArgumentsAnEmptyList) {
  StartKits();
  auto* ads = DarvAds::get();
  auto* extra = DarvExtra::get();
  // An empty callback: a reward can be requested with nobody listening.
  const Darv::Ads::dg_OnRewardedNotifier noAnswer;
  // Some mappings are easy to get backwards. Losing the window focus sends ApplicationPause true,
  // a short toast sends 1 and a long one 0, and RewardShowIgnore and RewardShow share one Java
  // method told apart by its boolean.
  struct Case {
    std::function<void()> act;
    const char* member;
    std::string sent;
  } cases[] = {
      {[&] { ads->BannerSetGravity(Darv::Ads::BannerGravity::TopRight); }, "BannerSetGravity",
       "BannerSetGravity(int 3)"},
      {[&] { ads->BannerSetBackground(true); }, "BannerSetBackground", "BannerSetBackground(boolean true)"},
      {[&] {
         // The channels become two hex digits each and alpha is dropped: 1 gives FF, 0.5 times 255
         // is 127.5 and is cut down to 127, which is 7F, and 0 gives 00. Rounding up would send 80
         // instead.
         ads->BannerSetBackgroundColor({1, 0.5f, 0, 1});
       },
       "BannerSetBackgroundColor", "BannerSetBackgroundColor(String #FF7F00)"},
      {[&] { ads->InterstitialSetPeriodShow(120); }, "InterstitialSetPeriodShow", "InterstitialSetPeriodShow(int 120)"},
      {[&] { ads->RewardShowIgnore(noAnswer, "X2", "1"); }, "RewardShow",
       "RewardShow(boolean true, String X2, String 1)"},
      {[&] { ads->RewardShow(noAnswer, "Rewarded AD", "Chest"); }, "RewardShow",
       "RewardShow(boolean false, String Rewarded AD, String Chest)"},
      {[] { engine::Application::SetWindowFocused(false); }, "ApplicationPause", "ApplicationPause(boolean true)"},
      {[] { engine::Application::SetWindowFocused(true); }, "ApplicationPause", "ApplicationPause(boolean false)"},
      {[&] { ads->BannerShow(); }, "BannerShow", "BannerShow()"},
      {[&] { ads->AppQuit(); }, "AppQuit", "AppQuit()"},
      {[&] { extra->ShowToastShort("hi"); }, "ToastShow", "ToastShow(int 1, String hi)"},
      {[&] { extra->ShowToastLong("bye"); }, "ToastShow", "ToastShow(int 0, String bye)"},
      {[&] { extra->ShowRate({}); }, "ShowRateDialog", "ShowRateDialog(int 10)"},
      {[&] { extra->SharedLink("Invite", "CODE1"); }, "SharedLink", "SharedLink(String Invite, String CODE1)"},
      {[&] { extra->SharedImage("t", "shot", "png"); }, "SharedImage",
       "SharedImage(String t, String shot, String png)"},
      {[&] { extra->CheckPermissionCamera({}); }, "CheckPermissionCamera", "CheckPermissionCamera()"},
      {[&] { extra->GetData({}); }, "GetData", "GetData()"},
  };
  for (auto& c : cases) {
    // Checked straight after each act, since some members occur in two rows and Last sees the most
    // recent call.
    c.act();
    EXPECT_EQ(Last(c.member), c.sent);
  }
}

// First gives each question an answer of the right Java type, then answers a boolean question with
// an int.
TEST_F(JavaClients, TypedAnswersAreReadAndAMistypedOneIsTheSafeDefault) {
  StartKits();
  // Fixes the height the banner size is divided by: 72 pixels over 720 gives 0.1.
  engine::Screen::SetSize(1280, 720);
  fake->Answer("RewardIsReady", java::Value::Boolean(true));
  fake->Answer("InterstitialShow", java::Value::Boolean(true));
  fake->Answer("RewardGetTimeToShowing", java::Value::Int(5));
  fake->Answer("BannerGetHeight", java::Value::Float(72));
  fake->Answer("GetRateValue", java::Value::Int(4));
  fake->Answer("GetRndUUID", java::Value::String("uuid-1"));
  auto* ads = DarvAds::get();
  EXPECT_TRUE(ads->RewardIsReady());
  EXPECT_TRUE(ads->InterstitialShow({}));
  EXPECT_EQ(ads->RewardGetTimeToShowing(), 5);
  EXPECT_FLOAT_EQ(ads->BannerGetHeight(), 0.1f);  // pixels over the screen's height
  EXPECT_EQ(DarvExtra::get()->GetRateValue(), 4);
  EXPECT_EQ(DarvExtra::get()->GetRndUUID(), "uuid-1");

  testio::LogCapture log;
  // An int 1 isn't taken as true. The reward counts as not ready and one error names the member.
  fake->Answer("RewardIsReady", java::Value::Int(1));
  EXPECT_FALSE(ads->RewardIsReady());
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"RewardIsReady"}), 1);
}

// Shows popups with one, two and three buttons through the same Java method, and answers each from
// another thread.
TEST_F(JavaClients, OnePopupMethodTakesThreeFourOrFiveStrings) {
  StartKits();
  std::vector<int> answers;
  auto answer =
      Darv::Extra::dg_OnPopups([&](Darv::Extra::EButtonResponse b) { answers.push_back(static_cast<int>(b)); });
  // The button column is the number the plugin reports back, whether or not a button with that
  // number was shown.
  struct Case {
    std::function<void()> show;
    std::string sent;
    int button;
  } cases[] = {
      {[&] { DarvExtra::get()->PopupsShow(answer, "T", "M", "Yes"); }, "PopupsShow(String T, String M, String Yes)", 0},
      {[&] { DarvExtra::get()->PopupsShow(answer, "T", "M", "Yes", "No"); },
       "PopupsShow(String T, String M, String Yes, String No)", 1},
      {[&] { DarvExtra::get()->PopupsShow(answer, "T", "M", "Yes", "No", "Later"); },
       "PopupsShow(String T, String M, String Yes, String No, String Later)", 2},
      {[&] { DarvExtra::get()->PopupsShow(answer, "T", "M", "Yes"); }, "PopupsShow(String T, String M, String Yes)",
       7},  // a button the game does not know: escape
  };
  // Grows by one entry per turn, so an answer that is lost or delivered twice fails at the turn
  // where it happens.
  std::vector<int> expected;
  for (auto& c : cases) {
    c.show();
    EXPECT_EQ(Last("PopupsShow"), c.sent);
    // Joined before the frame runs, so the answer is already waiting when the main thread takes
    // its turn.
    std::thread([&] { fake->Raise(kExtrasCallback, "OnPopupsResponse", java::MakeArgs(c.button)); }).join();
    runtime->RunFrames(1);
    // Numbers up to 3 pass through and a larger one becomes 3, so the 7 in the last row arrives as
    // 3 and the full list is 0, 1, 2, 3.
    expected.push_back(c.button <= 3 ? c.button : 3);
    EXPECT_EQ(answers, expected);
  }
}

// Asks to quit four times and answers with a different button each time. Button 0 quits; 1, 2 and
// 3 let the game go on.
TEST_F(JavaClients, TheQuitPromptIsAppTryQuitShowAndItsAnswerOnAppTryQuit) {
  StartKits();
  // Answers that keep the game going, then the one that quits.
  struct Case {
    // The quitting answer is last, because the cases before it need QuitRequested to be still
    // false.
    int button;
    bool quits;
  } cases[] = {{1, false}, {3, false}, {2, false}, {0, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Lets the AppQuit count below refer to this case alone.
    fake->ClearCalls();
    DarvExtra::get()->AppTryQuit();
    EXPECT_EQ(Last("AppTryQuitShow"), "AppTryQuitShow(int 10)");
    std::thread([&] { fake->Raise(kExtrasCallback, "OnAppTryQuit", java::MakeArgs(c.button)); }).join();
    EXPECT_FALSE(runtime->QuitRequested()) << "not on the plugin's thread";
    runtime->RunFrames(1);
    EXPECT_EQ(runtime->QuitRequested(), c.quits);
    EXPECT_EQ(fake->CallsOf("AppQuit").size(), c.quits ? 1u : 0u) << "the ads plugin is told before quitting";
  }
}

TEST_F(JavaClients, AQuitPromptThatCannotBeShownQuitsTheGame) {
  StartKits();
  // Makes the Java call for the prompt fail. No frame is run before the checks, so the quit must
  // happen inside AppTryQuit itself, and the ads plugin must still be told.
  fake->Fail("AppTryQuitShow");
  DarvExtra::get()->AppTryQuit();
  // The player asked to leave: without the prompt the game quits at once.
  EXPECT_TRUE(runtime->QuitRequested());
  EXPECT_EQ(Last("AppQuit"), "AppQuit()");
}

// Sends a reward result, its closing and the device data from one foreign thread, and checks that
// the game sees none of it until a frame runs.
TEST_F(JavaClients, RewardAndDeviceDataReportsFromThePluginsThreadReachTheGameOnTheMainThread) {
  StartKits();
  std::vector<std::string> rewards;
  DarvAds::get()->RewardShowIgnore(Darv::Ads::dg_OnRewardedNotifier([&](bool f, std::string k, std::string v) {
                                     rewards.push_back((f ? "done " : "skipped ") + k + "/" + v);
                                   }),
                                   "X2", "1");
  // Starts at -1 because 0 is the expected store type, so an answer that never came can't pass for
  // a right one.
  int store = -1;
  std::string client;
  DarvExtra::get()->GetData(Darv::Extra::dg_OnData([&](std::string, std::string id, bool, std::string, int s,
                                                       std::string, int, std::string, std::string, int, std::string) {
    client = id;
    store = s;
  }));
  std::thread([this] {
    // The reward notifier registered last, so its proxy is the last one handed over.
    fake->Raise(kNotifierCallback, "OnRewarded", java::MakeArgs(3, 0, true, "X2", "1"));
    // The reward and the close together make one answer: a single "done X2/1", with the flag, key
    // and value that OnRewarded carried.
    fake->Raise(kNotifierCallback, "OnClosed", java::MakeArgs(3, 0));
    // Reports store type 2, which must come out as 0.
    fake->Raise(kExtrasCallback, "OnData",
                java::MakeArgs("com.pkg", "client-9", false, "1.0", 2, "14", 1, "Brand", "Model", 3, "ref"));
  }).join();
  EXPECT_TRUE(rewards.empty());
  EXPECT_EQ(store, -1);
  runtime->RunFrames(1);
  EXPECT_EQ(rewards, Strings{"done X2/1"});
  EXPECT_EQ(client, "client-9");
  EXPECT_EQ(store, 0) << "the facade's store type, not the plugin's";
}

// Sends four reports that can't be delivered. Raise returns false for each, and the waiting reward
// request must stay unanswered.
TEST_F(JavaClients, AProxyCallTheGameLacksOrCannotReadIsDropped) {
  StartKits();
  int rewards = 0;
  DarvAds::get()->RewardShowIgnore(Darv::Ads::dg_OnRewardedNotifier([&](bool, std::string, std::string) { ++rewards; }),
                                   "X2", "1");
  testio::LogCapture log(engine::LogLevel::Warning);
  EXPECT_FALSE(fake->Raise(kAdsCallback, "OnBannerLoaded", {}));
  // The number of arguments is right but they are strings where ints belong.
  EXPECT_FALSE(fake->Raise(kNotifierCallback, "OnClosed", java::MakeArgs("3", "0")));
  // The third argument is an int 1 where a boolean belongs; it isn't converted, just like a
  // mistyped return value.
  EXPECT_FALSE(fake->Raise(kNotifierCallback, "OnRewarded", java::MakeArgs(3, 0, 1, "X2", "1")));
  // Two arguments where OnData takes eleven.
  EXPECT_FALSE(fake->Raise(kExtrasCallback, "OnData", java::MakeArgs("only", "two")));
  runtime->RunFrames(2);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"OnBannerLoaded", "does not implement"}), 1);
  // Three reports have a known method but unreadable arguments. The first one names an unknown
  // method and is counted under its own message.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"does not take"}), 3);
}

// Makes the constructor of the ads object fail, then starts the kits as usual.
TEST_F(JavaClients, WithoutThePluginObjectStartUpGoesOnAndNothingIsShown) {
  // Set before StartKits, since the object is made during Init; the log is opened before it too,
  // so as to catch the error.
  fake->Fail("com.darvads.darvplugin.DarvAds");
  testio::GameLogCapture log;
  StartKits();
  runtime->RunFrames(1);
  // Nobody raises OnStarting here, yet the game is told to start after one frame, so a phone
  // without the plugin doesn't wait for a report that can't come.
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(DarvAds::get()->RewardIsReady());
  EXPECT_FALSE(DarvAds::get()->InterstitialShow({}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"ads plugin object could not be made"}), 1);
  // The question was answered with false on this side, without a Java call on an object that
  // doesn't exist.
  EXPECT_TRUE(fake->CallsOf("RewardIsReady").empty());
}

}  // namespace
