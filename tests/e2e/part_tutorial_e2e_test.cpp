// The heroic campaign's one-time part tutorial as a player meets it: the lobby's hint window
// lights its first hint, the heroic button opens the heroic campaign, the tutorial's dialogue step
// types its two lines over it (a tap completes a line, the next moves on), its key is on the
// device once that step is done, its pointer step frames the start button, and skip ends it. A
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

int CountIn(const Picture& p, Rgb c, int x0, int y0, int x1, int y1, float tolerance = 0.06f) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
      const Rgb& q = p.At(x, y);
      if (std::fabs(q.r - c.r) < tolerance && std::fabs(q.g - c.g) < tolerance && std::fabs(q.b - c.b) < tolerance) ++n;
    }
  return n;
}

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
      "expect text " +
      c +
      "/Dialogue/Body/Bubble/Message \"Wygrywaj, a nagrody będą większe. Zacznij od otwartego poziomu!\"\n"
      "expect text " +
      c + "/Dialogue/Body/Bubble/NamePlate/Name \"James\"\n" + "tap " + c +
      "/Dialogue/ClickZone\n"  // the step is done: the window closes, the pointer step waits its second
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
  EXPECT_EQ(engine::Prefs::GetInt("heroic_part_tutor", 0), 1) << "written after the first step";
  engine::Prefs::Close();

  // The lobby: the hint's badge beside the campaign button, the skip-hints button bottom left.
  const Picture lobby = Picture::Load(lobbyShot.string());
  ASSERT_TRUE(lobby.Ok());
  const float sx = lobby.width / 1280.f, sy = lobby.height / 720.f;
  auto X = [&](float x) { return static_cast<int>(x * sx); };
  auto Y = [&](float y) { return static_cast<int>(y * sy); };
  const Rgb hint = Hex(0x00, 0xE5, 0xFF);
  EXPECT_GT(CountIn(lobby, hint, X(70 - 20), Y(300 - 20), X(70 + 20), Y(300 + 20)), 500 * sx * sy) << "the badge";
  EXPECT_GT(CountIn(lobby, Hex(0x37, 0x47, 0x4F), X(16), Y(664), X(166), Y(704)), 2000 * sx * sy) << "skip hints";

  // A line: the bubble across the bottom, the speaker's portrait at the left edge.
  const Picture line = Picture::Load(lineShot.string());
  ASSERT_TRUE(line.Ok());
  EXPECT_GT(CountIn(line, Hex(0xFF, 0xF3, 0xD6), X(400), Y(450), X(1000), Y(620)), 40000 * sx * sy) << "the bubble";
  EXPECT_GT(CountIn(line, Hex(216, 67, 21), X(0), Y(560), X(250), Y(720)), 5000 * sx * sy) << "Anna's portrait";
  EXPECT_GT(CountIn(line, Hex(255, 205, 170), X(0), Y(400), X(250), Y(600)), 2000 * sx * sy) << "her face";
  EXPECT_EQ(CountIn(line, Hex(216, 67, 21), X(1030), Y(400), X(1280), Y(720)), 0) << "nobody on the right";

  // The pointer step: a yellow frame around the campaign's start button, no bubble any more.
  const Picture point = Picture::Load(pointShot.string());
  ASSERT_TRUE(point.Ok());
  const Rgb yellow = Hex(0xFF, 0xD6, 0x00);
  EXPECT_GT(CountIn(point, yellow, X(460), Y(580), X(820), Y(720)), 4000 * sx * sy) << "the frame";
  EXPECT_GT(CountIn(point, yellow, X(615), Y(480), X(665), Y(580)), 1500 * sx * sy) << "the arrow above it";
  EXPECT_LT(CountIn(point, Hex(0xFF, 0xF3, 0xD6), X(400), Y(450), X(1000), Y(620)), 2000 * sx * sy);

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
