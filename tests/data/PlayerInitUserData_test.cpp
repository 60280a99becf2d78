// The login answer and the user data: login state, versions, section routing and the profile.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "engine/core/Json.h"
#include "support/net/TransportFixture.h"

using testnet::FakeWebClient;
using testnet::Reply;

namespace {

class PlayerInitTest : public testnet::TransportFixture {
 protected:
  void SetUp() override {
    TransportFixture::SetUp();
    dm = engine::GameObject::Create("Core")->AddComponent<DataManager>();
    dm->Init();
    init = dm->GetDataModel<DataPlayerInit>();
    user = dm->GetDataModel<DataUserData>();
    DataPlayerInit::SetSettingsReader([this](const std::string& extra) { extras.push_back(extra); });
  }
  void TearDown() override { TransportFixture::TearDown(); }
  DataManager* dm = nullptr;
  DataPlayerInit* init = nullptr;
  DataUserData* user = nullptr;
  std::vector<std::string> extras;
};

TEST_F(PlayerInitTest, LoginFormAndAnswers) {
  struct Case {
    const char* answer;
    bool loggedIn;
  } cases[] = {
      {R"({"aid":77,"t":"T0K","s":"s3","ms":"m3","ds":"d3","es":"e3"})", true},
      {R"({"aid":77,"s":"s3","ms":"m3","ds":"d3","es":"e3"})", false},  // no token
      {R"({"aid":77,"t":"T0K"})", false},                               // no host labels
      {R"({"aid":77,"t":"T0K","s":"evil.com/x?","ms":"m3","ds":"d3","es":"e3"})", false},
      {R"({"aid":77,"t":"T0K","s":"s3","ms":"-m","ds":"d3","es":"e3"})", false},
      {R"({"aid":"77","t":"T0K","s":"s3","ms":"m3","ds":"d3","es":"e3"})", false},  // id not a number
      {R"({"ab":"07_01"})", false},
      {R"(not json)", false},
  };
  const char* good = cases[0].answer;
  for (auto& c : cases) {
    net->ReinitGame();
    web->sent.clear();
    // An unusable login answer is as good as lost: the same request goes again after 1 s.
    web->script = {Reply::Ok(c.answer), Reply::Ok(good)};
    int calls = 0;
    init->LoadData([&](IData*) { ++calls; },
                   {std::string("client-1"), std::string("+01:00"), std::string("{\"OS\":1}")});
    rt->RunFrames(2);
    ASSERT_EQ(web->sent.size(), 1u);
    EXPECT_EQ(FakeWebClient::FieldNames(*web->sent[0]), (std::vector<std::string>{"Gaid", "LT", "Data"}));
    EXPECT_EQ(FakeWebClient::Field(*web->sent[0], "Data"), "{\"OS\":1}");
    EXPECT_EQ(calls, c.loggedIn ? 1 : 0) << c.answer;
    EXPECT_EQ(net->IsLoggedIn(), c.loggedIn) << c.answer;
    if (!c.loggedIn) {
      EXPECT_EQ(net->HostPrefixRegular(), "");
      // Handed to the model anyway, it stays logged out.
      if (auto j = engine::Json::parse(c.answer, nullptr, false); j.is_object()) {
        init->ParseJson(j);
        EXPECT_FALSE(init->IsSuccess()) << c.answer;
        EXPECT_FALSE(net->IsLoggedIn()) << c.answer;
      }
      RunFor(1.1);
      ASSERT_EQ(web->sent.size(), 2u) << c.answer;
      EXPECT_EQ(web->sent[1]->form, web->sent[0]->form);
      EXPECT_EQ(calls, 1) << c.answer;
    }
    EXPECT_TRUE(init->IsSuccess()) << c.answer;
    EXPECT_EQ(net->Aid(), 77);
    EXPECT_EQ(net->HostPrefixRegular(), "s3.");
    EXPECT_EQ(net->HostPrefixMarket(), "m3.");
    EXPECT_EQ(net->HostPrefixCDN(), "d3.");
    EXPECT_EQ(net->HostPrefixAnalitic(), "e3.");
    // From here on requests go to the work host with the login in the form.
    net->SendPOST(RequestController::Request::Main, nullptr);
    rt->RunFrames(2);
    EXPECT_EQ(web->sent.back()->url, "https://s3.game.test/userdata/main");
    EXPECT_EQ(FakeWebClient::Field(*web->sent.back(), "Token"), "T0K");
  }
}

TEST_F(PlayerInitTest, VersionAbTestMigrationAndSettings) {
  struct Case {
    const char* answer;
    bool invalid;
  } cases[] = {{R"({"apk":123})", false}, {R"({"apk":124})", true}, {R"({"apk":122})", false}, {R"({})", false}};
  for (auto& c : cases) {
    DataPlayerInit fresh;
    fresh.ParseJson(engine::Json::parse(c.answer));
    EXPECT_EQ(fresh.IsVersionInvalid(), c.invalid) << c.answer;
  }
  init->ParseJson(engine::Json::parse(R"({"ab":"07_01","m":true,"extra":"{\"Language\":2}"})"));
  EXPECT_EQ(init->ABTestId(), "07_01");
  EXPECT_TRUE(init->IsMigrateUser());
  EXPECT_TRUE(init->IsABTestActivated());
  init->ParseJson(engine::Json::parse(R"({"extra":""})"));
  EXPECT_EQ(extras, std::vector<std::string>{"{\"Language\":2}"});  // an empty record keeps the local one
}

TEST(DnsLabelTest, OnlyPlainLabelsPass) {
  for (const char* ok : {"s1", "a", "node-7", "ABC"}) EXPECT_TRUE(DataPlayerInit::IsDnsLabel(ok)) << ok;
  for (const char* bad : {"", "-a", "a-", "a.b", "a/b", "a b", "a:80", "é"})
    EXPECT_FALSE(DataPlayerInit::IsDnsLabel(bad)) << bad;
  EXPECT_FALSE(DataPlayerInit::IsDnsLabel(std::string(64, 'a')));
  EXPECT_TRUE(DataPlayerInit::IsDnsLabel(std::string(63, 'a')));
}

TEST_F(PlayerInitTest, SectionsAreRoutedInDocumentOrderAfterTheTables) {
  std::vector<std::string> order;
  DataUserData::RegisterSectionReceiver("Resources", [&](const engine::Json& j) {
    EXPECT_TRUE(j.contains("Resources"));  // wrapped
    order.push_back("Resources:" + std::to_string(user->Myself()->level));
  });
  DataUserData::RegisterSectionReceiver("WeekQuest", [&](const engine::Json& j) {
    EXPECT_EQ(j, engine::Json::parse(R"({"Day":2})"));  // the value itself
    order.push_back("WeekQuest");
  });
  EXPECT_FALSE(DataUserData::RegisterSectionReceiver("Bogus", [](const engine::Json&) {}));
  // A bare registry has no table loaders: the announced key is skipped at once, so the tables
  // count as current as soon as the pass has run.
  const char* answer =
      R"({"Resources":{"Silver":1,"Gold":0,"Powder":0,"MarathonPoints":0,"XPCurrent":0},"GlobalVersions":{"cars":3},"Unknown":{},
    "Main":{"Myself":{"Aid":5,"Nickname":"Zed","Level":4,"AvatarID":2,"Power":90,"Country":"DE","InviteCode":"X1"},
            "AvailableAvatars":[1,2,"x",3],
            "Options":{"BenzinRestoreSeconds":60,"CampaignHeroicMaxTries":3,"ServerDT":1700000000,"ShowInviteFriend":1,
                       "ShowUpdate":0,"MaxFriends":50,"AutoRaceGoldPrice":5,"AutoRaceVideoHoursShift":2,"ShowI":3,"InterP":4},
            "PrivacyPolicy":"https://p","Terms":"https://t","Y":"y","I":"i","W":"w"},
    "WeekQuest":{"Day":2}})";
  web->script = {Reply::Gz(answer)};
  bool called = false;
  user->LoadData([&](IData*) {
    called = true;
    EXPECT_FALSE(user->IsStaticAndUserDataLoaded());  // the callback comes before the routing
  });
  rt->RunFrames(2);
  EXPECT_TRUE(called);
  EXPECT_TRUE(order.empty());
  RunFor(0.3);
  EXPECT_TRUE(user->IsStaticAndUserDataLoaded());
  ASSERT_EQ(user->StatKeys().size(), 1u);
  EXPECT_EQ(user->StatKeys()[0].serverKey, "cars");
  // Resources came before Main in the answer, so the profile was still the fresh one.
  EXPECT_EQ(order, (std::vector<std::string>{"Resources:0", "WeekQuest"}));
  auto* me = user->Myself();
  EXPECT_EQ(me->aid, 5);
  EXPECT_EQ(me->nickName, "Zed");
  EXPECT_EQ(me->level, 4);
  EXPECT_EQ(me->invateCode, "X1");
  EXPECT_EQ(me->availableAvatars, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(user->GetOptions().interPeriod, 4);
  EXPECT_EQ(user->GetOptions().serverTime, 1700000000);
  EXPECT_EQ(user->termsUrl, "https://t");
}

TEST_F(PlayerInitTest, UserDataWithoutWhatItNeedsIsAskedForAgain) {
  // Without the versions, or with a profile short of its members, it is no answer of the player's
  // data: the same request goes again, and the gate opens on the answer that has them.
  web->script = {
      Reply::Gz(R"({"Main":{"Myself":{"Aid":1},"Options":null}})"),
      Reply::Gz(R"({"GlobalVersions":{},"Main":{"Myself":{"Aid":1},"Options":null}})"),
      Reply::Gz(
          R"({"GlobalVersions":{},"Main":{"Myself":{"Aid":1,"Nickname":"n","Level":2,"AvatarID":1,"Power":0,"Country":"GB","InviteCode":"c"},"Options":null,"PrivacyPolicy":"p","Terms":"t","Y":"y","I":"i","W":"w"}})")};
  web->fallback = Reply::Never();
  int calls = 0;
  user->LoadData([&](IData* d) { calls += d->IsSuccess(); });
  RunFor(4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(web->sent.size(), 3u);
  EXPECT_TRUE(user->IsStaticAndUserDataLoaded());
  EXPECT_EQ(user->GetOptions().interPeriod, 0);  // null options keep the defaults
  EXPECT_EQ(user->Myself()->aid, 1);
}

TEST_F(PlayerInitTest, AnErrorAnswerToUserDataNeverOpensTheGate) {
  // (The same with status 200 is no answer of this request: it is asked for again.)
  for (auto reply : {Reply::Code(412, R"({"error":"Not logged in"})"), Reply::Code(417, "{}")}) {
    web->script = {reply};
    bool called = false;
    user->LoadData([&](IData* d) { called = !d->IsSuccess(); });
    RunFor(0.5);
    EXPECT_TRUE(called) << reply.status;
    EXPECT_FALSE(user->IsStaticAndUserDataLoaded()) << reply.status;
    EXPECT_EQ(user->Myself()->aid, 0) << reply.status;  // the profile was not touched
    EXPECT_FALSE(net->IsLock());
    overlay->CloseMessage();
  }
}

TEST_F(PlayerInitTest, ASecondMainReplacesTheProfileObject) {
  const char* answer =
      R"({"GlobalVersions":{},"Main":{"Myself":{"Aid":1,"Nickname":"n","Level":2,"AvatarID":1,"Power":0,"Country":"GB","InviteCode":"c"},"Options":null,"PrivacyPolicy":"p","Terms":"t","Y":"y","I":"i","W":"w"}})";
  web->fallback = Reply::Gz(answer);
  user->LoadData(nullptr);
  RunFor(0.5);
  int levelEvents = 0;
  user->Myself()->onLevelChange.Add(engine::Action<int>([&](int) { ++levelEvents; }));
  auto* first = user->Myself();
  user->LoadData(nullptr);
  RunFor(0.5);
  EXPECT_NE(user->Myself(), first);
  EXPECT_EQ(levelEvents, 0);

  // The main request updates the same profile, so its subscribers see the change.
  auto* main = dm->GetDataModel<DataMain>();
  user->Myself()->onLevelChange.Add(engine::Action<int>([&](int) { ++levelEvents; }));
  main->ParseJson(engine::Json::parse(R"({"Main":{"Myself":{"Aid":1,"Level":3},"Options":null}})"));
  EXPECT_EQ(levelEvents, 1);
  EXPECT_EQ(user->Myself()->level, 3);
}

TEST(UserProfileTest, ParseReadsOnlyWhatIsPresent) {
  Menu::User::User u;
  u.level = 5;
  int power = 0, level = 0;
  u.onPowerChange.Add(engine::Action<int>([&](int) { ++power; }));
  u.onLevelChange.Add(engine::Action<int>([&](int) { ++level; }));
  u.Parse(engine::Json::parse(R"({"Aid":9,"Power":12,"Nickname":"N"})"));
  EXPECT_EQ(u.level, 5);
  EXPECT_EQ(u.aid, 9);
  EXPECT_EQ(power, 1);
  u.Parse(engine::Json::parse(R"({"Userlevel":6})"));
  EXPECT_EQ(u.level, 6);
  EXPECT_EQ(level, 0);  // "Userlevel" raises no event
}

}  // namespace
