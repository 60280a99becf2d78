// The car progress rules over the game's own registry: stars, opening, part slots, level-up,
// set-up and the garage's red alert, on authored price tables and on the built-in catalogue.
#include "garage/CarRules.h"

#include <gtest/gtest.h>

#include "data/CarTables.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "data/IngredientDatabase.h"
#include "engine/core/Json.h"
#include "garage/DataGarage.h"
#include "support/app/GameModelsFixture.h"
#include "support/io/LogCapture.h"

namespace {

using engine::Json;

// Makes car 1 the subject of each rule. The helpers feed tables and player state through the
// models' own parsers or setters, so a case is set up by a few calls and the rules then read it
// from the registry.
class CarRulesTest : public GameModelsFixture {
 protected:
  void SetUp() override {
    GameModelsFixture::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the code
    // below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // Only the car under test is owned.
    for (auto& c : catalogue.carInfos) {
      c.stars = 0;
      c.SetShards(0);
    }
    // Tests use this pointer after later Garage calls, which relies on the parser updating the
    // catalogue's entry in place.
    car = catalogue.GetCarInfoAtId(1);
    ASSERT_NE(car, nullptr);
  }
  // Star prices in shards, rows from 0.
  void StarPrices(std::initializer_list<int> shards) {
    // A row's position is the star count it starts from: {10, 20, 30} asks 10 for the first star,
    // 20 for the second and 30 for the third.
    Json rows = Json::array();
    for (int s : shards) rows.push_back(Json::array({Json{{"ID", 1}, {"SubID", 0}, {"Count", s}}}));
    dm->carStarsUpPriceDatabase->ParseJson(Json{{"Data", rows}});
  }
  // Car 1's static row (the other cars keep theirs).
  void Static(int tier, int minStars) {
    // Rows are written for the whole catalogue because a car left out of the parsed list has no
    // static row afterwards.
    Json cars = Json::array();
    for (auto& c : catalogue.carInfos)
      cars.push_back(Json{{"ID", c.Id()},
                          {"MinStars", c.Id() == 1 ? minStars : 1},
                          {"CraftId", 1},
                          {"FormulaId", 1},
                          {"Tier", c.Id() == 1 ? tier : 1}});
    dm->carStaticDatabase->ParseJson(Json{{"Cars", cars}});
  }
  // Writes a garage answer holding car 1 alone. The mask has one bit per part slot, lowest bit
  // first.
  void Garage(int stars, int shards, int level, int set, int mask) {
    dm->GetDataModel<DataGarage>()->ParseJson(Json{{"Cars", Json::array({Json{{"ID", 1},
                                                                              {"Stars", stars},
                                                                              {"Shards", shards},
                                                                              {"Level", level},
                                                                              {"Set", set},
                                                                              {"SlotMask", mask},
                                                                              {"Power", 100}}})}});
  }
  // Both level fields get the same number, so a case does not depend on which one a rule reads.
  void PlayerLevel(int level) {
    dm->GetDataModel<DataUserData>()->ParseMyselfData(
        Json{{"Myself", {{"Aid", 42}, {"Level", level}, {"Userlevel", level}}}});
  }
  void Silver(int silver) { dm->GetDataModel<DataMoney>()->SetCurrencyCount(Menu::ResType::Silver, silver); }
  // The ingredient must exist in the table, as the lookup result is used unchecked.
  void Held(int ingredient, int count) { dm->resIngrDatabase->GetIngredient(ingredient)->count = count; }

  CarInfo* car = nullptr;
};

// Shard prices, star limits and opening are checked together, because one shard count can satisfy
// one rule and fail another. With 29 shards and two stars needed to open, the first star is
// affordable but the car cannot be opened, which takes 10 + 20 = 30.
TEST_F(CarRulesTest, StarsAndOpening) {
  StarPrices({10, 20, 30});
  // addShards is passed to the affordable count alone; the other rules see just the shards held.
  // openPrice is summed from row 0 whatever stars the car has, so it stays 10 for an owned car
  // that opens at one star.
  struct Case {
    int tier, minStars, stars, shards, addShards;
    int nextPrice, affordable, openPrice;
    bool starUp, readyToOpen;
  } cases[] = {
      {1, 1, 0, 25, 0, 10, 1, 10, true, true},
      {1, 1, 0, 25, 110, 10, 3, 10, true, true},  // the walk goes to the table's end
      {1, 2, 0, 30, 0, 10, 2, 30, true, true},    // opens at 30 shards...
      {1, 2, 0, 29, 0, 10, 1, 30, true, false},   // ...not at 29
      {1, 1, 0, 0, 0, 10, 0, 10, false, false},   // no shards: not offered
      {1, 1, 1, 19, 0, 20, 0, 10, false, false},  // owned: never "ready to open"
      {1, 1, 2, 30, 0, 30, 1, 10, true, false},
      {1, 1, 3, 999, 0, 0, 0, 10, false, false},  // at tier + 2 stars: no star-up, beyond the table
      {3, 1, 3, 999, 0, 0, 0, 10, true, false},   // a higher tier goes on; the price beyond the table is 0
  };
  for (const Case& c : cases) {
    Static(c.tier, c.minStars);
    Garage(c.stars, c.shards, 1, 0, 0);
    // EXPECT lets the loop go on after a failure, so the message has to identify the row.
    const std::string what = "tier " + std::to_string(c.tier) + " stars " + std::to_string(c.stars) + " shards " +
                             std::to_string(c.shards) + " add " + std::to_string(c.addShards);
    EXPECT_EQ(car->stars > 0, c.stars > 0) << what;
    EXPECT_EQ(car->MaxStars(), c.tier + 2) << what;
    EXPECT_EQ(Menu::StarsUp::GetShardsToUpNextStar(*car), c.nextPrice) << what;
    EXPECT_EQ(Menu::StarsUp::IsAvailable(*car), c.starUp) << what;
    // In the second row 25 + 110 = 135 pays 10, 20 and 30, and the 75 left buy nothing because the
    // prices end. The last row gives 0 for the same reason: the free price beyond the table is not
    // counted as an affordable star.
    EXPECT_EQ(Menu::StarsUp::CountAvailableUpStars(*car, c.addShards), c.affordable) << what;
    EXPECT_EQ(Menu::StarsUp::GetShardsToOpenCar(*car), c.openPrice) << what;
    EXPECT_EQ(Menu::StarsUp::IsReadyToOpen(*car), c.readyToOpen) << what;
  }
}

// Bit i becomes flag i: 5 = 1 + 4 sets the first and third flags, and 32 sets just the sixth.
TEST_F(CarRulesTest, SlotMasksBecomeSixFlags) {
  struct Case {
    int mask;
    std::array<int32_t, 6> flags;
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0}},
      {5, {1, 0, 1, 0, 0, 0}},
      {63, {1, 1, 1, 1, 1, 1}},
      {32, {0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    Garage(1, 0, 1, 0, c.mask);
    EXPECT_EQ(car->arrLoots, c.flags) << "mask " << c.mask;
  }
}

TEST_F(CarRulesTest, LevelUpStopsAtThePlayersLevelAndAtEighty) {
  // Prices are looked up by the level the car has now and read from the table, so the cases stay
  // on the exact boundary if prices change.
  const int32_t price5 = dm->carLevelUpPriceDatabase->GetPriceAtId(5);
  const int32_t price79 = dm->carLevelUpPriceDatabase->GetPriceAtId(79);
  // A price of 0 would make the "one silver short" case negative and prove nothing.
  ASSERT_GT(price5, 0);
  // Silver of 1 << 30, about a billion, still fits an int and rules out money as the reason for a
  // refusal. Equal levels, 10 and 10, are refused: the car must be below the player.
  struct Case {
    int carLevel, playerLevel, silver;
    bool possible;
  } cases[] = {
      {5, 10, price5, true},    {5, 10, price5 - 1, false},  // silver counts
      {10, 10, 1 << 30, false}, {11, 10, 1 << 30, false},    // not above the player's level
      {79, 90, price79, true},  {80, 90, 1 << 30, false},    // the last level
  };
  for (const Case& c : cases) {
    Garage(1, 0, c.carLevel, 0, 0);
    PlayerLevel(c.playerLevel);
    Silver(c.silver);
    EXPECT_EQ(Menu::LevelUp::IsAvailable(*car), c.possible)
        << "car level " << c.carLevel << " player level " << c.playerLevel << " silver " << c.silver;
  }
}

TEST_F(CarRulesTest, PartBuildsAndSetUp) {
  // Craft 1, set 0: slot 1 needs two of ingredient 9, slot 2 needs nothing, the others have no row.
  dm->carCraftPartsDatabase->ParseJson(Json::parse(R"({"Data":[
      {"CraftID":1,"SetLevel":0,"LootSlot":1,"Loot":[{"SubID":9,"Count":2}]},
      {"CraftID":1,"SetLevel":0,"LootSlot":2,"Loot":[]}]})"));
  // The slot columns look at ingredients alone, while buildable also skips built slots. Mask 3 has
  // slots 1 and 2 built, so both still answer true but the count is 0. Mask 62 leaves just slot 1
  // open, and two held ingredients make the count 1. The set-up column needs all six bits, mask
  // 63, and a set below the last.
  struct Case {
    int mask, set, held;
    bool slot1, slot2, slot3;
    int buildable;
    bool setUp;
  } cases[] = {
      {0, 0, 2, true, true, false, 2, false},
      {0, 0, 1, false, true, false, 1, false},
      {3, 0, 2, true, true, false, 0, false},  // built slots are not counted
      {63, 0, 0, false, true, false, 0, true},
      {63, 8, 0, false, false, false, 0, true},   // no rows for set 8: nothing to build, set-up still there
      {63, 9, 0, false, false, false, 0, false},  // the last set
      {62, 0, 2, true, true, false, 1, false},
  };
  for (const Case& c : cases) {
    Garage(1, 0, 1, c.set, c.mask);
    Held(9, c.held);
    const std::string what = "mask " + std::to_string(c.mask) + " set " + std::to_string(c.set);
    // Slots are numbered from 1 here, so slot 1 is bit 0 of the mask.
    EXPECT_EQ(CheckPartBuild::IsAvailable(*car, 1), c.slot1) << what;
    EXPECT_EQ(CheckPartBuild::IsAvailable(*car, 2), c.slot2) << what;
    EXPECT_EQ(CheckPartBuild::IsAvailable(*car, 3), c.slot3) << what;
    EXPECT_EQ(CheckPartBuild::CountAvailable(*car), c.buildable) << what;
    // The overload without a slot must agree with the count.
    EXPECT_EQ(CheckPartBuild::IsAvailable(*car), c.buildable > 0) << what;
    EXPECT_EQ(SetUp::IsAvailable(*car), c.setUp) << what;
  }
  // Slots 0 and 7 lie just outside the range 1 to 6; each must be refused with its own error line.
  testio::GameLogCapture log;
  EXPECT_FALSE(CheckPartBuild::IsAvailable(*car, 0));
  EXPECT_FALSE(CheckPartBuild::IsAvailable(*car, 7));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"Part slot"}), 2);
}

TEST_F(CarRulesTest, TheGaragesRedAlert) {
  StarPrices({10, 20, 30});
  dm->carCraftPartsDatabase->ParseJson(Json::parse(R"({"Data":[
      {"CraftID":1,"SetLevel":0,"LootSlot":1,"Loot":[{"SubID":9,"Count":2}]}]})"));
  // With none of ingredient 9 held, slot 1 cannot be built, so a lit alert in the cases below has
  // another cause.
  Held(9, 0);
  // The alert follows star-ups, set-ups and buildable parts of an owned car. The star-up row holds
  // exactly the 20 shards of the second star. A level-up alone leaves it dark, and a missing star
  // count of 0 outweighs everything else.
  struct Case {
    const char* what;
    int stars, shards, level, set, mask, playerLevel, silver;
    int alert;
  } cases[] = {
      {"every part built at the last set", 1, 0, 1, 9, 63, 1, 0, 0},
      {"every part built, a set to go, no silver", 1, 0, 1, 0, 63, 1, 0, 1},
      {"a star-up", 1, 20, 1, 9, 63, 1, 0, 1},
      {"only a level-up", 1, 0, 1, 9, 63, 10, 1 << 30, 0},
      {"not owned, though everything is possible", 0, 20, 1, 0, 63, 10, 1 << 30, 0},
  };
  for (const Case& c : cases) {
    Garage(c.stars, c.shards, c.level, c.set, c.mask);
    PlayerLevel(c.playerLevel);
    Silver(c.silver);
    // The rule scans the whole catalogue; SetUp left the other cars without stars, so car 1 alone
    // decides the answer.
    EXPECT_EQ(Menu::Garage::GarageRedAlert(catalogue), c.alert) << c.what;
  }
  // A buildable slot lights it too.
  Garage(1, 0, 1, 0, 0);
  // Two are exactly what slot 1 of set 0 asks for, and mask 0 leaves that slot open.
  Held(9, 2);
  EXPECT_EQ(Menu::Garage::GarageRedAlert(catalogue), 1);
}

// Every car of the built-in catalogue has its rows: each rule answers without a missing-row log,
// and a car taken out of the statics answers "not possible" everywhere.
TEST_F(CarRulesTest, EveryBuiltInCarAnswers) {
  // A high player level and plenty of silver leave the car's own level and its price row to decide
  // the level-up checks.
  PlayerLevel(90);
  Silver(1 << 30);
  Garage(1, 0, 1, 0, 0);  // a garage answer gives every car its craft family
  const auto* stars = dm->carStarsUpPriceDatabase.get();
  for (auto& c : catalogue.carInfos) {
    // One capture per car, opened before the first lookup, so a logged line can be reported with
    // the car it belongs to.
    testio::GameLogCapture log;
    const auto row = c.CarStatic();
    // Fatal on purpose, because the row is dereferenced below.
    ASSERT_TRUE(row.has_value()) << "car " << c.Id();
    EXPECT_LE(c.MaxStars(), stars->GetMaxStarsInBase()) << "every star of car " << c.Id() << " has a price";
    int32_t open = 0;
    // Adds the opening price up independently of the rule: a minimum of two stars takes rows 0 and
    // 1.
    for (int s = 0; s < row->minStarsToOpen; ++s) open += stars->GetStarsUpPriceAtLevel(s).shards;
    EXPECT_EQ(Menu::StarsUp::GetShardsToOpenCar(c), open) << c.Id();
    EXPECT_GT(open, 0) << c.Id();
    c.stars = 0;
    // The exact price must open the car and one shard less must not.
    c.SetShards(open);
    EXPECT_TRUE(Menu::StarsUp::IsReadyToOpen(c)) << c.Id();
    c.SetShards(open - 1);
    EXPECT_FALSE(Menu::StarsUp::IsReadyToOpen(c)) << c.Id();
    // With over a million shards, the star limit is the one thing left to refuse the star-up.
    c.stars = c.MaxStars();
    c.SetShards(1 << 20);
    EXPECT_FALSE(Menu::StarsUp::IsAvailable(c)) << c.Id();
    c.stars = 1;
    EXPECT_TRUE(Menu::StarsUp::IsAvailable(c)) << c.Id();
    // The lowest level, one in the middle and the last that can still be raised.
    for (int level : {1, 40, 79}) {
      c.SetLevel(level);
      EXPECT_TRUE(Menu::LevelUp::IsAvailable(c)) << c.Id() << " level " << level;
    }
    c.SetLevel(80);
    EXPECT_FALSE(Menu::LevelUp::IsAvailable(c)) << c.Id();
    for (int set = 0; set <= SetUp::kLastSet; ++set) {
      c.SetSet(set);
      c.arrLoots = {0, 0, 0, 0, 0, 0};
      // The answers depend on the ingredients held and are dropped; the calls are made so that a
      // missing part row shows up in the log.
      for (int slot = 1; slot <= CheckPartBuild::kSlots; ++slot) CheckPartBuild::IsAvailable(c, slot);
      // With all six parts built, the set number alone decides whether a set-up is possible.
      c.arrLoots = {1, 1, 1, 1, 1, 1};
      EXPECT_EQ(SetUp::IsAvailable(c), set < SetUp::kLastSet) << c.Id() << " set " << set;
    }
    // A captured line of whatever level fails the test, even when the answers above were right.
    for (const auto& line : log.Lines()) ADD_FAILURE() << "car " << c.Id() << ": " << line.text;
  }

  // Car 6 leaves the statics.
  Json cars = Json::array();
  // The new list omits car 6, while the catalogue still holds it, so lookups for it now find no
  // row.
  for (auto& c : catalogue.carInfos)
    if (c.Id() != 6)
      cars.push_back(Json{{"ID", c.Id()}, {"MinStars", 1}, {"CraftId", 1}, {"FormulaId", 1}, {"Tier", 1}});
  dm->carStaticDatabase->ParseJson(Json{{"Cars", cars}});
  CarInfo* lost = catalogue.GetCarInfoAtId(6);
  ASSERT_NE(lost, nullptr);
  // Owned, rich in shards and at level 1, so the star-up is not refused for want of shards.
  lost->stars = 1;
  lost->SetShards(1 << 20);
  lost->SetLevel(1);
  lost->SetSet(0);
  // Slot 6 stays open to give the part count one slot to examine.
  lost->arrLoots = {1, 1, 1, 1, 1, 0};
  testio::GameLogCapture log;
  EXPECT_FALSE(Menu::StarsUp::IsAvailable(*lost));
  EXPECT_EQ(Menu::StarsUp::CountAvailableUpStars(*lost, 100), 0);
  EXPECT_EQ(Menu::StarsUp::GetShardsToOpenCar(*lost), 0);
  EXPECT_FALSE(Menu::LevelUp::IsAvailable(*lost));
  EXPECT_FALSE(SetUp::IsAvailable(*lost));
  EXPECT_FALSE(CheckPartBuild::IsAvailable(*lost, 6));
  EXPECT_EQ(CheckPartBuild::CountAvailable(*lost), 0);
  // An owned car is never ready to open, so the stars must be cleared for the missing row to be
  // what is tested.
  lost->stars = 0;
  EXPECT_FALSE(Menu::StarsUp::IsReadyToOpen(*lost));
  // The refusals must leave a trace in the log; the exact number of lookups is left free.
  EXPECT_GT(log.Count(engine::LogLevel::Error, {"Database don't find CarStatic by ID 6"}), 0);
}

}  // namespace
