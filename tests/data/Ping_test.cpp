// The ping's pending rewards and the reward confirmation.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "data/DataManager.h"
#include "data/DataPing.h"
#include "engine/core/Json.h"
#include "support/data/ModelHookFakes.h"
#include "support/net/TransportFixture.h"

using testnet::FakeWebClient;
using testnet::Reply;

namespace {

// Drives the ping model through a fake web client: each test scripts a server answer, lets the
// ping load it and looks at the reward queue, the lobby refresh count and the mail handed on. The
// fixture swaps the news hook and the new-car check for fakes that count their calls, so effects
// outside the data models become plain numbers. Both are global hooks, as is the model
// registration, which has to be set before Init; TearDown clears all three so that later tests
// start without them.
class PingTest : public testnet::TransportFixture {
 protected:
  void SetUp() override {
    TransportFixture::SetUp();
    DataManager::SetModelRegistration(RegisterGameDataModels);
    dm = engine::GameObject::Create("Core")->AddComponent<DataManager>();
    dm->Init();
    ping = dm->GetDataModel<DataPing>();
    LogIn();
    news = std::make_shared<testsupport::FakePingNews>();
    news->refresh = [this] { ++refreshes; };
    engine::Hook<IPingNews>::Install(news);
    testsupport::FakeNewCarCheck([this] {
      ++carChecks;
      return false;
    });
  }
  void TearDown() override {
    engine::Hook<IPingNews>::Install(nullptr);
    testsupport::FakeNewCarCheck(nullptr);
    DataManager::SetModelRegistration(nullptr);
    TransportFixture::TearDown();
  }
  // One full ping round: the script holds exactly one reply, and two frames are enough to send the
  // request and parse its answer. Nothing is returned; tests read the effects from the model and
  // the counters.
  void Answer(const char* json) {
    web->script = {Reply::Ok(json)};
    ping->LoadData(nullptr);
    rt->RunFrames(2);
  }
  DataManager* dm = nullptr;
  DataPing* ping = nullptr;
  int refreshes = 0, carChecks = 0;
  std::shared_ptr<testsupport::FakePingNews> news;
};

// Follows loot 7 and 9 through the queue; 8 is dropped because its type is not handled. A pull
// hands out the next reward and removes the one handed out before it, so the size runs 2, 2, 1, 0
// over three pulls. Until that removal, a repeat from the server is recognised as already queued.
TEST_F(PingTest, PendingRewardsQueueOncePullOneAtATimeAndComeBackAfterTheyWereShown) {
  const char* levelUp7 =
      R"({"Rewards":[{"Type":"userlevelup","LootID":7,"Loot":[{"ID":3,"SubID":0,"Count":5}],"Info":{"Level":3}},
                     {"Type":"somethingelse","LootID":8,"Loot":[]},
                     {"Type":"friendinvite","LootID":9,"Loot":[{"ID":2,"SubID":0,"Count":100}]}]})";
  Answer(levelUp7);
  Answer(levelUp7);  // repeated while waiting: not queued twice
  ASSERT_EQ(ping->AvailableRewards().size(), 2u);
  EXPECT_TRUE(web->sent[0]->url.ends_with("/userdata/redalert"));
  EXPECT_FALSE(FakeWebClient::Field(*web->sent[0], "RequestID").empty());

  auto first = ping->PullAwailableReward();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->lootId, 7);
  EXPECT_EQ(static_cast<int>(first->viewType), DataPing::kPopupLevelUp);
  EXPECT_EQ(first->extraData, engine::Json::parse(R"({"Level":3})"));
  EXPECT_EQ(first->loot->GetAvailableRes().at(0)->elCount, 5);
  EXPECT_EQ(ping->AvailableRewards().size(), 2u);  // it stays until the next pull
  Answer(levelUp7);
  EXPECT_EQ(ping->AvailableRewards().size(), 2u);  // still held: not queued again

  auto second = ping->PullAwailableReward();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->lootId, 9);
  EXPECT_EQ(static_cast<int>(second->viewType), DataPing::kPopupShareReward);
  EXPECT_EQ(ping->AvailableRewards().size(), 1u);  // the first one went at this pull

  EXPECT_EQ(ping->PullAwailableReward(), nullptr);
  EXPECT_TRUE(ping->AvailableRewards().empty());
  Answer(levelUp7);  // handed out and gone: the server's repeat is queued again
  EXPECT_EQ(ping->AvailableRewards().size(), 2u);
  // One refresh for each of the four answers, including the two that queued nothing new.
  EXPECT_EQ(refreshes, 4);
}

// The empty answer adds no letters and the second adds two, yet both count as a refresh.
TEST_F(PingTest, AnAnswerWithoutNewsStillRefreshesTheLobby) {
  int mail = 0;
  news->mail = [&](const engine::Json& letters) { mail += static_cast<int>(letters.size()); };
  Answer("{}");
  Answer(R"({"Mail":[{"LootID":1},{"LootID":2}]})");
  EXPECT_EQ(refreshes, 2);
  EXPECT_EQ(mail, 2);
  EXPECT_TRUE(ping->AvailableRewards().empty());
}

TEST_F(PingTest, AConfirmedRewardRunsTheNewCarCheckOnce) {
  auto* confirm = dm->GetDataModel<DataRewardConfirm>();
  ASSERT_NE(confirm, nullptr);
  web->script = {Reply::Ok("{}")};
  int calls = 0;
  // The loot id is passed as a number and has to arrive in the form as text. The fake check
  // returns false, and the caller's callback still runs.
  confirm->LoadData([&](IData*) { ++calls; }, {7});
  rt->RunFrames(2);
  ASSERT_EQ(web->sent.size(), 1u);
  EXPECT_TRUE(web->sent[0]->url.ends_with("/userdata/rewardsconfirm"));
  EXPECT_EQ(FakeWebClient::Field(*web->sent[0], "LootID"), "7");
  EXPECT_EQ(carChecks, 1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
