// The extras kit: device data from the dummy and desktop clients, and its pending callbacks.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "publisher/ExtraClients.h"
#include "support/core/StartupFixture.h"

namespace {

using namespace Darv::Extra;

// The counter tells "no answer" from "an answer with default values", and shows when a callback
// ran twice; d keeps the latest data.
struct Received {
  int calls = 0;
  DeviceData d;
};

// The callback holds r by reference, so r must outlive any request it is passed to. The eleven
// values go into DeviceData by position, so their order here must match the struct's fields.
dg_OnData Recorder(Received& r) {
  return dg_OnData([&r](std::string pkg, std::string id, bool rnd, std::string sdk, int store, std::string os, int type,
                        std::string brand, std::string model, int lang, std::string ref) {
    ++r.calls;
    r.d = DeviceData{pkg, id, rnd, sdk, store, os, type, brand, model, lang, ref};
  });
}

/// A client whose answers never come by themselves: the test reports them.
struct Silent : Platforms::OffDeviceClient {
  using OffDeviceClient::OffDeviceClient;
  void ShowRateDialog(int) override {}
  // The counters are static because the platform owns the client through a unique_ptr and the
  // tests have no handle on the instance.
  void SendRateDialogAnalitics() override { ++analytics; }
  void PopupsShow(const std::vector<std::string>& texts) override { popups.push_back(texts); }
  std::string GetRndUUID() override { return ""; }
  // Does nothing, so the request stays pending until a test calls OnData on the platform itself.
  void GetData() override {}
  static inline int analytics = 0;
  // One entry per popup shown, holding its title, text and button labels in the order sent.
  static inline std::vector<std::vector<std::string>> popups;
};

// The static records outlast a test, so they are emptied first. The factory must be set before
// Reset, as the client made after the reset is the one the factory supplies.
void UseSilentClient() {
  Silent::analytics = 0;
  Silent::popups.clear();
  Platforms::Platform::SetClientFactory([](Platforms::IOnPlatform& p) { return std::make_unique<Silent>(p); });
  Platforms::Platform::Reset();
}

class ExtraTest : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    runtime->Scenes().RegisterBuilder("Loader", [] {});
    runtime->Scenes().LoadSceneImmediate(0);
  }
};

// Covers the dummy client's answer and the rule that the store type comes from the ads facade.
TEST_F(ExtraTest, DummyReportsItsFixedDeviceDataWithTheFacadesStoreType) {
  auto* g = engine::GameObject::Create("kit");
  auto* ads = g->AddComponent<DarvAds>();
  // This hand-made component has store type 1, yet the data below reports 0: the value comes from
  // the kit that Init builds from its template.
  ads->Configure(engine::Json::parse(R"({"m_storeType":1})"));
  ASSERT_TRUE(DarvAds::Init());  // the kit from its template (GooglePlay)
  ASSERT_TRUE(DarvExtra::Init());
  // The extras kit is already there, so a second Init reports false.
  EXPECT_FALSE(DarvExtra::Init());
  Received r;
  DarvExtra::get()->GetData(Recorder(r));
  EXPECT_EQ(r.calls, 0) << "answered on the main thread's next turn, not inside the request";
  runtime->RunFrames(1);
  ASSERT_EQ(r.calls, 1);
  EXPECT_EQ(r.d.packageName, "packageDUMMY");
  EXPECT_EQ(r.d.clientId, "clien id DUMMY");
  EXPECT_FALSE(r.d.isClientIdRnd);
  EXPECT_EQ(r.d.sdkVersionFull, "_DUMMY_1.0.1");
  EXPECT_EQ(r.d.storeType, 0);
  EXPECT_EQ(r.d.operatingSystemVersion, "_DUMMY_999");
  EXPECT_EQ(r.d.brand, "KadroDeviceDUMMY");
  EXPECT_EQ(r.d.model, "DUMMY");
  EXPECT_EQ(r.d.language, 10);
  EXPECT_EQ(r.d.installRefferer, "Dummy test installRefferer");
  EXPECT_EQ(DarvExtra::get()->GetRndUUID(), "random gaid test for now");
}

// Two requests are made before any answer, then the same data is reported twice. One callback is
// kept at a time, so the first requester is never called and the second is called once.
TEST_F(ExtraTest, ReportedStoreTypeAndLanguageAreReplacedAndOnlyTheLastRequestIsAnswered) {
  ASSERT_TRUE(DarvAds::Init());
  // Taken before UseSilentClient resets and used after it: the test relies on Reset replacing the
  // client while this object stays in place.
  auto& platform = Platforms::Platform::Instance();
  Received first, second;
  // Requests whose answers have not come yet: the newer one replaces the older.
  UseSilentClient();
  platform.GetData(Recorder(first));
  platform.GetData(Recorder(second));
  DeviceData d;
  // 2 and 30 differ on purpose from the 0 and 10 expected below, so a value passed through
  // unchanged would show.
  d.storeType = 2;
  d.language = 30;
  platform.OnData(d);
  platform.OnData(d);  // no request left: dropped
  runtime->RunFrames(1);
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(second.d.storeType, 0);
  EXPECT_EQ(second.d.language, 10);
}

// Asks twice in one install, then once more after the stored preferences are wiped.
TEST_F(ExtraTest, DesktopClientMakesOneClientIdPerInstall) {
  // Without a factory the platform picks its own client, here the desktop one; Reset makes that
  // take effect.
  Platforms::Platform::SetClientFactory(nullptr);
  Platforms::Platform::Reset();
  ASSERT_TRUE(DarvExtra::Init());
  Received a, b;
  DarvExtra::get()->GetData(Recorder(a));
  runtime->RunFrames(1);
  // Asked after the first answer has arrived, because a newer request would replace one still
  // pending.
  DarvExtra::get()->GetData(Recorder(b));
  runtime->RunFrames(1);
  ASSERT_EQ(a.calls, 1);
  // The text form of a UUID has 32 hex digits and 4 hyphens, 36 characters. Its version digit
  // follows 8 digits, a hyphen, 4 digits and a hyphen, which puts it at index 14; 4 marks a random
  // UUID.
  EXPECT_EQ(a.d.clientId.size(), 36u);
  EXPECT_EQ(a.d.clientId[14], '4');
  EXPECT_EQ(a.d.clientId, b.d.clientId);
  // The id is kept in the preferences under this key, which is why the second request gives the
  // same one.
  EXPECT_EQ(engine::Prefs::GetString(Platforms::Desktop::ClientDesktop::kClientIdKey), a.d.clientId);
  EXPECT_NE(a.d.clientId, "clien id DUMMY");
  EXPECT_EQ(a.d.packageName, engine::Application::Identifier());
  EXPECT_FALSE(a.d.operatingSystemVersion.empty());

  // A fresh install (an empty store) gets a different id.
  engine::Prefs::DeleteAll();
  Received c;
  DarvExtra::get()->GetData(Recorder(c));
  runtime->RunFrames(1);
  EXPECT_NE(c.d.clientId, a.d.clientId);
}

// A desktop has no share sheet: the link goes to the clipboard and the player is told, with the
// link; an empty link is neither copied nor announced.
TEST_F(ExtraTest, DesktopShareCopiesTheLinkAndTellsThePlayer) {
  struct Notice : Platforms::Desktop::IShareNotice {
    std::vector<std::string> told;
    void LinkCopied(const std::string& link) override { told.push_back(link); }
  };
  // The test keeps its own shared pointer, so it can read what was told after handing the notice
  // to the hook.
  auto notice = std::make_shared<Notice>();
  engine::Hook<Platforms::Desktop::IShareNotice>::Install(notice);
  Platforms::Platform::SetClientFactory(nullptr);
  Platforms::Platform::Reset();
  ASSERT_TRUE(DarvExtra::Init());
  // The empty link comes first, while nothing has been copied yet; after a real link the clipboard
  // check couldn't tell whether the empty one was ignored.
  DarvExtra::get()->SharedLink("Invite", "");
  EXPECT_TRUE(notice->told.empty());
  EXPECT_EQ(engine::Application::LastCopiedText(), "");
  DarvExtra::get()->SharedLink("Invite", "R100007");
  EXPECT_EQ(engine::Application::LastCopiedText(), "R100007");
  EXPECT_EQ(notice->told, std::vector<std::string>{"R100007"});
}

// Reports four results straight to the platform and checks the callback, the analytics call and
// the store page for each.
TEST_F(ExtraTest, RateResultReachesTheCallbackOnTheMainThread) {
  ASSERT_TRUE(DarvAds::Init());
  UseSilentClient();
  // A result of 3 sends analytics but opens no store, 4 and 98 do both, and 99 does neither. The
  // callback gets the value unchanged in all four cases.
  struct Case {
    int value;
    bool analytics;
    bool storeOpened;
  } cases[] = {{3, true, false}, {4, true, true}, {98, true, true}, {99, false, false}};
  auto& platform = Platforms::Platform::Instance();
  for (auto& c : cases) {
    // Both records carry over between turns, so they are cleared for each case; -1 is a value none
    // of the cases reports.
    openedUrls.clear();
    Silent::analytics = 0;
    int got = -1;
    platform.ShowRate(dg_onRateDialog([&](int v) { got = v; }));
    platform.OnRateDialogResult(c.value);
    EXPECT_EQ(got, -1);  // not on the reporting call
    runtime->RunFrames(1);
    EXPECT_EQ(got, c.value);
    EXPECT_EQ(Silent::analytics == 1, c.analytics) << c.value;
    EXPECT_EQ(!openedUrls.empty(), c.storeOpened) << c.value;
    if (c.storeOpened) {
      // The store page is addressed by the running application's identifier.
      EXPECT_EQ(openedUrls.back(), "market://details?id=" + engine::Application::Identifier());
    }
  }
}

// Asks for a second popup while the first is open, then answers twice. One request is pending at a
// time, and unlike GetData the older one wins.
TEST_F(ExtraTest, APopupAskedForWhileOneIsOpenIsNeitherShownNorAnswered) {
  ASSERT_TRUE(DarvAds::Init());
  UseSilentClient();
  ASSERT_TRUE(DarvExtra::Init());
  std::vector<std::string> answers;
  // Builds a callback that notes who was answered and with which button. It keeps the pointer it
  // is given, which is fine for the string literals used here.
  auto answer = [&](const char* who) {
    return dg_OnPopups(
        [&answers, who](EButtonResponse b) { answers.push_back(who + std::to_string(static_cast<int>(b))); });
  };
  DarvExtra::get()->PopupsShow(answer("first "), "Title", "Text", "Yes", "No");
  DarvExtra::get()->PopupsShow(answer("second "), "Other", "Text", "Ok");
  // A single entry proves that the second request never reached the client.
  EXPECT_EQ(Silent::popups, (std::vector<std::vector<std::string>>{{"Title", "Text", "Yes", "No"}}));
  auto& platform = Platforms::Platform::Instance();
  // _NO uses up the pending callback, so the _YES after it finds none. _NO has the number 1, which
  // gives the single entry "first 1" once a frame has run.
  platform.OnPopupsResponse(EButtonResponse::_NO);
  platform.OnPopupsResponse(EButtonResponse::_YES);  // nothing pending any more
  EXPECT_TRUE(answers.empty());
  runtime->RunFrames(1);
  EXPECT_EQ(answers, std::vector<std::string>{"first 1"});
  // Answered, the next popup is shown.
  DarvExtra::get()->PopupsShow(answer("third "), "T", "M", "Yes", "No", "Later");
  // The two are the first and the third popup. The third has a title, a text and three buttons, so
  // five strings.
  EXPECT_EQ(Silent::popups.size(), 2u);
  EXPECT_EQ(Silent::popups.back().size(), 5u);
}

}  // namespace
