// Players made by the stand-in's presets, through the racing binary: a player whose main campaign
// has passed a mode's unlock level finds that lobby button open and the later ones locked, and at
// the last unlock (120) races the open level after it; a player part-way through the first-run
// tutorial resumes at the stage the device keeps.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

struct ModeButton {
  const char* path;
  int unlockLevel;  ///< the main campaign level whose pass opens it
  const char* tab;  ///< the lobby page it is on ("" for the lobby itself)
};

const ModeButton kButtons[] = {
    {"Lobby/HeroicButton", 8, ""},
    {"Lobby/Pages/PVP/FriendsButton", 15, "PVPTab"},
    {"Lobby/Pages/Game/MarathonButton", 20, "GameTab"},
    {"Lobby/Pages/PVP/AutoraceButton", 30, "PVPTab"},
    {"Lobby/Pages/Game/Event1Button", 40, "GameTab"},
    {"Lobby/Pages/Game/Event2Button", 80, "GameTab"},
    {"Lobby/Pages/PVP/TournamentButton", 120, "PVPTab"},
};

// Shows each page and expects every button on it locked or open for this campaign progress.
std::string LockChecks(int passed) {
  std::string script;
  for (const char* tab : {"", "GameTab", "PVPTab"}) {
    if (*tab) script += std::string("tap Lobby/Tabs/") + tab + "\nwait 1\n";
    for (const ModeButton& b : kButtons) {
      if (std::string(b.tab) != tab) continue;
      script += std::string("expect active ") + b.path + "\n";
      script += std::string(passed >= b.unlockLevel ? "expect inactive " : "expect active ") + b.path + "/Lock\n";
    }
  }
  return script + "tap Lobby/Tabs/HomeTab\nwait 1\n";
}

// The campaign button, the path's continue button to the open level, and that level's race on the
// gas pedal, won and its reward taken.
const char* const kOpenLevelRace =
    "tap Lobby/CampaignButton\n"
    "waittappable Compaingns/ContinueButton 10\n"
    "tap Compaingns/ContinueButton\n"
    "waittappable SelectCar/StartButton 10\n"
    "expect text SelectCar/Title \"Poziom 121\"\n"  // the returning player plays in Polish
    "tap SelectCar/StartButton\n" RACING_LINEUP_RACE
    "waittappable WinReward/Panel/TakeButton 30\n"
    "tap WinReward/Panel/TakeButton\n"
    "wait 2\n";

class PresetsE2E : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(PresetsE2E, TheLobbysModesOpenAtTheirCampaignLevels) {
  const int passed = GetParam();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {.campaignLevel = passed}));
  // At the last unlock the open level after it is raced too, from the campaign's path.
  const bool race = passed == 120;
  const std::string script =
      "waittappable Lobby/CampaignButton 30\n"
      "wait 1\n" +
      LockChecks(passed) + (race ? kOpenLevelRace : "");
  GameRun run = RunGame(server, dir, script, race ? 3000 : 600, race ? 0.1 : 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json& player = run.state["player"];
  if (!race) {
    EXPECT_EQ(player.value("campaignOpenLevel", 0), passed + 1) << player.dump();
    return;
  }
  // Alone on the level's map, the player wins level 121 and the next one opens.
  EXPECT_EQ(run.state["lastRace"].value("place", 0), 1) << run.state["lastRace"].dump();
  EXPECT_EQ(run.state["lastRace"].value("mapID", 0), 1) << "level 121 races on map 1";
  EXPECT_EQ(player.value("campaignOpenLevel", 0), 122) << player.dump();
  EXPECT_EQ(player.value("fuel", 0), 30 - 8) << "level 121 costs 8 fuel: " << player.dump();
  const engine::Json requests = Requests(server);
  EXPECT_EQ(requests.value("/mission/init", 0), 1) << requests.dump();
  EXPECT_EQ(requests.value("/mission/finish", 0), 1) << requests.dump();
}

INSTANTIATE_TEST_SUITE_P(CampaignLevels, PresetsE2E, ::testing::Values(8, 30, 120),
                         [](const auto& info) { return "Passed" + std::to_string(info.param); });

TEST(PresetsE2E, ATutorialStageOnTheDeviceIsWhereTheTutorialResumes) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {.tutorialDone = false, .tutorialStage = 1}));
  // No first-run race: the menu, with the tutorial's stage 2 pointing at the campaign.
  GameRun run = RunGame(server, dir,
                        "waittappable Lobby/CampaignButton 30\n"
                        "waittappable SkinTutorialCanv(Clone)/SkipButton 10\n",
                        1200, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["scene"], 1);
  EXPECT_EQ(run.state["tutorial"]["stage"], 2) << run.state["tutorial"].dump();
  EXPECT_EQ(run.state["tutorial"]["saved"], 1);
  EXPECT_EQ(run.state["tutorial"]["complete"], false);
}
