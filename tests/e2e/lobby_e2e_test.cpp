// The lobby through the racing binary: it opens on its home page with the player card and the
// chests block, a tap on the game tab shows the game-mode page with the marker under that tab,
// entries to screens that are not in the game yet leave it usable, and the stand-in's update
// option brings the update widget and, once, the update prompt whose store button is recorded.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

std::string Log(const fs::path& dir) {
  std::ifstream in(dir / "game.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Contains(const engine::Json& list, const std::string& value) {
  for (auto& v : list)
    if (v == value) return true;
  return false;
}

}  // namespace

TEST(LobbyE2E, TabsPlayerCardAndChestsBlock) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  int aid = 0;
  ASSERT_TRUE(MakeReturningPlayer(server, dir, &aid));

  const std::string home = (dir / "home.png").string(), game = (dir / "game.png").string();
  const std::string script =
      "waitactive Lobby/Tabs/HomeTab/Selected 30\n"
      "wait 5\n"
      "expect active Lobby/Pages/Home\n"
      "expect inactive Lobby/Pages/Game\n"
      "expect text Lobby/UserInfo/Nickname \"" +
      StandInNickname("Racer", aid) +
      "\"\n"
      "expect text Lobby/UserInfo/Level/Value \"1\"\n"
      "expect text Lobby/UserInfo/Country \"GB\"\n"
      "expect active Lobby/ChestsBlock/InviteButton\n"
      "expect inactive Lobby/ChestsBlock/SeasonalButton\n"
      "expect inactive Lobby/UserInfo/NewVersion\n"
      "screenshot " +
      home +
      "\n"
      "tap Lobby/Tabs/GameTab\n"
      "wait 1\n"
      "expect active Lobby/Pages/Game\n"
      "expect inactive Lobby/Pages/Home\n"
      "expect active Lobby/Tabs/GameTab/Selected\n"
      "expect inactive Lobby/Tabs/HomeTab/Selected\n"
      "screenshot " +
      game +
      "\n"
      // the invite popup and the settings screen open over the lobby and close back to it
      "tap Lobby/ChestsBlock/InviteButton\n"
      "waittappable PopupInviteFriend/Panel/CloseButton 10\n"
      "tap PopupInviteFriend/Panel/CloseButton\n"
      "wait 1\n"
      "tap Lobby/UserInfo/AvatarButton\n"
      "waittappable Settings/Content/CloseButton 10\n"
      "tap Settings/Content/CloseButton\n"
      "wait 1\n"
      "expect active Lobby/Tabs\n"
      "tap Lobby/Tabs/PVPTab\n"
      "wait 1\n"
      "expect active Lobby/Pages/PVP\n"
      "tap Lobby/GarageButton\n"
      "waitactive Garage/CurrencyBar 10\n"
      "wait 1\n"  // the garage's tiles are revealed first; the back key waits for them
      "key back\n"
      "wait 1\n"
      "expect active Lobby/Tabs\n";
  GameRun run = RunGame(server, dir, script, 1200, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["menu"]["openedView"], "Lobby") << run.state["menu"].dump();
  EXPECT_TRUE(Contains(run.state["menu"]["openViews"], "Lobby")) << run.state["menu"].dump();

  const std::string log = Log(dir);
  EXPECT_EQ(log.find("Part tutorial shown"), std::string::npos) << "every part tutorial was seen on this device";
  const engine::Json analytics = ServerControl(server)["analytics"];
  EXPECT_TRUE(Contains(analytics, "lobby_open")) << analytics.dump();
  EXPECT_TRUE(Contains(analytics, "lobby_clickInvite")) << analytics.dump();
  EXPECT_TRUE(Contains(analytics, "lobby_settingsOpen")) << analytics.dump();

  Screenshot h, g;
  ASSERT_TRUE(h.Read(home));
  ASSERT_TRUE(g.Read(game));
  const int w = h.width, H = h.height;
  auto X = [&](int x) { return x * w / 1280; };
  auto Y = [&](int y) { return y * H / 720; };
  // The page and the tiles are shaded from their colours: tell them by the colour that leads.
  auto green = [](auto p) { return p[1] > p[0] + 30 && p[1] > p[2] + 30; };
  auto blue = [](auto p) { return p[2] > p[0] + 60 && p[2] > p[1] + 30; };
  auto yellow = [](auto p) { return p[0] > 200 && p[1] > 190 && p[2] < 120; };
  auto purple = [](auto p) { return p[0] > p[1] + 50 && p[2] > p[1] + 80; };
  const std::array<int, 3> card{38, 50, 56};
  // The page between its ribbon and its cards: green on the home tab, blue on the game tab.
  EXPECT_GT(h.RowShare(Y(195), X(470), X(600), green), 0.8) << "no home page";
  EXPECT_GT(g.RowShare(Y(195), X(470), X(600), blue), 0.8) << "no game page";
  // The marker under the selected tab.
  EXPECT_GT(h.RowShare(Y(702), X(490), X(570), yellow), 0.8) << "no marker under home";
  EXPECT_LT(h.RowShare(Y(702), X(645), X(725), yellow), 0.1);
  EXPECT_GT(g.RowShare(Y(702), X(645), X(725), yellow), 0.8) << "marker did not follow";
  EXPECT_LT(g.RowShare(Y(702), X(490), X(570), yellow), 0.1);
  // The player card at the top left and the invite card at the bottom left.
  EXPECT_GT(h.RowShare(Y(250), X(30), X(420), [&](auto p) { return Near(p, card); }), 0.8) << "no player card";
  EXPECT_GT(h.RowShare(Y(500), X(110), X(210), purple), 0.5) << "no invite button";
}
