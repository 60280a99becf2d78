// A minute of racing through the racing binary in a window (SDL's display-less driver, drawn on
// the software path every frame, as on a desktop without a graphics card): the race timer's text
// changes every frame, yet the renderer's cache of text runs stays as large as it was 5 s into
// the race instead of keeping one run per timer text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Picture.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

TEST(TextCacheE2E, AMinuteOfRaceKeepsTheTextCacheBounded) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));

  const fs::path at5 = dir / "race_05s.json", at60 = dir / "race_60s.json", shot = dir / "race_60s.png";
  // The go signal comes 4 s after the start button.
  const std::string script =
      "waittappable Lobby/RaceButton 30\n"
      "tap Lobby/RaceButton\n"
      "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
      "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
      "press gas\n"
      "wait 9\n"
      "state " +
      at5.string() +
      "\n"
      "wait 55\n"
      "state " +
      at60.string() +
      "\n"
      "screenshot " +
      shot.string() +
      "\n"
      "quit\n";
  std::ofstream(dir / "script.txt") << script;
  // Frames of 0.1 s keep the minute quick under the sanitizers; each shows another timer text.
  const std::string cmd = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(RACING_BIN_DIR) +
                          "/racing --fixed-dt 0.1 --frames 1500 --data-dir " + (dir / "data").string() + " --server " +
                          server.Url() + " --script " + (dir / "script.txt").string() + " --log >" +
                          (dir / "game.log").string() + " 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "see " << (dir / "game.log");

  const engine::Json early = ReadJsonFile(at5), late = ReadJsonFile(at60);
  ASSERT_TRUE(early.contains("renderer") && late.contains("renderer")) << "see " << (dir / "game.log");
  // Still in the race, drawn in a window on the software path, every frame.
  EXPECT_EQ(late.value("scene", -1), 2);
  ASSERT_TRUE(late.contains("race"));
  EXPECT_TRUE(late["race"].value("active", false));
  const engine::Json& r = late["renderer"];
  EXPECT_TRUE(r.value("windowed", false));
  EXPECT_EQ(r.value("kind", std::string()), "software");
  const double frames = late.value("frames", 0.0) - early.value("frames", 0.0);
  const double drawn = r["frames"].value("drawn", 0.0) - early["renderer"]["frames"].value("drawn", 0.0);
  EXPECT_GE(frames, 500);
  EXPECT_GE(drawn, frames - 1);

  const engine::Json& c5 = early["renderer"]["textCache"];
  const engine::Json& c60 = r["textCache"];
  const double made = c60.value("made", 0.0) - c5.value("made", 0.0);
  // The timer alone made a run a frame...
  EXPECT_GE(made, frames * 0.9);
  // ...and they went again: the cache holds about what it held at 5 s, within its limit.
  EXPECT_LE(c60.value("entries", 0.0), c60.value("limit", 0.0));
  EXPECT_LE(c60.value("entries", 0.0), c5.value("entries", 0.0) + 100);
  EXPECT_GE(c60.value("dropped", 0.0), made - 100);
  EXPECT_LE(c60.value("megabytes", 0.0), c5.value("megabytes", 0.0) + 1.0);
  // The race's progress bar grows a pixel at a time: it is stretched, not kept at every width.
  EXPECT_LE(r.value("scaledPictures", 0.0), early["renderer"].value("scaledPictures", 0.0) + 8);

  // The picture is the race as drawn in the window: the player's car (the starter car's paint)
  // in view.
  Picture pic = Picture::Load(shot.string());
  ASSERT_TRUE(pic.Ok()) << shot;
  EXPECT_GT(pic.Find({0.75f, 0.2f, 0.15f}).count, 1500);
}
