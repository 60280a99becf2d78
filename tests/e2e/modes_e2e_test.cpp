// Every mode through the racing binary against the stand-in, started from its lobby button: the
// event and marathon races run with their own manager and windows and send their own start and
// finish (the tournament's race starts from its own screen, tournament_e2e_test.cpp); the
// tutorial's fast race runs with its manager and sends nothing; the playback of a recorded run
// goes at once, without the player's car and without requests.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

struct ModeRun {
  const char* name;
  const char* script;
  /// The mode's name in the state ("race" while it runs, "lastRace" after the player's finish).
  const char* mode;
  /// Start and finish requests the race makes (0 for the modes that send nothing).
  int requests;
  /// The run ends back in the lobby (scene 1) or still racing (scene 2).
  int endScene;
};

// A standard race: its lobby button, the preparation window's start, the gas held to the line,
// the finish window's next button, back in the lobby.
#define STANDARD_RACE(button)                                               \
  "waittappable Lobby/" button                                              \
  " 30\n"                                                                   \
  "tap Lobby/" button                                                       \
  "\n"                                                                      \
  "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"     \
  "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"                 \
  "hold gas 75\n"                                                           \
  "waittappable CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 30\n" \
  "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n" RACING_BACK_TO_LOBBY

const ModeRun kModes[] = {
    {"Event", STANDARD_RACE("EventButton"), "Event", 1, 1},
    {"Marathon",
     "waittappable Lobby/MarathonButton 30\n"
     "tap Lobby/MarathonButton\n"
     "waittappable MarathoneCanv(Clone)/Panel/StartButton 30\n"
     "tap MarathoneCanv(Clone)/Panel/StartButton\n"
     "hold gas 75\n"
     "waittappable MarathoneCanv(Clone)/Panel/Second/NextButton 30\n"
     "tap MarathoneCanv(Clone)/Panel/Second/NextButton\n" RACING_BACK_TO_LOBBY,
     "Marathon", 1, 1},
    {"Tutorial",
     "waittappable Lobby/TutorialRaceButton 30\n"
     "tap Lobby/TutorialRaceButton\n"
     "waittappable TutorPrepareStartCanv(Clone)/Panel/StartButton 30\n"
     "tap TutorPrepareStartCanv(Clone)/Panel/StartButton\n"
     "hold gas 75\n"
     "waittappable CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 30\n"
     "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n" RACING_BACK_TO_LOBBY,
     "Tutorial", 0, 1},
    {"Playback",
     "waittappable Lobby/PlaybackButton 30\n"
     "tap Lobby/PlaybackButton\n"
     "wait 20\n"
     "quit\n",
     "Playback", 0, 2},
};

int RaceRequests(const engine::Json& requests) {
  return requests.value("/mission/init", 0) + requests.value("/mission/finish", 0);
}

class ModesE2E : public ::testing::TestWithParam<ModeRun> {};

}  // namespace

TEST_P(ModesE2E, TheModeRunsWithItsOwnManagerAndRequests) {
  const ModeRun& m = GetParam();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  const int before = RaceRequests(Requests(server));

  GameRun run = RunGame(server, dir, m.script, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["scene"], m.endScene) << run.state.dump();
  const engine::Json requests = Requests(server);
  if (m.requests > 0) {
    EXPECT_EQ(requests.value("/mission/init", 0), m.requests) << requests.dump();
    EXPECT_EQ(requests.value("/mission/finish", 0), m.requests) << requests.dump();
  } else {
    EXPECT_EQ(RaceRequests(requests), before) << "the mode sends nothing: " << requests.dump();
  }

  if (m.endScene == 2) {
    // Still racing: the one recorded car drives, and the display follows it in the player's
    // place (its dashboard, progress dot and clock), though nobody drives it.
    const engine::Json& race = run.state["race"];
    EXPECT_EQ(race.value("mode", ""), m.mode) << race.dump();
    ASSERT_TRUE(race.contains("cars") && race["cars"].size() == 1u) << race.dump();
    for (const auto& car : race["cars"]) {
      EXPECT_TRUE(car.value("isUser", false)) << race.dump();
      EXPECT_GT(car.value("travelled", 0.0), 20.0) << race.dump();
    }
    return;
  }
  const engine::Json& last = run.state["lastRace"];
  EXPECT_EQ(last.value("mode", ""), m.mode) << last.dump();
  EXPECT_GE(last.value("place", 0), 1) << last.dump();
  EXPECT_GT(last.value("timeMs", 0), 10000) << last.dump();
  EXPECT_EQ(last.value("resultSent", false), m.requests > 0) << last.dump();
}

INSTANTIATE_TEST_SUITE_P(Modes, ModesE2E, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });
