// What the server paid is what the player is shown, through the racing binary against the
// stand-in when an answer is lost after the server acted: a mail reward whose claim's answer was
// dropped, an ad chest whose answer came past the time-out, a purchase answered once with an
// empty 200 or with every value null (the goods), a mail claim and the friends' gifts answered
// once with every value null, and a level-up reward the server refused, which is not granted and
// comes again at the next start. Answered twice with nothing in it, a purchase, a daily quest's
// reward, a mail reward or the friends' gifts is "not confirmed": the player is told so, and the
// client shows the money, stock, letters and friends the server holds. A purchase answered with
// only an achievement list is a confirmed purchase of nothing.
#include <gtest/gtest.h>
#include <httplib.h>

#include <ctime>
#include <functional>
#include <iostream>
#include <string>

#include "engine/core/Json.h"
#include "engine/io/Gzip.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;
using engine::Json;

namespace {

const std::string kMessage = "NotificationCanv(Clone)/Message/Panel/";
const std::string kChestTake = "PopupChestOpen/Panel/Study2/TakeButton";

// The chest-open popup is drawn over the screen: its blue panel below the title and its green
// take button (the colours of its template).
bool RewardPopupDrawn(const fs::path& file) {
  Screenshot s;
  if (!s.Read(file)) return false;
  auto X = [&](int x) { return x * s.width / 1280; };
  auto Y = [&](int y) { return y * s.height / 720; };
  const double panel = s.RowShare(Y(200), X(200), X(1080), [](auto p) { return Near(p, {0x28, 0x35, 0x93}, 20); });
  const double button = s.RowShare(Y(515), X(520), X(760), [](auto p) { return Near(p, {0x43, 0xA0, 0x47}, 20); });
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
                             kChestTake + " 30\n" + Shot(dir / "ads_reward.png") + "tap " + kChestTake +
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
// server's goods.
class PurchaseE2E : public PaidAnswersE2E, public testing::WithParamInterface<std::string> {};

TEST_P(PurchaseE2E, APurchaseAnsweredOnceWithNothingShowsItsGoods) {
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
                        toBanner + "waittappable " + kChestTake + " 20\n" + Shot(dir / "purchase.png") + "tap " +
                            kChestTake +
                            "\n"
                            "wait 1\n"
                            "expect text Shop/TopRightPanel/GoldItem/Count \"95\"\n",
                        1600, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(Requests(server).value("/market/buy", 0), 2);
  EXPECT_TRUE(RewardPopupDrawn(dir / "purchase.png"));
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
                        take + "waitactive " + kMessage + "Error 10\n" + "wait 0.5\n" + Shot(dir / "refused.png") + "tap " +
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

namespace {

// What the stand-in holds of the player with the preset's client id, in the shape of the
// client's "player" report: the money, the held ingredients by id and the cars with stars or
// shards. Read through a login of its own, once the game's run is over.
Json ServersPlayer(const DevServerProcess& server, const std::string& clientId = PlayerPreset{}.clientId) {
  httplib::Client http("127.0.0.1", server.Port());
  auto init = http.Post("/user/init?apk=123", httplib::MultipartFormDataItems{{"Gaid", clientId, "", ""}});
  if (!init || init->status != 200) return Json::object();
  const Json login = Json::parse(init->body, nullptr, false);
  auto all = http.Post("/userdata/all_gzip",
                       httplib::MultipartFormDataItems{{"Token", login.value("t", std::string()), "", ""},
                                                       {"Aid", std::to_string(login.value("aid", 0)), "", ""}});
  if (!all || all->status != 200) return Json::object();
  const engine::GzipResult text = engine::Gzip::Decompress(std::string_view(all->body));
  const Json data = Json::parse(std::string(text.bytes.begin(), text.bytes.end()), nullptr, false);
  if (!text || !data.is_object()) return Json::object();
  Json ingredients = Json::object();
  for (const auto& i : data.value("Ingredients", Json::array()))
    if (i.value("Count", 0) != 0) ingredients[std::to_string(i.value("ID", 0))] = i.value("Count", 0);
  Json cars = Json::array();
  for (const auto& c : data.value("Cars", Json::array()))
    if (c.value("Stars", 0) > 0 || c.value("Shards", 0) > 0)
      cars.push_back({{"id", c.value("ID", 0)}, {"stars", c.value("Stars", 0)}, {"shards", c.value("Shards", 0)}});
  const Json& money = data.value("Resources", Json::object());
  return {{"silver", money.value("Silver", 0)},
          {"gold", money.value("Gold", 0)},
          {"ingredients", ingredients},
          {"cars", cars}};
}

// The same of the client's report at exit.
Json ClientsPlayer(const Json& state) {
  const Json& p = state.value("player", Json::object());
  Json cars = Json::array();
  for (const auto& c : p.value("cars", Json::array()))
    cars.push_back({{"id", c.value("id", 0)}, {"stars", c.value("stars", 0)}, {"shards", c.value("shards", 0)}});
  return {{"silver", p.value("silver", -1)},
          {"gold", p.value("gold", -1)},
          {"ingredients", p.value("ingredients", Json::object())},
          {"cars", cars}};
}

// One request that pays, as a player reaches it from the lobby.
struct PaidFlow {
  const char* name;
  const char* path;
  PlayerPreset preset;
  /// From the lobby to the press that sends the request.
  std::vector<std::string> toRequest;
  /// The screen that waited, usable again and showing what the server holds.
  std::vector<std::string> usableAgain;
  /// The message's title in English and in German.
  const char* title;
  const char* titleDe;
  /// The list the screen loads again besides the user data, with its requests in all.
  const char* listPath = nullptr;
  int listRequests = 0;
  /// What else the client's report at exit must show.
  std::function<void(const Json& state)> check = nullptr;
};

const std::string kSmall = "PopupShopSmallBunner/Panel/";
const std::string kBanner = "PopupShopBigBunner/Panel/BannerRoot/SevenModBanner(Clone)/";
const std::string kFriends = "Friends/Panel/FriendsTab/";

std::vector<std::string> ToShopOffer() {
  return {"waittappable Lobby/ShopButton 30",
          "tap Lobby/ShopButton",
          "waitactive Shop/Pages/ChestPanel 15",
          "tap Shop/TabsBar/DailyTab",
          "waittappable Shop/Pages/DailyPanel/Content/daily_ingr 5",
          "wait 0.3",
          "tap Shop/Pages/DailyPanel/Content/daily_ingr",
          "waittappable " + kSmall + "BuyButton 5",
          "wait 0.5",
          "tap " + kSmall + "BuyButton"};
}

const std::vector<PaidFlow>& Flows() {
  static const std::vector<PaidFlow> flows = {
      {"ShopOffer",
       "/market/buy",
       {.level = 10, .silver = 5000, .gold = 100},
       ToShopOffer(),
       // The server's stock of the ingredient, in the car rows too (three bought to two held).
       {"waittappable " + kSmall + "BuyButton 10", "expect text " + kSmall + "Have/Count \"5\"",
        "expect text " + kSmall + "Whom/Cars/ShopCarItem(Clone)/Count \"5/2\""},
       "Purchase not confirmed",
       "Kauf nicht bestätigt",
       // The shop's list at its opening, and the server's offers again.
       "/market/getlist_gzip",
       2},
      {"ChestOffer",
       "/market/buy",
       {.level = 10, .silver = 5000, .gold = 100},
       {"waittappable Lobby/ShopButton 30", "tap Lobby/ShopButton",
        "waittappable Shop/Pages/ChestPanel/Content/chest_shards_small 15", "wait 0.5",
        "tap Shop/Pages/ChestPanel/Content/chest_shards_small", "waittappable " + kBanner + "BuyButton 5", "wait 0.5",
        "tap " + kBanner + "BuyButton"},
       {"waittappable " + kBanner + "BuyButton 10"},
       "Purchase not confirmed",
       "Kauf nicht bestätigt",
       "/market/getlist_gzip",
       2},
      {"QuestReward",
       "/quest/getloot",
       {.campaignLevel = 10, .silver = 1000, .gold = 100, .quests = Json{{"4", 2}}},
       {"waittappable Lobby/TopLeftPanel/QuestItem 30", "tap Lobby/TopLeftPanel/QuestItem",
        "waitactive TextQuest/Panel/Daily 10", "wait 3", "expect active TextQuest/Panel/Daily/Info/TakeButton",
        "tap TextQuest/Panel/Daily/Info/TakeButton"},
       {"waitstate questsScreen.locked false 10"},
       "Reward not confirmed",
       "Belohnung nicht bestätigt",
       nullptr,
       0,
       // The server paid: its quest list has the quest collected, and the screen shows that.
       [](const Json& state) {
         bool finished = false;
         for (const auto& q : state["quests"]["list"]) finished = finished || (q["id"] == 4 && q["finished"] == true);
         EXPECT_TRUE(finished) << state["quests"].dump();
         for (const auto& row : state["questsScreen"]["rows"]) EXPECT_NE(row.value("id", 0), 4);
       }},
      {"MailReward",
       "/userdata/mailconfirm",
       {.silver = 1000},
       {"waittappable Lobby/MailButton 30", "wait 1", "tap Lobby/MailButton",
        "waitactive Mail/Panel/Content/List/Viewport/Content/Message1 10", "wait 1",
        "tap Mail/Panel/Content/Right/TakeButton"},
       // The server paid: its letters no longer hold the message.
       {"waitactive Mail/Panel/Empty 10", "waitstate mail.lockLocal false 10"},
       "Reward not confirmed",
       "Belohnung nicht bestätigt",
       "/userdata/mail",
       2},
      {"FriendsGifts",
       "/friends/sendopenall",
       // Past the friends button's marker (level 15); the seeded friend's gift waits.
       {.campaignLevel = 20, .silver = 1000},
       {"waittappable Lobby/Tabs/PVPTab 30", "wait 1", "tap Lobby/Tabs/PVPTab",
        "waittappable Lobby/Pages/PVP/FriendsButton 10", "wait 1", "tap Lobby/Pages/PVP/FriendsButton",
        "waittappable Friends/Panel/Tabs/FriendsTabButton 10", "tap Friends/Panel/Tabs/FriendsTabButton",
        "waitactive " + kFriends + "Items/List/Viewport/Content/Player900006 10", "wait 0.5",
        "tap " + kFriends + "Right/GiftButton"},
       // The server exchanged the gifts: the friend stays, the button waits for the next day.
       {"waitactive " + kFriends + "Right/GiftButtonOff 10",
        "expect active " + kFriends + "Items/List/Viewport/Content/Player900006"},
       "Reward not confirmed",
       "Belohnung nicht bestätigt",
       "/friends/list",
       2},
  };
  return flows;
}

struct BlankCase {
  const PaidFlow* flow;
  /// "nulls": the stand-in's own fault; "empty": {} after handling; "errorNull": {"error": null}
  /// after handling, an "error" key that holds nothing. The empty case plays in German.
  const char* kind;
};

std::vector<BlankCase> Blanks() {
  std::vector<BlankCase> out;
  for (const auto& f : Flows())
    for (const char* kind : {"nulls", "empty", "errorNull"}) out.push_back({&f, kind});
  return out;
}

class NotConfirmedE2E : public PaidAnswersE2E, public testing::WithParamInterface<BlankCase> {};

}  // namespace

// Each paying request answered twice with nothing in it, after the stand-in paid: the request goes
// once more with its RequestID, then the player is told that it is not confirmed, no reward popup
// opens, and the screen that waited is usable again with what the server holds: once nothing is
// in flight the client's money and stock are the stand-in's, the goods among them. Before, the
// second answer was taken as a refusal: the client kept the old money and showed the goods only
// at the next start; a purchase answered with {"error": null} was still taken so, without a word.
TEST_P(NotConfirmedE2E, APaidRequestAnsweredTwiceWithNothingIsSaidAndTheServersStateShows) {
  const PaidFlow& f = *GetParam().flow;
  const bool german = std::string(GetParam().kind) == "empty";
  int aid = 0;
  PlayerPreset preset = f.preset;
  preset.language = german ? 5 : 1;
  ASSERT_TRUE(MakePlayer(server, dir, preset, &aid));
  if (std::string(f.path) == "/userdata/mailconfirm") {
    ASSERT_TRUE(PostMail(server, aid));
  }
  const Json before = ServersPlayer(server);
  const std::string kind = GetParam().kind;
  Json fault = {{"path", f.path}, {"count", 2}};
  if (kind == "nulls") fault["kind"] = "nulls";
  else fault.update({{"kind", "body"}, {"body", kind == "empty" ? "{}" : R"({"error": null})"}, {"after", true}});
  ASSERT_TRUE(Control(server, {{"faults", {fault}}, {"resetCounts", true}}));

  const fs::path shot = dir / "not_confirmed.png";
  std::vector<std::string> lines = f.toRequest;
  for (const std::string& l : std::vector<std::string>{
           "waitactive " + kMessage + "Error 20",
           "expect text " + kMessage + "Error/Title \"" + (german ? f.titleDe : f.title) + "\"",
           "expect inactive PopupChestOpen", "wait 1", "screenshot " + shot.string(), "tap " + kMessage + "Action"})
    lines.push_back(l);
  lines.insert(lines.end(), f.usableAgain.begin(), f.usableAgain.end());
  for (const char* l :
       {"expect inactive PopupChestOpen", "waitstate network.queued 0 20", "waitstate network.busy false 20", "wait 1"})
    lines.push_back(l);
  GameRun run = RunGame(server, dir, ScriptLines(lines), 2400, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  const Json requests = Requests(server);
  EXPECT_EQ(requests.value(f.path, 0), 2) << "asked once more, never a third time: " << requests.dump();
  EXPECT_EQ(requests.value("/userdata/all_gzip", 0), 2) << "the start's, then the money and stock again";
  if (f.listPath) {
    EXPECT_EQ(requests.value(f.listPath, 0), f.listRequests) << "and the screen's list again";
  }
  EXPECT_EQ(run.state["overlay"]["message"], nullptr) << "no message left, no reconnect message";
  const Json held = ServersPlayer(server);
  EXPECT_NE(held, before) << "the stand-in paid";
  EXPECT_EQ(ClientsPlayer(run.state), held) << "the client shows what the server holds, the goods among it";
  if (f.check) f.check(run.state);
  Screenshot s;
  ASSERT_TRUE(s.Read(shot));
  // A row between the message's title and its text: its dark blue panel over the screen.
  EXPECT_GT(s.RowShare(s.height * 2 / 5, s.width / 2 - 250, s.width / 2 + 250,
                       [](auto p) {
                         return Near(p, {0x21, 0x26, 0x33}, 12);
                       }),
            0.8)
      << shot;
}

INSTANTIATE_TEST_SUITE_P(EachPaidRequest, NotConfirmedE2E, testing::ValuesIn(Blanks()),
                         [](const testing::TestParamInfo<BlankCase>& i) {
                           return std::string(i.param.flow->name) + "_" + i.param.kind;
                         });

// A purchase whose answer holds only an achievement list (a stand-in that charged and granted
// nothing) is the server's yes: the price is taken, the popup closes and the purchase is not sent
// again. Before, such an answer went once more and was then taken as a refusal, and the player
// could buy again.
TEST_F(PaidAnswersE2E, APurchaseAnsweredWithOnlyAnAchievementListIsConfirmed) {
  ASSERT_TRUE(MakePlayer(server, dir, {.level = 10, .silver = 5000, .gold = 100, .language = 1}));
  ASSERT_TRUE(Control(
      server, {{"faults", {{{"path", "/market/buy"}, {"kind", "body"}, {"body", R"({"Ach": []})"}, {"after", true}}}},
               {"resetCounts", true}}));
  std::vector<std::string> lines = ToShopOffer();
  for (const char* l : {"wait 3", "expect inactive PopupShopSmallBunner", "expect inactive PopupChestOpen",
                        "waitstate network.queued 0 20", "waitstate network.busy false 20", "wait 1"})
    lines.push_back(l);
  GameRun run = RunGame(server, dir, ScriptLines(lines), 1600, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(Requests(server).value("/market/buy", 0), 1) << "not sent again";
  EXPECT_EQ(run.state["overlay"]["message"], nullptr);
  EXPECT_EQ(run.state["player"].value("silver", 0), 4700) << "the price taken";
  EXPECT_EQ(ServersPlayer(server)["silver"], 4700);
}

namespace {

// An offer of the shop taken in its big popup, as a German player meets it, and the answer
// its purchase gets twice: {"error": null} or the stand-in's nulls.
struct ServersOffer {
  const char* name;
  const char* tab;
  const char* id;
  const char* banner;
  bool errorNull;
};

class ServersOffersE2E : public PaidAnswersE2E, public testing::WithParamInterface<ServersOffer> {};

}  // namespace

// The free collect and the level-9 gift, each taken in the shop and answered twice with nothing
// in it after the stand-in paid: once the player has read that the purchase is not
// confirmed, the shop shows the server's offers. The free chest's tile and its popup count down
// to the next collect with four left, without the badge and without the collect button, so that
// no tap asks the server again; the gift, taken for good, is gone, its popup with it. Before, the
// tile and the popup stayed at "(5)" with the badge and the collect button, whose next tap the
// server refused without a word; the gift kept its take button.
TEST_P(ServersOffersE2E, AfterAPurchaseNotConfirmedTheShopShowsTheServersOffers) {
  const ServersOffer& o = GetParam();
  const bool chest = std::string(o.id) == "chest_daily_free";
  ASSERT_TRUE(MakePlayer(server, dir, {.level = 10, .silver = 5000, .gold = 100, .language = 5}));
  Json fault = {{"path", "/market/buy"}, {"count", 2}};
  if (o.errorNull) fault.update({{"kind", "body"}, {"body", R"({"error": null})"}, {"after", true}});
  else fault["kind"] = "nulls";
  ASSERT_TRUE(Control(server, {{"faults", {fault}}, {"resetCounts", true}}));
  const std::string tile = "Shop/Pages/" + std::string(o.tab) + "Panel/Content/" + o.id;
  const std::string banner = "PopupShopBigBunner/Panel/BannerRoot/" + std::string(o.banner) + "(Clone)/";
  std::vector<std::string> lines = {"waittappable Lobby/ShopButton 30",
                                    "tap Lobby/ShopButton",
                                    "waitactive Shop/Pages/ChestPanel 15",
                                    "wait 0.5",
                                    "tap Shop/TabsBar/" + std::string(o.tab) + "Tab",
                                    "waittappable " + tile + " 10",
                                    "wait 0.5"};
  if (chest) {
    lines.insert(lines.end(), {"expect text " + tile + "/Count \"(5)\"", "expect active " + tile + "/RedAlert",
                               "expect active Shop/TabsBar/ChestTab/RedAlert"});
  }
  lines.insert(lines.end(), {"tap " + tile, "waittappable " + banner + "BuyButton 5", "wait 0.5",
                             "tap " + banner + "BuyButton", "waitactive " + kMessage + "Error 20",
                             "expect text " + kMessage + "Error/Title \"Kauf nicht bestätigt\"", "wait 0.5",
                             "tap " + kMessage + "Action", "waitstate network.queued 0 20",
                             "waitstate network.busy false 20", "wait 1"});
  if (chest) {
    // The popup again, with the server's state of the collect.
    lines.insert(lines.end(),
                 {"waitactive " + banner + "Wait 5", "expect inactive " + banner + "BuyButton",
                  "expect text " + banner + "Count \"(4)\"", "screenshot " + (dir / "popup.png").string(),
                  "tap PopupShopBigBunner/Panel/CloseButton", "wait 1", "expect text " + tile + "/Count \"(4)\"",
                  "expect active " + tile + "/TimerBlock", "expect inactive " + tile + "/RedAlert",
                  "expect text " + tile + "/Collect/Label \"BALD\"", "expect inactive Shop/TabsBar/ChestTab/RedAlert"});
  } else {
    lines.insert(lines.end(), {"expect inactive PopupShopBigBunner", "expect inactive " + tile});
  }
  lines.push_back("screenshot " + (dir / "shop.png").string());
  GameRun run = RunGame(server, dir, ScriptLines(lines), 2400, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  const Json requests = Requests(server);
  EXPECT_EQ(requests.value("/market/buy", 0), 2) << "asked once more, and never again: " << requests.dump();
  EXPECT_EQ(requests.value("/market/getlist_gzip", 0), 2) << "the shop's list, then the server's offers again";
  EXPECT_EQ(ClientsPlayer(run.state), ServersPlayer(server)) << "the money and stock the server holds";
  bool listed = false;
  for (const auto& t : run.state["shop"]["tabs"])
    for (const auto& shown : t["tiles"]) listed = listed || shown["id"] == o.id;
  EXPECT_EQ(listed, chest) << run.state["shop"].dump();
  if (chest) {
    EXPECT_EQ(run.state["shop"]["redAlert"], 0) << "nothing waits to be taken";
    // The popup drawn again over the shop: its green banner, and where the collect button was,
    // the slate wait button with the time to the next collect.
    Screenshot s;
    ASSERT_TRUE(s.Read(dir / "popup.png"));
    auto X = [&](int x) { return x * s.width / 1280; };
    auto Y = [&](int y) { return y * s.height / 720; };
    EXPECT_GT(s.RowShare(Y(300), X(200), X(280), [](auto p) { return Near(p, {0x3E, 0x87, 0x42}); }), 0.8);
    EXPECT_GT(s.RowShare(Y(318), X(830), X(1050), [](auto p) { return Near(p, {0x54, 0x6E, 0x7A}); }), 0.5);
  }
  std::cout << "screenshots in " << dir << std::endl;
}

INSTANTIATE_TEST_SUITE_P(
    FreeChestAndGift, ServersOffersE2E,
    testing::Values(ServersOffer{"FreeChest_errorNull", "Chest", "chest_daily_free", "TwelveModBanner", true},
                    ServersOffer{"FreeChest_nulls", "Chest", "chest_daily_free", "TwelveModBanner", false},
                    ServersOffer{"LevelGift_nulls", "Promo", "gift_level9", "ElevenModBanner", false}),
    [](const testing::TestParamInfo<ServersOffer>& i) { return i.param.name; });
