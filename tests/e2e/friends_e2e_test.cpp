// The friends through the racing binary against the stand-in: the lobby's PVP page opens the
// friends screen on its invite tab with the seeded invitations and recommendations; a nickname
// search shows only its results and an emptied field brings the proposals back; invite, decline
// and accept change the rows and the stand-in's state; the friends tab lists the friends with
// their gifts and the day's countdown; the gift button opens the chest-open popup with the
// opened gift; removing the last friend clears the badges. The lobby's friends badge follows the
// start-up data and the ping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// The colours the friends templates are drawn in (tools/content/author_friends.py).
constexpr std::array<int, 3> kRow{0x37, 0x47, 0x4F}, kRowSelected{0x60, 0x7D, 0x8B}, kGreen{0x43, 0xA0, 0x47};

const std::string kInvite = "Friends/Panel/InviteTab/Items/List/Viewport/Content/";
const std::string kFriends = "Friends/Panel/FriendsTab/Items/List/Viewport/Content/";
const std::string kField = "Friends/Panel/InviteTab/Search/Field";

std::vector<int> Aids(const engine::Json& rows) {
  std::vector<int> aids;
  for (auto& r : rows) aids.push_back(r.value("aid", 0));
  return aids;
}

}  // namespace

TEST(FriendsE2E, InviteTabSearchAnswersFriendsTabGiftsAndTheBadges) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  int aid = 0;
  // Past the friends button's marker (level 15).
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 20, .silver = 1000}, &aid));

  const fs::path inviteShot = dir / "friends_invite.png", friendsShot = dir / "friends_list.png";
  const std::string script = ScriptLines({
      "waittappable Lobby/Tabs/PVPTab 60",
      "tap Lobby/Tabs/PVPTab",
      "waittappable Lobby/Pages/PVP/FriendsButton 10",
      "wait 1",
      // A gift waits and two invitations are new: the start-up data lit the badge.
      "expect active Lobby/Pages/PVP/FriendsButton/RedAlert",
      "tap Lobby/Pages/PVP/FriendsButton",
      "waitactive " + kInvite + "Player900005 10",
      "wait 0.5",
      // the players' names, long ones too, fit their rows
      "expect fits Friends",
      "screenshot " + inviteShot.string(),
      "state " + (dir / "invite.json").string(),
      // A search shows only its results; emptying the field brings the proposals back.
      "type " + kField + " snow",
      "tap Friends/Panel/InviteTab/Search/SearchButton",
      "waitactive " + kInvite + "Found900005 10",
      "wait 0.5",
      "expect inactive " + kInvite + "RequestsTitle",
      "state " + (dir / "search.json").string(),
      "type " + kField + " \"\"",
      "waitactive " + kInvite + "RequestsTitle 10",
      "waitactive " + kInvite + "Player900005 10",
      "wait 0.5",
      // Invite a recommended player, decline one invitation, accept the other.
      "tap " + kInvite + "Player900003/InviteButton",
      "waitactive " + kInvite + "Player900003/Invited 10",
      "tap " + kInvite + "Player900002/DeclineButton",
      "wait 0.5",
      "expect inactive " + kInvite + "Player900002",
      "tap " + kInvite + "Player900001/ConfirmButton",
      "wait 0.5",
      "expect inactive " + kInvite + "Player900001",
      "expect inactive " + kInvite + "RequestsTitle",
      // The friends tab: the seeded friend and the one just accepted.
      "tap Friends/Panel/Tabs/FriendsTabButton",
      "waitactive " + kFriends + "Player900001 10",
      "wait 0.5",
      "expect active Friends/Panel/Tabs/FriendsTabButton/RedAlert",
      "expect active Friends/Panel/FriendsTab/Right/GiftButton",
      "tap " + kFriends + "Player900006",
      "wait 0.3",
      "expect active " + kFriends + "Player900006/DeleteButton",
      "expect fits Friends",
      "screenshot " + friendsShot.string(),
      "state " + (dir / "friends.json").string(),
      "tap " + kFriends + "Player900006",
      "wait 0.3",
      // Send the day's gifts and open the one received.
      "tap Friends/Panel/FriendsTab/Right/GiftButton",
      "waittappable PopupChestOpen/Panel/Study2/TakeButton 10",
      "tap PopupChestOpen/Panel/Study2/TakeButton",
      "wait 1",
      "expect active Friends/Panel/FriendsTab/Right/GiftButtonOff",
      "expect inactive Friends/Panel/Tabs/FriendsTabButton/RedAlert",
      "state " + (dir / "gifts.json").string(),
      // Remove both friends.
      "tap " + kFriends + "Player900001",
      "wait 0.3",
      "tap " + kFriends + "Player900001/DeleteButton",
      "wait 0.5",
      "tap " + kFriends + "Player900006",
      "wait 0.3",
      "tap " + kFriends + "Player900006/DeleteButton",
      "wait 0.5",
      "expect inactive " + kFriends + "Player900006",
      "tap Friends/TopLeftPanel/BackItem",
      "waitactive Lobby 10",
      "tapif Lobby/Tabs/PVPTab 3",
      "waittappable Lobby/Pages/PVP/FriendsButton 10",
      "wait 0.5",
      "expect inactive Lobby/Pages/PVP/FriendsButton/RedAlert",
  });
  GameRun run = RunGame(server, dir, script, 2400, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  // The invite tab: the invitations first, then the recommendations, each with its state.
  const engine::Json invite = ReadJsonFile(dir / "invite.json")["friends"];
  ASSERT_TRUE(invite.is_object()) << invite.dump();
  EXPECT_EQ(invite["tab"], 0);
  EXPECT_EQ(Aids(invite["invite"]["rows"]), (std::vector<int>{900001, 900002, 900003, 900004, 900005}))
      << invite.dump();
  EXPECT_EQ(invite["invite"]["rows"][0]["state"], "InviteRequest");
  EXPECT_EQ(invite["invite"]["rows"][2]["state"], "InviteRecomended");
  // The Cyrillic nickname is cut for an invitation's buttons, whole code points only.
  EXPECT_EQ(invite["invite"]["rows"][1]["nickName"], "Алексей Гонщик");
  EXPECT_EQ(invite["invite"]["rows"][2]["nickName"], "Hillclimber_Supreme_2024x") << "25 characters fit";
  const engine::Json search = ReadJsonFile(dir / "search.json")["friends"]["invite"];
  EXPECT_EQ(Aids(search["rows"]), (std::vector<int>{900005})) << search.dump();
  EXPECT_EQ(search["search"], "snow");

  // The friends tab: the seeded friend selected, its gift waiting; the accepted one to send to.
  const engine::Json friends = ReadJsonFile(dir / "friends.json")["friends"]["friends"];
  ASSERT_TRUE(friends.is_object()) << friends.dump();
  EXPECT_EQ(Aids(friends["rows"]), (std::vector<int>{900006, 900001})) << friends.dump();
  EXPECT_TRUE(friends["rows"][0]["selected"]);
  EXPECT_EQ(friends["rows"][0]["gifts"], (engine::Json{{"sent", 0}, {"received", 1}}));
  EXPECT_EQ(friends["giftButton"], "Ready");
  EXPECT_FALSE(friends["timer"].get<std::string>().empty());
  const engine::Json gifts = ReadJsonFile(dir / "gifts.json")["friends"]["friends"];
  EXPECT_EQ(gifts["rows"][0]["gifts"], (engine::Json{{"sent", 1}, {"received", 2}})) << gifts.dump();
  EXPECT_EQ(gifts["giftButton"], "Wait");
  EXPECT_EQ(run.state["player"].value("silver", 0), 1050) << "the opened gift: " << run.state["player"].dump();
  EXPECT_EQ(QuestProgress(run.state, 8), 2) << "one for each friend not yet sent to: " << run.state["quests"].dump();

  const engine::Json requests = Requests(server);
  for (const char* path :
       {"/friends/sendinvite", "/friends/declineinvite", "/friends/acceptinvite", "/friends/sendopenall"})
    EXPECT_EQ(requests.value(path, 0), 1) << path << ": " << requests.dump();
  EXPECT_EQ(requests.value("/friends/delete", 0), 2);
  EXPECT_EQ(requests.value("/friends/find", 0), 1);

  // The pictures: the invite tab's rows with the invite buttons; the selected friend's row in the
  // selected colour above the unselected one.
  Screenshot a, b;
  ASSERT_TRUE(a.Read(inviteShot));
  ASSERT_TRUE(b.Read(friendsShot));
  auto X = [&](int x) { return x * b.width / 1280; };
  auto Y = [&](int y) { return y * b.height / 720; };
  // Friends rows: 84 high and 8 apart from y 180, x 50 to 930 (the selected one shrunk to 0.95).
  EXPECT_GT(b.RowShare(Y(185), X(150), X(400), [](auto p) { return Near(p, kRowSelected); }), 0.8)
      << "the selected friend's row";
  EXPECT_GT(b.RowShare(Y(276), X(150), X(400), [](auto p) { return Near(p, kRow); }), 0.8) << "the other row";
  // Invite rows, 84 high and 8 apart, x 200 to 1080, from the list's top at 230 with 10 of padding:
  // the invitations' title, two invitations, the recommendations' title, then the first
  // recommended player, whose invite button spans x 908 to 1068 and y 17 to 67 of the row (the line
  // above its label is sampled).
  const int recommendedTop = 230 + 10 + (40 + 8) + 2 * 92 + (40 + 8);
  EXPECT_GT(a.RowShare(Y(recommendedTop + 22), X(930), X(1050), [](auto p) { return Near(p, kGreen); }), 0.6)
      << "a recommended player's invite button";
}

TEST(FriendsE2E, ThePingsFriendsNewsOverruleTheStartUpData) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  int aid = 0;
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 20}, &aid));
  // The start-up data tells of a gift and invitations; the ping's answer says that none wait.
  ASSERT_TRUE(Control(server, {{"faults",
                                {{{"path", "/userdata/redalert"},
                                  {"kind", "body"},
                                  {"body", R"({"Rewards":[],"FriendsAwake":{"NewGift":false,"NewInvite":false}})"},
                                  {"count", 1}}}}}));
  const std::string script =
      "waittappable Lobby/Tabs/PVPTab 60\n"
      "tap Lobby/Tabs/PVPTab\n"
      "waittappable Lobby/Pages/PVP/FriendsButton 10\n"
      "wait 1\n"
      "expect inactive Lobby/Pages/PVP/FriendsButton/RedAlert\n";
  GameRun run = RunGame(server, dir, script, 1200, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(Requests(server).value("/userdata/redalert", 0), 1);
}
