// The loot search through the racing binary against the stand-in: a car not owned, opened from
// its garage tile, looks for its shards in the workspace, and the search lists every row kind
// (the market's offers first, the open campaign level, the levels not yet opened and the event),
// checked in the state report and on the screenshot's pixels; the open level's race goes through
// the select-car screen and comes back to the search with the win screen over it, once, and the
// refreshed rows behind it.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kFind = "Workspace/UI/Content/CarUpgrade/FindShards/FindButton";
const std::string kRows = "SearchLoot/Rows/Viewport/Content/";

// From the lobby: the garage, car 3's tile, the workspace's find-shards button, the search's rows.
const std::string kToSearch =
    "waittappable Lobby/GarageButton 30\n"
    "tap Lobby/GarageButton\n"
    "waittappable Garage/Cars/Viewport/Content/Car3 10\n"
    "wait 1\n"
    "tap Garage/Cars/Viewport/Content/Car3\n"
    "waittappable " +
    kFind +
    " 10\n"
    "wait 1\n"
    "tap " +
    kFind +
    "\n"
    "waitactive " +
    kRows +
    "Row0 10\n"
    "wait 1\n";

// Main campaign levels 1 and 2 won, 3 open; the shipped rewards of levels 1 and 3 also pay car 3's
// shards (campaign 1's first level already does, and event 13 and three offers sell them).
void Prepare(const DevServerProcess& server, const fs::path& dir) {
  ASSERT_TRUE(MakePlayer(
      server, dir,
      {.campaignLevel = 2,
       .fuel = 30,
       .cars = std::vector<PresetCar>{{.id = 1, .level = 5}, {.id = 3, .level = 0, .stars = 0, .shards = 2}}}));
  engine::Json rewards = BuiltInTable("CompaignRewardsDatabase");
  ASSERT_TRUE(rewards.is_object());
  for (auto& row : rewards["Data"])
    if (row["CampaignID"] == 8 && (row["Level"] == 1 || row["Level"] == 3))
      row["Loot"].push_back(engine::Json{{"ID", 1}, {"SubID", 3}, {"Count", 2}});
  ASSERT_TRUE(Control(server, {{"table", {{"key", "stat_loot_campaign"}, {"doc", rewards}}}}));
}

}  // namespace

TEST(SearchLootE2E, ACarsShardsAreFoundInEveryKindOfRowAndTheOpenLevelIsRacedFromThere) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  Prepare(server, dir);
  const fs::path shot = dir / "search.png";
  GameRun look = RunGame(server, dir, kToSearch + "screenshot " + shot.string() + "\n", 2500, 0.05);
  ASSERT_EQ(look.exitCode, 0) << "see " << (dir / "game.log");

  const engine::Json& search = look.state["searchLoot"];
  ASSERT_TRUE(search.is_object()) << look.state.dump();
  EXPECT_EQ(search["sought"]["type"], 1) << search.dump();
  EXPECT_EQ(search["sought"]["id"], 3);
  EXPECT_EQ(search["emptyMessage"], false);
  const engine::Json& rows = search["rows"];
  ASSERT_TRUE(rows.is_array() && rows.size() >= 4) << search.dump();
  // Offers first, then the open level, then the rest by their order values, highest first.
  int raceRow = -1, events = 0, locked = 0, offers = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(rows[i - 1]["order"].get<int>(), rows[i]["order"].get<int>()) << search.dump();
    }
    const std::string kind = rows[i]["kind"];
    if (kind == "ShopSmall") {
      ++offers;
      EXPECT_EQ(raceRow, -1) << "offers come first: " << search.dump();
    } else if (kind == "Event") {
      ++events;
      EXPECT_EQ(rows[i]["eventId"], 13);
    } else if (rows[i]["race"] == true) {
      raceRow = static_cast<int>(i);
      EXPECT_EQ(rows[i]["compId"], 8);
      EXPECT_EQ(rows[i]["level"], 1);
      EXPECT_EQ(rows[i]["instantly"], true) << "two stars";
    } else {
      ++locked;
      EXPECT_EQ(rows[i]["buyTries"], false);
    }
  }
  EXPECT_GE(offers, 1);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(locked, 2) << "campaign 1's first level and level 3: " << search.dump();
  ASSERT_GE(raceRow, 0) << search.dump();

  // Each kind in its colour: the offers orange, the open level blue, locked levels grey, the
  // event teal or slate; the rows are 82 apart from the top of the list, all of them in sight.
  Screenshot picture;
  ASSERT_TRUE(picture.Read(shot));
  auto rowPixel = [&](size_t i) {
    const double x = 640 - 500 + 5, y = 360 + 95 - 520 / 2.0 + 10 + 38 + 82.0 * static_cast<double>(i);
    return picture.At(static_cast<int>(x * picture.width / 1280), static_cast<int>(y * picture.height / 720));
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto p = rowPixel(i);
    const std::string kind = rows[i]["kind"];
    const std::string where = kind + " row " + std::to_string(i) + ": " + std::to_string(p[0]) + "," +
                              std::to_string(p[1]) + "," + std::to_string(p[2]);
    bool looks = false;
    if (kind == "ShopSmall") looks = p[0] > 180 && p[1] > 80 && p[1] < 150 && p[2] < 60;
    else if (static_cast<int>(i) == raceRow) looks = p[2] > 150 && p[0] < 60;
    else if (kind == "Event") looks = p[1] >= p[0];
    else looks = std::abs(p[0] - p[1]) < 12 && std::abs(p[1] - p[2]) < 12;
    EXPECT_TRUE(looks) << where;
  }

  // The race: through the select-car screen and back to the search with the win screen over it.
  const std::string row = kRows + "Row" + std::to_string(raceRow);
  const std::string script = kToSearch + "tap " + row +
                             "/RaceButton\n"
                             "waittappable SelectCar/StartButton 10\n"
                             "wait 0.5\n"
                             "expect inactive SearchLoot\n"
                             "tap SelectCar/StartButton\n" RACING_LINEUP_RACE
                             "waittappable WinReward/Panel/TakeButton 30\n"
                             "expect active SearchLoot\n"
                             "tap WinReward/Panel/TakeButton\n"
                             "wait 1.5\n"
                             "expect inactive WinReward\n"
                             "expect active " +
                             kRows + "Row0\n";
  GameRun race = RunGame(server, dir, script, 6000, 0.1);
  ASSERT_EQ(race.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json& after = race.state["searchLoot"];
  EXPECT_EQ(after["open"], true) << after.dump();
  EXPECT_EQ(after["rows"].size(), rows.size()) << "searched again: " << after.dump();
  EXPECT_EQ(race.state["menu"]["openedView"], "SearchLoot") << race.state["menu"].dump();
  EXPECT_EQ(Requests(server).value("/data/searchres", 0), 3) << "once for the look, twice for the race";
}

// A returning player short of "Hardened spring" (89) for the starter car's second part: the part
// panel's search finds the main campaign's second level, open and raced from its row, and the
// later levels of the track (and the heroic track's second level) that pay it too.
TEST(SearchLootE2E, TheStarterCarsSecondPartFindsWhereItsSpringIsWon) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir,
                         {.campaignLevel = 10,
                          .fuel = 30,
                          .cars = std::vector<PresetCar>{{.id = 1, .level = 5}},
                          .ingredients = std::vector<std::pair<int, int>>{{145, 1}}}));
  const std::string panel = "Workspace/UI/Content/CarUpgrade/Panels/PartCraftPanel/";
  const fs::path shot = dir / "spring.png";
  const std::string script = RACING_LOBBY_TO_CAR1
      "waittappable Workspace/UI/Content/CarUpgrade/Parts/Part2 10\n"
      "wait 0.5\n"
      "tap Workspace/UI/Content/CarUpgrade/Parts/Part2\n"
      "waittappable " +
      panel +
      "SearchButton 5\n"
      "expect inactive " +
      panel +
      "UpButton\n"
      "wait 0.5\n"
      "tap " +
      panel +
      "SearchButton\n"
      "waitactive " +
      kRows +
      "Row0 10\n"
      "wait 1\n"
      "screenshot " +
      shot.string() + "\n";
  GameRun run = RunGame(server, dir, script, 2500, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  const engine::Json& search = run.state["searchLoot"];
  ASSERT_TRUE(search.is_object()) << run.state.dump();
  EXPECT_EQ(search["sought"], (engine::Json{{"type", 0}, {"id", 89}, {"count", 2}, {"carId", 1}})) << search.dump();
  EXPECT_EQ(search["emptyMessage"], false);
  std::vector<int> open, locked;
  for (const auto& row : search["rows"]) {
    if (row["kind"] != "Compaign") continue;
    EXPECT_EQ(row["compId"], 8) << row.dump();
    (row["race"] == true ? open : locked).push_back(row["level"].get<int>());
  }
  EXPECT_EQ(open, std::vector<int>{2}) << search.dump();
  EXPECT_EQ(locked, (std::vector<int>{132, 262, 1002})) << "the later rounds and the heroic track: " << search.dump();
  std::cout << "screenshot " << shot << std::endl;
}
