// The player's state through the racing binary: a static table the server has in a newer
// version replaces the device copy and is still used after a restart; a car the server holds
// upgraded races with its upgrades.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// Up to the lobby, and long enough for the loading screen to fill and the popup queue to run.
const char* kToTheLobby =
    "waitactive Lobby/RaceButton 30\n"
    "wait 6\n";

// The new-car popup is open or waits in the popup queue.
bool NewCarOffered(const engine::Json& state) {
  if (!state.contains("menu")) return false;
  for (const char* list : {"openPopups", "waterfalls"})
    if (state["menu"].contains(list))
      for (const auto& v : state["menu"][list])
        if (v == "PopupNewcarOpen") return true;
  return false;
}

int Downloads(const DevServerProcess& server, const char* path) { return Requests(server).value(path, 0); }

// The stored copy of a table in the device store of a finished run.
engine::Json StoredCopy(const fs::path& dir, const std::string& asset) {
  if (!engine::Prefs::Open(dir / "data")) return nullptr;
  engine::Json doc = engine::Json::parse(engine::Prefs::GetString(asset), nullptr, false);
  engine::Prefs::Close();
  return doc;
}

}  // namespace

TEST(PlayerStateE2E, ANewerTableOnTheServerReplacesTheDeviceCopyAndIsUsedAfterARestart) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));

  // With the built-in star prices the 4 shards of car 2 do not open it.
  GameRun before = RunGame(server, dir, kToTheLobby, 900, 0.05);
  ASSERT_EQ(before.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(before.state["staticTables"]["CarStarsPriceDatabase"]["version"], 1);
  EXPECT_EQ(Downloads(server, "/stat/carstars_gzip"), 0);
  EXPECT_FALSE(NewCarOffered(before.state)) << before.state["menu"].dump();

  // The server now has version 2, in which the first star costs 4 shards.
  engine::Json table = BuiltInTable("CarStarsPriceDatabase");
  ASSERT_TRUE(table.is_object());
  table["Version"] = 2;
  table["Data"][0] = engine::Json::parse(R"([{"ID":1,"SubID":0,"Count":4},{"ID":2,"SubID":0,"Count":0}])");
  ASSERT_TRUE(Control(server, {{"table", {{"key", "stat_car_stars"}, {"doc", table}}}}));

  GameRun first = RunGame(server, dir, kToTheLobby, 900, 0.05);
  ASSERT_EQ(first.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(Downloads(server, "/stat/carstars_gzip"), 1);
  EXPECT_EQ(first.state["staticTables"]["CarStarsPriceDatabase"]["version"], 2);
  EXPECT_EQ(first.state["staticTables"]["CarStarsPriceDatabase"]["stored"], true);
  EXPECT_TRUE(NewCarOffered(first.state)) << first.state["menu"].dump();
  engine::Json stored = StoredCopy(dir, "CarStarsPriceDatabase");
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["Version"], 2);
  EXPECT_EQ(stored["Data"][0][0]["Count"], 4);

  // After a restart the device copy serves: nothing is downloaded and the new prices still hold.
  GameRun second = RunGame(server, dir, kToTheLobby, 900, 0.05);
  ASSERT_EQ(second.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(Downloads(server, "/stat/carstars_gzip"), 1);
  EXPECT_EQ(second.state["staticTables"]["CarStarsPriceDatabase"]["version"], 2);
  EXPECT_TRUE(NewCarOffered(second.state)) << second.state["menu"].dump();
  // No other table was fetched: the built-in copies carry the versions the server announces.
  int tableDownloads = 0;
  const engine::Json requests = Requests(server);
  for (auto& [path, count] : requests.items())
    if (path.starts_with("/stat/")) tableDownloads += count.get<int>();
  EXPECT_EQ(tableDownloads, 1);
}

TEST(PlayerStateE2E, AnUpgradedCarRacesWithItsUpgrades) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir,
                         {.cars = std::vector<PresetCar>{
                              {.id = 1, .level = 12, .set = 3, .power = 450, .slotMask = 3, .bonus = {400, 250}}}}));

  GameRun run = RunGame(server, dir, kLobbyRaceScript, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json& race = run.state["lastRace"];
  ASSERT_TRUE(race.contains("car")) << run.state.dump();
  EXPECT_EQ(race["carID"], 1);
  EXPECT_EQ(race["car"]["level"], 12);
  EXPECT_EQ(race["car"]["set"], 4);  // the race counts set-up levels from 1
  EXPECT_EQ(race["car"]["power"], 450);
  EXPECT_NEAR(race["car"]["motor"].get<double>(), 0.4, 1e-6);  // the first part's bonus drives every scaled setting
  EXPECT_EQ(race.value("resultSent", false), true) << race.dump();

  // The garage the menu shows holds the same car.
  bool found = false;
  for (auto& car : run.state["player"]["cars"])
    if (car["id"] == 1) {
      found = true;
      EXPECT_EQ(car["level"], 12);
      EXPECT_EQ(car["set"], 3);
    }
  EXPECT_TRUE(found) << run.state["player"].dump();
  EXPECT_GT(run.state["player"].value("silver", 0), 0);
  // The race took fuel; the menu counts down to the next unit the server will give.
  const engine::Json& player = run.state["player"];
  EXPECT_LT(player.value("fuel", 0), player.value("fuelMax", 0)) << player.dump();
  EXPECT_GT(player.value("fuelSecondsToNext", 0), 0) << player.dump();
}

TEST(PlayerStateE2E, ThePingsPendingRewardsReachThePopupQueue) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  int aid = 0;
  ASSERT_TRUE(MakeReturningPlayer(server, dir, &aid));
  ASSERT_TRUE(Control(server, {{"reward",
                                {{"aid", aid},
                                 {"Type", "userlevelup"},
                                 {"Loot", engine::Json::parse(R"([{"ID":3,"SubID":0,"Count":5}])")},
                                 {"Info", {{"Level", 2}}}}}}));
  ASSERT_TRUE(Control(server, {{"reward", {{"aid", aid}, {"Type", "friendinvite"}}}}));

  GameRun run = RunGame(server, dir, kToTheLobby, 900, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(Requests(server).value("/userdata/redalert", 0), 1);
  // The level-up popup opened from the queue; the invitation reward waits behind it.
  const engine::Json& menu = run.state["menu"];
  EXPECT_NE(std::find(menu["openPopups"].begin(), menu["openPopups"].end(), "PopupLevelUp"), menu["openPopups"].end())
      << menu.dump();
  EXPECT_EQ(run.state["player"].value("pendingRewards", 0), 2) << run.state["player"].dump();
}

// A campaign race's reward reaches the local state as the answer gives it, without a re-fetch:
// currencies, experience, fuel, shards (which open a car here) and ingredients. The next start,
// which reads everything from the server, shows the same amounts.
TEST(PlayerStateE2E, ACampaignRacePaysItsRewardIntoTheLocalState) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  // The first level also pays the 6 shards that car 2 (4 held, 10 to open) still lacks.
  engine::Json rewards = BuiltInTable("CompaignRewardsDatabase");
  ASSERT_TRUE(rewards.is_object());
  ASSERT_EQ(rewards["Data"][0]["Level"], 1);
  rewards["Data"][0]["Loot"].push_back(engine::Json{{"ID", 1}, {"SubID", 2}, {"Count", 6}});
  ASSERT_TRUE(Control(server, {{"table", {{"key", "stat_loot_campaign"}, {"doc", rewards}}}}));

  // Race, then stay in the lobby (the new-car popup comes up over it).
  std::string script = kLobbyRaceScript;
  script = script.substr(0, script.rfind("waittappable Lobby/RaceButton")) + "waitactive Lobby/RaceButton 30\nwait 4\n";
  GameRun race = RunGame(server, dir, script, 3000, 0.1);
  ASSERT_EQ(race.exitCode, 0) << "see " << (dir / "game.log");
  ASSERT_LE(race.state["lastRace"].value("place", 9), 3) << race.state["lastRace"].dump();
  EXPECT_EQ(Requests(server).value("/userdata/all_gzip", 0), 1) << "the reward is mirrored, not fetched again";
  const engine::Json& p = race.state["player"];
  EXPECT_EQ(p["silver"], 1500 + 60) << p.dump();
  EXPECT_EQ(p["xp"], 15) << p.dump();
  EXPECT_EQ(p["fuel"], 30 - 4 + 2) << p.dump();  // the race's cost, then the reward's fuel
  EXPECT_EQ(p["ingredients"].value("9", 0), 2 + 1) << p.dump();
  auto shards = [](const engine::Json& player, int id) {
    for (auto& car : player["cars"])
      if (car["id"] == id) return car["shards"].get<int>();
    return 0;
  };
  EXPECT_EQ(shards(p, 3), 2) << p.dump();
  EXPECT_EQ(shards(p, 2), 10) << p.dump();
  EXPECT_TRUE(NewCarOffered(race.state)) << race.state["menu"].dump();

  // The server's own amounts, read afresh, are the same.
  GameRun after = RunGame(server, dir, kToTheLobby, 900, 0.05);
  ASSERT_EQ(after.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json& q = after.state["player"];
  for (const char* key : {"silver", "gold", "xp", "powder", "ingredients"}) EXPECT_EQ(q[key], p[key]) << key;
  EXPECT_GE(q["fuel"].get<int>(), p["fuel"].get<int>());  // fuel may have grown back meanwhile
  EXPECT_EQ(shards(q, 2), 10);
  EXPECT_EQ(shards(q, 3), 2);
}

// Every section of a new player's user data is read: those whose model this build lacks are
// logged once each and skipped.
TEST(PlayerStateE2E, EveryUserDataSectionIsTakenOrLoggedOnce) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakeReturningPlayer(server, dir));
  GameRun run = RunGame(server, dir, kToTheLobby, 900, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  std::ifstream in(dir / "game.log");
  std::stringstream s;
  s << in.rdbuf();
  const std::string log = s.str();
  auto count = [&](const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  for (const char* section : {"Cars", "Resources", "Energy", "Ingredients", "Campaigns", "Quests", "MarketAwake",
                              "Achievements", "TournamentGlobal", "UserData", "Events", "VideoReward", "EnergyChest",
                              "MaratonData", "AutoRace", "FriendsAwake", "Chests", "WeekQuest"})
    EXPECT_EQ(count(std::string("User data section \"") + section + "\""), 0) << section;
  EXPECT_GT(run.state["player"].value("silver", 0), 0);
}
