// Whole-game start-up runs of the racing binary against the stand-in server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/devserver/DevServerProcess.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"

namespace fs = std::filesystem;
using testsupport::DevServerProcess;

namespace {

struct GameRun {
  int exitCode = -1;
  engine::Json state;
};

// Runs the game headless with fixed 20 ms frames for at most `frames` frames.
GameRun RunGame(const DevServerProcess& server, const fs::path& dir, const std::string& script, int frames) {
  fs::path scriptFile = dir / "script.txt";
  std::ofstream(scriptFile) << script;
  fs::path stateFile = dir / "state.json";
  fs::remove(stateFile);
  std::string cmd = "LANG=en_US.UTF-8 " + std::string(RACING_BIN_DIR) + "/racing --headless --fixed-dt 0.02 --frames " +
                    std::to_string(frames) + " --data-dir " + (dir / "data").string() + " --server " + server.Url() +
                    " --script " + scriptFile.string() + " --state " + stateFile.string() + " --log >" +
                    (dir / "game.log").string() + " 2>&1";
  GameRun run;
  int rc = std::system(cmd.c_str());
  run.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::ifstream in(stateFile);
  std::stringstream ss;
  ss << in.rdbuf();
  run.state = engine::Json::parse(ss.str(), nullptr, false);
  return run;
}

// A returning player: consent given and the first-run tutorial done, as the server remembers it.
void MakeReturningPlayer(const DevServerProcess& server, const fs::path& dir) {
  const std::string gaid = "5f0c7a52-8a43-4c1e-9d4e-0d6d2b7c1a11";
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  engine::Prefs::SetInt("TermsOfUse", 1);
  engine::Prefs::SetString("DesktopClientId", gaid);
  engine::Prefs::Close();

  httplib::Client http("127.0.0.1", server.Port());
  auto init = http.Post("/user/init?apk=123", httplib::MultipartFormDataItems{{"Gaid", gaid, "", ""}, {"LT", "x", "", ""}, {"Data", "{}", "", ""}});
  ASSERT_TRUE(init);
  ASSERT_EQ(init->status, 200) << init->body;
  engine::Json j = engine::Json::parse(init->body, nullptr, false);
  ASSERT_TRUE(j.contains("t"));
  std::string extra = R"({"language":10,"isGameRateReady":false,"isHardTutorialComplete":true,"isHardStoryComplete":true,"isSoundOn":true,"isMusicOn":true})";
  auto set = http.Post("/auth/setextra", httplib::MultipartFormDataItems{{"Extra", extra, "", ""},
                                                                          {"Token", j["t"].get<std::string>(), "", ""},
                                                                          {"Aid", std::to_string(j["aid"].get<int>()), "", ""}});
  ASSERT_TRUE(set);
  ASSERT_EQ(set->status, 200) << set->body;
}

class StartupE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = DevServerProcess::MakeTempDir();
  }
  fs::path dir;
  DevServerProcess server;
};

}  // namespace

TEST_F(StartupE2E, NewPlayerAcceptsTermsAndLogsIn) {
  ASSERT_TRUE(server.Start());
  GameRun run = RunGame(server, dir,
                    "waitactive TermsOfUse(Clone)/Panel/OkButton 5\n"
                    "tap TermsOfUse(Clone)/Panel/OkButton\n"
                    "waitframes 200\n",
                    2000);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["network"]["loggedIn"], true);
  // A new player's first-run tutorial takes over the end of loading; the data is all in.
  EXPECT_EQ(run.state["startup"]["state"], "done");
}

TEST_F(StartupE2E, ReturningPlayerReachesTheMenuScene) {
  ASSERT_TRUE(server.Start());
  MakeReturningPlayer(server, dir);
  GameRun run = RunGame(server, dir, "waitframes 400\n", 2000);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["scene"], 1);
  EXPECT_EQ(run.state["network"]["loggedIn"], true);
  EXPECT_EQ(run.state["overlay"]["message"], nullptr);
}

TEST_F(StartupE2E, FailingServerEndsInReconnectAndTheSameRequestGoesThrough) {
  // Five answers of 500 exhaust the retries (1, 2, 4 and 8 s apart); the sixth succeeds.
  DevServerProcess::Options options;
  options.extraArgs = {"--fault", "/userdata/all_gzip=status:500,count=5"};
  ASSERT_TRUE(server.Start(options));
  MakeReturningPlayer(server, dir);
  GameRun run = RunGame(server, dir,
                    "waitactive NotificationCanv(Clone)/Message/Panel/Action 40\n"
                    "expect active NotificationCanv(Clone)/Message/Panel/NoInternet\n"
                    "tap NotificationCanv(Clone)/Message/Panel/Action\n"
                    "waitframes 400\n",
                    6000);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["scene"], 1);
  EXPECT_EQ(run.state["overlay"]["message"], nullptr);
  EXPECT_GE(run.state["time"].get<double>(), 15.0) << "the retries wait 1 + 2 + 4 + 8 s";

  httplib::Client http("127.0.0.1", server.Port());
  auto counts = http.Get("/__control");
  ASSERT_TRUE(counts);
  engine::Json c = engine::Json::parse(counts->body, nullptr, false);
  EXPECT_EQ(c["requests"]["/userdata/all_gzip"], 6) << counts->body;
}
