// The racing binary as a player meets a server and a device that misbehave: a server error at
// start-up, an upgrade whose answer confirms nothing, a race reward of twenty thousand elements,
// ghost files that keep failing, and a device store that another program holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "support/devserver/RivalRun.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;
using engine::Json;

namespace {

const std::string kMessage = "NotificationCanv(Clone)/Message/Panel/";
const std::string kBlock = "Workspace/UI/Content/CarUpgrade/";

std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The share of a screenshot's row whose pixels are the message panel's dark blue.
double PanelShare(const Screenshot& s, int y) {
  return s.RowShare(y, s.width / 2 - 250, s.width / 2 + 250, [](auto p) { return Near(p, {0x21, 0x26, 0x33}, 12); });
}

// The next race-finish answer, once the stand-in has handled the finish, gives this reward.
bool ReplaceNextFinishReward(const DevServerProcess& server, const Json& loot) {
  const Json answer{{"CampaignID", 8},      {"Level", 1},
                    {"Stars", 2},           {"Loot", loot},
                    {"LootChest", nullptr}, {"HeroicData", {{"TriesLeft", 5}, {"BuysToday", 0}, {"ResetTime", 0}}}};
  return Control(
      server,
      {{"faults",
        {{{"path", "/mission/finish"}, {"kind", "body"}, {"body", answer.dump()}, {"after", true}, {"count", 1}}}}});
}

class UnreliableE2E : public ::testing::Test {
 protected:
  void SetUp() override { dir = DevServerProcess::MakeTempDir(); }
  fs::path dir;
  DevServerProcess server;
};

// One 412 or 417 at start-up used to leave the game on the loading screen for good, sending
// nothing. Its message's button now begins again with the login.
TEST_F(UnreliableE2E, AServerErrorAtStartUpIsShownAndItsButtonBeginsAgain) {
  struct Case {
    const char* path;
    int status;
  } cases[] = {{"/user/init", 412}, {"/userdata/all_gzip", 417}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    DevServerProcess fresh;
    const fs::path at = DevServerProcess::MakeTempDir();
    ASSERT_TRUE(fresh.Start());
    ASSERT_TRUE(MakeReturningPlayer(fresh, at));
    ASSERT_TRUE(
        Control(fresh, {{"faults", {{{"path", c.path}, {"kind", "status"}, {"status", c.status}, {"count", 1}}}},
                        {"resetCounts", true}}));
    const fs::path shot = at / "error.png";
    GameRun run = RunGame(fresh, at,
                          "waitactive " + kMessage +
                              "Error 30\n"
                              "wait 0.5\n"
                              "screenshot " +
                              shot.string() +
                              "\n"
                              "tap " +
                              kMessage +
                              "Action\n"
                              "waittappable Lobby/RaceButton 40\n",
                          3000);
    ASSERT_EQ(run.exitCode, 0) << "see " << (at / "game.log");
    EXPECT_EQ(run.state["scene"], 1);
    EXPECT_EQ(run.state["network"]["loggedIn"], true);
    EXPECT_EQ(run.state["overlay"]["message"], nullptr);
    const Json requests = Requests(fresh);
    EXPECT_EQ(requests.value("/user/init", 0), 2) << requests.dump();
    EXPECT_EQ(requests.value("/userdata/all_gzip", 0), c.status == 417 ? 2 : 1) << requests.dump();
    // What the player saw: the error message over the loading screen.
    Screenshot s;
    ASSERT_TRUE(s.Read(shot));
    EXPECT_GT(PanelShare(s, s.height / 2), 0.8);
  }
}

// An upgrade's answer that confirms nothing (here an empty 200 after the server made the change):
// the workshop says so, puts the car back and asks for its data again, which brings the server's
// level. A refusal puts the car back as it was (the workspace's own run shows that).
TEST_F(UnreliableE2E, AnUpgradeTheServerDidNotConfirmIsSaidAndTheCarComesAgainFromTheServer) {
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir,
                         {.level = 16,
                          .silver = 20000,
                          .cars = std::vector<PresetCar>{{.id = 1, .level = 10, .power = 120}},
                          .language = 1}));
  ASSERT_TRUE(Control(server, {{"faults",
                                {{{"path", "/user/car/levelup"},
                                  {"kind", "body"},
                                  {"body", ""},
                                  {"plain", true},
                                  {"after", true},
                                  {"count", 1}}}},
                               {"resetCounts", true}}));
  const std::string P = kBlock + "Panels/LevelUpPanel/";
  const fs::path shot = dir / "unconfirmed.png";
  GameRun run = RunGame(server, dir,
                        "waittappable Lobby/WorkshopButton 30\n"
                        "tap Lobby/WorkshopButton\n"
                        "waittappable " +
                            kBlock +
                            "LevelUpButton 10\n"
                            "tap " +
                            kBlock +
                            "LevelUpButton\n"
                            "waittappable " +
                            P +
                            "UpButton 5\n"
                            "tap " +
                            P +
                            "UpButton\n"
                            "waitactive " +
                            kMessage +
                            "Error 10\n"
                            "expect text " +
                            kMessage +
                            "Error/Title \"Upgrade not confirmed\"\n"
                            "wait 1\n"
                            "screenshot " +
                            shot.string() +
                            "\n"
                            "tap " +
                            kMessage +
                            "Action\n"
                            "waittappable " +
                            P +
                            "Close 5\n"
                            "wait 0.5\n"
                            "tap " +
                            P +
                            "Close\n"
                            "wait 0.5\n"
                            "expect text " +
                            kBlock + "Stats/Level \"11\"\n",
                        2000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["workshop"]["cars"][0]["level"], 11) << "the server's level, loaded again";
  const Json requests = Requests(server);
  EXPECT_EQ(requests.value("/user/car/levelup", 0), 1) << "the change is not sent twice";
  EXPECT_EQ(requests.value("/userdata/all_gzip", 0), 2) << "the start's user data, then the car's data again";
  EXPECT_NE(Slurp(dir / "game.log").find("the change is not confirmed"), std::string::npos);
  Screenshot s;
  ASSERT_TRUE(s.Read(shot));
  // A row between the message's title and its text.
  EXPECT_GT(PanelShare(s, s.height * 2 / 5), 0.8) << "the message over the workshop";
}

// A race-finish answer with 20,000 reward elements (0.4 MB) used to hold the game for minutes,
// granting each with its sound. The reward keeps its first elements and the game goes on.
TEST_F(UnreliableE2E, AFloodOfRewardElementsDoesNotHoldTheGame) {
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, {.silver = 1000}));
  Json loot = Json::array();
  for (int i = 0; i < 20000; ++i) loot.push_back({{"ID", 2}, {"Count", 1}});
  ASSERT_TRUE(ReplaceNextFinishReward(server, loot));
  GameRun run = RunGame(server, dir, kLobbyRaceScript, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["menu"]["openViews"], Json::array({"Lobby"})) << "back in the lobby";
  const std::string log = Slurp(dir / "game.log");
  EXPECT_NE(log.find("Reward list of 20000 elements holds more than 256"), std::string::npos);
  EXPECT_GE(run.state["player"]["silver"].get<int>(), 1000 + 256) << "the first 256 were granted";
}

// A ghost file that keeps failing used to hold the race start behind the reconnect message, the
// fuel already taken. It is given up after its retries, and the race goes on without it.
TEST_F(UnreliableE2E, AGhostThatKeepsFailingIsGivenUpAndTheRaceIsRaced) {
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(StoreARivalRun(server, 8));
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  ASSERT_TRUE(Control(
      server, {{"faults", {{{"path", "/t*.gzip"}, {"kind", "status"}, {"status", 500}}}}, {"resetCounts", true}}));
  GameRun run = RunGame(server, dir, kLobbyRaceScript, 4000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["menu"]["openViews"], Json::array({"Lobby"})) << "back in the lobby";
  const Json requests = Requests(server);
  EXPECT_EQ(requests.value("/t1.gzip", 0), 5) << requests.dump();
  EXPECT_EQ(requests.value("/mission/finish", 0), 1);
  EXPECT_NE(Slurp(dir / "game.log").find("still fails after its retries; it is given up"), std::string::npos);
}

// Another program holds the device store with an exclusive lock for the whole run: start-up says
// so and waits, and never makes a new client id (which would have logged in a second account).
// The next start, with the store free, is the same player.
TEST_F(UnreliableE2E, AStoreThatCannotBeReadIsWaitedForAndNoNewIdentityIsMade) {
  ASSERT_TRUE(server.Start());
  int aid = 0;
  ASSERT_TRUE(MakeReturningPlayer(server, dir, &aid));
  ASSERT_TRUE(Control(server, {{"resetCounts", true}}));
  const fs::path store = dir / "data" / "prefs.sqlite", shot = dir / "busy.png";
  {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    GameRun run = RunGame(server, dir, "waitframes 300\nscreenshot " + shot.string() + "\n", 320);
    sqlite3_close(other);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
    EXPECT_EQ(run.state["startup"]["waitingForStore"], true);
    EXPECT_EQ(run.state["overlay"]["noticeText"], "Saved data is in use by another program. Waiting…");
    EXPECT_EQ(Requests(server).value("/user/init", 0), 0) << "no login with an identity made up meanwhile";
    Screenshot s;
    ASSERT_TRUE(s.Read(shot));
    // The notice's dark strip in the upper right corner.
    EXPECT_GT(s.RowShare(40, s.width - 300, s.width - 40, [](auto p) { return p[0] < 90 && p[1] < 90 && p[2] < 90; }),
              0.5);
  }
  GameRun next = RunGame(server, dir, "waittappable Lobby/RaceButton 30\n", 2000);
  ASSERT_EQ(next.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(next.state["network"]["aid"], aid) << "the same player, no second account";
}

// Another program takes the store's write lock while a new player starts: the consent and the
// new client id cannot be written. They are kept, read back, and written once the lock goes,
// so the next start neither asks the terms again nor makes a second account. The lock goes when
// the game logs that it kept a write (the log is read as it is written, through a pipe).
TEST_F(UnreliableE2E, WritesThatFindTheStoreLockedAreWrittenWhenItFrees) {
  ASSERT_TRUE(server.Start());
  const fs::path store = dir / "data" / "prefs.sqlite", pipe = dir / "game.log";
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));  // an empty store file, as a first start leaves it
  engine::Prefs::Close();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string log;
  bool released = false;
  std::thread reader([&] {
    std::ifstream in(pipe);
    std::string line;
    while (std::getline(in, line)) {
      log += line + "\n";
      if (!released && line.find("is kept in memory and written again") != std::string::npos) {
        sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
        released = true;
      }
    }
  });
  GameRun run = RunGame(server, dir,
                        "waitactive TermsOfUse(Clone)/Panel/OkButton 10\n"
                        "tap TermsOfUse(Clone)/Panel/OkButton\n"
                        "waitframes 600\n",
                        800);
  reader.join();
  sqlite3_close(other);
  fs::remove(pipe);
  ASSERT_EQ(run.exitCode, 0) << log;
  EXPECT_TRUE(released) << log;
  EXPECT_NE(log.find("kept setting(s) written to"), std::string::npos) << log;
  const int aid = run.state["network"]["aid"].get<int>();
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  EXPECT_EQ(engine::Prefs::GetInt("TermsOfUse"), 1);
  EXPECT_EQ(engine::Prefs::GetString("DesktopClientId").size(), 36u);
  engine::Prefs::Close();

  ASSERT_TRUE(Control(server, {{"resetCounts", true}}));
  GameRun next = RunGame(server, dir, "waitframes 200\nexpect inactive TermsOfUse(Clone)/Panel/OkButton\n", 300);
  ASSERT_EQ(next.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(next.state["network"]["aid"], aid) << "the same player";
  const Json analytics = ServerControl(server)["analytics"];
  for (const auto& e : analytics) EXPECT_NE(e, "loader0_terms_show") << "the terms are not asked again";
}

// Another program holds the store's write lock through a new player's whole first session: the
// consent and the new client id never reach the store. At exit they go to the side file, and the
// next start, with the store free, puts them in before it reads them: the terms are not shown
// again and the same client id logs in the same account, the only one the stand-in has.
TEST_F(UnreliableE2E, WritesTheStoreNeverTookWaitForTheNextStartInASideFile) {
  ASSERT_TRUE(server.Start());
  const fs::path store = dir / "data" / "prefs.sqlite", side = dir / "data" / "prefs.sqlite.kept";
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));  // an empty store file, as a first start leaves it
  engine::Prefs::Close();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  GameRun first = RunGame(server, dir,
                          "waitactive TermsOfUse(Clone)/Panel/OkButton 10\n"
                          "tap TermsOfUse(Clone)/Panel/OkButton\n"
                          "waitframes 600\n",
                          800);
  const std::string log = Slurp(dir / "game.log");
  ASSERT_EQ(first.exitCode, 0) << log;
  const int aid = first.state["network"]["aid"].get<int>();
  ASSERT_GT(aid, 0) << "logged in as a new player";
  EXPECT_NE(log.find("they wait in prefs.sqlite.kept for the next start"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(side));
  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  ASSERT_TRUE(Control(server, {{"resetCounts", true}}));
  GameRun next = RunGame(server, dir, "waitframes 200\nexpect inactive TermsOfUse(Clone)/Panel/OkButton\n", 300);
  ASSERT_EQ(next.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(next.state["network"]["aid"], aid) << "the same client id, the same account";
  const Json analytics = ServerControl(server)["analytics"];
  for (const auto& e : analytics) EXPECT_NE(e, "loader0_terms_show") << "no terms again";
  EXPECT_FALSE(fs::exists(side)) << "the store holds them now";
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  EXPECT_EQ(engine::Prefs::GetInt("TermsOfUse"), 1);
  const std::string clientId = engine::Prefs::GetString("DesktopClientId");
  engine::Prefs::Close();
  EXPECT_EQ(clientId.size(), 36u);
  // One account: a login with the stored id finds it, a login with any other id would make one.
  httplib::Client http("127.0.0.1", server.Port());
  auto found = http.Post("/__control", Json{{"preset", {{"gaid", clientId}}}}.dump(), "application/json");
  ASSERT_TRUE(found && found->status == 200);
  EXPECT_EQ(Json::parse(found->body, nullptr, false)["preset"]["aid"], aid);
}

// A race's reward that gives -100,000 silver and -1,000 fuel: read as nothing, so the player keeps
// what the server says he has (the stand-in applies the answer it sent, this one replaces it).
TEST_F(UnreliableE2E, ARewardBelowZeroTakesNothing) {
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(MakePlayer(server, dir, {.silver = 1000, .fuel = 30}));
  ASSERT_TRUE(ReplaceNextFinishReward(server, {{{"ID", 2}, {"Count", -100000}}, {{"ID", 5}, {"Count", -1000}}}));
  GameRun run = RunGame(server, dir, kLobbyRaceScript, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["menu"]["openViews"], Json::array({"Lobby"})) << "back in the lobby";
  EXPECT_GE(run.state["player"]["silver"].get<int>(), 1000) << run.state["player"].dump();
  EXPECT_GE(run.state["player"]["fuel"].get<int>(), 0) << run.state["player"].dump();
  EXPECT_NE(Slurp(dir / "game.log").find("count below 0 is read as 0"), std::string::npos);
}

}  // namespace
