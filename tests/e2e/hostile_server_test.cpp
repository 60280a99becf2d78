// The racing binary against a stand-in that misbehaves: a deeply nested login answer, a login
// that does not work, an uncompressed error answer, a device store locked by another process
// and a malformed --server address.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "support/e2e/GameRun.h"
#include "support/io/Process.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kGaid = PlayerPreset{}.clientId;  // the returning player's client id

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HostileServerE2E : public ::testing::Test {
 protected:
  void SetUp() override { dir = DevServerProcess::MakeTempDir(); }
  // A returning player, then the fault switches for the game's run.
  bool Start(const engine::Json& faults = engine::Json::array()) {
    return server.Start() && MakeReturningPlayer(server, dir) &&
           Control(server, engine::Json{{"faults", faults}, {"resetCounts", true}});
  }
  fs::path dir;
  DevServerProcess server;
};

TEST_F(HostileServerE2E, ADeepLoginAnswerIsRetriedAndTheLogKeepsTheIdentitySecret) {
  ASSERT_TRUE(Start(
      engine::Json::array({engine::Json{{"path", "/user/init"}, {"kind", "deep"}, {"size", 100000}, {"count", 1}}})));
  GameRun run = RunGame(server, dir, "waitframes 400\n", 2000);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["scene"], 1);
  EXPECT_EQ(run.state["network"]["loggedIn"], true);
  EXPECT_EQ(Requests(server)["/user/init"], 2) << "the lost answer, then the login again";
  // The run logs with --log: the client id, which alone logs in, and the tokens stay masked.
  const std::string log = ReadFile(dir / "game.log");
  EXPECT_NE(log.find("Logged in as"), std::string::npos);
  EXPECT_EQ(log.find(kGaid), std::string::npos);
  EXPECT_EQ(log.find("deep-token"), std::string::npos);
}

TEST_F(HostileServerE2E, AnUnusableLoginIsRetriedBeforeAnyUserDataGoesOut) {
  ASSERT_TRUE(Start(
      engine::Json::array({engine::Json{{"path", "/user/init"}, {"kind", "body"}, {"body", "{}"}, {"count", 1}}})));
  GameRun run = RunGame(server, dir, "waitframes 400\n", 2000);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["scene"], 1);
  EXPECT_EQ(run.state["network"]["loggedIn"], true);
  EXPECT_EQ(run.state["overlay"]["message"], nullptr);
  engine::Json requests = Requests(server);
  EXPECT_EQ(requests["/userdata/all_gzip"], 1) << requests.dump();
}

TEST_F(HostileServerE2E, AnUncompressedServerErrorIsShownAndTheLoaderDoesNotGoOnWithoutData) {
  ASSERT_TRUE(Start(engine::Json::array({engine::Json{
      {"path", "/userdata/all_gzip"}, {"kind", "status"}, {"status", 412}, {"plain", true}, {"count", 1}}})));
  GameRun run = RunGame(server, dir, "waitframes 400\n", 1000);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["overlay"]["message"], "Error") << run.state["overlay"].dump();
  EXPECT_EQ(run.state["overlay"]["messageTitle"], "Server error 412");
  EXPECT_EQ(run.state["overlay"]["messageDescription"], "Fault switch: status 412");
  EXPECT_EQ(run.state["scene"], 0) << "no menu with an empty profile";
  EXPECT_EQ(Requests(server)["/userdata/all_gzip"], 1);
}

TEST_F(HostileServerE2E, AStoreLockedByAnotherProcessKeepsThePlayersIdentity) {
  ASSERT_TRUE(Start());
  const fs::path store = dir / "data" / "prefs.sqlite";
  {
    // Another process holds the store for the whole run.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    GameRun run = RunGame(server, dir, "waitframes 100\n", 200);
    sqlite3_close(other);
    EXPECT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
    EXPECT_NE(ReadFile(dir / "game.log").find("is locked by another process"), std::string::npos);
  }
  for (auto& e : fs::directory_iterator(dir / "data"))
    EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
  // The consent and the client id are where they were: the next start is the same player.
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  EXPECT_EQ(engine::Prefs::GetInt("TermsOfUse"), 1);
  EXPECT_EQ(engine::Prefs::GetString("DesktopClientId"), kGaid);
  engine::Prefs::Close();
  GameRun next = RunGame(server, dir, "waitframes 400\n", 2000);
  ASSERT_EQ(next.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(next.state["scene"], 1) << "the returning player's settings and login";
}

TEST(RunnerOptions, AMalformedServerAddressIsRefusedAtStart) {
  for (const char* bad : {"http://127.0.0.1", "http://bad host:80", "ftp://127.0.0.1:21"}) {
    auto r =
        testio::RunProcess({std::string(RACING_BIN_DIR) + "/racing", "--headless", "--frames", "1", "--server", bad});
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_NE(r.err.find("--server needs"), std::string::npos) << r.err;
  }
}

}  // namespace
