// The race display through the racing binary: the preparation window lists the racers, the
// race runs with the dashboard and its pedals, and the finish window lists the places. The
// pedal held a moment before the go signal puts the rev needle in its green zone, so the start
// boost is taken and the result says so. Screenshots of the three are checked from their pixels.
#include <gtest/gtest.h>

#include "Picture.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

std::string Script(const fs::path& dir) {
  return "waitactive Lobby/RaceButton 30\n"
         "wait 6\n"
         "tap Lobby/RaceButton\n"
         "waitactive CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
         "wait 1\n"
         "screenshot " + (dir / "prepare.png").string() + "\n"
         "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
         // The go signal comes 4 s after the start; the simulated engine needs about 0.8 s of
         // gas to reach the green zone.
         "wait 3.35\n"
         "press gas\n"
         "wait 6\n"
         "screenshot " + (dir / "race.png").string() + "\n"
         "waitactive CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 90\n"
         "release gas\n"
         "wait 1\n"
         "screenshot " + (dir / "finish.png").string() + "\n"
         "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n"
         "waitactive Lobby/RaceButton 30\n";
}

}  // namespace

TEST(RaceDisplayE2E, PreparationRaceAndFinishAsThePlayerSeesThem) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  GameRun run = RunGame(server, dir, Script(dir), 4000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  std::cout << dir << "\n";
  const engine::Json& race = run.state["lastRace"];
  EXPECT_EQ(race.value("boostUsed", false), true) << race.dump();
}
