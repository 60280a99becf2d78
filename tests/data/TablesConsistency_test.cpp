// The package's tables agree with each other and with the car catalogue: every car has its
// statics, prices, recipes, formula, skins, sound and class pictures; every level, event and
// marathon stage races on a known map; every reward names a kind, ingredient or car that exists;
// the marathon's first levels ask for the classes the campaign has given by the marathon's opening,
// and every rung of the fuel ladder sells powder.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "app/GameBoot.h"
#include "data/CampaignTables.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/IngredientDatabase.h"
#include "data/LookupTables.h"
#include "data/ShopEventTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "garage/CarDatabase.h"
#include "garage/CarSetting.h"
#include "modes/DataCompain.h"

namespace {

class TablesConsistency : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Load());
    CarDatabase::SetCurrent(&catalogue);
    DataManager::SetModelRegistration(RegisterGameDataModels);
    dm = engine::GameObject::Create("Core")->AddComponent<DataManager>();
    dm->Init();
  }
  void TearDown() override {
    DataManager::SetModelRegistration(nullptr);
    CarDatabase::SetCurrent(nullptr);
  }
  bool IsCar(int id) {
    for (auto& c : catalogue.carInfos)
      if (c.Id() == id) return true;
    return false;
  }
  engine::Runtime rt;
  CarDatabase catalogue;
  DataManager* dm = nullptr;
};

// Every {"ID", "Count"} object of a document, with its "SubID" when it has one.
void Rewards(const engine::Json& j, std::vector<std::pair<int, int>>& out) {
  if (j.is_object()) {
    if (j.contains("ID") && j.contains("Count") && j.contains("SubID") && j["ID"].is_number_integer())
      out.emplace_back(j["ID"].get<int>(), j["SubID"].get<int>());
    for (auto& [k, v] : j.items()) Rewards(v, out);
  } else if (j.is_array()) {
    for (auto& v : j) Rewards(v, out);
  }
}

// The stand-in's new player, as the server hands it out.
engine::Json StandInPlayer() {
  std::ifstream in(std::string(RACING_SOURCE_DIR) + "/tools/devserver/data/player.json");
  std::stringstream s;
  s << in.rdbuf();
  return engine::Json::parse(s.str(), nullptr, false);
}

TEST_F(TablesConsistency, EveryCarHasWhatTheGameLooksUp) {
  ASSERT_FALSE(catalogue.carInfos.empty());
  const int setLevels = dm->carSetUpPriceDatabase->GetMaxLevelInBase();
  for (auto& car : catalogue.carInfos) {
    SCOPED_TRACE(car.carNameUser);
    ASSERT_NE(car.carSetting, nullptr);
    const CarStatic* row = dm->carStaticDatabase->GetCarStaticAtID(car.Id());
    ASSERT_NE(row, nullptr);
    EXPECT_NE(dm->carParameterFormulaDatabase->Find(row->formulaId), nullptr);
    EXPECT_GE(dm->carStarsUpPriceDatabase->GetMaxStarsInBase(), row->tier + 2);
    EXPECT_GE(row->minStarsToOpen, 1);
    for (int set = 0; set <= setLevels; ++set)
      for (int slot = 1; slot <= 6; ++slot)
        EXPECT_NE(dm->carCraftPartsDatabase->GetPartReqAtID(row->craftId, set, slot), nullptr) << set << ":" << slot;
    EXPECT_FALSE(dm->skinsDatabase->GetSkinsAtCarId(car.Id()).empty());
    EXPECT_NE(dm->carSoundDatabase->GetSaudCarAtId(car.soundBlockId), nullptr);
    EXPECT_NE(dm->carTypeIconsDatabase->GetCarIcon(car.carType), nullptr);
    EXPECT_NE(dm->mapsDatabase->GetMap(car.carType), nullptr);
  }
  // Each slot's parameter row names a parameter every car has a range for (the workspace's tables
  // show that range), one row per slot.
  std::set<int> slots;
  for (auto& par : dm->partsParameterDatabase->partParameters) {
    slots.insert(par.slot);
    for (auto& car : catalogue.carInfos) {
      const auto range = car.carSetting->GetPartParameterValue(par.idParam);
      ASSERT_TRUE(range.has_value()) << par.namePar << " (" << par.idParam << ") of " << car.carNameUser;
      EXPECT_LT(range->valMin, range->valMax) << par.namePar << " of " << car.carNameUser;
    }
  }
  EXPECT_EQ(slots, (std::set<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_GE(dm->carLevelUpPriceDatabase->GetMaxLevelInBase(), 1);
  for (int star = 1; star <= dm->carStarsUpPriceDatabase->GetMaxStarsInBase(); ++star)
    EXPECT_GT(dm->fastStarsUpPricesDatabase->GetPriceForStar(star), 0) << star;
}

TEST_F(TablesConsistency, EveryRaceHasAMapACostAndAReward) {
  std::set<Menu::CarType> classes;
  for (auto& car : catalogue.carInfos) classes.insert(car.carType);
  for (auto& race : dm->compainsLevelsStatDatabase->Rows()) {
    SCOPED_TRACE(race.key);
    EXPECT_NE(dm->mapDatabase->GetMapInfoAtId(race.mapId), nullptr);
    EXPECT_TRUE(classes.count(race.mapCarTypes)) << "a class without cars";
    const auto colon = race.key.find(':');
    const int comp = std::stoi(race.key.substr(0, colon)), level = std::stoi(race.key.substr(colon + 1));
    EXPECT_NE(dm->compainsReqDatabase->GetCompRequareAtLevel(comp, level), nullptr);
    EXPECT_NE(dm->compainsRewardDatabase->GetCompRewardAtLevel(comp, level), nullptr);
  }
  for (auto& ev : dm->eventLootDatabase->eventsRewardsSettings) {
    EXPECT_NE(dm->eventDatabase->GetEventInfoAtID(ev.eventID), nullptr) << ev.eventID;
    for (auto& level : ev.evLevelsStatics) {
      EXPECT_NE(dm->mapDatabase->GetMapInfoAtId(level.mapId), nullptr) << ev.eventID;
      for (int id : level.missionRquireCars.listCarIds) EXPECT_TRUE(IsCar(id)) << id;
    }
  }
  for (auto& stage : dm->marathoneDatabase->marathoneLevelsSettings) {
    EXPECT_NE(dm->mapDatabase->GetMapInfoAtId(stage.mapID), nullptr) << stage.level;
    EXPECT_TRUE(classes.count(stage.carType)) << stage.level;
  }
  int level = 1;
  for (auto& row : dm->userUpDatabase->userUpDataSettings) EXPECT_EQ(row.levelUp, level++);
}

TEST_F(TablesConsistency, EveryRewardNamesSomethingThatExists) {
  for (DB* table : dm->StaticTables()) {
    // Prices name a kind without a sub-id (the shards of whichever car is raised).
    const bool prices = table == dm->carStarsUpPriceDatabase.get() || table == dm->carLevelUpPriceDatabase.get() ||
                        table == dm->carSetUpPriceDatabase.get();
    std::vector<std::pair<int, int>> rewards;
    Rewards(table->JsonDBCache(), rewards);
    for (auto [kind, sub] : rewards) {
      SCOPED_TRACE(table->Name() + " kind " + std::to_string(kind) + " sub " + std::to_string(sub));
      EXPECT_NE(dm->resourceDatabase->GetResInfoAtType(static_cast<Menu::ResType>(kind)), nullptr);
      if (kind == static_cast<int>(Menu::ResType::Ingredient)) {
        EXPECT_NE(dm->resIngrDatabase->GetIngredient(sub), nullptr);
      }
      if (kind == static_cast<int>(Menu::ResType::Shard) && !prices) {
        EXPECT_TRUE(IsCar(sub));
      }
    }
  }
  for (auto& r : dm->carCraftPartsDatabase->Rows())
    for (auto& ingr : r.ingrs) EXPECT_NE(dm->resIngrDatabase->GetIngredient(ingr.ingrId), nullptr) << r.key;
}

TEST_F(TablesConsistency, TheStandInsNewPlayerFitsThePackage) {
  const engine::Json player = StandInPlayer();
  ASSERT_TRUE(player.is_object());
  const auto& np = player["NewPlayer"];
  EXPECT_FALSE(dm->resCountryDatabaseIcon->GetFlagSpriteAtIdentity(np["Country"].get<std::string>()).empty());
  for (auto& car : np["Cars"]) EXPECT_TRUE(IsCar(car["ID"].get<int>())) << car.dump();
  for (auto& ingr : np["Ingredients"]) EXPECT_NE(dm->resIngrDatabase->GetIngredient(ingr["ID"].get<int>()), nullptr);
}

// The level of the main campaign whose win opens a lobby button: its build id in the shipped lobby,
// then the one-time reward table's progress row of that id.
int OpeningLevel(DataManager* dm, const std::string& button) {
  std::ifstream in(std::string(RACING_ASSETS_DIR) + "/templates/menu/Lobby.json");
  const engine::Json lobby = engine::Json::parse(in, nullptr, false);
  int buildId = 0;
  std::function<void(const engine::Json&)> walk = [&](const engine::Json& n) {
    if (n.value("name", "") == button)
      for (const auto& c : n.value("components", engine::Json::array()))
        if (c.contains("buildId")) buildId = c["buildId"].get<int>();
    for (const auto& child : n.value("children", engine::Json::array())) walk(child);
  };
  walk(lobby);
  const auto* row = dm->compainsLootOnceDatabase->GetCompLootOnceAtTypeAndSubId(Menu::ResType::GameProgress, buildId);
  return row ? row->level : 0;
}

// A player who opens the marathon has the new player's cars and those the main campaign's
// rewards open up to the marathon's opening level (the road gives no other car). Each of the
// ladder's first levels, one for each class the player has then, asks for one of those classes and
// none for a class already asked: a run races every car once.
TEST_F(TablesConsistency, TheMarathonsFirstLevelsAskForTheClassesTheCampaignHasGivenByItsOpening) {
  const int opening = OpeningLevel(dm, "MarathonButton");
  ASSERT_GT(opening, 0) << "the marathon button opens at a campaign level";
  const engine::Json player = StandInPlayer();
  ASSERT_TRUE(player.is_object());
  std::map<int, int> shards, stars;
  for (const auto& car : player["NewPlayer"]["Cars"]) {
    shards[car["ID"].get<int>()] += car.value("Shards", 0);
    stars[car["ID"].get<int>()] = car.value("Stars", 0);
  }
  auto take = [&](const engine::Json& rows) {
    for (const auto& row : rows)
      if (row.value("CampaignID", 0) == DataCompain::kMainCampaign && row.value("Level", 0) <= opening) {
        for (const auto& el : row["Loot"])
          if (el.value("ID", -1) == static_cast<int>(Menu::ResType::Shard))
            shards[el.value("SubID", 0)] += el.value("Count", 0);
      }
  };
  take(dm->compainsRewardDatabase->JsonDBCache()["Data"]);
  take(dm->compainsLootOnceDatabase->JsonDBCache()["Data"]);
  std::set<Menu::CarType> given;
  for (auto& car : catalogue.carInfos) {
    const CarStatic* row = dm->carStaticDatabase->GetCarStaticAtID(car.Id());
    ASSERT_NE(row, nullptr);
    const int needed = dm->carStarsUpPriceDatabase->GetShardsForOpenCar(row->minStarsToOpen - 1);
    if (stars[car.Id()] > 0 || shards[car.Id()] >= needed) given.insert(car.carType);
  }
  ASSERT_GE(given.size(), 3u) << "the starter car and the campaign's swamp and snow cars";

  const auto& ladder = dm->marathoneDatabase->marathoneLevelsSettings;
  ASSERT_GE(ladder.size(), given.size());
  std::set<Menu::CarType> asked;
  for (size_t i = 0; i < given.size(); ++i) {
    SCOPED_TRACE("marathon level " + std::to_string(ladder[i].level));
    EXPECT_EQ(ladder[i].level, static_cast<int>(i) + 1);
    EXPECT_TRUE(given.count(ladder[i].carType)) << "a class the campaign has not given";
    EXPECT_TRUE(asked.insert(ladder[i].carType).second) << "a class asked for before";
  }
}

// The instant race needs powder: whatever rung of the day a purchase from the buy-fuel popup
// takes, it brings at least one, besides fuel.
TEST_F(TablesConsistency, EveryRungOfTheFuelLadderSellsFuelAndPowder) {
  auto* ladder = dm->energyBuyPriceDatabase.get();
  const int rungs = ladder->GetCount(Menu::ResType::Benzin);
  ASSERT_GT(rungs, 0);
  for (int n = 0; n < rungs; ++n) {
    SCOPED_TRACE("rung " + std::to_string(n + 1));
    const auto* rung = ladder->GetEnergyAtId(n, EnergyBuyPriceDatabase::EnergyType::Benzin);
    ASSERT_NE(rung, nullptr);
    EXPECT_GT(rung->price, 0);
    EXPECT_GT(rung->benzCount, 0);
    EXPECT_GE(rung->sphereCount, 1) << "a purchase that leaves the instant race without powder";
  }
}

// A market offer shown on a car's tile (its shards, its star or the car itself) names the car by its
// row's sub-mod: the tile asks the catalogue for it.
TEST_F(TablesConsistency, EveryOfferTheStandInListsOnACarsTileNamesACar) {
  const engine::Json player = StandInPlayer();
  ASSERT_TRUE(player.is_object());
  const std::set<int> carTiles{3, 4, 5, 6, 10};
  int offers = 0;
  for (const auto& [tab, list] : player["Market"]["Tabs"].items())
    for (const auto& offer : list) {
      const std::string id = offer.value("MarketID", "");
      SCOPED_TRACE(tab + " " + id);
      const auto row = dm->shopStaticDatabase->GetProposalAtId(id);
      ASSERT_EQ(row.marketID, id) << "no shop-table row";
      ++offers;
      if (carTiles.count(row.staticOptions.modID)) {
        EXPECT_TRUE(IsCar(row.staticOptions.subModID)) << "mod " << row.staticOptions.modID;
      }
    }
  EXPECT_GT(offers, 20);
}

}  // namespace
