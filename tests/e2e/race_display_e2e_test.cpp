// The race display through the racing binary: the preparation window lists the racers, the
// race runs with the dashboard and its pedals, and the finish window lists the places. The
// pedal held a moment before the go signal puts the rev needle in its green zone, so the start
// boost is taken and the result says so. Screenshots of the three are checked from their pixels.
#include <gtest/gtest.h>

#include <cmath>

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
         "screenshot " +
         (dir / "prepare.png").string() +
         "\n"
         "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
         // The go signal comes 4 s after the start; the simulated engine needs about 0.8 s of
         // gas to reach the green zone.
         "wait 3.35\n"
         "press gas\n"
         "wait 6\n"
         "screenshot " +
         (dir / "race.png").string() +
         "\n"
         "waitactive CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 90\n"
         "release gas\n"
         "wait 1\n"
         "screenshot " +
         (dir / "finish.png").string() +
         "\n"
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

  // The windows' panel, their green buttons, the player's gold name, the car and the pedals.
  const Rgb panel{0.11f, 0.13f, 0.17f}, green{0.2f, 0.65f, 0.3f}, gold{1.0f, 0.84f, 0.25f};
  Picture prepare = Picture::Load((dir / "prepare.png").string());
  ASSERT_TRUE(prepare.Ok());
  EXPECT_TRUE(Near(prepare.At(prepare.width / 2, prepare.height * 6 / 10), panel, 0.08f)) << "the preparation panel";
  EXPECT_GT(prepare.Find(green).count, 5000) << "the start button";
  EXPECT_GT(prepare.Find(gold, 0.1f).count, 200) << "the player's row";

  Picture racing = Picture::Load((dir / "race.png").string());
  ASSERT_TRUE(racing.Ok());
  EXPECT_FALSE(Near(racing.At(racing.width / 2, racing.height * 6 / 10), panel, 0.08f)) << "no window over the race";
  EXPECT_GT(racing.Find({0.75f, 0.2f, 0.15f}, 0.12f).count, 1000) << "the red car";
  EXPECT_GT(racing.Find({0.3f, 0.7f, 0.32f}, 0.1f).count, 5000) << "the gas pedal";

  Picture finish = Picture::Load((dir / "finish.png").string());
  ASSERT_TRUE(finish.Ok());
  EXPECT_TRUE(Near(finish.At(finish.width / 2, finish.height * 6 / 10), panel, 0.08f)) << "the finish panel";
  EXPECT_GT(finish.Find(gold, 0.1f).count, 500) << "the title and the player's place";
  EXPECT_GT(finish.Find(green).count, 5000) << "the next button";
}
