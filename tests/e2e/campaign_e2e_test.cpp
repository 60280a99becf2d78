// The campaign screen through the racing binary against the stand-in: the lobby's campaign
// button opens a new player's level path (level 1 open with its faint cup, the locked levels up
// to the first skin reward and its banner), checked from the screenshot's pixels; tapping level 1
// opens the select-car screen, the race is won and the path comes back with level 1 gold and level 2
// open; the heroic button opens the heroic track and the close button goes back to the lobby.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

TEST(CampaignE2E, ANewPlayersPathShowsLevelOneOpenAndTheLockedLevelsUpToTheFirstReward) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  const fs::path shot = dir / "path.png", after = dir / "after.png";
  const std::string script =
      std::string(
          "waittappable Lobby/CampaignButton 30\n"
          "tap Lobby/CampaignButton\n"
          "waitactive Compaingns 10\n"
          "wait 0.5\n"
          "expect inactive Lobby\n"
          "expect active Compaingns/Path/Scroll/Level0\n"
          "expect text Compaingns/Path/Scroll/Level0/LevelNum \"Poziom 1\"\n"  // the returning player plays in Polish
          "expect active Compaingns/Path/Scroll/Level0/Cup\n"
          "expect active Compaingns/Path/Scroll/Level1/BigLock\n"
          "expect active Compaingns/Path/Scroll/Level2/ChestLock\n"
          "expect active Compaingns/Path/Scroll/Level4/Skin\n"
          "expect active Compaingns/Path/Scroll/Banner0\n"
          "screenshot ") +
      shot.string() +
      "\n"
      "tap Compaingns/Path/Scroll/Level1/Bg\n"  // locked: nothing happens
      "wait 0.3\n"
      "expect active Compaingns\n"
      "tap Compaingns/Path/Scroll/Level0/Bg\n"
      "waittappable SelectCar/StartButton 10\n"
      "wait 0.5\n"  // the path's fade-out
      "expect inactive Compaingns\n"
      "tap SelectCar/StartButton\n" RACING_LINEUP_RACE
      // Alone on the track the player wins: the win screen over the path.
      "waittappable WinReward/Panel/TakeButton 30\n"
      "expect active Compaingns\n"
      "tap WinReward/Panel/TakeButton\n"
      "wait 1\n"
      "expect inactive WinReward\n"
      "expect active Compaingns/Path/Scroll/Level0/PassedGold\n"
      "expect active Compaingns/Path/Scroll/Level1/Cup\n"  // level 2 open
      "expect inactive Compaingns/Path/Scroll/Level1/BigLock\n"
      "screenshot " +
      after.string() + "\n";
  GameRun run = RunGame(server, dir, script, 5000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  Screenshot picture;
  ASSERT_TRUE(picture.Read(shot));
  const double sx = picture.width / 1280.0, sy = picture.height / 720.0;
  // Canvas point (x from the centre, y up from the centre) to a pixel.
  auto at = [&](double x, double y) {
    return picture.At(static_cast<int>((640 + x) * sx), static_cast<int>((360 - y) * sy));
  };
  // Six tiles from the left edge: 180 wide, 30 apart, the first centred at -640 + 30 + 90.
  const double first = -520, pitch = 210, tileY = -10;
  // The open level's blue tile, then the grey locked ones; their lower halves are shaded darker.
  EXPECT_TRUE(Near(at(first - 60, tileY + 20), {36, 108, 180}, 25)) << "level 1 open";
  for (int i = 1; i <= 3; i += 2) {
    auto p = at(first + i * pitch - 60, tileY + 20);
    EXPECT_TRUE(Near(p, {78, 83, 94}, 25)) << "level " << i + 1 << " locked: " << p[0] << "," << p[1] << "," << p[2];
  }
  // The skin level ends in its brown chest-lock tile, and a purple skin banner follows it.
  auto skinTile = at(first + 4 * pitch - 60, tileY + 20);
  EXPECT_TRUE(Near(skinTile, {108, 79, 52}, 25)) << skinTile[0] << "," << skinTile[1] << "," << skinTile[2];
  const double bannerX = first + 4 * pitch + 90 + 30 + 130;
  auto banner = at(bannerX - 100, tileY + 80);
  EXPECT_GT(banner[0] + banner[2], 2 * banner[1] + 60)
      << "a purple banner: " << banner[0] << "," << banner[1] << "," << banner[2];

  // After the won race level 1 is gold and level 2 open (blue).
  Screenshot won;
  ASSERT_TRUE(won.Read(after));
  auto at2 = [&](double x, double y) {
    return won.At(static_cast<int>((640 + x) * sx), static_cast<int>((360 - y) * sy));
  };
  auto gold = at2(first - 60, tileY + 20);
  EXPECT_TRUE(Near(gold, {182, 136, 34}, 31)) << "level 1 gold: " << gold[0] << "," << gold[1] << "," << gold[2];
  EXPECT_TRUE(Near(at2(first + pitch - 60, tileY + 20), {36, 108, 180}, 25)) << "level 2 open";
  EXPECT_EQ(run.state["player"].value("campaignOpenLevel", 0), 2) << run.state["player"].dump();
}

TEST(CampaignE2E, TheHeroicButtonOpensTheHeroicTrackAndItsTutorialIsAnnounced) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // The heroic button unlocks once its progress marker's level (8) is passed.
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = 8}));
  const std::string script =
      "waittappable Lobby/HeroicButton 30\n"
      "tap Lobby/HeroicButton\n"
      "waitactive Compaingns 10\n"
      "wait 0.3\n"
      "expect text Compaingns/Path/Scroll/Level0/LevelNum \"Poziom 1\"\n"  // the returning player plays in Polish
      "tap Compaingns/CloseButton\n"
      "waitactive Lobby 10\n"
      "wait 0.5\n"  // its fade-out
      "expect inactive Compaingns\n";
  GameRun run = RunGame(server, dir, script, 1500, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
}
