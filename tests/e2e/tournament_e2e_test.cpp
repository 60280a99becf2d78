// The tournament through the racing binary against the stand-in: the lobby's PVP page shows the
// tournament button open and badged for a player without a tournament time; the screen counts
// down to the end of the running tournament (in red, less than a quarter of an hour left), starts
// a race with the owned car, and after it the player's best time is on the board, the board tab
// is chosen (the place got better), one try is gone and daily quest 11 has risen. Screenshots of
// the countdown and the three tabs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// The countdown's colour in the last quarter of an hour before the end: (0.7, 0.2, 0.2).
bool LastMinutesRed(const Pixel& p) { return Near(p, {179, 51, 51}, 24); }

bool Purple(const std::array<int, 3>& p) {  // the tab pages' panel
  return std::abs(p[0] - 26) < 12 && std::abs(p[1] - 16) < 12 && std::abs(p[2] - 40) < 14;
}

std::string Log(const fs::path& dir) {
  std::ifstream in(dir / "game.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(TournamentE2E, FromTheLobbyThroughARaceBackToTheBoard) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  // Campaign level 120 opens the tournament button; the running tournament ends in 14 minutes.
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 120, .fuel = 30}));
  ASSERT_TRUE(Control(server, {{"tournamentEndsIn", 14 * 60}}));

  const std::string countdown = (dir / "countdown.png").string(), board = (dir / "board.png").string(),
                    rewards = (dir / "rewards.png").string(), results = (dir / "results.png").string();
  const std::string script =
      "waittappable Lobby/Tabs/PVPTab 60\n"
      "tap Lobby/Tabs/PVPTab\n"
      "wait 1\n"
      "expect inactive Lobby/Pages/PVP/TournamentButton/Lock\n"
      "expect active Lobby/Pages/PVP/TournamentButton/RedAlert\n"
      "tap Lobby/Pages/PVP/TournamentButton\n"
      "waittappable Tournament/StartButton 30\n"
      "expect active Tournament/Timer/EndCaption\n"
      "expect inactive Tournament/Timer/StartCaption\n"
      "expect inactive Tournament/BuyTriesButton\n"
      "expect active Tournament/Tries\n"
      "wait 1\n"
      "screenshot " +
      countdown +
      "\n"
      "tap Tournament/StartButton\n" RACING_LINEUP_RACE
      "waittappable Tournament/StartButton 60\n"
      "wait 2\n"
      "expect active Tournament/TabPages/Content/Leaderboard\n"
      "expect fits Tournament\n"
      "screenshot " +
      board +
      "\n"
      "tap Tournament/TabButtons/Rewards\n"
      "wait 1\n"
      "expect active Tournament/TabPages/Content/Rewards\n"
      "screenshot " +
      rewards +
      "\n"
      "tap Tournament/TabButtons/Results\n"
      "wait 2\n"
      "expect active Tournament/TabPages/Content/Results\n"
      "expect fits Tournament\n"
      "screenshot " +
      results + "\n";
  GameRun run = RunGame(server, dir, script, 6000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  // The player's best time is kept and on the board, one of three tries is gone, the board was
  // chosen on the way back (the place got better than none), the results asked for once.
  const engine::Json& t = run.state["tournament"];
  ASSERT_TRUE(t.is_object()) << run.state.dump();
  EXPECT_GT(t.value("timeMS", 0), 0) << t.dump();
  EXPECT_GT(t.value("place", 0), 0);
  EXPECT_EQ(t.value("triesLeft", -9), 2);
  EXPECT_EQ(t["current"].value("id", 0), 5);
  ASSERT_TRUE(t["screen"].is_object()) << t.dump();
  EXPECT_EQ(t["screen"].value("waitState", 0), 2);
  EXPECT_LT(t["screen"].value("minLeft", 99), 15);
  EXPECT_EQ(t["screen"].value("tab", 0), 3) << "the results tab was the last one tapped";
  EXPECT_GE(t.value("boardRows", 0), 6) << "five rivals and the player";
  EXPECT_EQ(run.state["lastRace"].value("mode", ""), "Tournament") << run.state["lastRace"].dump();

  const engine::Json requests = Requests(server);
  EXPECT_EQ(requests.value("/mission/init", 0), 1);
  EXPECT_EQ(requests.value("/mission/finish", 0), 1);
  EXPECT_EQ(requests.value("/userdata/tournament", 0), 2) << "each opening";
  EXPECT_EQ(requests.value("/tournament/results", 0), 1);

  // Daily quest 11 rose with the return from the race.
  EXPECT_EQ(QuestProgress(run.state, 11), 1) << run.state["quests"].dump();

  const std::string log = Log(dir);
  EXPECT_NE(log.find("Tournament race 31"), std::string::npos);
  EXPECT_EQ(log.find("Part tutorial shown"), std::string::npos) << "every part tutorial was seen on this device";

  Screenshot shot;
  ASSERT_TRUE(shot.Read(countdown));
  EXPECT_GT(shot.CountIn({530, 85, 750, 150}, LastMinutesRed), 80) << "the digits in the last minutes' red";
  for (const auto& page : {board, rewards, results}) {
    Screenshot p;
    ASSERT_TRUE(p.Read(page)) << page;
    EXPECT_GT(p.CountIn({233, 440, 248, 500}, Purple), 500) << page << ": the tab page's panel";
    EXPECT_LT(p.CountIn({500, 516, 900, 522}, Purple), 100) << page << ": it ends above the car's info block";
    EXPECT_GT(p.CountIn({530, 85, 750, 150}, LastMinutesRed), 80) << page << ": the countdown stays above it";
  }
}
