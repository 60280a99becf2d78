// The menu's chrome through the racing binary: the lobby's top strips and the garage's currency
// bar show the player's money and fuel (with the recovery countdown while the tank is not full),
// the device back key goes through the garage's back item, the gold item leads to the shop and
// back, the fuel item opens the buy-fuel popup over the lobby, and shortcuts to screens that are
// not in the game yet leave the view usable.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

bool Gold(const std::array<int, 3>& p) { return p[0] > 200 && p[1] > 170 && p[2] < 90; }
bool FuelRed(const std::array<int, 3>& p) { return p[0] > 180 && p[1] < 90 && p[2] < 90; }

}  // namespace

TEST(MenuChromeE2E, TopStripsAndCurrencyBarFollowThePlayerAndLeadWhereTheyShould) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, {.gold = 12345, .fuel = 7}));

  const std::string lobbyShot = (dir / "lobby.png").string(), garageShot = (dir / "garage.png").string();
  const std::string script =
      "waitactive Lobby/RaceButton 30\n"
      "wait 6\n"
      "expect text Lobby/TopRightPanel/GoldItem/Count \"12345\"\n"
      "expect text Lobby/TopRightPanel/SilverItem/Count \"1500\"\n"
      "expect text Lobby/TopRightPanel/FuelItem/Count \"7\"\n"
      "expect text Lobby/TopRightPanel/FuelItem/Max \"/30\"\n"
      // No daily quest is done yet, but the first seven-day gift waits.
      "expect active Lobby/TopLeftPanel/QuestItem/RedAlert\n"
      "screenshot " +
      lobbyShot +
      "\n"
      "tap Lobby/GarageButton\n"
      "waitactive Garage/CurrencyBar/FuelCounter/Timer 10\n"
      "expect text Garage/CurrencyBar/GoldCounter/Count \"12345\"\n"
      "expect text Garage/CurrencyBar/FuelCounter/Count \"7/30\"\n"
      "expect inactive Garage/CurrencyBar/MarathonCounter\n"
      "wait 1\n"
      "screenshot " +
      garageShot +
      "\n"
      // the device back key closes the garage through its back item
      "key back\n"
      "wait 1\n"
      "expect active Lobby/RaceButton\n"
      "expect inactive Garage/InfoButton\n"
      // the fuel item opens the buy-fuel popup over the lobby; its close button leads back
      "tap Lobby/TopRightPanel/FuelItem\n"
      "waittappable PopupFuelEmpty/Panel/CloseButton 10\n"
      "expect active Lobby/RaceButton\n"
      "tap PopupFuelEmpty/Panel/CloseButton\n"
      "wait 1\n"
      "expect inactive PopupFuelEmpty\n"
      // gold leads to the shop, and backing out of it returns to the lobby
      "tap Lobby/TopRightPanel/GoldItem\n"
      "waitactive Shop/TopRightPanel/GoldItem 10\n"
      "expect text Shop/TopRightPanel/GoldItem/Count \"12345\"\n"
      "wait 1\n"
      "expect inactive Lobby/RaceButton\n"
      "key back\n"
      "wait 1\n"
      "expect active Lobby/RaceButton\n"
      // the settings screen opens from the strip; its close button leaves the lobby on display
      "tap Lobby/TopLeftPanel/SettingsItem\n"
      "waittappable Settings/Content/CloseButton 10\n"
      "tap Settings/Content/CloseButton\n"
      "wait 1\n"
      "expect active Lobby/RaceButton\n"
      // the lobby is a root view without a back item: the back key leaves it open
      "key back\n"
      "wait 1\n"
      "expect active Lobby/RaceButton\n";
  GameRun run = RunGame(server, dir, script, 1500, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["menu"]["openedView"], "Lobby") << run.state["menu"].dump();
  EXPECT_EQ(run.state["player"]["fuel"], 7);
  EXPECT_GT(run.state["player"].value("fuelSecondsToNext", 0), 0);

  // What the player sees: the garage's counters along the top right (gold icon, fuel icon) and
  // its back item at the top left; the lobby's strips on both sides.
  Screenshot garage, lobby;
  ASSERT_TRUE(garage.Read(garageShot));
  ASSERT_TRUE(lobby.Read(lobbyShot));
  const int w = garage.width, y = garage.height * 48 / 720;
  EXPECT_GT(garage.RowShare(y, w * 1075 / 1280, w * 1130 / 1280, Gold), 0.08) << "no gold counter at the top right";
  EXPECT_GT(garage.RowShare(y, w * 600 / 1280, w * 880 / 1280, FuelRed), 0.05) << "no fuel counter";
  EXPECT_GT(garage.RowShare(y, w * 20 / 1280, w * 140 / 1280,
                            [](auto p) {
                              return Near(p, {69, 90, 100}, 12);
                            }),
            0.3)
      << "no back item at the top left";
  // The lobby's gold item leads with its gem picture.
  EXPECT_GT(lobby.RowShare(y, w * 1095 / 1280, w * 1150 / 1280, Gold), 0.08)
      << "no gold item in the lobby's right strip";
  EXPECT_GT(lobby.RowShare(y, w * 20 / 1280, w * 330 / 1280,
                           [](auto p) {
                             return Near(p, {38, 50, 56}, 12);
                           }),
            0.3)
      << "no settings and quests items in the lobby's left strip";
}
