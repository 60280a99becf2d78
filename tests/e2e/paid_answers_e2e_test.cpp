// What the server paid is what the player is shown, through the racing binary against the
// stand-in when an answer is lost after the server acted: a mail reward whose claim's answer was
// dropped, an ad chest whose answer came past the time-out, a purchase answered with an empty 200
// or with every value null (once: the goods; twice: the server's refusal, with no reconnect
// message), a mail claim and the friends' gifts answered with every value null, and a level-up
// reward the server refused, which is not granted and comes again at the next start.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;
using engine::Json;

namespace {

const std::string kMessage = "NotificationCanv(Clone)/Message/Panel/";
const std::string kChestTake = "PopupChestOpen/Panel/Study2/TakeButton";

std::string Shot(const fs::path& dir, const std::string& name) {
  return "screenshot " + (dir / (name + ".png")).string() + "\n";
}

bool Near(const std::array<int, 3>& p, std::array<int, 3> c, int tolerance = 20) {
  return std::abs(p[0] - c[0]) < tolerance && std::abs(p[1] - c[1]) < tolerance && std::abs(p[2] - c[2]) < tolerance;
}

// The chest-open popup is drawn over the screen: its blue panel below the title and its green
// take button (the colours of its template).
bool RewardPopupDrawn(const fs::path& file) {
  Screenshot s;
  if (!s.Read(file)) return false;
  auto X = [&](int x) { return x * s.width / 1280; };
  auto Y = [&](int y) { return y * s.height / 720; };
  const double panel = s.RowShare(Y(200), X(200), X(1080), [](auto p) { return Near(p, {0x28, 0x35, 0x93}); });
  const double button = s.RowShare(Y(515), X(520), X(760), [](auto p) { return Near(p, {0x43, 0xA0, 0x47}); });
  EXPECT_GT(panel, 0.8) << file;
  EXPECT_GT(button, 0.8) << file;
  return panel > 0.8 && button > 0.8;
}

// A message in the player's mail with 500 silver.
bool PostMail(const DevServerProcess& server, int aid) {
  return Control(server, {{"mail",
                           {{"aid", aid},
                            {"Type", "gift"},
                            {"Loot", {{{"ID", 2}, {"SubID", 0}, {"Count", 500}}}},
                            {"Info", {{"Title", "Gift"}, {"Message", "For you"}}}}}});
}

// From the lobby: the mail, its message's reward taken through the chest-open popup (its picture
// in shot), and back to the lobby.
std::string TakeTheMail(const fs::path& shot) {
  return ScriptLines({"waittappable Lobby/MailButton 30", "wait 1", "tap Lobby/MailButton",
                      "waitactive Mail/Panel/Content/List/Viewport/Content/Message1 10", "wait 1",
                      "tap Mail/Panel/Content/Right/TakeButton", "waittappable " + kChestTake + " 20",
                      "screenshot " + shot.string(), "tap " + kChestTake, "wait 1", "expect active Mail/Panel/Empty",
                      "tap Mail/TopLeftPanel/BackItem", "waittappable Lobby/MailButton 10"});
}

class PaidAnswersE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = DevServerProcess::MakeTempDir();
    ASSERT_TRUE(server.Start());
  }
  fs::path dir;
  DevServerProcess server;
};

}  // namespace

// The claim's connection closes after the server paid: the claim goes again with its RequestID,
// gets the kept {"Result": "ok"}, and the chest-open popup pays the message's 500 silver. Without
// the RequestID the server refused the retry and the mail kept its reward for the session.
TEST_F(PaidAnswersE2E, AMailClaimWhoseAnswerWasLostPaysWhatTheServerPaid) {
  int aid = 0;
  ASSERT_TRUE(MakePlayer(server, dir, {.silver = 1000, .language = 1}, &aid));
  ASSERT_TRUE(PostMail(server, aid));
  ASSERT_TRUE(Control(server, {{"faults",
                                {{{"path", "/userdata/mailconfirm"}, {"kind", "drop"}, {"after", true}, {"count", 1}}}},
                               {"resetCounts", true}}));
  const std::string script = TakeTheMail(dir / "mail_reward.png");
  GameRun run = RunGame(server, dir, script, 1600, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["player"].value("silver", 0), 1500) << run.state["player"].dump();
  EXPECT_EQ(run.state["overlay"]["message"], nullptr) << "no reconnect message";
  const Json requests = Requests(server);
  EXPECT_EQ(requests.value("/userdata/mailconfirm", 0), 2) << requests.dump();
  EXPECT_TRUE(RewardPopupDrawn(dir / "mail_reward.png"));
}

// The ad chest's answers come 7 s late, past the time-out, twice: the server pays with the first,
// and the third attempt, with the same RequestID, gets the kept reward; the blue chest opens with
// it. Without the RequestID the server said "the ad chest is not open yet" to the third and the
// popup stayed in its collect state for the session.
TEST_F(PaidAnswersE2E, AnAdChestAnsweredPastTheTimeOutPaysWhatTheServerPaid) {
  int aid = 0;
  ASSERT_TRUE(MakePlayer(server, dir, {.silver = 1000, .gold = 20, .language = 1}, &aid));
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  ASSERT_TRUE(Control(server, {{"freeChests", {{"aid", aid}, {"videoNext", now - 60}}}}));
  ASSERT_TRUE(Control(
      server,
      {{"faults", {{{"path", "/userdata/getvideo"}, {"kind", "delay"}, {"ms", 7000}, {"count", 2}}}}, {"resetCounts", true}}));
  const fs::path config = WriteConfig(
      dir, {{"developerAds",
             {{"rewardLoadSeconds", 1}, {"rewardComplete", true}, {"interstitial", false}, {"showSeconds", 1}}}});
  const std::string ads = "PopupAdsReward/Panel/";
  const std::string script = "waittappable Lobby/ChestsBlock/AdsChestRewardBtn 30\n"
                             "wait 1.5\n"
                             "tap Lobby/ChestsBlock/AdsChestRewardBtn\n"
                             "waittappable " +
                             ads +
                             "WatchButton 40\n"
                             "tap " +
                             ads +
                             "WatchButton\n"
                             "waitactive PopupChestOpen/Panel/Study1/BlueChest 40\n"
                             "waittappable " +
                             kChestTake + " 30\n" + Shot(dir, "ads_reward") + "tap " + kChestTake +
                             "\n"
                             "waitactive " +
                             ads + "TimerButton 10\n";
  GameRun run = RunGame(server, dir, script, 3000, 0.05, "en_US.UTF-8", "--config " + config.string());
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["player"].value("silver", 0), 1500) << run.state["player"].dump();
  EXPECT_EQ(run.state["player"].value("gold", 0), 25);
  const Json requests = Requests(server);
  EXPECT_EQ(requests.value("/userdata/getvideo", 0), 3) << requests.dump();
  EXPECT_TRUE(RewardPopupDrawn(dir / "ads_reward.png"));
}

// A shard chest bought for 5 gold, its answer after the server sold it an empty 200, or one with
// every value null: the purchase goes once more with its RequestID and the chest opens with the
// server's goods. Two such answers in a row are the server's refusal: the banner stays open for
// another try, with no reconnect message (the stand-in had sold it, which only its kept answer
// could show).
class PurchaseE2E : public PaidAnswersE2E, public testing::WithParamInterface<std::string> {};

TEST_P(PurchaseE2E, APurchaseAnsweredWithNothingShowsItsGoodsAndTwiceIsARefusal) {
  ASSERT_TRUE(MakePlayer(server, dir, {.level = 10, .silver = 5000, .gold = 100, .language = 1}));
  const std::string banner = "PopupShopBigBunner/Panel/BannerRoot/SevenModBanner(Clone)/";
  const std::string toBanner = "waittappable Lobby/ShopButton 30\n"
                               "tap Lobby/ShopButton\n"
                               "waittappable Shop/Pages/ChestPanel/Content/chest_shards_small 15\n"
                               "wait 0.5\n"
                               "tap Shop/Pages/ChestPanel/Content/chest_shards_small\n"
                               "waittappable " +
                               banner +
                               "BuyButton 5\n"
                               "wait 0.5\n"
                               "tap " +
                               banner + "BuyButton\n";
  auto emptyAnswers = [&](int count) {
    Json fault = {{"path", "/market/buy"}, {"after", true}, {"count", count}};
    if (GetParam() == "nulls") fault["kind"] = "nulls";
    else fault.update({{"kind", "body"}, {"body", ""}, {"plain", true}});
    return Control(server, {{"faults", {fault}}, {"resetCounts", true}});
  };
  ASSERT_TRUE(emptyAnswers(1));
  GameRun run = RunGame(server, dir,
                        toBanner + "waittappable " + kChestTake + " 20\n" + Shot(dir, "purchase") + "tap " +
                            kChestTake +
                            "\n"
                            "wait 1\n"
                            "expect text Shop/TopRightPanel/GoldItem/Count \"95\"\n",
                        1600, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(Requests(server).value("/market/buy", 0), 2);
  EXPECT_TRUE(RewardPopupDrawn(dir / "purchase.png"));

  ASSERT_TRUE(emptyAnswers(2));
  GameRun refused = RunGame(server, dir,
                            toBanner +
                                "wait 4\n"
                                "expect inactive PopupChestOpen\n"
                                "waittappable " +
                                banner + "BuyButton 5\n" + Shot(dir, "refused"),
                            1600, 0.05);
  ASSERT_EQ(refused.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(refused.state["overlay"]["message"], nullptr) << "a refusal, not a lost connection";
  EXPECT_EQ(refused.state["player"].value("gold", 0), 95) << "the refused purchase takes nothing on the client";
  EXPECT_EQ(Requests(server).value("/market/buy", 0), 2) << "asked once more, then taken as the refusal";
}

INSTANTIATE_TEST_SUITE_P(EmptyOrEveryValueNull, PurchaseE2E, testing::Values("empty", "nulls"),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// A mail reward's claim and the friends' gift exchange, each answered once with every value null
// after the server paid: each goes once more with its RequestID, and the chest-open popup pays
// what the server paid (the message's 500 silver, the friend's gift of 50); the friend list
// stays. Before, the null answers passed as paid: nothing opened until the next start.
TEST_F(PaidAnswersE2E, AMailClaimAndTheGiftsAnsweredWithNullsPayWhatTheServerPaid) {
  int aid = 0;
  // Past the friends button's marker (level 15); the seeded friend's gift waits.
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 20, .silver = 1000, .language = 1}, &aid));
  ASSERT_TRUE(PostMail(server, aid));
  ASSERT_TRUE(Control(server, {{"faults",
                                {{{"path", "/userdata/mailconfirm"}, {"kind", "nulls"}, {"count", 1}},
                                 {{"path", "/friends/sendopenall"}, {"kind", "nulls"}, {"count", 1}}}},
                               {"resetCounts", true}}));
  const std::string friends = "Friends/Panel/FriendsTab/Items/List/Viewport/Content/";
  const std::string script =
      TakeTheMail(dir / "mail_reward.png") + ScriptLines({
                                                 "tap Lobby/Tabs/PVPTab",
                                                 "waittappable Lobby/Pages/PVP/FriendsButton 10",
                                                 "wait 1",
                                                 "tap Lobby/Pages/PVP/FriendsButton",
                                                 "waittappable Friends/Panel/Tabs/FriendsTabButton 10",
                                                 "tap Friends/Panel/Tabs/FriendsTabButton",
                                                 "waitactive " + friends + "Player900006 10",
                                                 "wait 0.5",
                                                 "tap Friends/Panel/FriendsTab/Right/GiftButton",
                                                 "waittappable " + kChestTake + " 20",
                                                 "screenshot " + (dir / "gift_reward.png").string(),
                                                 "tap " + kChestTake,
                                                 "wait 1",
                                                 "expect active " + friends + "Player900006",
                                                 "expect active Friends/Panel/FriendsTab/Right/GiftButtonOff",
                                             });
  GameRun run = RunGame(server, dir, script, 2400, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["player"].value("silver", 0), 1550) << run.state["player"].dump();
  EXPECT_EQ(run.state["overlay"]["message"], nullptr) << "no reconnect message";
  const Json requests = Requests(server);
  EXPECT_EQ(requests.value("/userdata/mailconfirm", 0), 2) << requests.dump();
  EXPECT_EQ(requests.value("/friends/sendopenall", 0), 2) << requests.dump();
  EXPECT_TRUE(RewardPopupDrawn(dir / "mail_reward.png"));
  EXPECT_TRUE(RewardPopupDrawn(dir / "gift_reward.png"));
}

// The server refuses the level-up reward's confirmation (412): the server-error message shows,
// the popup closes and nothing is granted; the next start offers the reward again, and taking it
// then pays it once.
TEST_F(PaidAnswersE2E, ALevelUpRewardTheServerRefusedIsNotGrantedAndComesAgain) {
  int aid = 0;
  ASSERT_TRUE(MakePlayer(server, dir, {.gold = 20, .language = 1}, &aid));
  ASSERT_TRUE(Control(server, {{"reward",
                                {{"aid", aid},
                                 {"Type", "userlevelup"},
                                 {"Loot", Json::parse(R"([{"ID":3,"SubID":0,"Count":5}])")},
                                 {"Info", {{"Level", 2}, {"UserXP", 0}}}}}}));
  ASSERT_TRUE(
      Control(server, {{"faults", {{{"path", "/userdata/rewardsconfirm"}, {"kind", "status"}, {"status", 412}, {"count", 1}}}},
                       {"resetCounts", true}}));
  const std::string take = "waittappable PopupLevelUp/Panel/ContinueButton 40\n"
                           "wait 1\n"
                           "tap PopupLevelUp/Panel/ContinueButton\n";
  const std::string backInTheLobby = "waittappable Lobby/RaceButton 10\n"
                                     "wait 1\n"
                                     "expect inactive PopupLevelUp\n";
  GameRun run = RunGame(server, dir,
                        take + "waitactive " + kMessage + "Error 10\n" + "wait 0.5\n" + Shot(dir, "refused") + "tap " +
                            kMessage + "Action\n" + backInTheLobby,
                        1600, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["player"].value("gold", 0), 20) << "the server kept the reward, so does the client";
  EXPECT_EQ(Requests(server).value("/userdata/rewardsconfirm", 0), 1);

  GameRun again = RunGame(server, dir, take + backInTheLobby, 1600, 0.05);
  ASSERT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(again.state["player"].value("gold", 0), 25) << "offered again and paid once";
  EXPECT_EQ(Requests(server).value("/userdata/rewardsconfirm", 0), 2);
  // The refusal was shown: the message panel over the popup's place.
  Screenshot s;
  ASSERT_TRUE(s.Read(dir / "refused.png"));
  EXPECT_GT(s.RowShare(s.height / 2, s.width / 2 - 250, s.width / 2 + 250,
                       [](auto p) { return Near(p, {0x21, 0x26, 0x33}, 12); }),
            0.8);
}
