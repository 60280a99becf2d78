// The mail and the achievements through the racing binary against the stand-in. The mail: unread
// messages first, a message left after its selection stays read across a restart, a taken reward
// opens the chest-open popup and pays, the row goes, and the lobby's mail badge goes off once no
// message is new. The achievements: a campaign race reaches the first two, their toasts show and
// the lobby's badge lights; collecting one opens the chest-open popup and moves its row last; the
// top-players tab marks the player's own row.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// The colours the social templates are drawn in (tools/content/author_social.py).
constexpr std::array<int, 3> kRow{0x37, 0x47, 0x4F}, kRowSelected{0x60, 0x7D, 0x8B}, kNewMark{0xFF, 0xC1, 0x07},
    kReady{0x2E, 0x7D, 0x32}, kCollected{0x26, 0x32, 0x38}, kMine{0x15, 0x65, 0xC0};

const char* const kMailRows = "Mail/Panel/Content/List/Viewport/Content/";
const char* const kAchievementRows = "Achievement/Panel/Pages/Achievements/List/Viewport/Content/";
const char* const kTopRows = "Achievement/Panel/Pages/TopUsers/List/Viewport/Content/";

std::string Row(const char* list, const std::string& name) { return std::string(list) + name; }

// Posts a message to the player; its id is the count of messages posted so far on this server.
void PostMail(const DevServerProcess& server, int aid, const std::string& type, int silver, const std::string& title) {
  ASSERT_TRUE(Control(server, {{"mail",
                                {{"aid", aid},
                                 {"Type", type},
                                 {"Loot", {{{"ID", 2}, {"SubID", 0}, {"Count", silver}}}},
                                 {"Info", {{"Title", title}, {"Message", title + ", the server's own text"}}}}}}));
}

}  // namespace

TEST(SocialE2E, MailUnreadFirstReadStateKeptAcrossARestartRewardTaken) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  int aid = 0;
  ASSERT_TRUE(MakePlayer(server, dir, {.silver = 1000}, &aid));
  // Messages 1 to 3: a type with localised texts, one without (the server's texts show), and one more.
  PostMail(server, aid, "gift", 500, "Gift");
  PostMail(server, aid, "promo", 200, "Spring sale");
  PostMail(server, aid, "welcome", 100, "Welcome");

  // First run: every message is new, in server order; the first is selected. Selecting the
  // second leaves the first read; closing the screen leaves the second read.
  const std::string firstShot = (dir / "mail_first.png").string();
  const std::string first =
      "waittappable Lobby/MailButton 30\n"
      "wait 1\n"
      "expect active Lobby/MailButton/RedAlert\n"
      "tap Lobby/MailButton\n"
      "waitactive " +
      Row(kMailRows, "Message3") +
      " 10\n"
      "wait 0.5\n"
      "expect text " +
      Row(kMailRows, "Message1/Title") +
      " \"Prezent dla ciebie\"\n"  // localised (Polish)
      "expect text " +
      Row(kMailRows, "Message2/Title") +
      " \"Spring sale\"\n"  // the server's own
      "expect text " +
      Row(kMailRows, "Message2/Desc") +
      " \"Spring sale, the server's own text\"\n"
      "expect active " +
      Row(kMailRows, "Message1/New") +
      "\n"
      "screenshot " +
      firstShot +
      "\n"
      "tap " +
      Row(kMailRows, "Message2") +
      "\n"
      "wait 0.5\n"
      "expect inactive " +
      Row(kMailRows, "Message1/New") +
      "\n"
      "tap Mail/TopLeftPanel/BackItem\n"
      "waittappable Lobby/MailButton 10\n"
      "wait 0.5\n"
      "expect active Lobby/MailButton/RedAlert\n";  // the third is still new
  GameRun run1 = RunGame(server, dir, first, 1200, 0.05);
  ASSERT_EQ(run1.exitCode, 0) << "see " << (dir / "game.log");

  // Second run: the read state came back from the device; the unread message leads.
  const std::string secondShot = (dir / "mail_second.png").string();
  const std::string second =
      "waittappable Lobby/MailButton 30\n"
      "wait 1\n"
      "expect active Lobby/MailButton/RedAlert\n"
      "tap Lobby/MailButton\n"
      "waitactive " +
      Row(kMailRows, "Message2") +
      " 10\n"
      "wait 0.5\n"
      "expect active " +
      Row(kMailRows, "Message3/New") +
      "\n"
      "expect inactive " +
      Row(kMailRows, "Message1/New") +
      "\n"
      "expect inactive " +
      Row(kMailRows, "Message2/New") +
      "\n"
      "screenshot " +
      secondShot + "\n";
  GameRun run2 = RunGame(server, dir, second, 1200, 0.05);
  ASSERT_EQ(run2.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json& mail = run2.state["mail"];
  ASSERT_EQ(mail["rows"].size(), 3u) << mail.dump();
  EXPECT_EQ(mail["rows"][0]["id"], 3) << "the unread message first: " << mail.dump();
  EXPECT_EQ(mail["rows"][1]["id"], 1);
  EXPECT_EQ(mail["rows"][2]["id"], 2);
  EXPECT_TRUE(mail["rows"][0]["new"]);
  EXPECT_TRUE(mail["rows"][0]["selected"]);
  EXPECT_FALSE(mail["lockLocal"]) << "every row has appeared";

  // Third run: the leading message's reward is taken through the chest-open popup, its row goes,
  // the next one is selected; no message is new any more, so the lobby's badge is off.
  const std::string third =
      "waittappable Lobby/MailButton 30\n"
      "wait 1\n"
      "tap Lobby/MailButton\n"
      "waitactive " +
      Row(kMailRows, "Message2") +
      " 10\n"
      "wait 0.5\n"
      "tap Mail/Panel/Content/Right/TakeButton\n"
      "waittappable PopupChestOpen/Panel/Study2/TakeButton 10\n"
      "tap PopupChestOpen/Panel/Study2/TakeButton\n"
      "wait 1\n"
      "expect inactive " +
      Row(kMailRows, "Message3") +
      "\n"
      "tap Mail/TopLeftPanel/BackItem\n"
      "waittappable Lobby/MailButton 10\n"
      "wait 0.5\n"
      "expect inactive Lobby/MailButton/RedAlert\n"
      "tap Lobby/MailButton\n"
      "waitactive " +
      Row(kMailRows, "Message2") +
      " 10\n"
      "wait 0.5\n";
  GameRun run3 = RunGame(server, dir, third, 1200, 0.05);
  ASSERT_EQ(run3.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run3.state["player"].value("silver", 0), 1100) << run3.state["player"].dump();
  const engine::Json& left = run3.state["mail"];
  ASSERT_EQ(left["rows"].size(), 2u) << left.dump();
  EXPECT_EQ(left["rows"][0]["id"], 1);
  EXPECT_FALSE(left["rows"][0]["new"]);
  EXPECT_EQ(Requests(server).value("/userdata/mailconfirm", 0), 1);

  // The pictures: the first row selected with its unread mark; on the second run only the
  // leading row carries the mark.
  Screenshot a, b;
  ASSERT_TRUE(a.Read(firstShot));
  ASSERT_TRUE(b.Read(secondShot));
  auto X = [&](int x) { return x * a.width / 1280; };
  auto Y = [&](int y) { return y * a.height / 720; };
  // The list's rows, 110 high and 8 apart from y 140 (the list's top and padding), x 80 to 740;
  // the mark sits at the right end of each row's top (above its label), the row's colour below its
  // texts, above the lip along its bottom edge.
  const int rowTop[] = {140, 258, 376};
  auto markShare = [&](const Screenshot& s, int row) {
    return s.RowShare(Y(rowTop[row] + 17), X(652), X(718), [](auto p) { return Near(p, kNewMark); });
  };
  auto bodyShare = [&](const Screenshot& s, int row, std::array<int, 3> colour) {
    return s.RowShare(Y(rowTop[row] + 96), X(85), X(300), [&](auto p) { return Near(p, colour); });
  };
  for (int row = 0; row < 3; ++row) EXPECT_GT(markShare(a, row), 0.5) << "first run, row " << row << " is new";
  EXPECT_GT(bodyShare(a, 0, kRowSelected), 0.8) << "the first row is selected";
  EXPECT_GT(bodyShare(a, 1, kRow), 0.8);
  EXPECT_GT(markShare(b, 0), 0.5) << "second run: the unread message leads";
  EXPECT_LT(markShare(b, 1), 0.1);
  EXPECT_LT(markShare(b, 2), 0.1);
}

TEST(SocialE2E, CampaignRaceReachesAchievementsCollectingAndTheRanking) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  int aid = 0;
  ASSERT_TRUE(MakePlayer(server, dir, {.silver = 1000}, &aid));
  // Two rivals: one ahead (ten and fifty campaign levels, player level 5: three achievements),
  // one with none; the player, after a first won race, stands between them.
  ASSERT_TRUE(Control(server, {{"preset", {{"gaid", "rival-ahead"}, {"campaignLevel", 60}, {"level", 5}}}}));
  ASSERT_TRUE(Control(server, {{"preset", {{"gaid", "rival-behind"}}}}));

  const std::string toastShot = (dir / "toast.png").string(), listShot = (dir / "achievements.png").string(),
                    topShot = (dir / "top.png").string(), lobbyShot = (dir / "lobby.png").string();
  const std::string script =
      "waittappable Lobby/CampaignButton 30\n"
      "wait 1\n"
      "expect inactive Lobby/AchievementButton/RedAlert\n"
      "tap Lobby/CampaignButton\n"
      "waittappable Compaingns/ContinueButton 10\n"
      "tap Compaingns/ContinueButton\n"
      "waittappable SelectCar/StartButton 10\n"
      "tap SelectCar/StartButton\n" RACING_LINEUP_RACE
      // The finish answer names the first race and the first win reached: their toasts come in
      // turn over the win screen.
      "waitactive WinReward/Panel/TakeButton 30\n"
      "wait 0.5\n"
      "expect text Notifications/Strip/Achievement/Title \"Pierwszy wyścig\"\n"
      "screenshot " +
      toastShot +
      "\n"
      "wait 3\n"
      "expect text Notifications/Strip/Achievement/Title \"Pierwsze zwycięstwo\"\n"
      "waittappable WinReward/Panel/TakeButton 30\n"
      "tap WinReward/Panel/TakeButton\n"
      "waittappable Compaingns/CloseButton 10\n"
      "tap Compaingns/CloseButton\n"
      "waittappable Lobby/AchievementButton 10\n"
      "wait 0.5\n"
      "expect active Lobby/AchievementButton/RedAlert\n"
      "screenshot " +
      lobbyShot +
      "\n"
      "tap Lobby/AchievementButton\n"
      "waitactive " +
      Row(kAchievementRows, "Achievement8") +
      " 10\n"
      "wait 0.5\n"
      "expect active " +
      Row(kAchievementRows, "Achievement1/Collect") +
      "\n"
      "expect active " +
      Row(kAchievementRows, "Achievement2/Collect") +
      "\n"
      "expect active " +
      Row(kAchievementRows, "Achievement3/InProgress") +
      "\n"
      "expect text " +
      Row(kAchievementRows, "Achievement3/Progress") +
      " \"1/10\"\n"
      "expect text Achievement/Panel/Pages/Achievements/Count \"Osiągnięcia: 2/8\"\n"
      "screenshot " +
      listShot +
      "\n"
      // Collecting the first: the reward popup, its take button, the chest-open popup.
      "tap " +
      Row(kAchievementRows, "Achievement1") +
      "\n"
      "waittappable PopupReward/Panel/TakeButton 10\n"
      "tap PopupReward/Panel/TakeButton\n"
      "waittappable PopupChestOpen/Panel/Study2/TakeButton 10\n"
      "tap PopupChestOpen/Panel/Study2/TakeButton\n"
      "wait 1\n"
      "expect active " +
      Row(kAchievementRows, "Achievement1/Collected") +
      "\n"
      "tap Achievement/Panel/Tabs/TopUsersButton\n"
      "waitactive " +
      Row(kTopRows, "Place3") +
      " 10\n"
      "wait 0.5\n"
      "expect active " +
      Row(kTopRows, "Place2/Mine") +
      "\n"
      "expect inactive " +
      Row(kTopRows, "Place1/Mine") +
      "\n"
      "expect text " +
      Row(kTopRows, "Place2/Name") + " \"" + StandInNickname("Racer", aid) +
      "\"\n"
      "screenshot " +
      topShot + "\n";
  GameRun run = RunGame(server, dir, script, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["lastRace"].value("place", 0), 1) << run.state["lastRace"].dump();

  const engine::Json& ach = run.state["achievements"];
  ASSERT_TRUE(ach.is_object()) << run.state.dump();
  EXPECT_EQ(ach["tab"], 5) << "the top-players tab";
  // Display order: the one ready to collect (2); those in progress by how far along, equal
  // shares in table order (4 and 7 at one of five, 3 and 5 at one of ten, then 6 and 8); the
  // collected one moved last.
  std::vector<int> order;
  for (auto& row : ach["achievements"]) order.push_back(row["id"].get<int>());
  EXPECT_EQ(order, (std::vector<int>{2, 4, 7, 3, 5, 6, 8, 1})) << ach.dump();
  EXPECT_TRUE(ach["achievements"].back()["collected"]);
  ASSERT_EQ(ach["top"].size(), 3u) << ach.dump();
  EXPECT_EQ(ach["top"][1]["aid"], aid);
  EXPECT_TRUE(ach["top"][1]["mine"]);
  EXPECT_FALSE(ach["top"][0]["mine"]);
  EXPECT_FALSE(ach["top"][2]["mine"]);
  // The first race's 200 silver on top of the race's own reward; the server granted it once.
  EXPECT_EQ(Requests(server).value("/achievement/get", 0), 1);

  Screenshot toast, list, top, lobby;
  ASSERT_TRUE(lobby.Read(lobbyShot));
  ASSERT_TRUE(toast.Read(toastShot));
  ASSERT_TRUE(list.Read(listShot));
  ASSERT_TRUE(top.Read(topShot));
  auto X = [&](int x) { return x * top.width / 1280; };
  auto Y = [&](int y) { return y * top.height / 720; };
  // The lobby's two social buttons in the top bar, the achievements one with its badge.
  EXPECT_GT(lobby.RowShare(Y(30), X(390), X(460),
                           [](auto p) {
                             return Near(p, {0x00, 0x89, 0x7B});
                           }),
            0.6)
      << "no mail button";
  EXPECT_GT(lobby.RowShare(Y(30), X(520), X(660),
                           [](auto p) {
                             return Near(p, {0x82, 0x77, 0x17});
                           }),
            0.6)
      << "no achievements button";
  EXPECT_GT(lobby.RowShare(Y(22), X(680), X(688),
                           [](auto p) {
                             return Near(p, {0xE5, 0x39, 0x35});
                           }),
            0.8)
      << "no achievements badge";
  // The toast strip has slid in at the top centre.
  EXPECT_GT(toast.RowShare(Y(8), X(380), X(900), [](auto p) { return Near(p, kCollected); }), 0.8) << "no toast";
  // The achievements list: rows 84 high and 8 apart from y 210; the two ready rows lead in green,
  // the one in progress after them in the row colour.
  auto rowShare = [&](const Screenshot& s, int y, std::array<int, 3> colour) {
    return s.RowShare(Y(y), X(110), X(120), [&](auto p) { return Near(p, colour); });
  };
  EXPECT_GT(rowShare(list, 210 + 4, kReady), 0.8) << "first row ready to collect";
  EXPECT_GT(rowShare(list, 302 + 4, kReady), 0.8) << "second row ready to collect";
  EXPECT_GT(rowShare(list, 394 + 4, kRow), 0.8) << "third row in progress";
  // The ranking: rows 60 high and 6 apart from y 210; only the player's own (the second) is
  // highlighted.
  EXPECT_LT(rowShare(top, 210 + 30, kMine), 0.1) << "the leader's row is not the player's";
  EXPECT_GT(rowShare(top, 276 + 30, kMine), 0.8) << "the player's own row is highlighted";
  EXPECT_LT(rowShare(top, 342 + 30, kMine), 0.1);
}
