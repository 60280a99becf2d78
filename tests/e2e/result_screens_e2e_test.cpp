// After a race through the racing binary: the win screen over the lobby with the place title and
// the reward of the finish answer, taken once, and the lobby back in control; the level's rank
// table beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

TEST(ResultScreensE2E, AWonRaceShowsTheWinScreenAndItsRewardIsTakenOnce) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  const fs::path shot = dir / "win.png";
  const std::string script = std::string(RACING_LOBBY_RACE
                                         // Alone on the track the player wins: first place.
                                         "waittappable WinReward/Panel/TakeButton 30\n"
                                         "expect active WinReward/Panel/Ranked/Title1st\n"
                                         "expect inactive WinReward/Panel/Ranked/Title2nd\n"
                                         "expect active WinReward/Panel/Ranked/Rewards/ThingItemX2(Clone)\n"
                                         "screenshot ") +
                             shot.string() +
                             "\n"
                             "tap WinReward/Panel/TakeButton\n"
                             "waittappable Lobby/RaceButton 30\n"
                             "wait 1\n"
                             "expect inactive WinReward\n";
  GameRun run = RunGame(server, dir, script, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["lastRace"].value("place", 0), 1) << run.state["lastRace"].dump();
  EXPECT_EQ(run.state["lastRace"].value("stars", 0), 2) << run.state["lastRace"].dump();

  Screenshot picture;
  ASSERT_TRUE(picture.Read(shot));
  // The win panel's slate in the middle and its green take button below, over the shaded lobby.
  const int cx = picture.width / 2, cy = picture.height / 2;
  const double scale = picture.height / 720.0;
  // Below the reward row, above the take button (the ranked content puts its rank table on the
  // panel's right).
  const int panelY = cy + static_cast<int>(125 * scale);
  EXPECT_GT(picture.RowShare(panelY, cx - static_cast<int>(400 * scale), cx - static_cast<int>(380 * scale),
                             [&](auto p) {
                               return Near(p, {0x26, 0x32, 0x38}, 13);
                             }),
            0.9)
      << "the win panel";
  const int buttonY = cy + static_cast<int>(190 * scale);
  EXPECT_GT(picture.RowShare(buttonY, cx - static_cast<int>(150 * scale), cx - static_cast<int>(100 * scale),
                             [&](auto p) {
                               return Near(p, {0x2E, 0x7D, 0x32}, 13);
                             }),
            0.9)
      << "the take button";
  // The reward row (tiles 63 wide from x 215, 16 apart, at y 280 to 460): every tile's middle
  // holds a picture, not just the tile's slate; nothing of the first tile's coin left of it (between
  // the panel's rim and the tile).
  auto X = [&](int x) { return cx + static_cast<int>((x - 640) * scale); };
  auto Y = [&](int y) { return cy + static_cast<int>((y - 360) * scale); };
  for (int i = 0; i < 5; ++i) {
    const int left = 215 + 79 * i;
    const auto slate = picture.At(X(left + 31), Y(284));
    EXPECT_GT(picture.RowShare(Y(348), X(left + 12), X(left + 51), [&](auto p) { return !Near(p, slate, 13); }), 0.25)
        << "tile " << i << " has a picture";
  }
  EXPECT_GT(picture.RowShare(Y(348), X(212), X(214),
                             [&](auto p) {
                               return Near(p, {0x26, 0x32, 0x38}, 13);
                             }),
            0.9)
      << "the coin stays inside its tile";
}

// A first win of a level on a fresh device, as a returning player meets it: the level's rank
// table spreads its 24 rivals between the fastest and slowest times the stand-in's players have
// on that map, the player's row climbs past every slower rival, and the table is stored on the
// device with the player's name as the table shows names (the stand-in's suffix dropped). The
// title stays the race's own place.
TEST(ResultScreensE2E, TheRankTableSpreadsItsRivalsAndThePlayerClimbsPastTheSlowerOnes) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  const std::string script = std::string(RACING_LOBBY_RACE
                                         "waittappable WinReward/Panel/TakeButton 30\n"
                                         "expect active WinReward/Panel/Ranked/RankTable\n"
                                         "expect active WinReward/Panel/Ranked/Title1st\n"
                                         // the climb, a row at a time
                                         "wait 10\n"
                                         "screenshot ") +
                             (dir / "rank.png").string() +
                             "\n"
                             "tap WinReward/Panel/TakeButton\n"
                             "waittappable Lobby/RaceButton 30\n";
  GameRun run = RunGame(server, dir, script, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const int raceTime = run.state["lastRace"].value("timeMs", 0);
  ASSERT_GT(raceTime, 0) << run.state["lastRace"].dump();
  const std::string nickname = run.state["profile"].value("nickname", "");
  ASSERT_GT(nickname.size(), 4u);

  const std::string log = ReadTextFile(dir / "game.log");
  const size_t made = log.find("Rank table \"Rank ");
  ASSERT_NE(made, std::string::npos);
  const std::string key = log.substr(made + 12, log.find('"', made + 12) - made - 12);
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  auto table = engine::json::Parse(engine::Prefs::GetString(key));
  engine::Prefs::Close();
  ASSERT_TRUE(table && (*table)["rankUserInfos"].is_array()) << key;
  const engine::Json& rows = (*table)["rankUserInfos"];
  ASSERT_EQ(rows.size(), 25u);
  std::vector<int> rivals;
  int place = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].value("isMyself", false)) {
      place = static_cast<int>(i) + 1;
      EXPECT_EQ(rows[i].value("time", 0), raceTime);
      EXPECT_EQ(rows[i].value("userName", ""), nickname.substr(0, nickname.size() - 4)) << nickname;
    } else {
      rivals.push_back(rows[i].value("time", 0));
    }
  }
  ASSERT_EQ(rivals.size(), 24u);
  EXPECT_TRUE(std::is_sorted(rivals.begin(), rivals.end()));
  EXPECT_LT(rivals.front() + 20000, rivals.back()) << "the rivals spread between a real fastest and slowest time";
  const int faster = static_cast<int>(std::count_if(rivals.begin(), rivals.end(), [&](int t) { return t < raceTime; }));
  EXPECT_EQ(place, faster + 1) << "the player stands after every faster rival and before every slower one";
  EXPECT_LT(place, 25) << "a run faster than the slowest seeded player climbs";
}
