// The daily quests and the market through the racing binary against the stand-in: at start-up
// the user data fills today's quests and the market's chest tab; a returning player taps the
// lobby's campaign button, wins level 1 of the main campaign with two stars, and the race's
// answer raises quests 2, 4, 17 and 15 in that order, each report carrying the absolute value and
// each answer replacing the list. The state report shows the server's list and the chest tab.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// (quest, progress) of every progress report the game sent, in sending order, as its log lists
// each request's form.
std::vector<std::pair<int, int>> ReportsInLog(const fs::path& log) {
  std::ifstream in(log);
  std::vector<std::pair<int, int>> out;
  const std::string quest = "QuestID:", progress = "Progress:";
  std::string line;
  int pending = -1;  // the quest id of the line before, waiting for its progress
  while (std::getline(in, line)) {
    const size_t q = line.find(quest), p = line.find(progress);
    if (p != std::string::npos && pending >= 0)
      out.emplace_back(pending, std::atoi(line.c_str() + p + progress.size()));
    pending = q != std::string::npos ? std::atoi(line.c_str() + q + quest.size()) : -1;
  }
  return out;
}

// Is the picture mostly something other than one flat colour (a drawn menu, not a blank frame)?
bool Drawn(const Screenshot& shot) {
  int differing = 0, samples = 0;
  const auto first = shot.At(0, 0);
  for (int y = 0; y < shot.height; y += 16)
    for (int x = 0; x < shot.width; x += 16, ++samples) differing += shot.At(x, y) != first ? 1 : 0;
  return samples > 0 && differing * 4 > samples;
}

}  // namespace

TEST(QuestsMarketE2E, AWonCampaignRaceRaisesItsDailyQuestsInOrder) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, {}));
  const fs::path shot = dir / "path.png";
  const std::string script = std::string(
                                 "waittappable Lobby/CampaignButton 30\n"
                                 "tap Lobby/CampaignButton\n"
                                 "waittappable Compaingns/ContinueButton 10\n"
                                 "tap Compaingns/ContinueButton\n"
                                 "waittappable SelectCar/StartButton 10\n"
                                 "expect text SelectCar/Title \"Poziom 1\"\n"
                                 "tap SelectCar/StartButton\n" RACING_LINEUP_RACE
                                 // Alone on the track: first place, two stars.
                                 "waittappable WinReward/Panel/TakeButton 30\n"
                                 "tap WinReward/Panel/TakeButton\n"
                                 // Back on the campaign's path, level 2 open.
                                 "wait 3\n"
                                 "expect inactive WinReward\n"
                                 "expect active Compaingns/Path/Scroll/Level1/Cup\n"
                                 "screenshot ") +
                             shot.string() + "\n";
  GameRun run = RunGame(server, dir, script, 3000, 0.1);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  EXPECT_EQ(run.state["lastRace"].value("stars", 0), 2) << run.state["lastRace"].dump();

  // Level 1 costs 4 fuel: quest 15 reports 4, the others 1, in the race answer's order.
  EXPECT_EQ(ReportsInLog(dir / "game.log"), (std::vector<std::pair<int, int>>{{2, 1}, {4, 1}, {17, 1}, {15, 4}}));
  EXPECT_EQ(Requests(server).value("/quest/complete", 0), 4);

  // The list the last answer left: the server's values, in its order.
  const engine::Json& quests = run.state["quests"];
  ASSERT_TRUE(quests.is_object()) << run.state.dump();
  EXPECT_GT(quests.value("resetTime", 0), 0);
  std::vector<std::vector<int>> list;
  for (auto& q : quests["list"]) list.push_back({q["id"], q["progress"], q["max"]});
  EXPECT_EQ(list, (std::vector<std::vector<int>>{{1, 0, 3},
                                                 {2, 1, 1},
                                                 {4, 1, 2},
                                                 {17, 1, 3},
                                                 {15, 4, 20},
                                                 {5, 0, 2},
                                                 {13, 0, 1},
                                                 {14, 0, 1000},
                                                 {11, 0, 3},
                                                 {20, 0, 3},
                                                 {8, 0, 3},
                                                 {21, 0, 2}}));

  // The start-up's chest offers, in the answer's order, with their static rows' mods.
  const engine::Json& market = run.state["market"];
  ASSERT_TRUE(market.is_object()) << run.state.dump();
  ASSERT_EQ(market["tabs"].size(), 1u) << market.dump();
  EXPECT_EQ(market["tabs"][0]["tab"], "Chest");
  std::vector<std::pair<std::string, int>> offers;
  for (auto& o : market["tabs"][0]["offers"]) offers.emplace_back(o["id"], o["mod"]);
  EXPECT_EQ(offers, (std::vector<std::pair<std::string, int>>{{"chest_daily_free", 12},
                                                              {"chest_shards_small", 7},
                                                              {"chest_shards_big", 7},
                                                              {"chest_swamp_timed", 8},
                                                              {"chest_timed", 9}}));

  Screenshot picture;
  ASSERT_TRUE(picture.Read(shot));
  EXPECT_TRUE(Drawn(picture)) << "the campaign's path is drawn after the race";
}
