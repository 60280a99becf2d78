// The first-run tutorial's road through the racing binary against the stand-in, with the story on,
// as a new player meets it off the beaten track: the skin popup's continue instead of its open
// still leads to the skins, with the arrow a step ahead of the player at each tap; every screen beside the road (the garage in stage 2, the shop, the
// quests, the settings) points back; the campaign choice looks like the button it is; and the lost
// race's caption types itself out over the track only, clear of the line-up and the finish, while
// the start light stays clear of the car's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Picture.h"
#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kCanvas = "SkinTutorialCanv(Clone)";

/// The story's first episode plays when the lobby opens: its three lines, each typed out and
/// tapped on; meanwhile the tutorial's arrows wait.
std::string StoryFirst() {
  std::string s = "waitactive Story(Clone)/Window/Body 40\nwait 1\nexpect inactive " + kCanvas + "/SkipButton\n";
  for (int line = 0; line < 3; ++line) s += "wait 4\ntap Story(Clone)/Window/ClickZone\n";
  return s + "wait 1.5\n";
}

TEST(TutorialDetoursE2E, TheSkinPopupsContinueStillLeadsToTheSkinsAndTheArrowKeepsUp) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Stage 5 done: stage 6 shows the new skin in the new-content popup.
  ASSERT_TRUE(MakePlayer(server, dir, FirstRunPlayer(5, 3)));
  // Past the popup by its continue, the skins item's step leads the player there from wherever
  // he goes; each tap then moves the arrow on to the next control.
  const std::string step = kCanvas + "/Stage6/SkinsItem/Pointer/";
  const std::string skin = "Workspace/UI/Skins/List/Viewport/Content/Skin1";
  auto shot = [&](const std::string& name) { return "screenshot " + (dir / name).string(); };
  const std::string script =
      StoryFirst() +
      ScriptLines({"waittappable PopupOpenNewContent/Panel/Buttons/ContinueButton 30", "wait 1.5",
             "expect active " + kCanvas + "/Stage6/NewSkin/Pointer/ArrowPopupOpenNewContent", shot("popup.png"),
             "tap PopupOpenNewContent/Panel/Buttons/ContinueButton", "waittappable Lobby/GarageButton 10",
             "waitstate tutorial.step 1 5", "wait 1.5", "expect active " + step + "WayLobby", shot("lobby.png"),
             "tap Lobby/GarageButton", "waittappable Garage/Cars/Viewport/Content/Car1 10", "wait 1",
             "expect active " + step + "WayGarage", shot("garage.png"), "tap Garage/Cars/Viewport/Content/Car1",
             "waittappable Workspace/UI/TopRightPanel/SkinsItem 10", "wait 0.5",
             "expect active " + step + "ArrowWorkspace", shot("workspace.png"),
             "tap Workspace/UI/TopRightPanel/SkinsItem", "waitstate tutorial.arrowTarget " + skin + " 5",
             "state " + (dir / "list.json").string(), "waittappable " + skin + " 5", "tap " + skin,
             "waitstate tutorial.arrowTarget Workspace/UI/Skins/EquipButton 5", "tap Workspace/UI/Skins/EquipButton",
             "waitstate tutorial.arrowTarget Workspace/UI/Content/CarUpgrade/QuickStart 10"});
  GameRun run = RunGame(server, dir, script, 4000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json list = ReadJsonFile(dir / "list.json")["tutorial"];
  EXPECT_EQ(list["stage"], 6) << list.dump();
  EXPECT_EQ(list["step"], 2) << "the skins item moved the stage on to the list";
  EXPECT_EQ(run.state["tutorial"]["step"], 4) << "the skin equipped: on to the quick start";
  struct Spot {
    const char* shot;
    float x, y;
  } spots[] = {
      {"popup.png", 480, 500},     // above the popup's open button
      {"lobby.png", 908, 175},     // left of the lobby's garage tile, pointing at it
      {"garage.png", 130, 205},    // above the player's car
      {"workspace.png", 810, 142}  // below the skins item
  };
  for (const Spot& s : spots) {
    const Picture p = Picture::Load((dir / s.shot).string());
    ASSERT_TRUE(p.Ok()) << s.shot;
    EXPECT_TRUE(p.TutorialArrowAt(s.x, s.y)) << s.shot;
  }
}

TEST(TutorialDetoursE2E, EveryScreenBesideTheRoadPointsBackAndTheCampaignChoiceIsAButton) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Stage 1 done: stage 2 points at the lobby's campaign button.
  ASSERT_TRUE(MakePlayer(server, dir, FirstRunPlayer(1, 0)));
  const std::string way = kCanvas + "/Stage2/CampaignButton/Pointer/", leave = kCanvas + "/LeavePointer/";
  auto shot = [&](const std::string& name) { return "screenshot " + (dir / name).string(); };
  const std::string script =
      StoryFirst() +
      ScriptLines({// The garage, reached from the lobby: back, not into the car.
             "waittappable Lobby/GarageButton 20", "tap Lobby/GarageButton", "waittappable Garage/TopLeftPanel/BackItem 10",
             "wait 1", "expect active " + way + "WayGarage", shot("garage.png"), "tap Garage/TopLeftPanel/BackItem",
             // The shop, the quests and the settings: back where they came from.
             "waittappable Lobby/ShopButton 10", "tap Lobby/ShopButton", "waittappable Shop/TopLeftPanel/BackItem 10",
             "wait 1", "expect active " + leave + "LeaveShop", "expect inactive " + way + "WayGarage", shot("shop.png"),
             "tap Shop/TopLeftPanel/BackItem", "waittappable Lobby/TopLeftPanel/QuestItem 10",
             "tap Lobby/TopLeftPanel/QuestItem", "waittappable TextQuest/TopLeftPanel/BackItem 10", "wait 1",
             "expect active " + leave + "LeaveTextQuest", shot("quests.png"), "tap TextQuest/TopLeftPanel/BackItem",
             "waittappable Lobby/TopLeftPanel/SettingsItem 10", "tap Lobby/TopLeftPanel/SettingsItem",
             "waittappable Settings/Content/CloseButton 10", "wait 1", "expect active " + leave + "LeaveSettings",
             "tap Settings/Content/CloseButton",
             // Back on the road: the lobby's arrow on the campaign button, none of the others.
             "waittappable Lobby/CampaignButton 10", "wait 1", "expect active " + way + "ArrowLobby",
             "expect inactive " + leave + "LeaveSettings", "tap Lobby/CampaignButton",
             "waittappable Compaingns/ContinueButton 10", "wait 1", shot("campaign.png"),
             "waittappable Compaingns/Title 5"});
  GameRun run = RunGame(server, dir, script, 4000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["tutorial"]["stage"], 2);
  EXPECT_EQ(run.state["tutorial"]["step"], 1) << "the detours left the road where it was";
  for (const char* name : {"garage.png", "shop.png", "quests.png"}) {
    const Picture p = Picture::Load((dir / name).string());
    ASSERT_TRUE(p.Ok()) << name;
    EXPECT_TRUE(p.TutorialArrowAt(80, 140)) << name << ": below the back item, pointing up at it";
  }
  // The campaign choice (the title) stands on an opaque button of its own.
  const Picture campaign = Picture::Load((dir / "campaign.png").string());
  ASSERT_TRUE(campaign.Ok());
  EXPECT_GT(campaign.CountIn({0.09f, 0.4f, 0.75f}, 470, 82, 810, 138, 0.08f), 8000);
}

TEST(TutorialDetoursE2E, TheLostRacesCaptionShowsOverTheTrackOnlyAndTheStartLightClearsTheName) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Stage 3 done: stage 4's first step opens the workspace; its race is the lost one of stage 5.
  ASSERT_TRUE(MakePlayer(server, dir, FirstRunPlayer(3, 1)));
  const std::string hint = kCanvas + "/Stage5/CloseLose/Pointer/RaceHint";
  const std::string lineup = "CompaignPrepareStartCanv(Clone)/Panel/StartButton";
  const std::string finish = "CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton";
  auto state = [&](const std::string& name) { return "state " + (dir / name).string(); };
  const std::string script =
      StoryFirst() +
      ScriptLines({"waittappable Workspace/UI/Content/CarUpgrade/QuickStart 30", "tap Workspace/UI/Content/CarUpgrade/QuickStart",
             "waittappable Compaingns/ContinueButton 10", "wait 0.5", "tap Compaingns/ContinueButton",
             "waittappable SelectCar/StartButton 10", "tap SelectCar/StartButton", "waittappable " + lineup + " 30",
             "wait 1", "expect inactive " + hint, "tap " + lineup, "wait 1.2", state("countdown.json"),
             "expect active " + hint, "wait 5",
             "expect text " + hint +
                 "/Label \"This race can't be won yet: the tank holds too little fuel. Drive as far as you can!\"",
             "hold gas 25", "waittappable " + finish + " 120", "expect inactive " + hint, "tap " + finish,
             "waittappable LooseReward/Panel/CloseButton 30", "expect inactive " + hint});
  GameRun run = RunGame(server, dir, script, 30000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json screen = ReadJsonFile(dir / "countdown.json")["raceScreen"];
  ASSERT_TRUE(screen["startLight"].is_array() && screen["playerTitle"].is_array()) << screen.dump();
  auto box = [](const engine::Json& j) { return std::array<float, 4>{j[0], j[1], j[2], j[3]}; };
  const auto light = box(screen["startLight"]), title = box(screen["playerTitle"]);
  const bool overlap = light[0] < title[0] + title[2] && title[0] < light[0] + light[2] &&
                       light[1] < title[1] + title[3] && title[1] < light[1] + light[3];
  EXPECT_FALSE(overlap) << "the start light covers the car's name: " << screen.dump();
  // The caption, right under the progress strip, lies above the name label as well.
  EXPECT_GT(title[1], 148) << screen.dump();
}

TEST(TutorialDetoursE2E, TheFirstRacesStartLightClearsTheName) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  const std::string start = "TutorPrepareStartCanv(Clone)/Panel/StartButton";
  GameRun run = RunGame(server, dir,
                        ScriptLines({"waitactive TermsOfUse(Clone)/Panel/OkButton 5", "tap TermsOfUse(Clone)/Panel/OkButton",
                               "waittappable " + start + " 40", "tap " + start, "wait 1.2",
                               "state " + (dir / "countdown.json").string()}),
                        3000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json screen = ReadJsonFile(dir / "countdown.json")["raceScreen"];
  ASSERT_TRUE(screen["startLight"].is_array() && screen["playerTitle"].is_array()) << screen.dump();
  const float lightLeft = screen["startLight"][0], titleRight = screen["playerTitle"][0].get<float>() +
                                                                  screen["playerTitle"][2].get<float>();
  EXPECT_LT(titleRight, lightLeft) << screen.dump();
}

const std::string kBlock = "Workspace/UI/Content/CarUpgrade/";
const std::string kPartPanel = kBlock + "Panels/PartCraftPanel";
const std::string kCar1 = "Garage/Cars/Viewport/Content/Car1";

// The first part's stage, taken the player's own way: off the campaign by its Close, into the
// garage by the lobby's tile (the arrow then stands on the car, not on the garage's Back), the
// car, its first slot and the build, each arrow a step ahead of him; the stage ends with the
// build, and a restart goes on from the next stage without asking for the part again.
TEST(TutorialDetoursE2E, TheFirstPartTakenTheLobbysWayEndsItsStageAndARestartGoesOn) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Stage 2 done: stage 3's first step opens the campaign, its arrow on the garage item.
  ASSERT_TRUE(MakePlayer(server, dir, FirstRunPlayer(2, 1)));
  auto shot = [&](const std::string& name) { return "screenshot " + (dir / name).string() + "\n"; };
  GameRun run = RunGame(server, dir,
                        StoryFirst() + "waitstate tutorial.arrowTarget Compaingns/TopLeftPanel/GarageItem 30\n" +
                            "tap Compaingns/CloseButton\nwaitstate tutorial.arrowTarget Lobby/CampaignButton 10\n" +
                            "waittappable Lobby/GarageButton 5\ntap Lobby/GarageButton\n" +
                            "waitstate tutorial.arrowTarget " + kCar1 + " 10\nwait 1\n" + shot("garage.png") +
                            "waitstate tutorial.step 1 0\n" + TapUnderArrow(kCar1, 10) + TapUnderArrow(kBlock + "Parts/Part1", 10) +
                            "waitstate tutorial.arrowTarget " + kPartPanel + "/UpButton 5\nwait 1.5\n" + shot("panel.png") + TapUnderArrow(kPartPanel + "/UpButton", 10) +
                            "waitstate tutorial.stage 4 10\nwaitstate tutorial.arrowTarget " + kBlock +
                            "QuickStart 10\nwait 1\n" + shot("built.png"),
                        4000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["tutorial"]["saved"], 3) << run.state["tutorial"].dump();
  EXPECT_EQ(Requests(server).value("/user/car/slotfill", 0), 1);
  const Picture garage = Picture::Load((dir / "garage.png").string());
  ASSERT_TRUE(garage.Ok());
  EXPECT_TRUE(garage.TutorialArrowAt(130, 205)) << "above the player's car";
  // The build's arrow stands above the open panel's build button.
  const Picture panel = Picture::Load((dir / "panel.png").string());
  ASSERT_TRUE(panel.Ok());
  EXPECT_TRUE(panel.TutorialArrowAt(1090, 540)) << "above the build button";

  // Started again: the workspace of car 1 with the arrow on its quick start, no part panel over
  // it (the part is built), no campaign; the arrows lead on into stage 4's race.
  GameRun again = RunGame(server, dir,
                          "autotap Story(Clone)/Window/ClickZone\nwaitstate tutorial.arrowTarget " + kBlock +
                              "QuickStart 30\nwait 1\nexpect inactive " + kPartPanel +
                              "\nexpect inactive Compaingns\n" + shot("again.png") +
                              "follow tutorial.arrowTarget SelectCar/StartButton 30\n",
                          3000, 0.05);
  ASSERT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(again.state["tutorial"]["stage"], 4) << again.state["tutorial"].dump();
  EXPECT_EQ(again.state["tutorial"]["step"], 2);
  EXPECT_EQ(Requests(server).value("/user/car/slotfill", 0), 1) << "the part is not built twice";
}

// A first part built before its stage (a detour into the garage in stage 2), or built with a
// quit before the answer moved the stage on: its stage is passed, whichever way it came.
TEST(TutorialDetoursE2E, AFirstPartBuiltBeforeItsStageOrBeforeAQuitIsNotAskedForAgain) {
  {
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    ASSERT_TRUE(MakePlayer(server, dir, FirstRunPlayer(1, 0)));
    GameRun run =
        RunGame(server, dir,
                "autotap Story(Clone)/Window/ClickZone\nwaitstate tutorial.arrowTarget Lobby/CampaignButton 30\n"
                "waittappable Lobby/GarageButton 5\ntap Lobby/GarageButton\nwaittappable " +
                    kCar1 + " 10\nwait 1\ntap " + kCar1 + "\nwaittappable " + kBlock + "Parts/Part1 10\ntap " + kBlock +
                    "Parts/Part1\nwaittappable " + kPartPanel + "/UpButton 10\ntap " + kPartPanel +
                    "/UpButton\nwait 4\n" +
                    // Back on the road: the first campaign race, won, and its take.
                    "follow tutorial.arrowTarget SelectCar/StartButton 30\nwaitstate tutorial.step 2 5\n"
                    "tap SelectCar/StartButton\nwaittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
                    "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\nhold gas 75\n"
                    "waittappable CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 30\n"
                    "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n" +
                    TapUnderArrow("WinReward/Panel/TakeButton", 10) + "waitstate tutorial.stage 4 10\n" +
                    "waitstate tutorial.arrowTarget " + kBlock + "QuickStart 10\nwait 1\nexpect inactive " +
                    kPartPanel + "\n",
                8000, 0.05);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
    EXPECT_EQ(run.state["tutorial"]["saved"], 3) << run.state["tutorial"].dump();
    EXPECT_EQ(Requests(server).value("/user/car/slotfill", 0), 1) << "built in stage 2";
  }
  {
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    // Stage 2 done and car 1's first slot built: the build's answer never moved the stage on.
    PlayerPreset p = FirstRunPlayer(2, 1);
    PresetCar car;
    car.id = 1;
    car.power = 120;
    car.slotMask = 1;
    p.cars = std::vector<PresetCar>{car};
    ASSERT_TRUE(MakePlayer(server, dir, p));
    GameRun run = RunGame(server, dir,
                          StoryFirst() + "waitstate tutorial.arrowTarget " + kBlock +
                              "QuickStart 30\nwait 2\nexpect inactive " + kPartPanel +
                              "\nexpect inactive Compaingns\nscreenshot " + (dir / "restored.png").string() + "\n",
                          3000, 0.05);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
    EXPECT_EQ(run.state["tutorial"]["stage"], 4) << run.state["tutorial"].dump();
    EXPECT_EQ(run.state["tutorial"]["saved"], 3);
  }
}

// Wherever a step's report can come from more than one screen, a player who takes the other
// screen, quits and starts again is led on: stage 4's race from the lobby's campaign instead of
// the workspace's quick start, then a quit at the lost race's lose screen.
TEST(TutorialDetoursE2E, StageFoursRaceFromTheLobbysCampaignThenAQuitLeadsOn) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, FirstRunPlayer(3, 1)));
  GameRun run = RunGame(server, dir,
                        StoryFirst() + "waitstate tutorial.arrowTarget " + kBlock +
                            "QuickStart 30\nwaittappable Workspace/UI/HomeButton 5\ntap Workspace/UI/HomeButton\n"
                            "waittappable Lobby/CampaignButton 10\ntap Lobby/CampaignButton\n" +
                            TapUnderArrow("Compaingns/ContinueButton", 10) + "waitstate tutorial.arrowTarget SelectCar/StartButton 10\n" +
                            WinCampaignRace() + "waittappable LooseReward/Panel/CloseButton 30\n",
                        8000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["tutorial"]["stage"], 5) << run.state["tutorial"].dump();
  EXPECT_EQ(run.state["lastRace"]["place"], 4) << "the tutorial's lost race";
  // Started again: the lost race's stage is passed, and the skins' stage shows its popup.
  GameRun again = RunGame(server, dir,
                          "autotap Story(Clone)/Window/ClickZone\nwaitstate tutorial.arrowTarget "
                          "PopupOpenNewContent/Panel/Buttons/OpenButton 30\n",
                          3000, 0.05);
  ASSERT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(again.state["tutorial"]["stage"], 6) << again.state["tutorial"].dump();
  EXPECT_EQ(again.state["tutorial"]["saved"], 5);
}

// The skins' stage done off the arrows (the popup's continue, then a skin equipped by way of the
// lobby's garage tile), a quit and a new start: the skin is not asked for again, and the arrows
// lead on to the tutorial's end.
TEST(TutorialDetoursE2E, ASkinEquippedFromTheGarageThenAQuitLeadsOnToTheEnd) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Level 1 passed: the skins' race is level 2, whose reward opens the swamp car, and level 3's
  // the snow car.
  ASSERT_TRUE(MakePlayer(server, dir, FirstRunPlayer(5, 1)));
  const std::string skin = "Workspace/UI/Skins/List/Viewport/Content/Skin1";
  GameRun run = RunGame(server, dir,
                        StoryFirst() +
                            "waittappable PopupOpenNewContent/Panel/Buttons/ContinueButton 30\nwait 1.5\n"
                            "tap PopupOpenNewContent/Panel/Buttons/ContinueButton\n"
                            "waittappable Lobby/GarageButton 10\ntap Lobby/GarageButton\nwaittappable " +
                            kCar1 + " 10\nwait 1\ntap " + kCar1 +
                            "\nwaittappable Workspace/UI/TopRightPanel/SkinsItem 10\nwait 0.5\n"
                            "tap Workspace/UI/TopRightPanel/SkinsItem\nwaittappable " + skin + " 5\ntap " + skin +
                            "\nwaittappable Workspace/UI/Skins/EquipButton 5\ntap Workspace/UI/Skins/EquipButton\n"
                            "waitframes 60\n",
                        3000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(Requests(server).value("/user/car/setskin", 0), 1);
  EXPECT_EQ(run.state["tutorial"]["stage"], 6) << run.state["tutorial"].dump();
  // Started again with the skin on: the arrows through the skins, two won races with their new
  // cars and campaign choices, and the quests.
  GameRun again = RunGame(server, dir,
                          "autotap Story(Clone)/Window/ClickZone\n"
                          "follow tutorial.arrowTarget SelectCar/StartButton 60\n" +
                              WinCampaignRace() + "follow tutorial.arrowTarget SelectCar/StartButton 60\n" + WinCampaignRace() +
                              "follow tutorial.arrowTarget Compaingns/TopLeftPanel/QuestItem 60\n" +
                              TapUnderArrow("Compaingns/TopLeftPanel/QuestItem", 10) + "waitframes 20\n",
                          20000, 0.05);
  ASSERT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(again.state["tutorial"]["complete"], true) << again.state["tutorial"].dump();
  EXPECT_EQ(Requests(server).value("/user/car/setskin", 0), 1) << "the skin is not equipped twice";
}

// The first part's panel, opened by the tutorial (stage 4 after a restart opens car 1's first
// slot) and by the player's own tap on the slot, is titled with the slot's name in the player's
// language, as its parameter row reads.
TEST(TutorialDetoursE2E, TheFirstPartsPanelReadsTheSlotsNameInThePlayersLanguageOnBothPaths) {
  struct Case {
    int language;
    const char* name;
  } cases[] = {{1, "Turbine"}, {2, "Турбина"}, {3, "Τουρμπίνα"}, {10, "Turbina"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    PlayerPreset p = FirstRunPlayer(3, 1);
    p.language = c.language;
    ASSERT_TRUE(MakePlayer(server, dir, p));
    const std::string title = "expect text " + kPartPanel + "/PartName \"" + c.name + "\"\nexpect text " + kPartPanel +
                              "/Rows/Stat1/Name \"" + c.name + "\"\n";
    GameRun run = RunGame(server, dir,
                          "autotap Story(Clone)/Window/ClickZone\nwaittappable " + kPartPanel + "/Close 30\nwait 1\n" +
                              title + "expect fits " + kPartPanel + "/PartName\ntap " + kPartPanel + "/Close\nwait 1\n" +
                              "waittappable " + kBlock + "Parts/Part1 5\ntap " + kBlock + "Parts/Part1\nwaittappable " +
                              kPartPanel + "/Close 5\nwait 1\n" + title,
                          3000, 0.05);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  }
}

}  // namespace
