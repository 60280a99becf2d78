// The workspace through the racing binary against the stand-in: the lobby's workshop button opens
// it on the strongest car; a refused level-up (the stand-in answers 412) logs its alert and
// puts the car back; the player levels the car up, raises a star, builds a part and sets the car up, each
// through its panel, and the stand-in's values come back; the arrows stop at the ends and show a
// car not owned with its shard progress, whose shards the loot search looks for; home returns to
// the lobby. Screenshots of the block and of each panel are checked by pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kBlock = "Workspace/UI/Content/CarUpgrade/";
// A green button's face, the stand's backdrop and an upgrade panel's dark frame.
constexpr Pixel kGreen{0x2E, 0x7D, 0x32}, kStandBackdrop{0x1B, 0x28, 0x38}, kPanelFrame{0x10, 0x20, 0x27};

std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(WorkspaceE2E, UpgradesACarThroughEveryPanel) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  // Car 1 at level 10 with shards for its second star, car 2 not owned with a few shards; the
  // player at level 16 with silver and the ingredients of every part of car 1's first set
  // (slot 1: 65 x2; 2: 89 x2, 145; 3: 113 x2; 4: 137 x2, 17; 5: 161 x2; 6: 9 x2, 65).
  ASSERT_TRUE(MakePlayer(server, dir,
                         {.level = 16,
                          .silver = 20000,
                          .cars = std::vector<PresetCar>{{.id = 1, .level = 10, .shards = 25, .power = 120},
                                                         {.id = 2, .level = 0, .stars = 0, .shards = 4}},
                          .ingredients = std::vector<std::pair<int, int>>{
                              {65, 3}, {89, 2}, {145, 1}, {113, 2}, {137, 2}, {17, 1}, {161, 2}, {9, 2}}}));
  // The second level-up is refused (the first takes a harmless switch).
  ASSERT_TRUE(
      Control(server, {{"faults",
                        {{{"path", "/user/car/levelup"}, {"kind", "delay"}, {"ms", 1}, {"count", 1}},
                         {{"path", "/user/car/levelup"}, {"kind", "status"}, {"status", 412}, {"count", 1}}}}}));

  const fs::path blockShot = dir / "block.png", levelShot = dir / "level.png", starShot = dir / "star.png",
                 partShot = dir / "part.png", setShot = dir / "set.png", lockedShot = dir / "locked.png";
  const std::string P = kBlock + "Panels/";
  const std::string script =
      "waittappable Lobby/WorkshopButton 30\n"
      "tap Lobby/WorkshopButton\n"
      "waittappable " +
      kBlock +
      "LevelUpButton 10\n"
      "expect text " +
      kBlock +
      "Stats/Level \"10\"\n"
      "expect text " +
      kBlock +
      "Stats/Set \"1\"\n"
      "expect active " +
      kBlock +
      "LevelUpButton/RedAlert\n"
      "expect active " +
      kBlock +
      "StarsUpButton/RedAlert\n"
      "expect active " +
      kBlock +
      "Parts/Part1/RedAlert\n"
      "expect inactive " +
      kBlock +
      "FindShards\n"
      "wait 1.5\n"
      "screenshot " +
      blockShot.string() +
      "\n"
      // the strongest car: left does nothing
      "tap Workspace/UI/LeftArrow\n"
      "expect text " +
      kBlock +
      "Stats/Level \"10\"\n"
      // three levels: the slider runs 0 to 6 and starts at 1
      "tap " +
      kBlock +
      "LevelUpButton\n"
      "wait 0.3\n"
      "waittappable " +
      P +
      "LevelUpPanel/UpButton 5\n"
      "expect text " +
      P +
      "LevelUpPanel/Slider/Max \"6\"\n"
      "expect text " +
      P +
      "LevelUpPanel/Slider/Levels \"1\"\n"
      "tap " +
      P +
      "LevelUpPanel/Slider/Hand\n"
      "wait 0.5\n"
      "screenshot " +
      levelShot.string() +
      "\n"
      "expect text " +
      P +
      "LevelUpPanel/Slider/Levels \"3\"\n"
      "tap " +
      P +
      "LevelUpPanel/UpButton\n"
      "wait 0.3\n"
      "waittappable " +
      P +
      "LevelUpPanel/Close 5\n"
      "wait 0.5\n"
      // one more is refused: the transport shows its message, the alert is logged, the car is
      // put back as it was and the panel unlocks
      "expect text " +
      P +
      "LevelUpPanel/Slider/Max \"3\"\n"
      "tap " +
      P +
      "LevelUpPanel/UpButton\n"
      "waitactive NotificationCanv(Clone)/Message/Panel/Action 10\n"
      "tap NotificationCanv(Clone)/Message/Panel/Action\n"
      "wait 0.3\n"
      "waittappable " +
      P +
      "LevelUpPanel/Close 5\n"
      "wait 0.5\n"
      "tap " +
      P +
      "LevelUpPanel/Close\n"
      "wait 0.3\n"
      "expect text " +
      kBlock +
      "Stats/Level \"13\"\n"
      // a star
      "tap " +
      kBlock +
      "StarsUpButton\n"
      "wait 0.3\n"
      "waittappable " +
      P +
      "StarsUpPanel/UpButton 5\n"
      "wait 0.5\n"
      "screenshot " +
      starShot.string() +
      "\n"
      "tap " +
      P +
      "StarsUpPanel/UpButton\n"
      "wait 0.3\n"
      "waittappable " +
      P +
      "StarsUpPanel/Close 5\n"
      "wait 0.5\n"
      "tap " +
      P +
      "StarsUpPanel/Close\n"
      "wait 0.5\n"
      // a part
      "tap " +
      kBlock +
      "Parts/Part1\n"
      "waittappable " +
      P +
      "PartCraftPanel/UpButton 5\n"
      "wait 0.5\n"
      "screenshot " +
      partShot.string() +
      "\n"
      "tap " +
      P +
      "PartCraftPanel/UpButton\n"
      "wait 2.5\n"
      "expect inactive " +
      P +
      "PartCraftPanel\n"
      "expect text " +
      kBlock +
      "SetUpButton/Title \"1 (5)\"\n"
      // the set-up builds the other five and raises the set
      "tap " +
      kBlock +
      "SetUpButton\n"
      "wait 0.3\n"
      "waittappable " +
      P +
      "SetUpPanel/UpButton 5\n"
      "wait 0.5\n"
      "screenshot " +
      setShot.string() +
      "\n"
      "tap " +
      P +
      "SetUpPanel/UpButton\n"
      "wait 2.5\n"
      "expect inactive " +
      P +
      "SetUpPanel\n"
      "expect text " +
      kBlock +
      "Stats/Set \"2\"\n"
      // the next car is not owned: its shard progress only
      "tap Workspace/UI/RightArrow\n"
      "wait 0.5\n"
      "expect active " +
      kBlock +
      "FindShards\n"
      "expect inactive " +
      kBlock +
      "LevelUpButton\n"
      "screenshot " +
      lockedShot.string() +
      "\n"
      // its shards are looked for in the loot search, whose back item returns to the workspace
      "tap " +
      kBlock +
      "FindShards/FindButton\n"
      "waittappable SearchLoot/TopLeftPanel/BackItem 10\n"
      "waitactive SearchLoot/Rows/Viewport/Content/Row0 10\n"  // the answer is in: the screen takes taps
      "wait 0.5\n"
      "expect inactive Workspace\n"
      "tap SearchLoot/TopLeftPanel/BackItem\n"
      "waitactive " +
      kBlock +
      "FindShards 10\n"
      "wait 0.5\n"
      "tap Workspace/UI/HomeButton\n"
      "waittappable Lobby/WorkshopButton 10\n"
      // the quick start goes to the campaign; the workspace reopens on the last car shown
      "tap Lobby/WorkshopButton\n"
      "waitactive " +
      kBlock +
      "FindShards 10\n"
      "tap Workspace/UI/LeftArrow\n"
      "waittappable " +
      kBlock +
      "QuickStart 5\n"
      "tap " +
      kBlock +
      "QuickStart\n"
      "waitactive Compaingns 10\n";
  GameRun run = RunGame(server, dir, script, 3000, 0.05);
  const std::string log = Slurp(dir / "game.log");
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_NE(log.find("levelup not accept"), std::string::npos);

  // The stand-in's values came back: level 13 (the refused 14 was put back at once), two stars,
  // set 2 with no parts built.
  const engine::Json& cars = run.state["workshop"]["cars"];
  ASSERT_TRUE(cars.is_array() && !cars.empty()) << run.state.dump();
  const engine::Json& car = cars[0];
  EXPECT_EQ(car["id"], 1);
  EXPECT_EQ(car["level"], 13);
  EXPECT_EQ(car["stars"], 2);
  EXPECT_EQ(car["set"], 1);
  EXPECT_EQ(car["slots"], engine::Json::array({0, 0, 0, 0, 0, 0}));
  const engine::Json requests = ServerControl(server)["requests"];
  EXPECT_EQ(requests.value("/user/car/levelup", 0), 2) << requests.dump();
  EXPECT_EQ(requests.value("/user/car/starsup", 0), 1);
  EXPECT_EQ(requests.value("/user/car/slotfill", 0), 1);
  EXPECT_EQ(requests.value("/user/car/setfullup", 0), 1);

  Screenshot shot;
  ASSERT_TRUE(shot.Read(blockShot));
  const int w = shot.width, h = shot.height;
  auto X = [&](int x) { return w / 2 + w * x / 1280; };
  auto Y = [&](int y) { return h / 2 - h * y / 720; };
  // The block's level-up button is green (possible); the stand right of the block has a car on it.
  EXPECT_GT(shot.RowShare(Y(-210), X(-400), X(-260), [](auto p) { return Near(p, kGreen, 30); }), 0.3)
      << "level-up button";
  EXPECT_LT(shot.RowShare(Y(-40), X(100), X(560), [](auto p) { return Near(p, kStandBackdrop); }), 0.9)
      << "no car on the stand";
  for (const fs::path& panelShot : {levelShot, starShot, partShot, setShot}) {
    Screenshot panel;
    ASSERT_TRUE(panel.Read(panelShot));
    // The panel's dark frame covers the stand, and its green upgrade button shows.
    EXPECT_GT(panel.RowShare(Y(200), X(100), X(500), [](auto p) { return Near(p, kPanelFrame, 20); }), 0.5)
        << panelShot;
    EXPECT_GT(panel.RowShare(Y(-250), X(400), X(500), [](auto p) { return Near(p, kGreen, 30); }), 0.5) << panelShot;
  }
}

// The numbers a player with one car of 135 power and 400 silver meets: the part slots stand clear
// of the upgrade tabs and the stats row's captions clear of their numbers; the level-up table
// shows each part's range with the gain of one level, the set-up table the same ranges without a
// gain while parts are missing, and its grey button says how many parts are missing.
TEST(WorkspaceE2E, RangesGainsAndTheSetUpsReason) {
  const std::string kPanels = kBlock + "Panels/";
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir,
                         {.level = 5,
                          .silver = 400,
                          .cars = std::vector<PresetCar>{{.id = 1, .level = 3, .shards = 4, .power = 135}},
                          .ingredients = std::vector<std::pair<int, int>>{}}));
  const fs::path blockShot = dir / "block.png", levelShot = dir / "level.png", setShot = dir / "set.png";
  const std::string L = kPanels + "LevelUpPanel/Rows/", S = kPanels + "SetUpPanel/Rows/";
  const std::string script =
      "waittappable Lobby/WorkshopButton 30\n"
      "tap Lobby/WorkshopButton\n"
      "waittappable " +
      kBlock +
      "LevelUpButton 10\n"
      "wait 1.5\n"
      "screenshot " +
      blockShot.string() +
      "\n"
      "tap " +
      kBlock +
      "LevelUpButton\n"
      "waittappable " +
      kPanels +
      "LevelUpPanel/Close 5\n"
      "wait 0.5\n"
      "screenshot " +
      levelShot.string() +
      "\n"
      "expect text " +
      L +
      "Stat1/Name \"Turbina\"\n"
      "expect text " +
      L +
      "Stat1/Value \"42.5 / <color=orange>45.9</color>\"\n"
      "expect text " +
      L +
      "Stat2/Value \"352<b><color=lime> +1.6</color></b> / <color=orange>457.6</color>\"\n"
      "tap " +
      kPanels +
      "LevelUpPanel/Close\n"
      "wait 0.5\n"
      "tap " +
      kBlock +
      "SetUpButton\n"
      "waittappable " +
      kPanels +
      "SetUpPanel/Close 5\n"
      "wait 0.5\n"
      "screenshot " +
      setShot.string() +
      "\n"
      "expect text " +
      S +
      "Stat2/Value \"352 / <color=orange>457.6</color>\"\n"
      "expect active " +
      kPanels +
      "SetUpPanel/UpButtonInactive\n"
      "expect inactive " +
      kPanels +
      "SetUpPanel/UpButton\n"
      "expect active " +
      kPanels +
      "SetUpPanel/PartsNeeded\n"
      "expect text " +
      kPanels +
      "SetUpPanel/PartsNeeded/Desc \"Zbuduj wszystkie części, aby zrobić tuning: brakuje "
      "<b><color=yellow>6</color></b>\"\n";
  GameRun run = RunGame(server, dir, script, 1500, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  Screenshot block, set;
  ASSERT_TRUE(block.Read(blockShot.string()));
  ASSERT_TRUE(set.Read(setShot.string()));
  auto X = [&](const Screenshot& s, int x) { return x * s.width / 1280; };
  auto Y = [&](const Screenshot& s, int y) { return y * s.height / 720; };
  // Between the lower part slots (ending at y 508) and the tabs (from 535): only the block's frame.
  const auto frame = block.At(X(block, 60), Y(block, 520));
  EXPECT_GT(block.RowShare(Y(block, 520), X(block, 95), X(block, 525), [&](auto p) { return Near(p, frame, 6); }), 0.98)
      << "a part slot reaches under the tabs";
  // The notice's missing count in yellow above the grey button.
  EXPECT_GT(
      set.RowShare(Y(set, 552), X(set, 925), X(set, 955), [](auto p) { return p[0] > 200 && p[1] > 200 && p[2] < 90; }),
      0.1)
      << "the number of missing parts";
}

// Short of silver for a level-up, the panel offers silver; bought there, the silver counts (the
// pack's first purchase pays twice) and the panel shows that it is now covered: the slider's
// filled part turns from red to green.
TEST(WorkspaceE2E, SilverBoughtFromTheLevelUpsOfferRefreshesThePanel) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir,
                         {.campaignLevel = 150,
                          .level = 13,
                          .silver = 100,
                          .gold = 60,
                          .cars = std::vector<PresetCar>{{.id = 1, .level = 5}},
                          .language = 1}));
  const std::string panel = kBlock + "Panels/LevelUpPanel/";
  const fs::path shortShot = dir / "short.png", boughtShot = dir / "bought.png";
  const std::string script = RACING_LOBBY_TO_CAR1
      "waittappable " +
      kBlock +
      "LevelUpButton 10\n"
      "wait 0.5\n"
      "tap " +
      kBlock +
      "LevelUpButton\n"
      "waittappable " +
      panel +
      "UpButton 5\n"
      "wait 0.5\n"
      "screenshot " +
      shortShot.string() +
      "\n"
      "tap " +
      panel +
      "UpButton\n"
      "waittappable PopupShopBigBunner/Panel/BannerRoot/OneModBanner(Clone)/BuyButton 10\n"
      "expect text PopupShopBigBunner/Panel/BannerRoot/OneModBanner(Clone)/Title \"Pile of silver\"\n"
      "wait 3\n"  // the refused click's count-down is over: what refreshes now is the purchase
      "tap PopupShopBigBunner/Panel/BannerRoot/OneModBanner(Clone)/BuyButton\n"
      "wait 3\n"
      "expect inactive PopupShopBigBunner\n"
      "expect active " +
      panel +
      "UpButton\n"
      "screenshot " +
      boughtShot.string() + "\n";
  GameRun run = RunGame(server, dir, script, 2500, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["player"]["silver"], 100 + 12000);
  EXPECT_EQ(run.state["player"]["gold"], 35);
  EXPECT_EQ(Requests(server).value("/market/buy", 0), 1);
  EXPECT_EQ(Requests(server).value("/user/car/levelup", 0), 0) << "the short click sent nothing";

  // The slider's filled part, left of its handle at one level.
  Screenshot before, after;
  ASSERT_TRUE(before.Read(shortShot));
  ASSERT_TRUE(after.Read(boughtShot));
  auto red = [](const std::array<int, 3>& p) { return p[0] > 100 && p[1] < 80 && p[2] < 80; };
  auto green = [](const std::array<int, 3>& p) { return p[1] > 120 && p[0] < 120 && p[2] < 120; };
  EXPECT_GT(before.RowShare(540, 735, 765, red), 0.8);
  EXPECT_GT(after.RowShare(540, 735, 765, green), 0.8) << "the panel was refreshed";
  std::cout << "screenshots in " << dir << std::endl;
}
