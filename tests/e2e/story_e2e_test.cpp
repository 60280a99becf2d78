// The dialogue story through the racing binary against the stand-in: a returning player whose
// story is not over meets its first episode once the lobby has opened after loading; its lines
// type out, a tap completes a line and the next moves on, and the season and next episode are
// saved at each line; a restart waits for the next episode; the other A/B group meets other
// characters; and the end of the last season reaches the stand-in's settings record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kWindow = "Story(Clone)/Window";
const std::string kBody = kWindow + "/Body";
const std::string kTap = "tap " + kWindow + "/ClickZone\n";

/// A returning player in English whose story is not over.
PlayerPreset StoryPlayer() {
  PlayerPreset p;
  p.storyDone = false;
  p.language = 1;
  return p;
}

void SetStory(const fs::path& dir, int season, int episode) {
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  engine::Prefs::SetInt("story_campaign", season);
  engine::Prefs::SetInt("story_episode", episode);
  engine::Prefs::Close();
}

std::pair<int, int> SavedStory(const fs::path& dir) {
  EXPECT_TRUE(engine::Prefs::Open(dir / "data"));
  std::pair<int, int> saved{engine::Prefs::GetInt("story_campaign", -1), engine::Prefs::GetInt("story_episode", -1)};
  engine::Prefs::Close();
  return saved;
}

bool Blue(std::array<int, 3> c) { return c[2] > 120 && c[2] > c[0] + 60 && c[2] > c[1] + 10; }
bool Red(std::array<int, 3> c) { return c[0] > 140 && c[0] > c[1] + 80 && c[0] > c[2] + 80; }
/// The right-hand character's green shirt, greyed to half while the left one speaks.
bool DimGreen(std::array<int, 3> c) { return c[1] > 50 && c[1] < 110 && c[1] > c[0] + 30 && c[1] > c[2] + 15; }

TEST(StoryE2E, TheFirstEpisodePlaysInTheLobbyAndARestartWaitsForTheNext) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, StoryPlayer()));
  GameRun run =
      RunGame(server, dir,
              "waitactive " + kBody + " 30\n" +
                  "waitframes 4\n"
                  "state " +
                  (dir / "typing.json").string() + "\n" + kTap +
                  "waitframes 12\n"  // the window's side change has settled
                  "expect text " +
                  kBody + "/Bubble/Message \"Welcome to the track! I'm Anna, I keep the cars in one piece.\"\n" +
                  "expect text " + kBody + "/Bubble/NameRoot/Name \"Anna\"\n" + "expect active " + kBody +
                  "/Bubble/Tap\n"
                  "screenshot " +
                  (dir / "line.png").string() + "\n" + kTap + "waitframes 2\n" + kTap +
                  "waitframes 2\n"
                  "expect text " +
                  kBody + "/Bubble/NameRoot/Name \"James\"\n" + "expect text " + kBody +
                  "/Bubble/Message \"And I'm James. I'll be the one in your mirror... for a moment.\"\n",
              3000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  // Halfway through typing the first line: the whole line is known, part of it shown.
  engine::Json typing = ReadJsonFile(dir / "typing.json")["story"];
  EXPECT_EQ(typing["present"], true);
  EXPECT_EQ(typing["isActiveDialogue"], true);
  EXPECT_EQ(typing["typing"], true);
  EXPECT_EQ(typing["campaign"], 1);
  EXPECT_EQ(typing["episodeStage"], 1);
  // Saved at the line: season 1, and the episode after the one on screen.
  EXPECT_EQ(SavedStory(dir), std::make_pair(1, 1));

  // The line as the player saw it: Anna lit on the left (blue shirt, red hair), James greyed on
  // the right, the bubble between them.
  Screenshot shot;
  ASSERT_TRUE(shot.Read(dir / "line.png"));
  auto at = [&](int x, int y) { return shot.At(x * shot.width / 1280, y * shot.height / 720); };
  EXPECT_TRUE(Blue(at(155, 690))) << at(155, 690)[0] << "," << at(155, 690)[1] << "," << at(155, 690)[2];
  EXPECT_TRUE(Red(at(95, 480))) << at(95, 480)[0] << "," << at(95, 480)[1] << "," << at(95, 480)[2];
  EXPECT_TRUE(DimGreen(at(1125, 690))) << at(1125, 690)[0] << "," << at(1125, 690)[1] << "," << at(1125, 690)[2];
  auto bubble = at(400, 620);
  EXPECT_TRUE(bubble[0] > 200 && bubble[1] > 200 && bubble[2] > 190)
      << bubble[0] << "," << bubble[1] << "," << bubble[2];

  // The run ended in the middle of the episode: the next start waits for the next one (a
  // campaign race won), with nothing over the lobby.
  GameRun again = RunGame(server, dir,
                          "waittappable Lobby/RaceButton 30\n"
                          "waitframes 20\n"
                          "expect inactive " +
                              kBody + "\n",
                          2000, 0.05);
  ASSERT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json& story = again.state["story"];
  EXPECT_EQ(story["present"], true);
  EXPECT_EQ(story["waiting"], true);
  EXPECT_EQ(story["episodeStage"], 2);
  EXPECT_EQ(story["isActiveDialogue"], false);
  EXPECT_EQ(SavedStory(dir), std::make_pair(1, 1));
}

TEST(StoryE2E, TheOtherGroupMeetsKrisAloneFirst) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(Control(server, {{"abTestId", "17_01"}}));
  ASSERT_TRUE(MakePlayer(server, dir, StoryPlayer()));
  GameRun run = RunGame(server, dir,
                        "waitactive " + kBody + " 30\n" + kTap + "waitframes 2\n" + "expect text " + kBody +
                            "/Bubble/Message \"Hey, new driver! I'm Kris. First race nerves?\"\n" + "expect active " +
                            kBody + "/RightPerson\n" + "expect inactive " + kBody + "/LeftPerson\n",
                        2000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
}

TEST(StoryE2E, TheEndOfTheLastSeasonCompletesTheStoryOnTheServer) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, StoryPlayer()));
  SetStory(dir, 2, 0);  // the last season's only episode is next
  GameRun run = RunGame(server, dir,
                        "waitactive " + kBody + " 30\n" + kTap + "waitframes 2\n" + kTap + "waitframes 2\n" + kTap +
                            "waitframes 2\n" + kTap +
                            "waitframes 60\n"  // the closing animation, then the settings go out
                            "expect inactive Story(Clone)\n"
                            "waittappable Lobby/RaceButton 10\n",
                        2000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["story"]["present"], false);
  EXPECT_EQ(run.state["story"]["complete"], true);
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  const std::string clientId = engine::Prefs::GetString("DesktopClientId");
  engine::Prefs::Close();
  EXPECT_NE(StoredSettings(server, clientId).find(R"("isHardStoryComplete":true)"), std::string::npos)
      << StoredSettings(server, clientId);
  // The next season was looked for and saved before the story ended.
  EXPECT_EQ(SavedStory(dir), std::make_pair(3, 0));
}

}  // namespace
