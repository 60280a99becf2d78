// The car catalogue and the garage section of the user data.
#include <gtest/gtest.h>

#include "data/CarTables.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "garage/CarDatabase.h"
#include "garage/CarSetting.h"
#include "garage/DataGarage.h"
#include "support/core/StartupFixture.h"
#include "support/data/ModelHookFakes.h"

namespace {

std::shared_ptr<CarSetting> Setting(int id, std::string name) {
  auto s = std::make_shared<CarSetting>();
  s->m_id = id;
  s->name = std::move(name);
  return s;
}

struct Catalogue : ::testing::Test {
  CarDatabase db;
  std::unique_ptr<engine::Runtime> runtime;
  // Cars 1 and 2 have static rows (craft id 7, tiers 1 and 3), car 3 none. Craft id 7: slot n of
  // set s needs ingredient 100 + s (count n); slot 6 also needs ingredient 50.
  void SetUp() override {
    // Statics are cleared both before the runtime is made and after it is destroyed, so no test
    // sees what another left behind.
    testsupport::ResetGameStatics();
    runtime = std::make_unique<engine::Runtime>();
    // No models are registered, since these tests need only the manager's car tables.
    DataManager::SetModelRegistration([](DataManager&) {});
    auto* dm = engine::GameObject::Create("Data")->AddComponent<DataManager>();
    dm->Init();
    dm->carStaticDatabase->listStaticSettings.clear();
    for (int id : {1, 2}) {
      CarStatic row;
      row.id = id;
      row.craftId = 7;
      row.tier = id == 2 ? 3 : 1;
      row.minStarsToOpen = 1;
      dm->carStaticDatabase->listStaticSettings.push_back(row);
    }
    dm->carCraftPartsDatabase->ClearDB();
    for (int set = 0; set <= 10; ++set)
      for (int slot = 1; slot <= 6; ++slot) {
        std::vector<Menu::Ingredient> r{{100 + set, slot}};
        if (slot == 6) r.push_back({50, 1});
        dm->carCraftPartsDatabase->SetPartReq(7, set, slot, r);
      }
    for (int id : {1, 2, 3}) {
      db.carInfos.push_back(
          CarInfo::FromJson(engine::Json{{"carType", id}, {"largeIcon", "big"}, {"skinsIcons", {"s1", "s2"}}}, &db));
      db.carInfos.back().carSetting = Setting(id, "Car" + std::to_string(id));
    }
  }
  void TearDown() override {
    runtime.reset();
    testsupport::ResetGameStatics();
  }
};

TEST_F(Catalogue, GarageSectionFillsNamedCarsAndClearsTheOthers) {
  DataGarage garage(&db);
  // Car 3 gets values the section does not mention, so that the clearing of omitted cars can be
  // seen.
  db.carInfos[2].stars = 4;
  db.carInfos[2].SetShards(99);
  int shardEvents = 0;
  db.carInfos[0].onShardsChange.Add([&](int) { ++shardEvents; });
  garage.ParseJson(engine::Json::parse(R"({"Cars":[
    {"ID":1,"SlotMask":5,"Bonus":[1500,250],"Shards":12,"Level":3,"Stars":2,"Power":40,"Starts":9,"SkinUqID":4,"Set":2},
    {"ID":42,"Stars":1},
    {"ID":2,"SlotMask":63,"Stars":0,"Shards":30,"Set":5}]})"));
  CarInfo& c1 = db.carInfos[0];
  // Mask 5 is 1 + 4, so the first and third slots are filled.
  EXPECT_EQ(c1.arrLoots, (std::array<int32_t, 6>{1, 0, 1, 0, 0, 0}));
  ASSERT_EQ(c1.listPartsData.size(), 2u);
  EXPECT_EQ(c1.listPartsData[0].partId, 0);
  // Bonuses arrive in thousandths: 1500 becomes 1.5 and 250 becomes 0.25. The part id is the
  // position in the list.
  EXPECT_FLOAT_EQ(c1.listPartsData[0].partBonusValue, 1.5f);
  EXPECT_FLOAT_EQ(c1.listPartsData[1].partBonusValue, 0.25f);
  EXPECT_EQ(c1.Shards(), 12);
  EXPECT_EQ(c1.Level(), 3);
  EXPECT_EQ(c1.stars, 2);
  EXPECT_EQ(c1.Power(), 40);
  EXPECT_EQ(c1.races, 9);
  EXPECT_EQ(c1.unicSkinPuted, 4);
  EXPECT_EQ(c1.Set(), 2);
  EXPECT_EQ(c1.craftId, 7);
  EXPECT_EQ(shardEvents, 2);  // the clear, then the value
  // A car the section omits is cleared.
  EXPECT_EQ(db.carInfos[2].stars, 0);
  EXPECT_EQ(db.carInfos[2].Shards(), 0);
  EXPECT_EQ(db.carInfos[2].arrLoots, (std::array<int32_t, 6>{}));
  // Opened car 1 is indexed for set 2; unopened car 2 is not, whatever its set.
  ASSERT_NE(db.SlotsOf(102), nullptr);
  // Set 2 uses ingredient 100 + 2 in its six slots, giving six entries.
  EXPECT_EQ(db.SlotsOf(102)->size(), 6u);
  EXPECT_EQ(db.SlotsOf(105), nullptr);
  EXPECT_TRUE(db.CheckNeedIngredient(50));
}

TEST_F(Catalogue, ChangingTheSetMovesExactlyThatCarsIndexEntries) {
  for (auto* c : {&db.carInfos[0], &db.carInfos[1]}) {
    // Craft id and stars come before the set, because setting it is what builds the index entries
    // and an unopened car gets none.
    c->craftId = 7;
    c->stars = 1;
    c->SetSet(0);
  }
  // One entry for each car, from slot 6. The number stays at two after car 1 changes its set, so
  // the old entry has to go when the new one is added.
  ASSERT_EQ(db.SlotsOf(50)->size(), 2u);
  db.carInfos[0].SetSet(1);
  EXPECT_EQ(db.SlotsOf(100)->size(), 6u);  // car 2's entries stay
  for (auto& s : *db.SlotsOf(100)) EXPECT_EQ(s.carId, 2);
  EXPECT_EQ(db.SlotsOf(101)->size(), 6u);
  ASSERT_EQ(db.SlotsOf(50)->size(), 2u);
  // Entries follow slot order, so index 3 is slot 4, which needs four pieces.
  EXPECT_EQ((*db.SlotsOf(101))[3].ingrCount, 4);
}

TEST_F(Catalogue, GarageOrderIsStableByPowerThenShards) {
  db.carInfos[0].stars = 1;
  db.carInfos[0].SetPower(10);
  db.carInfos[1].stars = 1;
  db.carInfos[1].SetPower(10);
  db.carInfos[2].SetShards(5);
  CarInfo extra;
  extra.carSetting = Setting(4, "Car4");
  extra.SetShards(8);
  db.carInfos.push_back(extra);
  // Cars 1 and 2 tie on power and shards and keep their catalogue order. The other two were given
  // no power, so their shards decide: 8 puts car 4 ahead of car 3.
  EXPECT_EQ(db.GetCarIdsByPowerSort(), (std::vector<int32_t>{1, 2, 4, 3}));
}

TEST_F(Catalogue, LookupsSkinsTiersAndMasks) {
  EXPECT_EQ(db.GetCarInfoAtId(2), &db.carInfos[1]);
  EXPECT_EQ(db.GetCarInfoAtId(9), nullptr);
  EXPECT_EQ(db.GetCarInfoAtName("Car3"), &db.carInfos[2]);
  EXPECT_EQ(db.GetCarInfoAtName("nope"), nullptr);
  // Skin 0 is the large icon and higher numbers count through the skin list from 1. With two skins
  // listed, number 3 is past the end and gives no value.
  EXPECT_EQ(db.carInfos[0].GetSkinById(0), "big");
  EXPECT_EQ(db.carInfos[0].GetSkinById(1), "s1");
  EXPECT_EQ(db.carInfos[0].GetSkinById(3), std::nullopt);
  EXPECT_EQ(db.carInfos[1].MaxStars(), 5);  // tier 3
  EXPECT_EQ(db.carInfos[2].MaxStars(), 3);  // no static row: tier 1
  EXPECT_FALSE(db.IsCarTypeOpened(Menu::CarType::Snow));
  db.carInfos[1].stars = 1;
  EXPECT_TRUE(db.IsCarTypeOpened(Menu::CarType::Snow));

  struct {
    int mask;
    std::array<int32_t, 6> flags;
  } cases[] = {{0, {0, 0, 0, 0, 0, 0}},
               {5, {1, 0, 1, 0, 0, 0}},
               {63, {1, 1, 1, 1, 1, 1}},
               {200, {1, 1, 1, 1, 1, 1}},
               {32, {0, 0, 0, 0, 0, 1}}};
  for (auto& c : cases) {
    EXPECT_EQ(CarDatabase::SerealizeBitMask(c.mask), c.flags) << c.mask;
    if (c.mask < 64) {
      EXPECT_EQ(CarDatabase::DeserealizeBitMask(c.flags), c.mask);
    }
  }
}

TEST_F(Catalogue, ShardRewardsAndBadSections) {
  DataGarage garage(&db);
  int checks = 0;
  testsupport::FakeNewCarCheck([&] {
    ++checks;
    return false;
  });
  garage.AddShards(1, 5);
  garage.AddShards(77, 5);  // unknown car: ignored, the check still runs
  EXPECT_EQ(db.carInfos[0].Shards(), 5);
  EXPECT_EQ(checks, 2);
  // The fake captures a local counter, so it is removed before that counter goes out of scope.
  testsupport::FakeNewCarCheck(nullptr);
  db.carInfos[0].stars = 2;
  garage.ParseJson(engine::Json::parse(R"({"Cars": "oops"})"));
  garage.ParseJson(engine::Json::parse(R"([1,2])"));
  EXPECT_EQ(db.carInfos[0].stars, 2);  // nothing cleared by a malformed section
  // The list itself is valid, so cars are cleared and read again. The bare 7 is skipped, the text
  // in place of stars reads as 0, and the unreadable bonus still makes a part, with value 0.
  garage.ParseJson(engine::Json::parse(R"({"Cars":[7, {"ID":1,"Stars":"x","Bonus":["a"]}]})"));
  EXPECT_EQ(db.carInfos[0].stars, 0);
  ASSERT_EQ(db.carInfos[0].listPartsData.size(), 1u);
  EXPECT_EQ(db.carInfos[0].listPartsData[0].partBonusValue, 0.f);
}

}  // namespace
