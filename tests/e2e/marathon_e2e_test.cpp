// The marathon through the racing binary against the stand-in, as a player meets it: the lobby's
// Game tab opens the marathon (its button counting down to the run's reset), the ladder shows the
// cleared, open and closed levels with their chests and the rewards collected against all; a tap
// zooms onto a level beside the info panel; the next level races through the select-car screen
// and comes back to the win screen and its chest; the shop item opens the shop on its
// marathon-coin tab and back leads to the lobby. Once the run's time has passed, a confirmed reset
// starts the ladder again and frees the cars used in the run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Picture.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

constexpr const char* kLadder = "Marathon/Ladder/";
// The chest mark's amber and the collected chest's check mark.
const Rgb kChest{1.f, 0xB3 / 255.f, 0.f};
const Rgb kCheck{0x76 / 255.f, 1.f, 0x03 / 255.f};

// The centre of level i (from 1) on the unzoomed ladder, in canvas units from the top left.
float LevelX(int i) { return 127.f + 205.f * static_cast<float>(i - 1); }
constexpr float kLevelY = 360.f;

}  // namespace

TEST(MarathonE2E, FromTheLobbyThroughTheLadderARaceTheShopAndAReset) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // The marathon opens after level 20 of the campaign. Two levels are cleared; level 3 races the
  // snow class (car 2) on map 3 and carries a chest. Its time is generous, so the run is a win.
  PlayerPreset preset = MarathonPlayer();
  ASSERT_TRUE(MakePlayer(server, dir, preset));
  engine::Json ladder = BuiltInTable("MarathoneDatabase");
  ASSERT_TRUE(ladder.is_object());
  ladder["Version"] = ladder.value("Version", 1) + 1;
  ladder["Data"]["3"]["BaseTimeMs"] = 600000;
  ASSERT_TRUE(Control(server, {{"table", {{"key", "stat_loot_maraton"}, {"doc", ladder}}}}));

  const fs::path lobbyShot = dir / "lobby.png", ladderShot = dir / "ladder.png", zoomShot = dir / "zoom.png",
                 afterShot = dir / "after.png";
  const std::string L = kLadder;
  const std::string script =
      "waittappable Lobby/Tabs/GameTab 30\n"
      "tap Lobby/Tabs/GameTab\n"
      "wait 0.5\n"
      "expect inactive Lobby/Pages/Game/MarathonButton/Lock\n" +
      Shot(lobbyShot) +
      "tap Lobby/Pages/Game/MarathonButton\n"
      "waitactive Marathon/Ladder 10\n"
      "wait 1\n"
      "expect active " +
      L +
      "Level2/Content/BgDone\n"
      "expect active " +
      L +
      "Level3/Content/BgOpen\n"
      "expect active " +
      L +
      "Level3/Content/Chest\n"
      "expect inactive " +
      L +
      "Level3/Content/OpenMark\n"
      "expect active " +
      L +
      "Level4/Content/Lock\n"
      "expect active " +
      L +
      "Level6/Content/CornerLock\n"
      "expect text Marathon/Summary/Reward13/Count \"30/210\"\n"
      "expect active Marathon/Reset/Wait\n"
      "expect inactive Marathon/Reset/ResetButton\n" +
      Shot(ladderShot) +
      // The zoom onto level 3, and back.
      "tap " + L +
      "Level3\n"
      "wait 2\n"
      "expect active Marathon/InfoPanel\n" +
      Shot(zoomShot) +
      "tap Marathon/InfoPanel/CloseButton\n"
      "wait 2\n"
      // Level 3 through the select-car screen.
      + RaceMarathonLevel() +
      "expect active Marathon\n"
      "tap WinReward/Panel/TakeButton\n"
      "waittappable PopupChestOpen/Panel/Study2/TakeButton 30\n"
      "tap PopupChestOpen/Panel/Study2/TakeButton\n"
      "wait 1\n"
      "expect active " +
      L +
      "Level3/Content/BgDone\n"
      "expect active " +
      L +
      "Level4/Content/OpenMark\n"
      "expect active Marathon/Summary/Chest1/Check\n"
      "expect text Marathon/Summary/Reward13/Count \"60/210\"\n" +
      Shot(afterShot) +
      // The shop item: the shop's marathon-coin tab; back to the marathon, and back to the lobby.
      "tap Marathon/TopRightPanel/ShopItem\n"
      "waitactive Shop 10\n"
      "wait 1\n"
      "expect active Shop/ResetButton\n"
      "expect active Shop/TopRightPanel/MarathonItem\n"
      "key back\n"
      "waitactive Marathon/Ladder 10\n"
      "wait 1\n"
      "tap Marathon/TopLeftPanel/BackItem\n"
      "waitactive Lobby 10\n"
      "wait 1\n";
  GameRun run = RunGame(server, dir, script, 9000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  const engine::Json& marathon = run.state["marathon"];
  ASSERT_TRUE(marathon.is_object()) << run.state.dump();
  EXPECT_EQ(marathon.value("completed", 0), 3) << marathon.dump();
  EXPECT_EQ(marathon.value("resetState", ""), "wait") << marathon.dump();
  EXPECT_FALSE(marathon.value("open", true)) << "back in the lobby";
  EXPECT_EQ(run.state["lastRace"].value("mode", ""), "Marathon");
  EXPECT_EQ(QuestProgress(run.state, 21), 1) << "the won level: " << run.state["quests"].dump();
  const engine::Json control = ServerControl(server);
  bool started = false, finished = false;
  for (auto& e : control["analytics"]) {
    started = started || e == "marathonRaceStart_level_3";
    finished = finished || e == "marathonFinish_level_3_isWin_True";
  }
  EXPECT_TRUE(started) << control["analytics"].dump();
  EXPECT_TRUE(finished) << control["analytics"].dump();

  // The ladder: the open level's chest in amber, none on the closed level after it; the closed
  // chest level shows its chest too, under the corner lock.
  const Picture shot = Picture::Load(ladderShot.string());
  ASSERT_TRUE(shot.Ok());
  auto around = [&](const Picture& p, Rgb c, float x, float y) { return p.CountIn(c, x - 60, y - 60, x + 60, y + 60); };
  const float s2 = (shot.width / 1280.f) * (shot.width / 1280.f);
  EXPECT_GT(around(shot, kChest, LevelX(3), kLevelY), 1000 * s2) << "level 3's chest";
  EXPECT_EQ(around(shot, kChest, LevelX(4), kLevelY), 0) << "level 4 has none";
  EXPECT_GT(around(shot, kChest, LevelX(6), kLevelY), 1000 * s2) << "level 6's chest under its lock";
  // Zoomed: level 3's chest comes to the middle of the room left of the info panel, larger.
  const Picture zoomed = Picture::Load(zoomShot.string());
  ASSERT_TRUE(zoomed.Ok());
  const float beside = (1280.f - 440.f) / 2;
  EXPECT_GT(around(zoomed, kChest, beside, kLevelY), 1500 * s2) << "the zoomed chest";
  // After the win the first summary chest is collected: its check mark shows.
  const Picture after = Picture::Load(afterShot.string());
  ASSERT_TRUE(after.Ok());
  // (The summary's centre is 150 above the bottom, its first chest 310 right of the middle.)
  EXPECT_GT(after.CountIn(kCheck, 950 - 40, 570 - 50, 950 + 40, 570 + 50), 100 * s2);
  EXPECT_EQ(after.CountIn(kCheck, 1025 - 40, 570 - 50, 1025 + 40, 570 + 50), 0) << "the second chest is not";

  // The run's time passes; cars used in the run are locked on the device.
  ASSERT_TRUE(
      Control(server, {{"preset", {{"gaid", preset.clientId}, {"marathon", {{"Completed", 3}, {"ResetIn", -10}}}}}}));
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  engine::Prefs::SetString("Marathon LockCars", R"({"carsID":[2]})");
  engine::Prefs::Save();
  engine::Prefs::Close();
  const std::string resetScript = LobbyToMarathon() + "expect active " + L +
                                  "Level3/Content/BgDone\n"
                                  "waittappable Marathon/Reset/ResetButton 5\n"
                                  "tap Marathon/Reset/ResetButton\n"
                                  "waittappable PopupConfirmation/Panel/YesButton 10\n"
                                  "tap PopupConfirmation/Panel/YesButton\n"
                                  "wait 2\n"
                                  "expect active " +
                                  L +
                                  "Level1/Content/BgOpen\n"
                                  "expect active " +
                                  L +
                                  "Level3/Content/BgClose\n"
                                  "expect inactive Marathon/Reset/ResetButton\n"
                                  "expect text Marathon/Summary/Reward13/Count \"0/210\"\n"
                                  "tap Marathon/StartButton\n"
                                  "waittappable SelectCar/StartButton 10\n"
                                  "wait 1\n";
  GameRun reset = RunGame(server, dir, resetScript, 3000, 0.1);
  ASSERT_EQ(reset.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(reset.state["marathon"].value("completed", -1), 0) << reset.state["marathon"].dump();
  EXPECT_EQ(Requests(server).value("/maraton/reset", 0), 1);
  // Level 1 races the ram class: the starter car is offered.
  bool offered = false;
  for (auto& c : reset.state["selectCar"]["cars"]) offered = offered || c.value("id", 0) == 1;
  EXPECT_TRUE(offered) << reset.state["selectCar"].dump();
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  EXPECT_EQ(engine::Prefs::GetString("Marathon LockCars", "unset"), "") << "the reset frees the run's cars";
  engine::Prefs::Close();
}

// The marathon opens after campaign level 20. By then the campaign has given a player the ram,
// swamp and snow cars at their first level, and the ladder's first three levels ask for exactly
// those classes on the shipped table: each is cleared within its required time with the gas held
// down, so a player who reaches the marathon can win its opening levels.
TEST(MarathonE2E, TheOpeningLevelsAreClearedByTheCarsTheCampaignGaveWithTheGasHeld) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  PlayerPreset preset{.campaignLevel = 20, .cars = std::vector<PresetCar>{{.id = 1}, {.id = 6}, {.id = 2}}};
  preset.marathon = engine::Json{{"Completed", 0}, {"ResetIn", 3600}};
  ASSERT_TRUE(MakePlayer(server, dir, preset));

  std::string script = LobbyToMarathon();
  for (int level = 1; level <= 3; ++level) {
    script += RaceMarathonLevel() + "tap WinReward/Panel/TakeButton\n";
    // The third level carries a chest.
    if (level == 3)
      script +=
          "waittappable PopupChestOpen/Panel/Study2/TakeButton 30\n"
          "tap PopupChestOpen/Panel/Study2/TakeButton\n";
    script += "waitactive Marathon/Ladder 30\nwait 1\n";
  }
  GameRun run = RunGame(server, dir, script, 12000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["marathon"].value("completed", 0), 3) << run.state["marathon"].dump();
}
