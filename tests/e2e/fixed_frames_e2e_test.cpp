// Scripted runs on fixed frames whose start-up waits for something outside the game that takes
// wall-clock time: the ads client's start report from its own thread, a device store another
// program holds. Fixed frames run far faster than real time, so a script's wait in game seconds
// used to run out before the outside answer came on a fast machine (and not on a slow one); the
// frames are held to their length while such a wait is open, so these pass on any machine.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

class FixedFramesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = DevServerProcess::MakeTempDir();
    ASSERT_TRUE(server.Start());
  }
  fs::path dir;
  DevServerProcess server;
};

// Each report of the scripted ads client takes 2 s on its thread; start-up waits for the kit's
// start report before it logs in. 100 frames of 0.1 s run in well under 2 s of the wall clock.
TEST_F(FixedFramesE2E, AnAdsKitThatReportsLateStillReachesTheLobbyWithinTheScriptsWait) {
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  const fs::path config =
      WriteConfig(dir, {{"developerAds", {{"rewardLoadSeconds", 1}, {"reportDelaySeconds", 2}}}});
  const fs::path lobby = dir / "lobby.json";
  GameRun run = RunGame(server, dir, "waittappable Lobby/CampaignButton 10\nstate " + lobby.string() + "\n", 400, 0.1,
                        "en_US.UTF-8", "--config " + config.string());
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_TRUE(run.state["ads"].value("started", false)) << run.state["ads"].dump();
  EXPECT_EQ(Requests(server).value("/user/init", 0), 1);
  // The frames waited for the report: at least its 2 s of game time went by before the lobby.
  EXPECT_GE(ReadJsonFile(lobby).value("time", 0.0), 2.0);
}

// Another program holds the device store when the game starts and lets it go 1.5 s (of the wall
// clock) after start-up has said that it waits; the loader's retry once a second of game time
// then finds it free and start-up goes on to the lobby, within the script's 10 s.
TEST_F(FixedFramesE2E, AStoreFreedWhileStartUpWaitsIsFoundWithinTheScriptsWait) {
  int aid = 0;
  ASSERT_TRUE(MakeReturningPlayer(server, dir, &aid));
  const fs::path store = dir / "data" / "prefs.sqlite", pipe = dir / "game.log";
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The log is read as it is written, through a pipe (and read on while the lock is let go).
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string log;
  std::atomic<bool> released{false};
  std::thread releaser;
  std::thread reader([&] {
    std::ifstream in(pipe);
    std::string line;
    while (std::getline(in, line)) {
      log += line + "\n";
      if (!releaser.joinable() && line.find("start-up waits for it") != std::string::npos)
        releaser = std::thread([&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1500));
          sqlite3_close(other);
          released = true;
        });
    }
  });
  GameRun run = RunGame(server, dir, "waittappable Lobby/CampaignButton 10\n", 400, 0.1);
  reader.join();
  if (releaser.joinable()) releaser.join();
  else sqlite3_close(other);
  fs::remove(pipe);
  ASSERT_EQ(run.exitCode, 0) << log;
  EXPECT_TRUE(released.load()) << log;
  EXPECT_NE(log.find("The device store reads again; start-up goes on"), std::string::npos) << log;
  EXPECT_EQ(run.state["network"]["aid"], aid) << "the stored player, no second account";
}

}  // namespace
