// The lobby's mode buttons and the garage through the racing binary against the stand-in: a
// returning player (level 1 open) finds the campaign button open and the heroic one locked under
// its marker's level; the garage button opens the garage, which sorts by power twice, filters by
// a class and sends a tile's tap on to the workspace of that car (the order and direction of the
// sorts are checked on the menu scene in tests/garage).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

TEST(LobbyGarageE2E, LockedButtonsThenTheGarageSortedFilteredAndATileTapped) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  // The snow car (2) owned and strong, the hill car (3) owned and weaker, beside the ram car.
  ASSERT_TRUE(MakePlayer(server, dir,
                         {.cars = std::vector<PresetCar>{
                              {.id = 1, .power = 120}, {.id = 2, .level = 2, .power = 150}, {.id = 3, .power = 90}}}));

  const std::string lobbyShot = (dir / "lobby.png").string(), garageShot = (dir / "garage.png").string(),
                    filteredShot = (dir / "garage_snow.png").string();
  const std::string tiles = "Garage/Cars/Viewport/Content/";
  const std::string script =
      "waittappable Lobby/GarageButton 30\n"
      "wait 1\n"
      "expect active Lobby/HeroicButton/Lock\n"
      "expect inactive Lobby/CampaignButton/Lock\n"
      "screenshot " +
      lobbyShot +
      "\n"
      "tap Lobby/HeroicButton\n"  // locked: nothing happens
      "wait 0.5\n"
      "expect active Lobby/Tabs\n"
      "tap Lobby/GarageButton\n"
      "waitactive Garage/Sortings 10\n"
      "wait 1\n"
      "expect active " +
      tiles +
      "Car1\n"
      "expect active " +
      tiles +
      "Car6\n"
      "screenshot " +
      garageShot +
      "\n"
      "tap Garage/Sortings/Power\n"
      "wait 0.3\n"
      "tap Garage/Sortings/Power\n"
      "wait 0.3\n"
      "tap Garage/Sortings/Filter\n"
      "wait 0.3\n"
      "expect active Garage/Sortings/Filter/List\n"
      "tap Garage/Sortings/Filter/List/Snow\n"
      "wait 0.3\n"
      "expect text Garage/Sortings/Filter/Label \"Śnieg\"\n"  // the player's Polish
      "expect active " +
      tiles +
      "Car2\n"
      "expect inactive " +
      tiles +
      "Car1\n"
      "expect inactive " +
      tiles +
      "Car3\n"
      "tap Garage/Sortings/Filter\n"
      "wait 0.3\n"
      "screenshot " +
      filteredShot +
      "\n"
      "tap " +
      tiles +
      "Car2\n"
      "waitactive Workspace 10\n"
      "wait 1\n";
  GameRun run = RunGame(server, dir, script, 1500, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["menu"]["openedView"], "Workspace") << run.state["menu"].dump();
  EXPECT_EQ(run.state["workshop"]["view"]["car"], 2) << "the workspace on the tapped car";
  EXPECT_TRUE(run.state["garage"].is_null()) << "the garage closed behind it";
  const engine::Json analytics = ServerControl(server)["analytics"];
  bool garageClick = false, carClick = false;
  for (auto& v : analytics) {
    garageClick = garageClick || v == "lobby_garage";
    carClick = carClick || v == "garage_carclick_2";
  }
  EXPECT_TRUE(garageClick) << analytics.dump();
  EXPECT_TRUE(carClick) << analytics.dump();

  Screenshot lobby, all, snow;
  ASSERT_TRUE(lobby.Read(lobbyShot));
  ASSERT_TRUE(all.Read(garageShot));
  ASSERT_TRUE(snow.Read(filteredShot));
  auto X = [&](const Screenshot& s, int x) { return x * s.width / 1280; };
  auto Y = [&](const Screenshot& s, int y) { return y * s.height / 720; };
  // The campaign button (left, under the player card) in its blue; the heroic one below it locked:
  // no red left in it.
  auto campaign = lobby.At(X(lobby, 330), Y(lobby, 325));
  EXPECT_TRUE(campaign[2] > 150 && campaign[0] < 80) << campaign[0] << "," << campaign[1] << "," << campaign[2];
  auto heroic = lobby.At(X(lobby, 330), Y(lobby, 415));
  EXPECT_LT(std::abs(heroic[0] - heroic[2]), 14) << heroic[0] << "," << heroic[1] << "," << heroic[2];
  // The garage's first row: tiles across the whole grid; filtered, the one snow tile alone in the
  // middle of the row (the grid centres its row).
  auto tile = [](const std::array<int, 3>& p) { return std::abs(p[0] - 0x45) < 12 && std::abs(p[2] - 0x64) < 12; };
  auto locked = [](const std::array<int, 3>& p) { return p[0] < 50 && p[1] < 50 && p[2] < 50; };
  int owned = 0, notOwned = 0;
  for (int i = 0; i < 6; ++i) {
    auto p = all.At(X(all, 45 + 204 * i), Y(all, 220));
    owned += tile(p);
    notOwned += locked(p);
  }
  EXPECT_EQ(owned, 3) << "the three owned cars";
  EXPECT_EQ(notOwned, 3);
  // Each owned car's tile shows its car: strong colour across the middle of the tile (the
  // plain tile and its texts are greys and a pale yellow).
  auto paint = [](const std::array<int, 3>& p) {
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60;
  };
  int pictured = 0;
  for (int i = 0; i < 6; ++i) {
    bool seen = false;
    for (int y = 200; y < 245 && !seen; y += 3)
      seen = all.RowShare(Y(all, y), X(all, 85 + 204 * i), X(all, 175 + 204 * i), paint) > 0.1;
    pictured += seen;
  }
  EXPECT_GE(pictured, 3) << "car pictures on the owned cars' tiles";
  EXPECT_TRUE(tile(snow.At(X(snow, 640 - 85), Y(snow, 220))));
  for (int x : {45, 249, 1000}) {
    auto p = snow.At(X(snow, x), Y(snow, 220));
    EXPECT_FALSE(tile(p) || locked(p)) << "nothing else in the row at " << x;
  }
}
