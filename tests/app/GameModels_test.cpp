// The composition root's wiring of the data models: every model in the game's order, the
// user-data sections reaching their models, the car catalogue and the car formulas reading the
// static tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameBoot.h"
#include "core/GameSettings.h"
#include "data/CarTables.h"
#include "data/DataEnergy.h"
#include "data/DataIngredients.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "data/IngredientDatabase.h"
#include "engine/core/Json.h"
#include "engine/core/StateReport.h"
#include "garage/CarDatabase.h"
#include "garage/DataGarage.h"
#include "garage/DataStarsUp.h"
#include "modes/DataCompain.h"
#include "modes/DataCompainRaceAutoFinish.h"
#include "modes/DataEvents.h"
#include "modes/DataMarathon.h"
#include "modes/DataSearchLoot.h"
#include "race/missions/RaceRequests.h"
#include "shop/DataShopBuy.h"
#include "support/app/GameModelsFixture.h"
#include "support/data/ModelHookFakes.h"
#include "support/net/TransportFixture.h"

using testnet::Reply;

namespace {

using GameModelsTest = GameModelsFixture;

TEST_F(GameModelsTest, TheUserDataFillsEveryModelThatHasASection) {
  auto* money = dm->GetDataModel<DataMoney>();
  int goldEvents = 0;
  engine::Action<int> onGold([&](int) { ++goldEvents; });
  money->SubscribeOnChange(Menu::ResType::Gold, onGold);
  const char* answer = R"({"GlobalVersions":{"stat_cars":1},
    "Resources":{"Silver":900,"Gold":12,"Powder":1,"MarathonPoints":2,"XPCurrent":30},
    "Energy":{"BenzCur":7,"BenzMax":30,"BenzNextTick":1700000300},
    "Ingredients":[{"ID":9,"Count":4}],
    "Cars":[{"ID":1,"SlotMask":5,"Bonus":[300],"Shards":2,"Level":8,"Stars":2,"Power":300,"Starts":4,"SkinUqID":0,"Set":2}]})";
  web->script = {Reply::Gz(answer)};
  auto* user = dm->GetDataModel<DataUserData>();
  user->LoadData(nullptr);
  RunFor(1);
  ASSERT_TRUE(user->IsStaticAndUserDataLoaded());
  EXPECT_EQ(money->Silver(), 900);
  EXPECT_EQ(goldEvents, 0);  // a section fills the model silently
  EXPECT_EQ(dm->GetDataModel<DataEnergy>()->BenzCur(), 7);
  EXPECT_EQ(dm->resIngrDatabase->GetIngredient(9)->count, 4);
  CarInfo* car = catalogue.GetCarInfoAtId(1);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->Level(), 8);
  EXPECT_EQ(car->Set(), 2);
  EXPECT_EQ(car->arrLoots[2], 1);
  // The catalogue reads the car statics and the part recipes: an opened car's needs are indexed.
  EXPECT_EQ(car->craftId, dm->carStaticDatabase->GetCarStaticAtID(1)->craftId);
  EXPECT_EQ(car->tierCar(), dm->carStaticDatabase->GetCarStaticAtID(1)->tier);
  const PartCraftReq* recipe = dm->carCraftPartsDatabase->GetPartReqAtID(car->craftId, 2, 1);
  ASSERT_NE(recipe, nullptr);
  EXPECT_TRUE(catalogue.CheckNeedIngredient(recipe->ingrs.at(0).ingrId));
  // Shards of a car through the money model reach the catalogue.
  EXPECT_EQ(money->GetResCount(Menu::ResType::Shard, 1), 2);

  engine::Json player = engine::StateReport::Collect()["player"];
  EXPECT_EQ(player["silver"], 900);
  EXPECT_EQ(player["fuel"], 7);
}

// One element of every kind, granted through the models that claim them.
TEST_F(GameModelsTest, GrantingABundleReachesTheModelOfEachKind) {
  auto* money = dm->GetDataModel<DataMoney>();
  auto* energy = dm->GetDataModel<DataEnergy>();
  auto* ingredients = dm->GetDataModel<DataIngredients>();
  int newCarChecks = 0, ingredientEvents = 0;
  testsupport::FakeNewCarCheck([&] { return ++newCarChecks, false; });
  engine::Action<> onIngredient([&] { ++ingredientEvents; });
  ingredients->onIngredientChanged.Add(onIngredient);
  money->SetCurrencyCount(Menu::ResType::Silver, 100);
  money->SetCurrencyCount(Menu::ResType::Gold, 10);
  const int fuel = energy->BenzCur(), xp = money->XpCurrent(),
            ingredient9 = dm->resIngrDatabase->GetIngredient(9)->count;
  CarInfo* car3 = catalogue.GetCarInfoAtId(3);
  ASSERT_NE(car3, nullptr);
  const int shards3 = car3->Shards();

  auto bundle = engine::Json::parse(R"([
      {"ID":2,"SubID":0,"Count":60},{"ID":3,"SubID":0,"Count":2},{"ID":9,"SubID":0,"Count":15},
      {"ID":10,"SubID":0,"Count":1},{"ID":13,"SubID":0,"Count":3},{"ID":14,"SubID":0,"Count":4},
      {"ID":5,"SubID":0,"Count":2},{"ID":6,"SubID":0,"Count":9},{"ID":1,"SubID":3,"Count":7},
      {"ID":0,"SubID":9,"Count":2},{"ID":18,"SubID":3,"Count":1},{"ID":20,"SubID":11,"Count":1},
      {"ID":4,"SubID":0,"Count":1},{"ID":7,"SubID":0,"Count":1},{"ID":12,"SubID":0,"Count":1},
      {"ID":11,"SubID":0,"Count":1},{"ID":-2,"SubID":0,"Count":1},{"ID":21,"SubID":0,"Count":1}])");
  Menu::GrantLoot(*Menu::Loot::FromArray(&bundle));

  EXPECT_EQ(money->Silver(), 160);
  EXPECT_EQ(money->Gold(), 12);
  EXPECT_EQ(money->XpCurrent(), xp + 15);
  EXPECT_EQ(money->Powder(), 1);
  EXPECT_EQ(money->MaraphoneCoin(), 3);
  EXPECT_EQ(money->Compaign3Coin(), 4);    // the money model keeps campaign-3 points too
  EXPECT_EQ(energy->BenzCur(), fuel + 2);  // diesel is claimed and changes nothing
  EXPECT_EQ(car3->Shards(), shards3 + 7);
  EXPECT_EQ(newCarChecks, 1);  // after the shards
  EXPECT_EQ(dm->resIngrDatabase->GetIngredient(9)->count, ingredient9 + 2);
  EXPECT_EQ(ingredientEvents, 1);
  // Skins, unlocks, presents, chests, clan points and numbers that name no kind: no model.
  for (int kind : {18, 20, 4, 7, 12, 11, -2, 21})
    EXPECT_EQ(dm->GetRewardApply(static_cast<Menu::ResType>(kind)), nullptr) << kind;
  testsupport::FakeNewCarCheck(nullptr);
}

TEST_F(GameModelsTest, CarFormulasReadTheFormulaTable) {
  auto* formulas = dm->carParameterFormulaDatabase.get();
  ASSERT_FALSE(formulas->formulas.empty());
  const Database::CarFormulasInfo& row = formulas->formulas.front();
  // Level 80 is the top of the level range: the whole rate of the level term.
  EXPECT_NEAR(GameSettings::CalcCarLevelValue(row.id, 80), row.level.rate / 100.0f, 1e-5);
  EXPECT_GT(GameSettings::CalcCarSetValue(row.id, 5), 0.f);
  EXPECT_EQ(GameSettings::CalcCarLevelValue(9999, 80), 0.f);  // no such formula
}

#if RACING_DEVELOPER
constexpr bool kDeveloperBuild = true;
#else
constexpr bool kDeveloperBuild = false;
#endif

TEST_F(GameModelsTest, EveryModelIsRegisteredInTheGamesOrder) {
  const std::vector<IData*> models = dm->Models();
  // 68 request models of this build (the free chests' four, the events and the instant race, the
  // mail's two, the achievements' three, the friends' eight, the tournament's two, the daily
  // quests' three, the seven-day quest's two, the marathon's three, the automatic races' five, the
  // mission rating, the star-up, the market, the market purchase, the campaign progress, the five
  // car upgrades, the fuel purchase counters and request, the tries purchase, the gift pass's two
  // the loot search and the profile's three) and the 22 table loaders. Developer builds add the car editor's model.
  ASSERT_EQ(models.size(), 90u + (kDeveloperBuild ? 1u : 0u));
  EXPECT_NE(dm->GetDataModel<DataMissionRating>(), nullptr);
  EXPECT_NE(dm->GetDataModel<DataCompain>(), nullptr);
  EXPECT_NE(dm->GetDataModel<DataEvents>(), nullptr);
  EXPECT_NE(dm->GetDataModel<DataMarathon>(), nullptr);
  EXPECT_NE(dm->GetDataModel<DataCompainRaceAutoFinish>(), nullptr);
  EXPECT_NE(dm->GetDataModel<DataStarsUp>(), nullptr);
  EXPECT_NE(dm->GetDataModel<DataShopBuy>(), nullptr);
  EXPECT_NE(dm->GetDataModel<Menu::SearchLoot::DataSearchLoot>(), nullptr);
  EXPECT_EQ(models.front(), dm->GetDataModel<DataPlayerInit>());
  // Rewards go to the first model that claims their kind, in registration order.
  EXPECT_EQ(dm->GetRewardApply(Menu::ResType::Shard), dm->GetDataModel<DataGarage>());
  EXPECT_EQ(dm->GetDataModel<DataGarage>()->Database(), &catalogue);
  EXPECT_EQ(dm->StaticModels().size(), 22u);
  EXPECT_EQ(dm->StaticModels().front()->GetVersionServerKey(), "stat_loot_campaign_once");
  EXPECT_EQ(dm->StaticModels().back()->GetVersionServerKey(), "stat_skins");
}

TEST_F(GameModelsTest, TheRegistryFollowsTheOneModelOrderAndEveryDeclaredModelIsInIt) {
  const auto& order = GameModelOrder();
  ASSERT_EQ(order.size(), 91u);
  // No model is listed twice.
  std::vector<std::string> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  // Every model a feature declares has its place in the order.
  for (const auto& name : DeclaredGameModels())
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name << " is not in the model order";
  // The registry holds them in that order: its names are the order with the models of features
  // not yet in the game left out.
  std::vector<std::string> expected;
  const auto declared = DeclaredGameModels();
  for (const auto& name : order)
    if (std::find(declared.begin(), declared.end(), name) != declared.end()) expected.push_back(name);
  EXPECT_EQ(dm->ModelNames(), expected);
  // Two places that once were wrong: the mission rating comes right after the settings record, and
  // the skin before the full set-up.
  auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  EXPECT_EQ(at("DataMissionRating"), at("DataSaves") + 1);
  EXPECT_LT(at("DataSetSkin"), at("DataSetFullUp"));
}

}  // namespace
