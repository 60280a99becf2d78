// Watching a race through the racing binary: the race scene's camera follows the player's car,
// the background hangs behind the track, and the opponent's ghost is drawn as a car of its own.
// A first race stores the player's run; in the second the run comes back as a ghost that starts
// a moment earlier, so it drives just ahead. Screenshots at 5, 20 and 40 s of the second race
// are checked from their pixels.
#include <gtest/gtest.h>

#include "Picture.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// The paint of the player's car (the starter car in its factory skin) and of the ghost, which
// the race paints with the next skin (a ghost of the player's own car model).
const Rgb kPlayerPaint{0.75f, 0.2f, 0.15f};
const Rgb kGhostPaint{0.15f, 0.3f, 0.6f};

std::string RaceScript(const fs::path& dir, bool late, bool shots) {
  std::string s =
      "waitactive Lobby/RaceButton 30\n"
      "wait 6\n"
      "tap Lobby/RaceButton\n"
      "waitactive CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
      "wait 1\n"
      "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n";
  // The go signal comes 4 s after the start button.
  s += late ? "wait 4.5\npress gas\nwait 4.5\n" : "press gas\nwait 9\n";
  if (shots) {
    s += "screenshot " + (dir / "race_05s.png").string() + "\n";
    s += "wait 15\nscreenshot " + (dir / "race_20s.png").string() + "\n";
    s += "wait 20\nscreenshot " + (dir / "race_40s.png").string() + "\n";
  }
  s += "waitactive CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 90\n"
       "release gas\n"
       "wait 1\n"
       "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n"
       "waitactive Lobby/RaceButton 30\n"
       "wait 3\n";
  return s;
}

}  // namespace

TEST(RaceViewE2E, TheCameraFollowsThePlayerAndTheGhostDrivesAhead) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));

  GameRun first = RunGame(server, dir, RaceScript(dir, false, false), 4000, 0.05);
  ASSERT_EQ(first.exitCode, 0) << "see " << (dir / "game.log");
  GameRun second = RunGame(server, dir, RaceScript(dir, true, true), 4000, 0.05);
  ASSERT_EQ(second.exitCode, 0) << "see " << (dir / "game.log");

  for (const char* name : {"race_05s.png", "race_20s.png", "race_40s.png"}) {
    Picture shot = Picture::Load((dir / name).string());
    ASSERT_TRUE(shot.Ok()) << name;
    Picture::Blob player = shot.Find(kPlayerPaint);
    Picture::Blob ghost = shot.Find(kGhostPaint);
    // The player's car, near the middle of the picture.
    EXPECT_GT(player.count, 1500) << name;
    EXPECT_GT(player.cx, shot.width * 0.25f) << name;
    EXPECT_LT(player.cx, shot.width * 0.75f) << name;
    EXPECT_GT(player.cy, shot.height * 0.25f) << name;
    EXPECT_LT(player.cy, shot.height * 0.75f) << name;
    // The ghost, a moment ahead: in view and to the right of the player's car.
    EXPECT_GT(ghost.count, 1000) << name;
    EXPECT_GT(ghost.cx, player.cx) << name;
  }
}
