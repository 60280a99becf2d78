// The popups of the ping's pending rewards on the shipped menu scene: the level-up popup (its
// "Info", the confirmation and what waits for it, the grant once the server accepted, the part
// tutorial it hides, the garage button) and the invitation-reward popup (its gold, the chest,
// taking without waiting); a reward the server refuses is not granted by either.
#include <gtest/gtest.h>

#include <string>

#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPing.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebRequest.h"
#include "social/rewards/PendingRewardPopups.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/PartTutorialHost.h"
#include "ui/SharedPopupInfos.h"

namespace {

using engine::Json;
using testnet::FakeWebClient;
using testnet::Reply;

// Stands in for a scene's part tutorial: only its being found, hidden and shown matters here.
class FakePartTutorial : public Menu::Interactive::IPartTutorialRoot {
 public:
  void Init(const std::string& key) override { saveKey = key; }
  std::string saveKey;
};

class PendingRewardsTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    SetProfile(3, "Ann", "PL");
    // The lobby's own part tutorial would be the one the popup hides; these tests bring their own.
    engine::Prefs::SetInt("lobby_hero_part_tutor", 1);
    web->responder = [this](const WebRequest& r) {
      if (UrlPath(r.url) == "/userdata/rewardsconfirm" && holdConfirmations) return Reply::Never();
      return Reply::Ok("{}");
    };
    LoadMenu();
    money = dm->GetDataModel<DataMoney>();
    me = dm->GetDataModel<DataUserData>()->Myself();
    ASSERT_NE(money, nullptr);
    ASSERT_NE(me, nullptr);
  }
  /// The ping answer with one pending reward; the popup queue opens it.
  void Pending(const std::string& type, int lootId, const Json& loot, const Json& info = nullptr) {
    Json reward = {{"Type", type}, {"LootID", lootId}, {"Loot", loot}, {"Info", info}};
    dm->GetDataModel<DataPing>()->ParseJson(Json{{"Rewards", Json::array({reward})}});
    Frames(30);
  }
  WebRequest* LastConfirmation() const {
    for (auto it = web->sent.rbegin(); it != web->sent.rend(); ++it)
      if (UrlPath((*it)->url) == "/userdata/rewardsconfirm") return it->get();
    return nullptr;
  }
  template <class T>
  T* View(Menu::ViewType type) {
    return dynamic_cast<T*>(ui->GetViewController(type));
  }
  /// An object below a view, by its path from the view's object ("PopupLevelUp/Panel/...").
  engine::GameObject* Find(const std::string& path) const {
    const auto slash = path.find('/');
    auto* root = engine::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    auto* t = root->GetTransform().Find(path.substr(slash + 1));
    return t ? t->GetGameObject() : nullptr;
  }
  std::string TextAt(const std::string& path) const {
    auto* go = Find(path);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  void Press(const std::string& path) {
    auto* go = Find(path);
    auto* b = go ? go->GetComponent<engine::Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    b->Press();
  }

  bool holdConfirmations = false;
  DataMoney* money = nullptr;
  Menu::User::User* me = nullptr;
};

const Json kGold5 = Json::parse(R"([{"ID":3,"SubID":0,"Count":5}])");

TEST_F(PendingRewardsTest, LevelUpTakesItsInfoAndGrantsAndFinishesOnlyOnceTheServerConfirmed) {
  auto* tutor = engine::GameObject::Create("PartTutorialCanvas")->AddComponent<FakePartTutorial>();
  holdConfirmations = true;
  const int goldBefore = money->Gold();
  Pending("userlevelup", 7, kGold5, Json{{"Level", 12}, {"UserXP", 40}});

  auto* popup = View<PopupLevelUpView>(Menu::ViewType::PopupLevelUp);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpened());
  // The new level and experience hold before anything is taken.
  EXPECT_EQ(me->Level(), 12);
  EXPECT_EQ(money->XpCurrent(), 40);
  EXPECT_EQ(TextAt("PopupLevelUp/Panel/Badge/Level"), "12");
  EXPECT_FALSE(tutor->GetGameObject()->ActiveSelf()) << "the part tutorial hides under the popup";

  int closes = 0;
  popup->SubscribeOnClose([&] { ++closes; });
  testio::GameLogCapture log;
  Press("PopupLevelUp/Panel/ContinueButton");
  Press("PopupLevelUp/Panel/ContinueButton");  // a second tap while the first is under way
  Frames(5);
  bool reported = false;
  for (auto& l : log.Lines()) reported = reported || l.text.find("user_levelup_12") != std::string::npos;
  EXPECT_TRUE(reported) << "the analytics event names the new level";
  EXPECT_EQ(Sent("/userdata/rewardsconfirm"), 1);
  ASSERT_NE(LastConfirmation(), nullptr);
  EXPECT_EQ(FakeWebClient::Field(*LastConfirmation(), "LootID"), "7");
  EXPECT_EQ(money->Gold(), goldBefore) << "nothing is granted before the server has accepted it";
  EXPECT_EQ(closes, 0) << "the callback waits for the confirmation";
  EXPECT_TRUE(popup->IsOpened());
  EXPECT_FALSE(tutor->GetGameObject()->ActiveSelf());

  LastConfirmation()->CompleteWith(200, "{}");
  Frames(30);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_TRUE(tutor->GetGameObject()->ActiveSelf()) << "the part tutorial is back once the reward is confirmed";
  EXPECT_EQ(money->Gold(), goldBefore + 5) << "granted with the confirmation, once";
  EXPECT_EQ(dm->GetDataModel<DataPing>()->PullAwailableReward(), nullptr) << "handed out once";
}

TEST_F(PendingRewardsTest, LevelUpsGarageButtonEndsInTheGarageWithNoWayBack) {
  Pending("userlevelup", 8, kGold5, Json{{"Level", 4}});
  ASSERT_TRUE(View<PopupLevelUpView>(Menu::ViewType::PopupLevelUp)->IsOpened());
  Press("PopupLevelUp/Panel/UpgradeCarButton");
  Frames(30);
  auto* garage = ui->GetViewController(Menu::ViewType::Garage);
  ASSERT_NE(garage, nullptr);
  EXPECT_TRUE(garage->IsOpened());
  // The garage's link leads back only to a fresh link with nothing before it.
  ASSERT_NE(garage->GetParentView(), nullptr);
  ASSERT_NE(garage->GetParentView()->previous, nullptr);
  EXPECT_EQ(garage->GetParentView()->previous->previous, nullptr);
  EXPECT_EQ(garage->GetParentView()->previous->openInfo, nullptr);
  EXPECT_FALSE(ui->GetViewController(Menu::ViewType::PopupLevelUp)->IsOpened());
  EXPECT_FALSE(ui->GetViewController(Menu::ViewType::Lobby)->IsOpened());
}

TEST_F(PendingRewardsTest, LevelUpWithoutARecordClosesOnTakeAndSendsNothing) {
  struct Case {
    const char* name;
    OpenInfoPtr info;
  } cases[] = {
      {"no open-info", nullptr},
      {"a record-less open-info", std::make_shared<RewardPoolPopupInfo>()},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* popup = View<PopupLevelUpView>(Menu::ViewType::PopupLevelUp);
    const int levelBefore = me->Level();
    popup->Open(c.info, nullptr);
    int closes = 0;
    popup->SubscribeOnClose([&] { ++closes; });
    popup->ContinueClick();
    Frames(20);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(me->Level(), levelBefore);
    EXPECT_EQ(Sent("/userdata/rewardsconfirm"), 0);
  }
}

TEST_F(PendingRewardsTest, InvitationRewardShowsItsGoldDropsTheChestAndTakesWithoutWaiting) {
  holdConfirmations = true;
  const int goldBefore = money->Gold();
  Pending("friendinvite", 9, Json::parse(R"([{"ID":2,"SubID":0,"Count":300},{"ID":3,"SubID":0,"Count":25}])"));
  auto* popup = View<Menu::PopupShare::PopupShareRewardView>(Menu::ViewType::PopupShareReward);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpened());
  EXPECT_EQ(TextAt("PopupShareReward/Panel/Gold/Count"), "25") << "the first gold element, not the silver";
  auto* chest = Find("PopupShareReward/Panel/Chest");
  ASSERT_NE(chest, nullptr);
  EXPECT_TRUE(chest->ActiveSelf());
  Frames(120);  // the chest lands and opens

  Press("PopupShareReward/Panel/TakeButton");
  Press("PopupShareReward/Panel/TakeButton");
  Frames(60);
  EXPECT_EQ(Sent("/userdata/rewardsconfirm"), 1);
  EXPECT_EQ(FakeWebClient::Field(*LastConfirmation(), "LootID"), "9");
  EXPECT_FALSE(popup->IsOpened()) << "the take animation ends it, answer or not";
  EXPECT_FALSE(chest->ActiveSelf());
  EXPECT_EQ(money->Gold(), goldBefore) << "the gold comes with the server's acceptance";
  LastConfirmation()->CompleteWith(200, "{}");
  Frames(10);
  EXPECT_EQ(money->Gold(), goldBefore + 25) << "granted after the popup has gone";

  // Without gold the text stays as the last opening left it.
  Pending("friendinvite", 10, Json::parse(R"([{"ID":2,"SubID":0,"Count":300}])"));
  ASSERT_TRUE(popup->IsOpened());
  EXPECT_EQ(TextAt("PopupShareReward/Panel/Gold/Count"), "25");
}

// A refused confirmation (the server's 412): the server keeps the reward and offers it again at
// the next start, so neither popup grants it; the level-up popup still closes with the answer.
TEST_F(PendingRewardsTest, ARewardTheServerRefusesIsNotGranted) {
  holdConfirmations = true;
  const int goldBefore = money->Gold();
  Pending("userlevelup", 11, kGold5, Json{{"Level", 2}});
  auto* levelUp = View<PopupLevelUpView>(Menu::ViewType::PopupLevelUp);
  ASSERT_TRUE(levelUp->IsOpened());
  int closes = 0;
  levelUp->SubscribeOnClose([&] { ++closes; });
  Press("PopupLevelUp/Panel/ContinueButton");
  Frames(5);
  ASSERT_NE(LastConfirmation(), nullptr);
  LastConfirmation()->CompleteWith(412, R"({"error":"No such reward"})");
  Frames(30);
  EXPECT_EQ(money->Gold(), goldBefore);
  EXPECT_FALSE(levelUp->IsOpened()) << "the answer closes it";
  EXPECT_EQ(closes, 1);

  Pending("friendinvite", 12, Json::parse(R"([{"ID":3,"SubID":0,"Count":25}])"));
  auto* invite = View<Menu::PopupShare::PopupShareRewardView>(Menu::ViewType::PopupShareReward);
  ASSERT_TRUE(invite->IsOpened());
  Frames(120);
  Press("PopupShareReward/Panel/TakeButton");
  Frames(60);
  ASSERT_EQ(Sent("/userdata/rewardsconfirm"), 2);
  LastConfirmation()->CompleteWith(200, R"({"error":"No such reward"})");
  Frames(10);
  EXPECT_EQ(money->Gold(), goldBefore) << "a refusal in a 200 is a refusal too";
}

}  // namespace
