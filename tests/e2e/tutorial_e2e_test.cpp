// The hard tutorial through the racing binary against the stand-in: a new player goes straight
// into the tutorial race, its finish and the win screen's take complete the first two stages,
// a restart resumes at stage 2 in the menu, and skipping finishes the tutorial on the server;
// and a new player led by the pointers through the campaign, the garage, a first part, a lost
// race and on to the skins.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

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

TEST(TutorialE2E, ANewPlayerRacesFirstThenResumesInTheMenuAndCanSkip) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  GameRun run = RunGame(server, dir,
                        "waitactive TermsOfUse(Clone)/Panel/OkButton 5\n"
                        "tap TermsOfUse(Clone)/Panel/OkButton\n"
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

/// The tutorial's arrow: bright yellow to orange, nothing blue in it.
bool IsPointer(const std::array<int, 3>& c) { return c[0] > 220 && c[1] > 150 && c[2] < 150 && c[0] - c[2] > 100; }

TEST(TutorialE2E, TheArrowsLeadANewPlayerThroughTheMenusScreensToTheSkins) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  auto shot = [&](const char* name) { return "wait 1.5\nscreenshot " + (dir / name).string() + "\n"; };
  const std::string finish = "CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton";
  const std::string skip = "SkinTutorialCanv(Clone)/SkipButton";
  const std::string block = "Workspace/UI/Content/CarUpgrade/";
  GameRun run = RunGame(server, dir,
                        "waitactive TermsOfUse(Clone)/Panel/OkButton 5\n"
                        "tap TermsOfUse(Clone)/Panel/OkButton\n"
                        "waittappable TutorPrepareStartCanv(Clone)/Panel/StartButton 40\n"
                        "tap TutorPrepareStartCanv(Clone)/Panel/StartButton\n"
                        "hold gas 75\n"
                        "waittappable " +
                            finish +
                            " 30\n"
                            "tap " +
                            finish +
                            "\n"
                            "waittappable WinReward/Panel/TakeButton 30\n"
                            "tap WinReward/Panel/TakeButton\n"
                            // stage 2: the first campaign race
                            "waittappable Lobby/CampaignButton 30\n" +
                            shot("lobby.png") +
                            "tap Lobby/CampaignButton\n"
                            "waittappable Compaingns/ContinueButton 10\n" +
                            shot("path.png") +
                            "tap Compaingns/ContinueButton\n"
                            "waittappable SelectCar/StartButton 10\n" +
                            shot("selectcar.png") +
                            "tap SelectCar/StartButton\n"
                            "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
                            "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
                            "wait 2\n"
                            "expect inactive " +
                            skip +
                            "\n"  // nothing of the tutorial over the race's controls
                            "hold gas 75\n"
                            "waittappable " +
                            finish +
                            " 30\n"
                            "tap " +
                            finish +
                            "\n"
                            "waittappable WinReward/Panel/TakeButton 30\n"
                            "tap WinReward/Panel/TakeButton\n"
                            "waitactive Compaingns 10\n"
                            "waitframes 30\n",
                        20000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["tutorial"]["saved"], 2);
  // Started again at stage 3: its first step opens the campaign screen in place of the lobby.
  run = RunGame(server, dir,
                "waitactive Compaingns 30\n"
                "waittappable Compaingns/TopLeftPanel/GarageItem 10\n" +
                    shot("campaign.png") +
                    "expect inactive Lobby\n"
                    "expect active " +
                    skip +
                    "\n"
                    "tap Compaingns/TopLeftPanel/GarageItem\n"
                    "waittappable Garage/Cars/Viewport/Content/Car1 10\n" +
                    shot("garage.png") +
                    "tap Garage/Cars/Viewport/Content/Car1\n"
                    "waittappable " +
                    block + "Parts/Part1 10\n" + shot("workspace.png") + "tap " + block +
                    "Parts/Part1\n"
                    "waittappable " +
                    block + "Panels/PartCraftPanel/UpButton 5\n" + shot("part.png") + "tap " + block +
                    "Panels/PartCraftPanel/UpButton\n"
                    // stage 4: back into the campaign from the workspace
                    "wait 2\n"
                    "waittappable " +
                    block + "QuickStart 10\n" + shot("quickstart.png") + "tap " + block +
                    "QuickStart\n"
                    "waittappable Compaingns/ContinueButton 10\n"
                    "wait 0.5\n"
                    "tap Compaingns/ContinueButton\n"
                    "waittappable SelectCar/StartButton 10\n"
                    "wait 0.5\n"
                    "tap SelectCar/StartButton\n"
                    // stage 5: this race is lost (the car stands until its fuel is gone and it gives up)
                    "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
                    "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
                    "waittappable " +
                    finish +
                    " 300\n"
                    "tap " +
                    finish +
                    "\n"
                    "waittappable LooseReward/Panel/CloseButton 30\n"
                    "wait 0.5\n"
                    "tap LooseReward/Panel/CloseButton\n"
                    // stage 6: the skins, reached through the workspace while the new-content popup is missing
                    "waittappable Compaingns/TopLeftPanel/GarageItem 10\n"
                    "wait 0.5\n"
                    "tap Compaingns/TopLeftPanel/GarageItem\n"
                    "waittappable Garage/Cars/Viewport/Content/Car1 10\n"
                    "wait 0.5\n"
                    "tap Garage/Cars/Viewport/Content/Car1\n"
                    "waittappable Workspace/UI/TopRightPanel/SkinsItem 10\n"
                    "wait 0.5\n"
                    "tap Workspace/UI/TopRightPanel/SkinsItem\n"
                    "waitframes 60\n",
                30000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["tutorial"]["stage"], 6);
  EXPECT_EQ(run.state["tutorial"]["step"], 1);
  EXPECT_EQ(run.state["tutorial"]["saved"], 5);
  EXPECT_EQ(run.state["tutorial"]["complete"], false);
  engine::Json events = ServerControl(server)["analytics"];
  for (int stage = 2; stage <= 5; ++stage)
    EXPECT_TRUE(Has(events, "loader6_hardtutor_stage" + std::to_string(stage))) << stage;
  EXPECT_TRUE(Has(events, "workspace_craftpart")) << "a new player can build the first part";
  // Each arrow touches the button that the player pressed next (screen pixels, y down).
  struct Arrow {
    const char* shot;
    int x, y;
  };
  for (const Arrow& a :
       {Arrow{"lobby.png", 395, 300}, Arrow{"path.png", 640, 565}, Arrow{"selectcar.png", 1100, 535},
        Arrow{"campaign.png", 85, 120}, Arrow{"garage.png", 130, 205}, Arrow{"workspace.png", 160, 295},
        Arrow{"part.png", 1090, 530}, Arrow{"quickstart.png", 500, 650}}) {
    Screenshot picture;
    ASSERT_TRUE(picture.Read(dir / a.shot)) << a.shot;
    auto c = picture.At(a.x, a.y);
    EXPECT_TRUE(IsPointer(c)) << a.shot << ": " << c[0] << "," << c[1] << "," << c[2];
  }
  // The skip button is drawn low on the right, clear of the currency bar at the top.
  Screenshot lobby;
  ASSERT_TRUE(lobby.Read(dir / "lobby.png"));
  auto gold = lobby.At(1120, 48);
  EXPECT_TRUE(gold[0] > 200 && gold[1] > 180 && gold[2] < 90) << "the gold icon is uncovered";
}

}  // namespace
