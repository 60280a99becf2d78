// The heroic campaign's one-time part tutorial as a player meets it: the lobby's hint window
// lights its first hint, the heroic button opens the heroic campaign, the tutorial's dialogue step
// types its two lines over it (a tap completes a line, the next moves on), its key is on the
// device as soon as it shows, its pointer step frames the start button, and skip ends it. A
// second run does not start it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Picture.h"
#include "engine/io/Prefs.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

constexpr const char* kCanvas = "HeroCompaignPartTutorialCanv(Clone)";

Rgb Hex(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f}; }

TEST(PartTutorialE2E, TheHeroicCampaignsTutorialTalksPointsWritesItsKeyAndSkipEndsIt) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Past level 8 the heroic button is open; every part tutorial but the heroic one was seen.
  std::vector<std::string> seen = {"shop_marathonetab_part_tutor", "quest_part_tutor",     "friend_part_tutor",
                                   "lobby_hero_part_tutor",        "marathone_part_tutor", "newopenhero_part_tutor",
                                   "tournament_part_tutor"};
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 8, .partTutorialsSeen = seen}));
  const std::string c = kCanvas;
  const fs::path lobbyShot = dir / "lobby_hint.png", lineShot = dir / "heroic_line.png",
                 pointShot = dir / "heroic_pointer.png";
  const std::string script =
      "waittappable Lobby/HeroicButton 30\n"
      "wait 0.5\n"
      "expect active Lobby/CampaignButton/HintWindow/Badge\n"
      "expect active UIManager/HelperSkipCanv\n"
      "screenshot " +
      lobbyShot.string() +
      "\n"
      "tap Lobby/HeroicButton\n"
      "waitactive Compaingns 10\n"
      "waitactive " +
      c +
      "/Dialogue/Body 10\n"
      "wait 5\n"  // the first line types itself out
      "expect text " +
      c +
      "/Dialogue/Body/Bubble/NamePlate/Name \"Anna\"\n"
      "expect text " +
      c +
      "/Dialogue/Body/Bubble/Message \"To trasy heroiczne: każdy poziom jest trudniejszy, a dziennie masz tylko "
      "kilka prób.\"\n"
      "screenshot " +
      lineShot.string() + "\ntap " + c +
      "/Dialogue/ClickZone\n"  // the next line
      "wait 0.2\n"
      "tap " +
      c +
      "/Dialogue/ClickZone\n"  // completes its typing
      "wait 0.1\n"
      "expect text " +
      c +
      "/Dialogue/Body/Bubble/Message \"Wygrywaj, a nagrody będą większe. Zacznij od otwartego poziomu!\"\n"
      "expect text " +
      c + "/Dialogue/Body/Bubble/NamePlate/Name \"James\"\n" + "tap " + c +
      "/Dialogue/ClickZone\n"  // the step is done: the window closes, the pointer step waits its second
      "wait 0.1\n"
      "expect inactive " +
      c + "/Dialogue/Body\n" + "waitactive " + c + "/Steps/PointStep(Clone)/Activator 5\n" + "wait 0.3\n" +
      "screenshot " + pointShot.string() + "\n" + "tap " + c + "/SkipButton\n" +
      "wait 0.3\n"
      "expect inactive " +
      c +
      "\n"
      "expect active Compaingns\n";
  GameRun run = RunGame(server, dir, script, 2500, 0.02, "en_US.UTF-8");
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  EXPECT_EQ(engine::Prefs::GetInt("heroic_part_tutor", 0), 1) << "written as soon as it showed";
  engine::Prefs::Close();

  // The lobby: the hint's badge on the campaign button's top left corner, the skip-hints button in
  // the bottom right corner.
  const Picture lobby = Picture::Load(lobbyShot.string());
  ASSERT_TRUE(lobby.Ok());
  const float s2 = (lobby.width / 1280.f) * (lobby.width / 1280.f);  // pixels per canvas unit squared
  const Rgb hint = Hex(0x00, 0xE5, 0xFF);
  EXPECT_GT(lobby.CountIn(hint, 20 - 20, 274 - 20, 20 + 20, 274 + 20, 0.1f), 300 * s2) << "the badge";
  EXPECT_GT(lobby.CountIn(Hex(0x37, 0x47, 0x4F), 1044, 616, 1264, 660, 0.1f), 5000 * s2) << "skip hints";

  // A line: the bubble across the top (the level path and the start button it talks about stay
  // in view), the speaker's portrait at the left edge: Anna as the story draws her, a blue shirt
  // under red hair.
  const Picture line = Picture::Load(lineShot.string());
  ASSERT_TRUE(line.Ok());
  const Rgb shirt = Hex(38, 111, 159), face = Hex(0xF1, 0xC9, 0xA5), hair = Hex(0xC0, 0x39, 0x2B);
  EXPECT_GT(line.CountIn(Hex(0xFF, 0xF3, 0xD6), 400, 70, 1000, 230), 40000 * s2) << "the bubble";
  EXPECT_LT(line.CountIn(Hex(0xFF, 0xF3, 0xD6), 400, 450, 1000, 720), 200 * s2) << "nothing over the start";
  EXPECT_GT(line.CountIn(shirt, 0, 630, 250, 720, 0.12f), 3000 * s2) << "Anna's shirt";
  EXPECT_GT(line.CountIn(face, 0, 400, 250, 600), 2000 * s2) << "her face";
  EXPECT_GT(line.CountIn(hair, 0, 400, 250, 600), 2000 * s2) << "her hair";
  EXPECT_LT(line.CountIn(shirt, 1030, 400, 1280, 720, 0.12f), 600 * s2) << "nobody on the right";

  // The pointer step: a yellow frame around the campaign's start button and the arrow above it
  // pointing down at it, no bubble any more.
  const Picture point = Picture::Load(pointShot.string());
  ASSERT_TRUE(point.Ok());
  const Rgb yellow = Hex(0xFF, 0xD6, 0x00), arrow = Hex(0xFF, 0xC8, 0x46);
  EXPECT_GT(point.CountIn(yellow, 460, 580, 820, 720), 1200 * s2) << "the frame";
  EXPECT_GT(point.CountIn(arrow, 610, 480, 670, 610, 0.2f), 600 * s2) << "the arrow above it";
  EXPECT_LT(point.CountIn(Hex(0xFF, 0xF3, 0xD6), 400, 70, 1000, 620), 2000 * s2);

  // Seen once: the next visit to the heroic campaign has no part tutorial.
  const std::string again =
      "waittappable Lobby/HeroicButton 30\n"
      "tap Lobby/HeroicButton\n"
      "waitactive Compaingns 10\n"
      "wait 1\n"
      "expect inactive " +
      c + "\n";
  GameRun second = RunGame(server, dir, again, 1500, 0.02);
  ASSERT_EQ(second.exitCode, 0) << "see " << (dir / "game.log");
}

}  // namespace
