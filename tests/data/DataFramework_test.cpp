// The model registry, the request cycle of a model and its common answer tail.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "data/BotDatabase.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "data/HelperWindowsDatabase.h"
#include "data/Loot.h"
#include "engine/core/Json.h"
#include "engine/platform/LaunchOptions.h"
#include "support/data/ModelHookFakes.h"
#include "support/io/LogCapture.h"
#include "support/net/TransportFixture.h"

using testnet::Reply;

namespace {

// A stand-in resource model: claims silver and gold, reports silver changes.
class FakeMoney : public DataBase, public IDataRewardApply {
 public:
  int silver = 0, gold = 0;
  RequestController::Request GetRequestType() const override { return RequestController::Request::Resource; }
  // Only silver gets a change event, although gold is claimed below too, so claiming a kind and
  // reporting its changes stay separate.
  void Init() override { RegisterEvent(Menu::ResType::Silver); }
  bool IsAddThing(Menu::ResType t) const override { return t == Menu::ResType::Silver || t == Menu::ResType::Gold; }
  // Silver goes through SetSilver so that its listeners hear of the grant; gold is added without
  // an event.
  void AddThing(const Menu::LootElement& e) override {
    if (e.resType == Menu::ResType::Silver) SetSilver(silver + e.elCount);
    else gold += e.elCount;
  }
  // Listeners get the new total, not the difference: going from 7 to 8 reports 8.
  void SetSilver(int v) {
    silver = v;
    RaiseChange(Menu::ResType::Silver, v);
  }
  // Success depends only on the "Resources" key being present; an object without "Silver" keeps
  // the old amount. The base call runs in every case, so the common tail with its "Ach" list is
  // handled even when the answer counts as unsuccessful.
  void ParseJson(const engine::Json& json) override {
    isSuccess = json.contains("Resources");
    if (auto it = json.find("Resources"); it != json.end() && it->is_object()) SetSilver(it->value("Silver", silver));
    DataBase::ParseJson(json);
  }
};

// A settings table with no database behind it, there to be looked up by its server key "cars".
class FakeTable : public DataBase, public IDataStaticSettings {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::CarStaticSettings; }
  int32_t GetVersionDB() const override { return -1; }
  std::string GetVersionServerKey() const override { return "cars"; }
  DB* GetDatabase() const override { return nullptr; }
};

class DataFrameworkTest : public testnet::TransportFixture {
 protected:
  // The models are handed over before dm->Init(), so they are already in the registry when it
  // runs.
  void SetUp() override {
    TransportFixture::SetUp();
    dm = engine::GameObject::Create("Core")->AddComponent<DataManager>();
    money = dm->Register(std::make_unique<FakeMoney>(), "FakeMoney");
    dm->Register(std::make_unique<FakeTable>(), "FakeTable");
    dm->Init();
  }
  DataManager* dm = nullptr;
  // Borrowed: ownership went to the registry with the unique_ptr, so this must not be used once
  // the manager is destroyed.
  FakeMoney* money = nullptr;
};

TEST_F(DataFrameworkTest, RegistryHandsOutOneModelPerType) {
  EXPECT_EQ(DataManager::Instance(), dm);
  auto* init = dm->GetDataModel<DataPlayerInit>();
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(dm->GetDataModel<DataPlayerInit>(), init);
  EXPECT_NE(dm->GetDataModel<DataUserData>(), nullptr);
  EXPECT_NE(dm->GetDataModel<DataMain>(), nullptr);
  EXPECT_EQ(dm->GetDataModel<FakeMoney>(), money);

  testio::LogCapture log;
  engine::LaunchOptions::Current().log = true;  // the game's log facade is quiet otherwise
  // A proper model type that is never registered, so the lookup has to return null and log the
  // miss.
  struct NotRegistered : DataBase {
    RequestController::Request GetRequestType() const override { return RequestController::Request::Main; }
  };
  EXPECT_EQ(dm->GetDataModel<NotRegistered>(), nullptr);
  engine::LaunchOptions::Current().log = false;
  // The two fragments are searched separately, so whatever the printed type name carries in front
  // of "NotRegistered" does not matter.
  int found = 0;
  for (auto& l : log.Lines())
    found += l.text.find("can't find ") != std::string::npos &&
             l.text.find("NotRegistered in DataModels") != std::string::npos;
  EXPECT_EQ(found, 1);

  EXPECT_EQ(dm->GetRewardApply(Menu::ResType::Silver), money);
  EXPECT_EQ(dm->GetRewardApply(Menu::ResType::Benzin), nullptr);
  EXPECT_NE(dm->GetStaticSettingsModel("cars"), nullptr);
  EXPECT_EQ(dm->GetStaticSettingsModel("Cars"), nullptr);  // exact, case-sensitive
}

// The registry also holds two authored tables: the bot tracks (never searched) and the hints,
// whose completion lives in memory and raises one event per change.
TEST_F(DataFrameworkTest, RegistryHoldsTheBotAndHintTables) {
  ASSERT_NE(dm->botDatabase, nullptr);
  EXPECT_FALSE(dm->botDatabase->botInfos.empty());
  testio::LogCapture log;
  engine::LaunchOptions::Current().log = true;  // the game's log facade is quiet otherwise
  EXPECT_EQ(dm->botDatabase->GetBotInfoAtMapId(1, 0), nullptr);
  ASSERT_NE(dm->helperDatabase, nullptr);
  auto& hints = *dm->helperDatabase;
  ASSERT_NE(hints.GetHelperAtId(12), nullptr);
  EXPECT_EQ(hints.GetHelperAtId(999), nullptr);
  engine::LaunchOptions::Current().log = false;
  int raised = 0;
  engine::Action<> count([&] { ++raised; });
  // Subscribed through a named action, so the same one can be removed below, before the local
  // counter goes out of scope.
  hints.onComplete += count;
  // Every listed id must be complete, and none is yet. An empty list has nothing outstanding and
  // counts as complete.
  EXPECT_FALSE(hints.IsIdsComplete({1, 12}));
  EXPECT_TRUE(hints.IsIdsComplete({}));
  EXPECT_TRUE(hints.IsIdsComplete({404}));  // no such row: ignored
  hints.SetComplete(*hints.GetHelperAtId(1));
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(hints.IsIdsComplete({1, 404}));
  EXPECT_FALSE(hints.IsIdsComplete({1, 12}));
  // Completes all the hints with a single event, so the count goes from 1 to 2 however many rows
  // there are.
  hints.SkipAllSteps();
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(hints.IsIdsComplete({1, 12, 23}));
  // Clears the completion without raising the event.
  hints.ResetTutorial();
  EXPECT_EQ(raised, 2);
  EXPECT_FALSE(hints.IsIdsComplete({1}));
  hints.onComplete -= count;
  // Two misses are expected, one from the bot lookup and one from hint 999, both made while
  // logging was on.
  int missing = 0;
  for (auto& l : log.Lines()) {
    missing += l.text.find("Database don't find BotInfo by mapID 1 qualityMapId 0") != std::string::npos;
    missing += l.text.find("Database don't find helper by id 999") != std::string::npos;
  }
  EXPECT_EQ(missing, 2);
}

TEST_F(DataFrameworkTest, GrantingAppliesOnlyClaimedKinds) {
  // Kind 18, a car skin, is not claimed by FakeMoney. It stands first, so a grant that stopped
  // there would leave silver and gold at 0.
  auto j = engine::Json::parse(R"([{"ID":18,"SubID":3,"Count":1},{"ID":2,"Count":100},{"ID":3,"Count":5}])");
  Menu::GrantLoot(*Menu::Loot::FromArray(&j));
  EXPECT_EQ(money->silver, 100);
  EXPECT_EQ(money->gold, 5);
}

TEST_F(DataFrameworkTest, ChangeEventsFireOnlyForRegisteredKinds) {
  std::vector<int> silver, fuel;
  engine::Action<int> onSilver = [&](int v) { silver.push_back(v); };
  engine::Action<int> onFuel = [&](int v) { fuel.push_back(v); };
  money->SubscribeOnChange(Menu::ResType::Silver, onSilver);
  // Init registered no event for this kind; subscribing to it must do no harm and never call back.
  money->SubscribeOnChange(Menu::ResType::Benzin, onFuel);
  money->SetSilver(7);
  money->UnsubscribeOnChange(Menu::ResType::Silver, onSilver);
  // Raised after the listener was removed, so 8 must not appear in the list.
  money->SetSilver(8);
  EXPECT_EQ(silver, std::vector<int>{7});
  EXPECT_TRUE(fuel.empty());
}

TEST_F(DataFrameworkTest, EachCallbackBelongsToItsOwnRequest) {
  // Requests stay open until the test completes them by hand, which lets it choose when each
  // answer arrives.
  web->fallback = Reply::Never();
  std::vector<std::string> calls;
  // The silver amount is read when the callback runs, so each entry records whose answer the model
  // held at that moment.
  money->LoadData([&](IData*) { calls.push_back("first:" + std::to_string(money->silver)); });
  money->LoadData([&](IData*) { calls.push_back("second:" + std::to_string(money->silver)); });
  rt->RunFrames(1);
  web->sent[0]->CompleteWith(200,
                             R"({"Resources":{"Silver":10,"Gold":0,"Powder":0,"MarathonPoints":0,"XPCurrent":0}})");
  rt->RunFrames(2);
  // Looked up only after the first answer and two more frames, by which time the second request
  // must have been sent.
  web->sent[1]->CompleteWith(200,
                             R"({"Resources":{"Silver":20,"Gold":0,"Powder":0,"MarathonPoints":0,"XPCurrent":0}})");
  rt->RunFrames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first:10", "second:20"}));
}

TEST_F(DataFrameworkTest, AnswersThatAreNotObjectsFailWithoutHoldingTheQueue) {
  // On the wire such an answer is lost and sent again (the retry tests); a model handed one
  // anyway still calls back, unsuccessful.
  for (const char* body : {"[1,2]", "garbage", "42"}) {
    bool called = false;
    // Called directly, without the network; the callback has to run before this returns, as the
    // check follows at once.
    money->LoadDataReicve(body, [&](IData* d) {
      called = true;
      EXPECT_FALSE(d->IsSuccess());
    });
    EXPECT_TRUE(called) << body;
  }
  // A 412 answer reaches the model too, with the server's error object.
  web->script = {Reply::Code(412, R"({"error":"busy"})")};
  bool called = false;
  // Set only when the callback reports failure, so a missing callback and a successful one both
  // fail the test.
  money->LoadData([&](IData* d) { called = !d->IsSuccess(); });
  rt->RunFrames(2);
  EXPECT_TRUE(called);
  // A lock left behind by the failed request would hold up the ones after it.
  EXPECT_FALSE(net->IsLock());
}

TEST_F(DataFrameworkTest, AchievementTailReportsEveryReachedId) {
  std::vector<int> reached;
  // The handler refers to the local list, so it is taken out again before the test ends.
  testsupport::FakeAchievementHandler([&](int32_t id) { reached.push_back(id); });
  // The entry that is not a number is skipped and the 9 after it still counts. In the next two
  // calls a wrong type and a missing key report nothing.
  money->ParseJson(engine::Json::parse(R"({"Ach":[3,"x",9]})"));
  money->ParseJson(engine::Json::parse(R"({"Ach":"nope"})"));
  money->ParseJson(engine::Json::parse(R"({})"));
  testsupport::FakeAchievementHandler(nullptr);
  EXPECT_EQ(reached, (std::vector<int>{3, 9}));
}

TEST_F(DataFrameworkTest, ModelOutlivedByItsRequestDropsTheAnswer) {
  web->fallback = Reply::Never();
  bool called = false;
  money->LoadData([&](IData*) { called = true; });
  // One frame puts the request on the wire, so that sent[0] exists.
  rt->RunFrames(1);
  // Destroys the manager and its models while the request is still open; dm and money are not to
  // be used from here on.
  engine::GameObject::DestroyImmediate(dm->GetGameObject());
  web->sent[0]->CompleteWith(200, "{}");
  // Gives the answer time to be delivered, so that silence means it was dropped and not merely
  // late.
  rt->RunFrames(2);
  EXPECT_FALSE(called);
}

}  // namespace
