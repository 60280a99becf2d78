// The developer builds' tools through the racing binary: the race launcher starts a race against
// its recorded opponent without the menu, the playback launcher replays the recording, an unknown
// scene is refused, the car editor on the garage sets a car on a stand-in started for developers,
// and a stand-in started without that refuses the request.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

#if RACING_DEVELOPER

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// Returns the whole file as one string, or an empty string when it can't be opened. A search that
// expects text then fails as it should, but a search that expects text to be absent would pass on
// a missing log, so such a check needs a positive one beside it.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Logs in a new player on the stand-in; the token and account id.
std::pair<std::string, int> Login(const DevServerProcess& server) {
  // Talks to the server directly over the loopback address, without the game, on the port this
  // server instance reports.
  httplib::Client http("127.0.0.1", server.Port());
  auto init = http.Post(
      "/user/init?apk=123",
      httplib::MultipartFormDataItems{{"Gaid", "dev-e2e-player", "", ""}, {"LT", "x", "", ""}, {"Data", "{}", "", ""}});
  // The result is empty when no answer came at all, so it is tested before the status is read.
  // Either failure returns an empty token and id 0, and the caller has to check the token.
  if (!init || init->status != 200) return {};
  auto j = engine::Json::parse(init->body, nullptr, false);
  // A missing field falls back to the same values as a failed request, so an answer without "t"
  // also reads as no login.
  return {j.value("t", ""), j.value("aid", 0)};
}

}  // namespace

// No player is prepared here, and the script starts at the line-up's start button with no lobby
// step before it. The log then shows that the opponent's track was read and that no login was
// sent.
TEST(DeveloperE2E, TheRaceLauncherRacesTheRecordedOpponentWithoutTheMenu) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  const std::string shot = (dir / "race.png").string();
  GameRun run = RunGame(server, dir,
                        "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
                        "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
                        "hold gas 6\n"
                        "screenshot " +
                            shot + "\n",
                        600, 0.05, "en_US.UTF-8", "--scene RaceLauncher");
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  // The race scene; the menu reports 1.
  EXPECT_EQ(run.state["scene"], 2);
  const std::string log = Read(dir / "game.log");
  // Also proves that the log was really read, which the absence check below relies on.
  EXPECT_NE(log.find("deserialize "), std::string::npos) << "the opponent's track was not read";
  EXPECT_EQ(log.find("/user/init"), std::string::npos) << "no login without the menu";
  Screenshot s;
  ASSERT_TRUE(s.Read(shot));
  // Both racers' titles in white over the sky.
  int white = 0;
  // Only the second quarter from the top is scanned, over the full width: in a picture 720 high,
  // rows 180 to 359.
  for (int y = s.height / 4; y < s.height / 2; ++y)
    for (int x = 0; x < s.width; ++x) {
      auto p = s.At(x, y);
      // Adds 1 when all three channels are above 235, so a bright but tinted pixel such as 255,
      // 255, 200 doesn't count.
      white += p[0] > 235 && p[1] > 235 && p[2] > 235;
    }
  EXPECT_GT(white, 200) << "no racer titles on screen";
}

// Both runs share one server and one directory, so the first run's log is checked before the
// second run starts.
TEST(DeveloperE2E, ThePlaybackLauncherReplaysTheRecordingAndAnUnknownSceneIsRefused) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // The script only waits: the replay has to start without a tap.
  GameRun run = RunGame(server, dir, "wait 4\n", 300, 0.05, "en_US.UTF-8", "--scene PlaybackLauncher");
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["scene"], 2);
  EXPECT_NE(Read(dir / "game.log").find("deserialize "), std::string::npos);

  GameRun bad = RunGame(server, dir, "wait 1\n", 50, 0.05, "en_US.UTF-8", "--scene Nowhere");
  // Non-fatal, so the message in the log is still checked when the exit code differs.
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(Read(dir / "game.log").find("no scene named Nowhere"), std::string::npos);
}

// Drives the editor through its buttons and checks three results: the panel closed after saving,
// the server got one request, and the game's own state holds the new level.
TEST(DeveloperE2E, TheCarEditorOnTheGarageSetsTheCarOnADeveloperStandIn) {
  DevServerProcess server;
  DevServerProcess::Options options;
  // Without this argument the server answers the save with 403, as the last test shows.
  options.extraArgs = {"--developer"};
  ASSERT_TRUE(server.Start(options));
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  const std::string panel = "Garage/DebugSaveCar(Clone)/Panel";
  // Three taps on LevelUp take the car from level 1 to 4, which the script reads off the panel
  // before saving. The frames waited between taps keep them apart as separate presses. After Save
  // the panel must be gone.
  GameRun run = RunGame(server, dir,
                        "waittappable Lobby/GarageButton 30\n"
                        "wait 6\n"
                        "tap Lobby/GarageButton\n"
                        "waittappable Garage/DebugSaveCar(Clone)/DevButton 10\n"
                        "tap Garage/DebugSaveCar(Clone)/DevButton\n"
                        "waitactive " +
                            panel +
                            " 5\n"
                            "tap " +
                            panel +
                            "/LevelUp\n"
                            "waitframes 1\n"
                            "tap " +
                            panel +
                            "/LevelUp\n"
                            "waitframes 1\n"
                            "tap " +
                            panel +
                            "/LevelUp\n"
                            "waitframes 2\n"
                            "expect text " +
                            panel +
                            "/LevelValue \"4\"\n"
                            "tap " +
                            panel +
                            "/Part0\n"
                            "waitframes 1\n"
                            "tap " +
                            panel +
                            "/Part2\n"
                            "waitframes 1\n"
                            "tap " +
                            panel +
                            "/Save\n"
                            "wait 3\n"
                            "expect inactive " +
                            panel + "\n",
                        900, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  // Exactly one: the level and part taps send nothing by themselves, only Save does.
  EXPECT_EQ(Requests(server).value("/test/setcar", 0), 1);
  // Without this flag a car list lacking car 1 would skip the level check and the test would pass.
  bool found = false;
  for (auto& car : run.state["player"]["cars"])
    if (car["id"] == 1) {
      found = true;
      EXPECT_EQ(car["level"], 4);
    }
  EXPECT_TRUE(found) << run.state["player"].dump();
}

// Sends the same logged-in request to a server without the developer argument and to one with it.
// The second pass shows that the request itself is well formed, so the 403 of the first comes from
// the mode alone.
TEST(DeveloperE2E, AStandInStartedForPlayersRefusesTheCarEditor) {
  for (bool developer : {false, true}) {
    SCOPED_TRACE(developer);
    // A fresh server for each pass, so nothing carries over from the other mode.
    DevServerProcess server;
    DevServerProcess::Options options;
    if (developer) options.extraArgs = {"--developer"};
    ASSERT_TRUE(server.Start(options));
    auto [token, aid] = Login(server);
    // Stops here if the login failed, since a refusal for want of a token would say nothing about
    // the mode.
    ASSERT_FALSE(token.empty());
    httplib::Client http("127.0.0.1", server.Port());
    auto r = http.Post("/test/setcar", httplib::MultipartFormDataItems{{"CarID", "1", "", ""},
                                                                       {"CarLevel", "9.0", "", ""},
                                                                       {"CarStars", "2.0", "", ""},
                                                                       {"CarSetLevel", "1.0", "", ""},
                                                                       {"LootMask", "5", "", ""},
                                                                       {"Token", token, "", ""},
                                                                       {"Aid", std::to_string(aid), "", ""}});
    // No answer at all leaves nothing to dereference, so this must precede the status checks.
    ASSERT_TRUE(r);
    if (!developer) {
      EXPECT_EQ(r->status, 403);
      continue;
    }
    // Fatal, because the body is read as a car only after a success.
    ASSERT_EQ(r->status, 200) << r->body;
    auto j = engine::Json::parse(r->body, nullptr, false);
    EXPECT_EQ(j["Car"]["ID"], 1);
    EXPECT_EQ(j["Car"]["Level"], 9);
    // The value posted as LootMask comes back as SlotMask: 5 is 1 + 4, bits 0 and 2.
    EXPECT_EQ(j["Car"]["SlotMask"], 5);
  }
}

#endif  // RACING_DEVELOPER
