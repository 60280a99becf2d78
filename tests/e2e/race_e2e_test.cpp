// A whole race through the racing binary: lobby, race start, the race on the gas pedal, the
// finish, and the result with its recorded track stored by the stand-in server.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {
int TrackDownloads(const engine::Json& requests) {
  int n = 0;
  for (auto& [path, count] : requests.items())
    if (path.starts_with("/t") && path.ends_with(".gzip")) n += count.get<int>();
  return n;
}
}  // namespace

TEST(RaceE2E, AFullRaceIsSentAndItsTrackComesBackAsAGhost) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));

  GameRun first = RunGame(server, dir, kLobbyRaceScript, 3000, 0.1);
  ASSERT_EQ(first.exitCode, 0) << "see " << (dir / "game.log");
  ASSERT_TRUE(first.state.contains("lastRace")) << first.state.dump();
  const engine::Json& race = first.state["lastRace"];
  EXPECT_EQ(first.state["scene"], 1);
  EXPECT_GE(race.value("place", 0), 1) << race.dump();
  EXPECT_GT(race.value("timeMs", 0), 10000) << race.dump();
  EXPECT_GT(race.value("samples", 0), 100) << race.dump();
  EXPECT_EQ(race.value("resultSent", false), true) << race.dump();
  engine::Json afterFirst = Requests(server);
  EXPECT_EQ(afterFirst.value("/mission/finish", 0), 1) << afterFirst.dump();

  // The next race on the same map gets the stored run as its opponent.
  GameRun second = RunGame(server, dir, kLobbyRaceScript, 3000, 0.1);
  ASSERT_EQ(second.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(second.state["lastRace"].value("resultSent", false), true) << second.state["lastRace"].dump();
  EXPECT_GT(TrackDownloads(Requests(server)), TrackDownloads(afterFirst)) << "the stored run was fetched as a ghost";
  // The ghost raced: it was on the track with the first run's time and drove along it.
  const engine::Json& opponents = second.state["lastRace"]["opponents"];
  ASSERT_EQ(opponents.size(), 1u) << second.state["lastRace"].dump();
  EXPECT_EQ(opponents[0].value("timeMs", 0), race.value("timeMs", -1)) << opponents.dump();
  EXPECT_GT(opponents[0].value("travelled", 0.0), 50.0) << opponents.dump();
}
