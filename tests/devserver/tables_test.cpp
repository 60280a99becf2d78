// The static tables the stand-in serves and the built-in copies the package carries must agree,
// and the game's language table translates the refusals the stand-in sends as keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameServer.h"
#include "engine/core/Json.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const fs::path kData = fs::path(RACING_SOURCE_DIR) / "tools/devserver/data";
const fs::path kAssets = fs::path(RACING_SOURCE_DIR) / "assets/tables";

TEST(DevServerTables, ManifestNamesEveryTableOnceAndEachFileHasItsShape) {
  Json manifest = Json::parse(ReadFile(kData / "tables.json"));
  ASSERT_EQ(manifest.size(), 22u);
  std::set<std::string> keys, paths, assets;
  for (auto& t : manifest) {
    std::string key = t["Key"], path = t["Path"], asset = t["Asset"];
    EXPECT_TRUE(keys.insert(key).second) << key;
    EXPECT_TRUE(paths.insert(path).second) << path;
    EXPECT_TRUE(assets.insert(asset).second) << asset;
    EXPECT_EQ(path.rfind("/stat/", 0), 0u) << path;
    EXPECT_NE(path.find("_gzip"), std::string::npos) << path;
    Json doc = Json::parse(ReadFile(kData / "tables" / (asset + ".json")));
    EXPECT_TRUE(doc["Version"].is_number_integer()) << asset;
    const char* rows = key == "stat_cars" ? "Cars" : "Data";
    ASSERT_TRUE(doc.contains(rows)) << asset;
    EXPECT_FALSE(doc[rows].empty()) << asset;
  }
}

TEST(DevServerTables, BuiltInCopiesMatchTheServedTables) {
  Json manifest = Json::parse(ReadFile(kData / "tables.json"));
  for (auto& t : manifest) {
    std::string asset = t["Asset"];
    fs::path copy = kAssets / (asset + ".json");
    ASSERT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(ReadFile(copy), ReadFile(kData / "tables" / (asset + ".json")))
        << asset << " differs from its built-in copy";
  }
}

TEST(DevServerTables, EveryOpenableCampaignLevelHasARaceACostAndAReward) {
  auto load = [](const char* asset) {
    return Json::parse(ReadFile(kData / "tables" / (std::string(asset) + ".json")));
  };
  Json races = load("CompaignLevelsStatDatabase")["Data"];
  Json costs = load("CompaignReqDatabase")["Data"];
  Json rewards = load("CompaignRewardsDatabase")["Data"];
  Json cars = load("CarStaticDatabase")["Cars"];
  Json player = Json::parse(ReadFile(kData / "player.json"));
  for (auto& [key, race] : races.items()) {
    EXPECT_TRUE(costs.contains(key)) << key;
    bool rewarded = false;
    for (auto& r : rewards)
      rewarded =
          rewarded || (std::to_string(r["CampaignID"].get<int>()) + ":" + std::to_string(r["Level"].get<int>()) == key);
    EXPECT_TRUE(rewarded) << key;
    EXPECT_GT(race["Mapid"].get<int>(), 0) << key;
  }
  // The starting garage only names cars the car statics know.
  for (auto& car : player["NewPlayer"]["Cars"]) {
    bool known = false;
    for (auto& c : cars) known = known || c["ID"] == car["ID"];
    EXPECT_TRUE(known) << car.dump();
  }
}

// The lobby's modes unlock at progress markers of the main campaign (8); its regular track has a
// race row for every level, so a player can reach each marker and race the level after it.
TEST(DevServerTables, TheMainCampaignRacesEveryLevelUpToAndPastEachUnlock) {
  auto load = [](const char* asset) {
    return Json::parse(ReadFile(kData / "tables" / (std::string(asset) + ".json")));
  };
  Json races = load("CompaignLevelsStatDatabase")["Data"];
  Json once = load("CompaignLootOnceDatabase")["Data"];
  constexpr int kRegularLevels = 360;
  for (int level = 1; level <= kRegularLevels; ++level)
    EXPECT_TRUE(races.contains("8:" + std::to_string(level))) << "no race row for level " << level;
  std::set<int> unlocks;
  for (auto& row : once)
    for (auto& loot : row["Loot"])
      if (row["CampaignID"] == 8 && loot["ID"] == 20 && loot["SubID"].get<int>() >= 11 &&
          row["Level"].get<int>() < 1000)
        unlocks.insert(row["Level"].get<int>());
  EXPECT_EQ(unlocks, (std::set<int>{8, 15, 20, 30, 40, 60, 80, 120}));
  for (int level : unlocks) EXPECT_TRUE(races.contains("8:" + std::to_string(level + 1))) << level;
}

}  // namespace

// The refusals a player can meet come as keys of the game's language table: each of them is a
// row there with a text in every language.
TEST(DevServerTables, EveryRefusalAPlayerMeetsIsTranslatedInEveryLanguage) {
  std::stringstream table(ReadFile(fs::path(RACING_SOURCE_DIR) / "assets/localization/main.csv"));
  std::string header;
  std::getline(table, header);
  const size_t columns = static_cast<size_t>(std::count(header.begin(), header.end(), '^')) + 1;
  std::map<std::string, std::vector<std::string>> rows;
  for (std::string line; std::getline(table, line);) {
    std::vector<std::string> cells;
    std::stringstream cut(line);
    for (std::string cell; std::getline(cut, cell, '^');) cells.push_back(cell);
    if (!cells.empty()) rows[cells[0]] = cells;
  }
  for (const char* key : devserver::refusal::kAll) {
    SCOPED_TRACE(key);
    auto it = rows.find(key);
    ASSERT_NE(it, rows.end());
    ASSERT_GE(it->second.size(), columns - 1);
    for (size_t language = 1; language + 1 < columns; ++language)
      EXPECT_FALSE(it->second[language].empty()) << language;
    EXPECT_NE(it->second[1], key);
  }
}
