// The hard tutorial through the racing binary against the stand-in: a new player goes straight
// into the tutorial race, its finish and the win screen's take complete the first two stages,
// a restart resumes at stage 2 in the menu, and skipping finishes the tutorial on the server.
#include <gtest/gtest.h>

#include <algorithm>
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
                        "screenshot " + (dir / "lineup.png").string() + "\n"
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

}  // namespace
