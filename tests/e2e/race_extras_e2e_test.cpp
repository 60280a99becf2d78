// The race display's extras through the racing binary: the dials' needles move with the car, the
// progress strip across the top shows a marker for every racer and the player's slider, and the
// start boost taken in the green zone shows its feat pop-up. A first race stores the player's
// run, so the second has a ghost to show on the strip. Two screenshots of the second race, a few
// seconds apart, are checked from their pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Picture.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// Colours of the dashboard and strip templates.
const Rgb kTachoNeedle{1.f, 0.42f, 0.08f};
const Rgb kSpeedNeedle{0.1f, 0.78f, 1.f};
const Rgb kGreenZone{0.12f, 0.85f, 0.32f};
const Rgb kPlayerMarker{1.f, 0.82f, 0.08f};
const Rgb kGhostMarker{0.92f, 0.2f, 0.2f};
const Rgb kSliderFill{1.f, 0.62f, 0.05f};
const Rgb kFeatTitle{1.f, 0.84f, 0.15f};
const Rgb kShadowGreen{0.f, 1.f, 0.f};
const Rgb kRankMine{1.f, 0.8f, 0.1f};

std::string SecondRace(const fs::path& dir) {
  return "waitactive Lobby/RaceButton 30\n"
         "wait 6\n"
         "tap Lobby/RaceButton\n"
         "waitactive CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
         "wait 1\n"
         "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
         "wait 2\n"
         "screenshot " +
         (dir / "countdown.png").string() +
         "\n"
         // The go signal comes 4 s after the start; about 0.8 s of gas before it puts the
         // simulated needle in the green zone.
         "wait 1.35\n"
         "press gas\n"
         "wait 1.2\n"
         "screenshot " +
         (dir / "boost.png").string() +
         "\n"
         "wait 4\n"
         "screenshot " +
         (dir / "race_a.png").string() +
         "\n"
         "wait 6\n"
         "screenshot " +
         (dir / "race_b.png").string() +
         "\n"
         "waitactive CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 90\n"
         "release gas\n"
         "wait 1\n"
         "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n"
         // The ranked win screen (the stand-in's players are in its A/B group) with the level's
         // rank table, once the player's row has climbed.
         "waittappable WinReward/Panel/TakeButton 30\n"
         "expect active WinReward/Panel/Ranked/RankTable\n"
         "wait 8\n"
         "screenshot " +
         (dir / "win.png").string() +
         "\n"
         "tap WinReward/Panel/TakeButton\n"
         "waittappable Lobby/RaceButton 30\n";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(RaceExtrasE2E, NeedlesStripAndFeatsAsThePlayerSeesThem) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  GameRun first = RunGame(server, dir, kLobbyRaceScript, 4000, 0.05);
  ASSERT_EQ(first.exitCode, 0) << "see " << (dir / "game.log");
  GameRun second = RunGame(server, dir, SecondRace(dir), 4000, 0.05);
  ASSERT_EQ(second.exitCode, 0) << "see " << (dir / "game.log");
  std::cout << dir << "\n";

  Picture a = Picture::Load((dir / "race_a.png").string());
  Picture b = Picture::Load((dir / "race_b.png").string());
  Picture countdown = Picture::Load((dir / "countdown.png").string());
  ASSERT_TRUE(a.Ok() && b.Ok() && countdown.Ok());

  for (const Picture* shot : {&a, &b}) {
    // The two big dials at the bottom, each with its needle.
    Picture::Blob tacho = shot->Find(kTachoNeedle, 0.05f);
    Picture::Blob speed = shot->Find(kSpeedNeedle, 0.05f);
    EXPECT_GT(tacho.count, 80);
    EXPECT_GT(speed.count, 80);
    EXPECT_GT(tacho.cy, shot->height * 0.7f);
    EXPECT_LT(tacho.cx, shot->width * 0.5f);
    EXPECT_GT(speed.cx, shot->width * 0.5f);
    // The strip at the top: the player's marker, the ghost's, and the player's slider.
    Picture::Blob me = shot->Find(kPlayerMarker, 0.04f);
    Picture::Blob ghost = shot->Find(kGhostMarker, 0.04f);
    Picture::Blob fill = shot->Find(kSliderFill, 0.04f);
    EXPECT_GT(me.count, 150);
    EXPECT_GT(ghost.count, 30);
    EXPECT_LT(me.cy, shot->height * 0.15f);
    EXPECT_LT(ghost.cy, shot->height * 0.15f);
    EXPECT_GT(fill.count, 20);
  }
  // Racing on: the player's marker has moved right along the strip and the speed needle has
  // turned; the slider's fill has grown with it.
  EXPECT_GT(b.Find(kPlayerMarker, 0.04f).cx, a.Find(kPlayerMarker, 0.04f).cx + 5);
  EXPECT_GT(b.Find(kSliderFill, 0.04f).count, a.Find(kSliderFill, 0.04f).count);
  // During the countdown the markers sweep onto the green zone, which shows on the tachometer.
  EXPECT_GT(countdown.Find(kGreenZone, 0.05f).count, 100);

  // Just after the go signal: the feat pop-up in the upper slot, and the needle's green shadow
  // where it stood in the zone.
  Picture boost = Picture::Load((dir / "boost.png").string());
  ASSERT_TRUE(boost.Ok());
  Picture::Blob title = boost.Find(kFeatTitle, 0.04f);
  EXPECT_GT(title.count, 150);
  EXPECT_LT(title.cy, boost.height * 0.3f);
  Picture::Blob shadow = boost.Find(kShadowGreen, 0.08f);
  EXPECT_GT(shadow.count, 40);
  EXPECT_GT(shadow.cy, boost.height * 0.7f);

  const std::string log = ReadAll(dir / "game.log");
  EXPECT_NE(log.find("Race feat shown: Boost success!"), std::string::npos);
  // The rank table: a first ranked win of the level makes the table, climbs and stores it.
  const size_t stored = log.find("Rank table \"Rank ");
  ASSERT_NE(stored, std::string::npos);
  EXPECT_NE(log.find(" of 25", stored), std::string::npos);
  const size_t keyEnd = log.find('"', stored + 12);
  const std::string key = log.substr(stored + 12, keyEnd - stored - 12);
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  auto table = engine::json::Parse(engine::Prefs::GetString(key));
  engine::Prefs::Close();
  ASSERT_TRUE(table) << key;
  EXPECT_EQ((*table)["rankUserInfos"].size(), 25u) << key;
  Picture win = Picture::Load((dir / "win.png").string());
  ASSERT_TRUE(win.Ok());
  // The table's rows on the panel's right, the player's in gold among them.
  Picture::Blob mine = win.Find(kRankMine, 0.05f);
  EXPECT_GT(mine.count, 60);
  EXPECT_GT(mine.cx, win.width * 0.5f);
  const engine::Json& race = second.state["lastRace"];
  EXPECT_EQ(race.value("boostUsed", false), true) << race.dump();
}
