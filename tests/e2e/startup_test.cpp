// Whole-game start-up runs of the racing binary against the stand-in server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/e2e/GameRun.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"

namespace fs = std::filesystem;
using testsupport::DevServerProcess;
using testsupport::GameRun;
using testsupport::MakeReturningPlayer;
using testsupport::RunGame;

namespace {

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
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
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
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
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
