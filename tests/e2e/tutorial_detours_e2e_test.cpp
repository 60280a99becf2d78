// The first-run tutorial's road through the racing binary against the stand-in, with the story on,
// as a new player meets it off the beaten track: the skin popup's continue instead of its open
// still leads to the skins; every screen beside the road (the garage in stage 2, the shop, the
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
const Rgb kArrow = {1.f, 205 / 255.f, 75 / 255.f};  // the middle of the arrow's yellow-to-orange

/// A new player of this device at a stage of the first-run tutorial (the last one done), in
/// English, with the story not yet told.
PlayerPreset NewPlayer(int lastStageDone, int campaignLevel) {
  PlayerPreset p;
  p.tutorialDone = false;
  p.storyDone = false;
  p.language = 1;
  p.tutorialStage = lastStageDone;
  p.campaignLevel = campaignLevel;
  return p;
}

/// The story's first episode plays when the lobby opens: its three lines, each typed out and
/// tapped on; meanwhile the tutorial's arrows wait.
std::string StoryFirst() {
  std::string s = "waitactive Story(Clone)/Window/Body 40\nwait 1\nexpect inactive " + kCanvas + "/SkipButton\n";
  for (int line = 0; line < 3; ++line) s += "wait 4\ntap Story(Clone)/Window/ClickZone\n";
  return s + "wait 1.5\n";
}

bool ArrowAt(const Picture& p, float x, float y) { return p.CountIn(kArrow, x - 20, y - 20, x + 20, y + 20, 0.14f) > 60; }

TEST(TutorialDetoursE2E, TheSkinPopupsContinueStillLeadsToTheSkins) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Stage 5 done: stage 6 shows the new skin in the new-content popup.
  ASSERT_TRUE(MakePlayer(server, dir, NewPlayer(5, 3)));
  const std::string step = kCanvas + "/Stage6/NewSkin/Pointer/";
  auto shot = [&](const std::string& name) { return "screenshot " + (dir / name).string(); };
  const std::string script =
      StoryFirst() +
      ScriptLines({"waittappable PopupOpenNewContent/Panel/Buttons/ContinueButton 30", "wait 1.5",
             "expect active " + step + "ArrowPopupOpenNewContent", shot("popup.png"),
             "tap PopupOpenNewContent/Panel/Buttons/ContinueButton", "waittappable Lobby/GarageButton 10", "wait 0.5",
             "expect active " + step + "WayLobby", shot("lobby.png"), "tap Lobby/GarageButton",
             "waittappable Garage/Cars/Viewport/Content/Car1 10", "wait 1", "expect active " + step + "WayGarage",
             shot("garage.png"), "tap Garage/Cars/Viewport/Content/Car1",
             "waittappable Workspace/UI/TopRightPanel/SkinsItem 10", "wait 0.5",
             "expect active " + step + "ArrowWorkspace", shot("workspace.png"),
             "tap Workspace/UI/TopRightPanel/SkinsItem", "waitframes 10"});
  GameRun run = RunGame(server, dir, script, 4000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["tutorial"]["stage"], 6) << run.state["tutorial"].dump();
  EXPECT_EQ(run.state["tutorial"]["step"], 1) << "the skins item moved the stage on";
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
    EXPECT_TRUE(ArrowAt(p, s.x, s.y)) << s.shot;
  }
}

TEST(TutorialDetoursE2E, EveryScreenBesideTheRoadPointsBackAndTheCampaignChoiceIsAButton) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Stage 1 done: stage 2 points at the lobby's campaign button.
  ASSERT_TRUE(MakePlayer(server, dir, NewPlayer(1, 0)));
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
    EXPECT_TRUE(ArrowAt(p, 80, 140)) << name << ": below the back item, pointing up at it";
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
  ASSERT_TRUE(MakePlayer(server, dir, NewPlayer(3, 1)));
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

}  // namespace
