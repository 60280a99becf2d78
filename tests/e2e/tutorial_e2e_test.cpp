// The hard tutorial through the racing binary against the stand-in, with the shipped tables and
// the dialogue story as a player has them: a new player goes straight into the tutorial race,
// its finish and the win screen's take complete the first two stages, a restart resumes at stage
// 2 in the menu, and skipping finishes the tutorial on the server; a first race left from its
// line-up shows no place; and a new install follows the arrows along the whole road with a
// restart in every stage and the detours a player takes, through the skins, the new cars and the
// campaign choices to the tutorial's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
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

/// A new install's first screen: the terms, accepted; from then on the story's lines are tapped
/// through as they come, as a player reads them.
const std::string kAcceptTerms =
    "autotap Story(Clone)/Window/ClickZone\n"
    "waitactive TermsOfUse(Clone)/Panel/OkButton 5\n"
    "tap TermsOfUse(Clone)/Panel/OkButton\n";

TEST(TutorialE2E, ANewPlayerRacesFirstThenResumesInTheMenuAndCanSkip) {
  fs::path dir = DevServerProcess::MakeTempDir();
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
                          "autotap Story(Clone)/Window/ClickZone\n"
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

// A returning player whose story is not over, playing in German: no tutorial arrow anywhere, the
// story's first episode over the lobby in German, and a campaign race there and back.
TEST(TutorialE2E, AReturningPlayerMeetsTheStoryInGermanAndNoTutorial) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  PlayerPreset player;
  player.storyDone = false;
  player.language = 5;  // German
  ASSERT_TRUE(MakePlayer(server, dir, player));
  const std::string body = "Story(Clone)/Window/Body";
  GameRun run = RunGame(server, dir,
                        "waitactive " + body +
                            " 30\n"
                            "waitframes 40\n"
                            "expect text " +
                            body +
                            "/Bubble/Tap \"Tippen zum Fortfahren\"\n"
                            "waitstate tutorial.arrowTarget (none) 0\n"
                            "screenshot " +
                            (dir / "story.png").string() +
                            "\n"
                            "autotap Story(Clone)/Window/ClickZone\n"
                            "waittappable Lobby/RaceButton 30\n"
                            "screenshot " +
                            (dir / "lobby.png").string() +
                            "\n" RACING_LOBBY_RACE RACING_BACK_TO_LOBBY
                            "wait 3\n"
                            "waittappable Lobby/RaceButton 30\n"
                            "screenshot " +
                            (dir / "back.png").string() + "\n",
                        6000, 0.05, "de_DE.UTF-8");
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_FALSE(run.state.contains("tutorial")) << "no first-run tutorial for a returning player";
  EXPECT_EQ(run.state["story"]["present"], true);
  EXPECT_GE(run.state["story"]["episodeStage"].get<int>(), 2) << run.state["story"].dump();
  EXPECT_EQ(run.state["lastRace"]["mode"], "Campaign");
  // The line as the player saw it: the bubble between the two speakers.
  Screenshot shot;
  ASSERT_TRUE(shot.Read(dir / "story.png"));
  auto bubble = shot.At(400, 620);
  EXPECT_TRUE(bubble[0] > 200 && bubble[1] > 200 && bubble[2] > 190)
      << bubble[0] << "," << bubble[1] << "," << bubble[2];
}

/// The tutorial's arrow: bright yellow to orange, nothing blue in it.
bool IsPointer(const std::array<int, 3>& c) { return c[0] > 220 && c[1] > 150 && c[2] < 150 && c[0] - c[2] > 100; }

/// A picture of the road and, when it should show the tutorial's arrow, a point on the arrow
/// (screen pixels, y down, about 40 pixels from the tip that touches the control).
struct Shot {
  std::string file;
  int x = -1, y = -1;
};

/// A new install follows the arrows along the whole road as the shipped tables and the story give
/// it: the first race, the first campaign race, a first part, the lost race, the skins, the swamp
/// car and the snow car with their campaign choices and the quests, quitting and starting again
/// once inside every stage; it wanders into the garage in stage 2, leaves the campaign race from
/// the pause, takes the quick start into the campaign once, builds the first part by way of the
/// lobby's garage tile and quits right after, and continues past the skin's popup instead of
/// opening it.
class WholeRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = DevServerProcess::MakeTempDir();
    ASSERT_TRUE(server.Start());
  }

  /// One start of the game with frames of 0.05 s; the story's lines are tapped through as they come.
  GameRun Play(const std::string& script, int frames) {
    const std::string standing = "autotap " + kDialogue + "\n";
    const std::string whole = script.rfind(standing, 0) == 0 ? script : standing + script;
    // Each start's script stays beside its pictures, so that the road can be played again in a window.
    std::ofstream(dir / ("start" + std::to_string(++starts) + ".txt")) << whole;
    return RunGame(server, dir, whole, frames, 0.05);
  }
  /// Waits for the arrow on the control, takes a picture (with the arrow at that point when one is
  /// given) and taps the control.
  std::string Follow(const std::string& target, const std::string& picture = "", int x = -1, int y = -1) {
    return ArrowOn(target, picture, x, y) + "waittappable " + target + " 5\ntap " + target + "\n";
  }
  std::string ArrowOn(const std::string& target, const std::string& picture = "", int x = -1, int y = -1) {
    std::string s = "waitstate tutorial.arrowTarget " + target + " 30\n";
    if (!picture.empty()) {
      shots.push_back({picture, x, y});
      // The arrow shows after its step's delay and pulses; the picture waits for it to settle.
      s += "wait 1\nscreenshot " + (dir / picture).string() + "\nwaitstate tutorial.arrowTarget " + target + " 5\n";
    }
    return s;
  }
  std::string Picture(const std::string& picture) {
    shots.push_back({picture});
    return "screenshot " + (dir / picture).string() + "\n";
  }
  /// A campaign race from its line-up, on the gas, to the finish window's next.
  static std::string Race() {
    return "waittappable " + kLineUp + " 30\ntap " + kLineUp + "\nwait 2\nexpect inactive " + kSkip +
           "\nhold gas 75\nwaittappable " + kFinish + " 30\ntap " + kFinish + "\n";
  }
  static bool At(const GameRun& r, int stage, int step) {
    return r.state["tutorial"]["stage"] == stage && r.state["tutorial"]["step"] == step;
  }
  static std::string Where(const GameRun& r) { return r.state["tutorial"].dump(); }
  std::string Log() const { return "see " + (dir / "game.log").string(); }

  static inline const std::string kDialogue = "Story(Clone)/Window/ClickZone";
  static inline const std::string kFinish = "CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton";
  static inline const std::string kSkip = "SkinTutorialCanv(Clone)/SkipButton";
  static inline const std::string kLineUp = "CompaignPrepareStartCanv(Clone)/Panel/StartButton";
  static inline const std::string kBlock = "Workspace/UI/Content/CarUpgrade/";
  static inline const std::string kPartPanel = kBlock + "Panels/PartCraftPanel/";
  static inline const std::string kSkins = "Workspace/UI/Skins/List/Viewport/Content/";
  static inline const std::string kSkinPopup = "PopupOpenNewContent/Panel/Buttons/";
  static inline const std::string kNewCar = "PopupNewcarOpen/Panel/TakeButton";
  static inline const std::string kWinTake = "WinReward/Panel/TakeButton";

  fs::path dir;
  DevServerProcess server;
  std::vector<Shot> shots;
  int starts = 0;
};

TEST_F(WholeRoad, ANewPlayerFollowsTheArrowsThroughEveryStageWithARestartInEachAndTheDetours) {
  // Stage 0: the first race, straight from start-up; the game is quit while it runs.
  GameRun run = Play(kAcceptTerms +
                         "waittappable TutorPrepareStartCanv(Clone)/Panel/StartButton 40\n"
                         "tap TutorPrepareStartCanv(Clone)/Panel/StartButton\n"
                         "hold gas 5\n",
                     3000);
  ASSERT_EQ(run.exitCode, 0) << Log();
  EXPECT_TRUE(At(run, 0, 0)) << Where(run);

  // Stage 0 again: the race starts over, is won, and the win screen's take waits. Quit there.
  run = Play(
      "waittappable TutorPrepareStartCanv(Clone)/Panel/StartButton 40\n"
      "tap TutorPrepareStartCanv(Clone)/Panel/StartButton\n"
      "hold gas 75\n"
      "waittappable " +
          kFinish + " 30\ntap " + kFinish + "\n" + ArrowOn(kWinTake, "s1_win.png", 845, 550),
      6000);
  ASSERT_EQ(run.exitCode, 0) << Log();
  EXPECT_TRUE(At(run, 1, 0)) << Where(run);

  // Stage 1 resumed: its restore passes the take, and stage 2 points at the campaign. The player
  // wanders into the garage first, whose arrow stands on its Back item, back to the lobby's
  // campaign button; then
  // level 1 is started and left from the pause. Back in the lobby the arrow leads into level 1
  // again, and the tutorial still waits for a won race. Quit on the campaign screen.
  run = Play(ArrowOn("Lobby/CampaignButton", "s2_lobby.png", 395, 300) +
                 "tap Lobby/GarageButton\n"
                 "waittappable Garage/Cars/Viewport/Content/Car1 10\n" +
                 ArrowOn("Garage/TopLeftPanel/BackItem", "s2_garage.png") +
                 "follow tutorial.arrowTarget Lobby/CampaignButton 30\n" + Follow("Lobby/CampaignButton") +
                 Follow("Compaingns/ContinueButton", "s2_path.png", 640, 565) +
                 Follow("SelectCar/StartButton", "s2_selectcar.png", 1100, 535) + "waittappable " + kLineUp +
                 " 30\ntap " + kLineUp +
                 "\nhold gas 6\n"
                 "key escape\n"
                 "waittappable PausePanelCanv(Clone)/Panel/ExitButton 5\n"
                 "tap PausePanelCanv(Clone)/Panel/ExitButton\n"
                 "waittappable PausePanelCanv(Clone)/Confirm/Panel/YesButton 5\n"
                 "tap PausePanelCanv(Clone)/Confirm/Panel/YesButton\n" +
                 Follow("Lobby/CampaignButton", "s2_left_lobby.png", 395, 300) + "waitstate tutorial.step 3 0\n" +
                 ArrowOn("Compaingns/ContinueButton", "s2_left_path.png", 640, 565) + "waitstate tutorial.step 3 0\n",
             8000);
  ASSERT_EQ(run.exitCode, 0) << Log();
  EXPECT_TRUE(At(run, 2, 3)) << Where(run);
  EXPECT_EQ(Requests(server).value("/mission/finish", 0), 0) << "a race left from the pause sends no result";

  // Stage 2 again from its start, this time through the lobby's quick start, which opens the
  // campaign too: level 1 is won; stage 3 leads to the garage. Quit at the car.
  run = Play(ArrowOn("Lobby/CampaignButton") + "waittappable Lobby/Pages/Home/QuickStartButton 5\n" +
                 "tap Lobby/Pages/Home/QuickStartButton\n" + Follow("Compaingns/ContinueButton") +
                 Follow("SelectCar/StartButton") +
                 Race() + Follow(kWinTake, "s2_win.png", 845, 550) +
                 Follow("Compaingns/TopLeftPanel/GarageItem", "s3_campaign.png", 85, 120) +
                 ArrowOn("Garage/Cars/Viewport/Content/Car1", "s3_garage.png", 130, 205),
             12000);
  ASSERT_EQ(run.exitCode, 0) << Log();
  EXPECT_TRUE(At(run, 3, 1)) << Where(run);
  EXPECT_EQ(run.state["lastRace"]["place"], 1) << run.state["lastRace"].dump();

  // Stage 3 again: its first step opens the campaign screen. The player goes his own way: the
  // campaign's Close, the lobby's garage tile (the arrow then on the car), the car, its first
  // slot and the build, with the arrow a step ahead of him; he quits as soon as the part is built.
  run = Play(ArrowOn("Compaingns/TopLeftPanel/GarageItem", "s3_campaign_again.png", 85, 120) +
                 "expect inactive Lobby\ntap Compaingns/CloseButton\n" + ArrowOn("Lobby/CampaignButton") +
                 "waittappable Lobby/GarageButton 5\ntap Lobby/GarageButton\n" +
                 Follow("Garage/Cars/Viewport/Content/Car1", "s3_garage_own_way.png", 130, 205) +
                 Follow(kBlock + "Parts/Part1", "s3_workspace.png", 160, 295) +
                 Follow(kPartPanel + "UpButton", "s3_part.png", 1090, 530) +
                 "waitstate tutorial.stage 4 10\nwaitframes 60\n",  // the analytics go out once a second
             4000);
  ASSERT_EQ(run.exitCode, 0) << Log();
  EXPECT_TRUE(At(run, 4, 0)) << Where(run);
  EXPECT_EQ(Requests(server).value("/user/car/slotfill", 0), 1);

  // Stage 4 on a new start: the workspace opens on car 1 without the built slot's panel, the
  // arrow on the quick start, and leads on into the lost race. Quit at its lose screen.
  run =
      Play(ArrowOn(kBlock + "QuickStart", "s4_restarted.png", 500, 650) + "expect inactive " + kBlock +
               "Panels/PartCraftPanel\n" + Follow(kBlock + "QuickStart") + Follow("Compaingns/ContinueButton") + Follow("SelectCar/StartButton") +
               "waittappable " + kLineUp + " 30\ntap " + kLineUp + "\nwait 3\nexpect inactive " + kSkip +
               "\nexpect active SkinTutorialCanv(Clone)/Stage5/CloseLose/Pointer/RaceHint\n" + Picture("s5_race.png") +
               "hold gas 25\n"  // on the gas all the way: the tank gives out long before the line
               "waittappable " +
               kFinish + " 120\nexpect text CompaignRaceFinishCanv(Clone)/Panel/First/Reason \"Out of fuel\"\ntap " +
               kFinish + "\n" + ArrowOn("LooseReward/Panel/CloseButton", "s5_lose.png", 1045, 45),
           30000);
  ASSERT_EQ(run.exitCode, 0) << Log();
  EXPECT_TRUE(At(run, 5, 0)) << Where(run);
  EXPECT_EQ(run.state["lastRace"]["place"], 4) << run.state["lastRace"].dump();

  // Stage 5 again: its restore passes the lose screen; stage 6 shows the skin in the new-content
  // popup: car 1 in its first skin. The player continues past it instead of opening it, and the
  // tutorial hands over to the skins item. Quit.
  run = Play(
      "waittappable " + kSkinPopup + "ContinueButton 30\nwait 1\nexpect active PopupOpenNewContent/Panel/Skin/Car\n" +
          Picture("s6_popup.png") + "tap " + kSkinPopup + "ContinueButton\nwait 2\n" + Picture("s6_continued.png"),
      3000);
  ASSERT_EQ(run.exitCode, 0) << Log();
  EXPECT_TRUE(At(run, 6, 1)) << Where(run);
  EXPECT_EQ(run.state["newContent"]["carId"], 1) << run.state["newContent"].dump();

  // Stage 6 again: the popup once more, opened this time; the skin is the player's (no padlock),
  // a tap shows it on the stand and Equip puts it on; then the quick start and level 2, which is
  // quit while it runs (stage 7 began at its start).
  run = Play("waittappable " + kSkinPopup + "OpenButton 30\nwait 1\ntap " + kSkinPopup + "OpenButton\n" +
                 Follow("Workspace/UI/TopRightPanel/SkinsItem", "s6_skins_item.png", 810, 142) + "waitactive " +
                 kSkins + "Skin1 10\nexpect inactive " + kSkins + "Skin1/Lock\n" +
                 Follow(kSkins + "Skin1", "s6_skin.png", 1238, 305) + "wait 1\n" + Picture("s6_stand.png") +
                 Follow("Workspace/UI/Skins/EquipButton", "s6_equip.png", 1030, 529) + Follow(kBlock + "QuickStart") +
                 Follow("Compaingns/ContinueButton") + Follow("SelectCar/StartButton") + "waittappable " + kLineUp +
                 " 30\ntap " + kLineUp + "\nhold gas 5\n",
             8000);
  ASSERT_EQ(run.exitCode, 0) << Log();
  EXPECT_TRUE(At(run, 7, 0)) << Where(run);
  EXPECT_EQ(Requests(server).value("/user/car/setskin", 0), 1);

  // Stage 7 after a restart with nothing of it done: the arrow leads into level 2 again, whose
  // reward opens the swamp car; its take and the campaign choice end the stage. Level 3's reward
  // then opens the snow car; quit at its popup.
  run = Play(Follow("Lobby/CampaignButton", "s7_lobby.png", 395, 300) + Follow("Compaingns/ContinueButton") +
                 Follow("SelectCar/StartButton") + Race() + Follow(kWinTake, "s7_win.png", 845, 550) +
                 Follow(kNewCar, "s7_newcar.png", 640, 449) + Follow("Compaingns/Title", "s7_campaign.png", 640, 182) +
                 "waitstate tutorial.stage 8 5\n" + Follow("Compaingns/ContinueButton", "s8_path.png", 640, 565) +
                 Follow("SelectCar/StartButton") + Race() + Follow(kWinTake, "s8_win.png", 845, 550) +
                 ArrowOn(kNewCar, "s8_newcar.png", 640, 449),
             20000);
  ASSERT_EQ(run.exitCode, 0) << Log();
  EXPECT_TRUE(At(run, 8, 0)) << Where(run);
  const engine::Json& race = run.state["lastRace"];
  EXPECT_EQ(race["place"], 1) << race.dump();
  if (race["carID"] == 1) {
    EXPECT_EQ(race["car"]["skin"], 1) << "car 1 races in the skin it wears";
  }

  // Stage 8 after a restart: the snow car's popup comes at start-up; its take, the campaign choice
  // and the campaign's quests item finish the tutorial.
  run =
      Play(Follow(kNewCar, "s8_newcar_again.png", 640, 449) + Follow("Compaingns/Title", "s8_campaign.png", 640, 182) +
               Follow("Compaingns/TopLeftPanel/QuestItem", "s8_quests.png", 235, 120) + "waitframes 60\n",
           3000);
  ASSERT_EQ(run.exitCode, 0) << Log();
  EXPECT_EQ(run.state["tutorial"]["complete"], true) << Where(run);
  std::map<int, int> stars;
  for (auto& c : run.state["workshop"]["cars"]) stars[c["id"].get<int>()] = c["stars"].get<int>();
  EXPECT_EQ(stars[6], 3) << "the swamp car is the player's";
  EXPECT_EQ(stars[2], 1) << "and so is the snow car";

  engine::Json events = ServerControl(server)["analytics"];
  for (int stage = 0; stage <= 8; ++stage)
    EXPECT_TRUE(Has(events, "loader6_hardtutor_stage" + std::to_string(stage))) << stage;
  EXPECT_TRUE(Has(events, "workspace_craftpart")) << "a new player can build the first part";
  EXPECT_TRUE(Has(events, "loader6_hardtutor_finish"));
  for (const Shot& s : shots) {
    Screenshot picture;
    ASSERT_TRUE(picture.Read(dir / s.file)) << s.file;
    if (s.x < 0) continue;
    auto c = picture.At(s.x, s.y);
    EXPECT_TRUE(IsPointer(c)) << s.file << ": " << c[0] << "," << c[1] << "," << c[2];
  }
  // The first win screen's right half holds its reward, not an empty black box.
  Screenshot win;
  ASSERT_TRUE(win.Read(dir / "s1_win.png"));
  EXPECT_LT(win.RowShare(360, 700, 1200, [](const std::array<int, 3>& c) { return c[0] + c[1] + c[2] < 40; }), 0.5);
  // The lost race: its caption over the track.
  Screenshot lost;
  ASSERT_TRUE(lost.Read(dir / "s5_race.png"));
  EXPECT_GT(lost.RowShare(104, 220, 1060, [](const std::array<int, 3>& c) { return c[0] + c[1] + c[2] < 300; }), 0.5)
      << "the caption's dark band";
  // The skin's popup and the stand show car 1 in its first skin: blue, where the car's own look is red.
  auto blue = [](const std::array<int, 3>& c) { return c[2] > 120 && c[2] > c[0] + 60; };
  Screenshot popup, stand;
  ASSERT_TRUE(popup.Read(dir / "s6_popup.png"));
  EXPECT_GT(popup.RowShare(300, 500, 780, blue), 0.3) << "the skin in the popup";
  ASSERT_TRUE(stand.Read(dir / "s6_stand.png"));
  EXPECT_GT(stand.RowShare(280, 600, 840, blue), 0.3) << "the skin on the stand";
  // The skip button is drawn low on the right, clear of the currency bar at the top.
  Screenshot lobby;
  ASSERT_TRUE(lobby.Read(dir / "s2_lobby.png"));
  auto gold = lobby.At(1120, 48);
  EXPECT_TRUE(gold[0] > 200 && gold[1] > 180 && gold[2] < 90) << "the gold icon is uncovered";
}

}  // namespace
