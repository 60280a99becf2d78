// The hard tutorial through the racing binary against the stand-in: a new player goes straight
// into the tutorial race, its finish and the win screen's take complete the first two stages,
// a restart resumes at stage 2 in the menu, and skipping finishes the tutorial on the server; a
// first race left from its line-up shows no place; and a new install walks the whole road with
// a restart in every stage and a detour, led by the arrows, through the skins, the new cars and
// the campaign choice to the tutorial's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

bool Has(const engine::Json& events, const std::string& key) {
  for (auto& e : events)
    if (e.is_string() && e.get<std::string>() == key) return true;
  return false;
}

/// The dialogue story has its own runs (story_e2e_test.cpp); on these devices its seasons are
/// behind the player, so that its window never stands over the tutorial's road.
void StoryOverOnDevice(const fs::path& dir) {
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  engine::Prefs::SetInt("story_campaign", 99);
  engine::Prefs::Close();
}

/// A new install's first screen: the terms, accepted.
const std::string kAcceptTerms =
    "waitactive TermsOfUse(Clone)/Panel/OkButton 5\n"
    "tap TermsOfUse(Clone)/Panel/OkButton\n";

TEST(TutorialE2E, ANewPlayerRacesFirstThenResumesInTheMenuAndCanSkip) {
  fs::path dir = DevServerProcess::MakeTempDir();
  StoryOverOnDevice(dir);
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  GameRun run = RunGame(server, dir,
                        kAcceptTerms +
                            "waittappable TutorPrepareStartCanv(Clone)/Panel/StartButton 40\n"
                            "screenshot " +
                            (dir / "lineup.png").string() +
                            "\n"
                            "tap TutorPrepareStartCanv(Clone)/Panel/StartButton\n"
                            "hold gas 75\n"
                            "waittappable CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 30\n"
                            "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n"
                            "waittappable WinReward/Panel/TakeButton 30\n"
                            "tap WinReward/Panel/TakeButton\n"
                            "waittappable Lobby/RaceButton 30\n"
                            "waitframes 60\n",  // the analytics go out once a second
                        6000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  // The race: map 5000, a sand car n x 1000 + 5, nobody else.
  const auto& race = run.state["lastRace"];
  EXPECT_EQ(race["mode"], "Tutorial");
  EXPECT_EQ(race["mapID"], 5000);
  const int car = race["carID"].get<int>();
  EXPECT_TRUE(car % 1000 == 5 && car >= 1005 && car <= 6005) << car;
  EXPECT_TRUE(race["opponents"].empty());
  // The finish reported stage 0, the take stage 1; stage 2 waits in the lobby.
  EXPECT_EQ(run.state["scene"], 1);
  EXPECT_EQ(run.state["tutorial"]["stage"], 2);
  EXPECT_EQ(run.state["tutorial"]["step"], 0);
  EXPECT_EQ(run.state["tutorial"]["saved"], 1);
  engine::Json events = ServerControl(server)["analytics"];
  EXPECT_TRUE(Has(events, "loader6_hardtutorcar_" + std::to_string(car))) << events.dump();
  EXPECT_TRUE(Has(events, "loader6_hardtutor_stage0"));
  EXPECT_TRUE(Has(events, "loader6_hardtutor_stage1"));
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  EXPECT_EQ(engine::Prefs::GetInt("tutorial_stages", -1), 1);
  const std::string clientId = engine::Prefs::GetString("DesktopClientId");
  engine::Prefs::Close();
  // What the player saw first: the line-up window with its green start button.
  Screenshot shot;
  ASSERT_TRUE(shot.Read(dir / "lineup.png"));
  auto c = shot.At(650, 549);
  EXPECT_TRUE(c[1] > 130 && c[1] > c[0] + 50 && c[1] > c[2] + 40) << c[0] << "," << c[1] << "," << c[2];

  // A restart goes to the menu (no race) and resumes at stage 2; the skip button finishes the
  // tutorial, which the stand-in keeps in the player's settings record.
  GameRun again = RunGame(server, dir,
                          "waittappable Lobby/RaceButton 30\n"
                          "waittappable SkinTutorialCanv(Clone)/SkipButton 10\n"
                          "tap SkinTutorialCanv(Clone)/SkipButton\n"
                          "waitframes 60\n",
                          2000, 0.05);
  ASSERT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(again.state["scene"], 1);
  EXPECT_EQ(again.state["tutorial"]["stage"], 2);
  EXPECT_EQ(again.state["tutorial"]["complete"], true);
  EXPECT_NE(StoredSettings(server, clientId).find(R"("isHardTutorialComplete":true)"), std::string::npos)
      << StoredSettings(server, clientId);
  events = ServerControl(server)["analytics"];
  EXPECT_TRUE(Has(events, "loader6_hardtutor_finish"));
}

// A new player who leaves the first race from its line-up raced no place: the win screen hands
// over the tutorial's reward without a place title, and the tutorial goes on into the menu.
TEST(TutorialE2E, LeavingTheFirstRaceFromItsLineUpShowsNoPlaceAndTheRoadGoesOn) {
  fs::path dir = DevServerProcess::MakeTempDir();
  StoryOverOnDevice(dir);
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  GameRun run = RunGame(server, dir,
                        kAcceptTerms +
                            "waittappable TutorPrepareStartCanv(Clone)/Panel/ExitButton 40\n"
                            "tap TutorPrepareStartCanv(Clone)/Panel/ExitButton\n"
                            "waittappable WinReward/Panel/TakeButton 30\n"
                            "wait 1\n"
                            "expect inactive WinReward/Panel/Simple/Title1st\n"
                            "expect inactive WinReward/Panel/Ranked/Title1st\n"
                            "screenshot " +
                            (dir / "left.png").string() +
                            "\n"
                            "tap WinReward/Panel/TakeButton\n"
                            "waittappable Lobby/CampaignButton 30\n",
                        4000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["tutorial"]["stage"], 2);
  EXPECT_EQ(run.state["tutorial"]["step"], 0);
  EXPECT_EQ(run.state["tutorial"]["saved"], 1);
}

/// The tutorial's arrow: bright yellow to orange, nothing blue in it.
bool IsPointer(const std::array<int, 3>& c) { return c[0] > 220 && c[1] > 150 && c[2] < 150 && c[0] - c[2] > 100; }

/// An arrow of the tutorial that a screenshot should show: its picture and a point on it (screen
/// pixels, y down), about 40 pixels from the tip that touches the button.
struct Arrow {
  std::string shot;
  int x, y;
};

// A new install walks the whole road: the first race, the first campaign race, a first part, the
// lost race, the skins, the swamp car and the snow car with their campaign choices and the
// quests, quitting and starting again inside every stage, and at stage 4 wandering off from the
// workspace to the lobby. After every start and on every screen the arrow stands on the button
// that leads on.
TEST(TutorialE2E, TheWholeRoadWithARestartInEveryStageAndADetour) {
  fs::path dir = DevServerProcess::MakeTempDir();
  StoryOverOnDevice(dir);
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  std::vector<Arrow> arrows;
  auto shot = [&](const std::string& name, int x, int y) {
    arrows.push_back({name, x, y});
    return "wait 1.5\nscreenshot " + (dir / name).string() + "\n";
  };
  const std::string finish = "CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton";
  const std::string skip = "SkinTutorialCanv(Clone)/SkipButton";
  const std::string block = "Workspace/UI/Content/CarUpgrade/";
  const std::string lineup = "CompaignPrepareStartCanv(Clone)/Panel/StartButton";
  // A tutorial race driven to its win screen: the skip button stays away while it runs.
  const std::string raceToWin = "wait 2\nexpect inactive " + skip + "\nhold gas 75\nwaittappable " + finish +
                                " 30\ntap " + finish + "\nwaittappable WinReward/Panel/TakeButton 30\n";
  auto stageIs = [](const GameRun& r, int stage, int step) {
    return r.state["tutorial"]["stage"] == stage && r.state["tutorial"]["step"] == step;
  };
  auto where = [](const GameRun& r) { return r.state["tutorial"].dump(); };
  // One start of the game, frames of 0.05 s.
  auto play = [&](const std::string& script, int frames) { return RunGame(server, dir, script, frames, 0.05); };
  const std::string log = "see " + (dir / "game.log").string();

  // Stage 0 and into stage 1: the first race, straight from start-up; quit at its win screen.
  GameRun run = play(kAcceptTerms +
                         "waittappable TutorPrepareStartCanv(Clone)/Panel/StartButton 40\n"
                         "tap TutorPrepareStartCanv(Clone)/Panel/StartButton\n" +
                         raceToWin + shot("s1_win.png", 845, 550),
                     6000);
  ASSERT_EQ(run.exitCode, 0) << log;
  EXPECT_TRUE(stageIs(run, 1, 0)) << where(run);

  // Stage 1 resumed: its restore passes the take; stage 2 starts in the lobby. Quit on the path.
  run = play("waittappable Lobby/CampaignButton 30\n" + shot("s2_lobby.png", 395, 300) +
                 "tap Lobby/CampaignButton\n"
                 "waittappable Compaingns/ContinueButton 10\n" +
                 shot("s2_path.png", 640, 565),
             2000);
  ASSERT_EQ(run.exitCode, 0) << log;
  EXPECT_TRUE(stageIs(run, 2, 1)) << where(run);

  // Stage 2 again from its start: the first campaign race; quit in stage 3 at the garage.
  run = play("waittappable Lobby/CampaignButton 30\n" + shot("s2_lobby_again.png", 395, 300) +
                 "tap Lobby/CampaignButton\n"
                 "waittappable Compaingns/ContinueButton 10\n"
                 "wait 0.5\n"
                 "tap Compaingns/ContinueButton\n"
                 "waittappable SelectCar/StartButton 10\n" +
                 shot("s2_selectcar.png", 1100, 535) +
                 "tap SelectCar/StartButton\n"
                 "waittappable " +
                 lineup +
                 " 30\n"
                 "tap " +
                 lineup + "\n" + raceToWin + shot("s2_win.png", 845, 550) +
                 "tap WinReward/Panel/TakeButton\n"
                 "waittappable Compaingns/TopLeftPanel/GarageItem 10\n" +
                 shot("s3_campaign.png", 85, 120) +
                 "tap Compaingns/TopLeftPanel/GarageItem\n"
                 "waittappable Garage/Cars/Viewport/Content/Car1 10\n" +
                 shot("s3_garage.png", 130, 205),
             20000);
  ASSERT_EQ(run.exitCode, 0) << log;
  EXPECT_TRUE(stageIs(run, 3, 1)) << where(run);

  // Stage 3 again: its first step opens the campaign screen; the first part is built, and stage
  // 4 begins in the workspace. Quit there.
  run = play("waittappable Compaingns/TopLeftPanel/GarageItem 30\n" + shot("s3_campaign_again.png", 85, 120) +
                 "expect inactive Lobby\n"
                 "expect active " +
                 skip +
                 "\n"
                 "tap Compaingns/TopLeftPanel/GarageItem\n"
                 "waittappable Garage/Cars/Viewport/Content/Car1 10\n"
                 "wait 0.5\n"
                 "tap Garage/Cars/Viewport/Content/Car1\n"
                 "waittappable " +
                 block + "Parts/Part1 10\n" + shot("s3_workspace.png", 160, 295) + "tap " + block +
                 "Parts/Part1\n"
                 "waittappable " +
                 block + "Panels/PartCraftPanel/UpButton 5\n" + shot("s3_part.png", 1090, 530) + "tap " + block +
                 "Panels/PartCraftPanel/UpButton\n"
                 "wait 2\n"
                 "waittappable " +
                 block + "QuickStart 10\n" + shot("s4_quickstart.png", 500, 650),
             4000);
  ASSERT_EQ(run.exitCode, 0) << log;
  EXPECT_TRUE(stageIs(run, 4, 0)) << where(run);

  // Stage 4 again: the workspace opens on the player's own car, whose quick start is there. The
  // player wanders home; the lobby points back to the garage, the garage to the car, and on
  // into the lost race. Quit at its lose screen.
  run = play("waittappable " + block + "QuickStart 30\n" + shot("s4_restarted.png", 500, 650) +
                 "tap Workspace/UI/HomeButton\n"
                 "waittappable Lobby/GarageButton 10\n" +
                 shot("s4_detour_lobby.png", 845, 320) +
                 "tap Lobby/GarageButton\n"
                 "waittappable Garage/Cars/Viewport/Content/Car1 10\n" +
                 shot("s4_detour_garage.png", 130, 205) +
                 "tap Garage/Cars/Viewport/Content/Car1\n"
                 "waittappable " +
                 block + "QuickStart 10\n" + shot("s4_back.png", 500, 650) + "tap " + block +
                 "QuickStart\n"
                 "waittappable Compaingns/ContinueButton 10\n" +
                 shot("s4_path.png", 640, 565) +
                 "tap Compaingns/ContinueButton\n"
                 "waittappable SelectCar/StartButton 10\n" +
                 shot("s4_selectcar.png", 1100, 535) +
                 "tap SelectCar/StartButton\n"
                 "waittappable " +
                 lineup +
                 " 30\n"
                 "tap " +
                 lineup +
                 "\n"
                 "wait 3\n"
                 "expect inactive " +
                 skip +
                 "\n"
                 "expect active SkinTutorialCanv(Clone)/Stage5/CloseLose/Pointer/RaceHint\n"
                 "screenshot " +
                 (dir / "s5_race.png").string() +
                 "\n"
                 "hold gas 25\n"  // on the gas all the way: the tank gives out long before the line
                 "waittappable " +
                 finish +
                 " 120\n"
                 "screenshot " +
                 (dir / "s5_finish.png").string() +
                 "\n"
                 "expect text CompaignRaceFinishCanv(Clone)/Panel/First/Reason \"Out of fuel\"\n"
                 "tap " +
                 finish +
                 "\n"
                 "waittappable LooseReward/Panel/CloseButton 30\n" +
                 shot("s5_lose.png", 1045, 45),
             30000);
  ASSERT_EQ(run.exitCode, 0) << log;
  EXPECT_TRUE(stageIs(run, 5, 0)) << where(run);
  EXPECT_EQ(run.state["lastRace"]["place"], 4) << run.state["lastRace"].dump();

  // Stage 5 again: its restore passes the lose screen; stage 6 announces the skin in the
  // new-content popup, whose open button leads to the workspace's skins. Quit at the skin list.
  const std::string newContent = "PopupOpenNewContent/Panel/Buttons/OpenButton";
  run = play("waittappable " + newContent + " 30\n" + "wait 1\n" + "tap " + newContent +
                 "\n"
                 "waittappable Workspace/UI/TopRightPanel/SkinsItem 10\n" +
                 shot("s6_skins_item.png", 810, 142) +
                 "tap Workspace/UI/TopRightPanel/SkinsItem\n"
                 "waitframes 30\n",
             3000);
  ASSERT_EQ(run.exitCode, 0) << log;
  EXPECT_TRUE(stageIs(run, 6, 2)) << where(run);

  // Stage 6 again, from its start: the skins item, a skin (a locked one leads on all the same)
  // and its equip, the quick start and a won race. The race's reward holds the shards that open
  // the swamp car, whose popup then leads into stage 7 with the win screen's take; the campaign
  // choice ends stage 7. Quit there.
  engine::Json rewards = BuiltInTable("CompaignRewardsDatabase");
  ASSERT_TRUE(rewards.is_object());
  for (auto& row : rewards["Data"])
    if (row["CampaignID"] == 8 && row["Level"].get<int>() <= 3)
      row["Loot"].push_back(engine::Json{{"ID", 1}, {"SubID", 6}, {"Count", 70}});
  rewards["Version"] = rewards["Version"].get<int>() + 1;
  ASSERT_TRUE(Control(server, {{"table", {{"key", "stat_loot_campaign"}, {"doc", rewards}}}}));
  const std::string list = "Workspace/UI/Skins/List/Viewport/Content/";
  const std::string newCar = "PopupNewcarOpen/Panel/TakeButton";
  run = play("waittappable " + newContent + " 30\ntap " + newContent +
                 "\n"
                 "waittappable Workspace/UI/TopRightPanel/SkinsItem 10\n"
                 "tap Workspace/UI/TopRightPanel/SkinsItem\n"
                 "waittappable " +
                 list + "Skin1 10\n" + "expect active " + list + "Skin1/Lock\n" + shot("s6_skin.png", 1030, 279) +
                 "tap " + list +
                 "Skin1\n"
                 "waittappable Workspace/UI/Skins/EquipButton 5\n" +
                 shot("s6_equip.png", 1030, 529) +
                 "tap Workspace/UI/Skins/EquipButton\n"
                 "waittappable " +
                 block + "QuickStart 10\n" + shot("s6_quickstart.png", 500, 650) + "tap " + block +
                 "QuickStart\n"
                 "waittappable Compaingns/ContinueButton 10\n"
                 "wait 0.5\n"
                 "tap Compaingns/ContinueButton\n"
                 "waittappable SelectCar/StartButton 10\n"
                 "tap SelectCar/StartButton\n"
                 "waittappable " +
                 lineup +
                 " 30\n"
                 "tap " +
                 lineup + "\n" + raceToWin + shot("s7_win.png", 845, 550) +
                 "tap WinReward/Panel/TakeButton\n"
                 "waittappable " +
                 newCar + " 20\n" + shot("s7_newcar.png", 640, 449) + "tap " + newCar +
                 "\n"
                 "waittappable Compaingns/Title 10\n" +
                 shot("s7_campaign.png", 640, 182) +
                 "tap Compaingns/Title\n"
                 "waitframes 30\n",
             20000);
  ASSERT_EQ(run.exitCode, 0) << log;
  EXPECT_TRUE(stageIs(run, 8, 0)) << where(run);

  // Stage 8 after a restart: the snow car's shards are there now, so its popup is offered at
  // start-up; its take, the campaign choice and the campaign's quests item finish the tutorial.
  const int aid = 1;  // the one player of this stand-in, made by the new install
  ASSERT_TRUE(Control(server, {{"car", {{"aid", aid}, {"ID", 2}, {"Shards", 10}}}}));
  run = play("waittappable " + newCar + " 30\n" + shot("s8_newcar.png", 640, 449) + "tap " + newCar +
                 "\n"
                 "waittappable Compaingns/Title 10\n" +
                 shot("s8_campaign.png", 640, 182) +
                 "tap Compaingns/Title\n"
                 "waittappable Compaingns/TopLeftPanel/QuestItem 10\n" +
                 shot("s8_quests.png", 235, 120) +
                 "tap Compaingns/TopLeftPanel/QuestItem\n"
                 "waitframes 60\n",
             3000);
  ASSERT_EQ(run.exitCode, 0) << log;
  EXPECT_EQ(run.state["tutorial"]["complete"], true) << where(run);
  std::map<int, int> stars;
  for (auto& c : run.state["workshop"]["cars"]) stars[c["id"].get<int>()] = c["stars"].get<int>();
  EXPECT_EQ(stars[6], 3) << "the swamp car is the player's";
  EXPECT_EQ(stars[2], 1) << "and so is the snow car";

  engine::Json events = ServerControl(server)["analytics"];
  for (int stage = 0; stage <= 8; ++stage)
    EXPECT_TRUE(Has(events, "loader6_hardtutor_stage" + std::to_string(stage))) << stage;
  EXPECT_TRUE(Has(events, "workspace_craftpart")) << "a new player can build the first part";
  EXPECT_TRUE(Has(events, "loader6_hardtutor_finish"));
  for (const Arrow& a : arrows) {
    Screenshot picture;
    ASSERT_TRUE(picture.Read(dir / a.shot)) << a.shot;
    auto c = picture.At(a.x, a.y);
    EXPECT_TRUE(IsPointer(c)) << a.shot << ": " << c[0] << "," << c[1] << "," << c[2];
  }
  // The first win screen's right half holds its reward, not an empty black box.
  Screenshot win;
  ASSERT_TRUE(win.Read(dir / "s1_win.png"));
  EXPECT_LT(win.RowShare(360, 700, 1200, [](const std::array<int, 3>& c) { return c[0] + c[1] + c[2] < 40; }), 0.5);
  // The lost race: its caption over the track, and the finish window says why it was lost.
  Screenshot race;
  ASSERT_TRUE(race.Read(dir / "s5_race.png"));
  EXPECT_GT(race.RowShare(104, 220, 1060, [](const std::array<int, 3>& c) { return c[0] + c[1] + c[2] < 300; }), 0.5)
      << "the caption's dark band";
  // The skip button is drawn low on the right, clear of the currency bar at the top.
  Screenshot lobby;
  ASSERT_TRUE(lobby.Read(dir / "s2_lobby.png"));
  auto gold = lobby.At(1120, 48);
  EXPECT_TRUE(gold[0] > 200 && gold[1] > 180 && gold[2] < 90) << "the gold icon is uncovered";
}

}  // namespace
