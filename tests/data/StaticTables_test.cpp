// The static tables: the document frame every table shares, the rows each reads and the
// look-ups the game makes of them, with the misses that log and give none.
#include <gtest/gtest.h>

#include "data/CampaignTables.h"
#include "data/CarTables.h"
#include "data/ShopEventTables.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LaunchOptions.h"
#include "support/io/LogCapture.h"

namespace {

// Feeds small JSON literals through J into ParseJson and then queries the table, so an expected
// value can be read off the literal above it. Tables are reused within a test and a later parse
// starts from what the earlier ones left, which makes the order of statements part of the
// expectation. Where a miss should be reported, a GameLog lives for the scope and the test looks
// for the message text; where a look-up should be quiet, the line count is compared before and
// after it. The test of stored copies also writes to engine::Prefs, which outlives the table, so
// it clears the store at both ends.
engine::Json J(const char* text) { return engine::Json::parse(text); }

// Turns the game's log facade on for one scope and collects what it says.
struct GameLog {
  // Mutable lets the const Has and Count call Lines() without needing a const overload. As a
  // member, the capture is built before the constructor body turns the log on and destroyed after
  // the destructor body turns it off, so it covers the whole time between.
  mutable testio::LogCapture capture;
  GameLog() { engine::LaunchOptions::Current().log = true; }
  // The flag goes to false, not back to its earlier value, so a GameLog must not be nested inside
  // another that still has to log.
  ~GameLog() { engine::LaunchOptions::Current().log = false; }
  // Matches a substring in any line since construction, so a message from an earlier step
  // satisfies it too, and "id 5" would also be found in "id 50". Each expected text therefore
  // needs an id that no other step of the test has looked up.
  bool Has(const std::string& text) const {
    for (auto& l : capture.Lines())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Counts every captured line whatever it says, so an equal count before and after a look-up
  // shows that it logged nothing at all.
  size_t Count() const { return capture.Lines().size(); }
};

TEST(StaticTableFrame, VersionAndRowsFollowTheDocument) {
  CarPriceDatabase t;
  t.ParseJson(J(R"({"Version":3,"Data":[[{"ID":2,"Count":10}],[{"ID":2,"Count":20}]]})"));
  EXPECT_EQ(t.Version(), 3);
  EXPECT_EQ(t.listPrices, (std::vector<int32_t>{10, 20}));

  // The cases run in order on one table, so whatever a document leaves alone is expected at its
  // value from the case before. Price 5 is set by the first case and lasts through the next three;
  // version 5 is set by the null rows and lasts until 9. Rows of the wrong shape block the version
  // as well, which is why 6 never appears.
  struct Case {
    const char* name;
    const char* doc;
    int32_t version;
    std::vector<int32_t> prices;
  } cases[] = {
      {"null version keeps the version", R"({"Version":null,"Data":[[{"Count":5}]]})", 3, {5}},
      {"no rows: the version changes, the rows stay", R"({"Version":4})", 4, {5}},
      {"null rows: the same", R"({"Version":5,"Data":null})", 5, {5}},
      {"rows of the wrong shape are refused whole", R"({"Version":6,"Data":{"a":1}})", 5, {5}},
      {"a version that is no whole number stays", R"({"Version":"7","Data":[[{"Count":8}]]})", 5, {8}},
      {"new rows replace all the old ones", R"({"Version":9,"Data":[]})", 9, {}},
  };
  for (auto& c : cases) {
    t.ParseJson(J(c.doc));
    EXPECT_EQ(t.Version(), c.version) << c.name;
    EXPECT_EQ(t.listPrices, c.prices) << c.name;
  }
  // Usable means an object whose row member is an array, even an empty one; a version is not
  // required. The row member's name belongs to the table: "Cars" is refused here though
  // CarStaticDatabase reads it.
  EXPECT_TRUE(t.IsUsableDocument(J(R"({"Data":[]})")));
  EXPECT_FALSE(t.IsUsableDocument(J(R"({"Data":{}})")));
  EXPECT_FALSE(t.IsUsableDocument(J(R"({"Cars":[]})")));
  EXPECT_FALSE(t.IsUsableDocument(J(R"([1])")));
}

TEST(StaticTableFrame, BuiltInAndStoredCopies) {
  // A copy left in the store would break the later check that LoadDB(true) finds nothing.
  engine::Prefs::DeleteAll();
  CarStaticDatabase cars;
  cars.LoadOriginalDB();
  EXPECT_EQ(cars.Version(), 1);  // the package's own copy
  EXPECT_FALSE(cars.listStaticSettings.empty());

  // Takes away the built-in text, so LoadDB(false) has nothing to read. The version then drops to
  // -1 while the rows of the first load remain, so version and rows no longer belong together.
  cars.SetOriginalText(std::nullopt);
  {
    GameLog log;
    cars.LoadDB(false);
    EXPECT_TRUE(log.Has("Original DB is missing: CarStaticDatabase"));
  }
  EXPECT_EQ(cars.Version(), -1);
  EXPECT_FALSE(cars.listStaticSettings.empty());  // the rows stay

  cars.LoadDB(true);  // no stored copy: nothing changes
  EXPECT_EQ(cars.Version(), -1);
  EXPECT_FALSE(cars.IsPresentDataInCach());

  // "Ach" is no part of the car rows; it is here to show that SaveDB writes the document as
  // parsed, not one rebuilt from the rows.
  cars.ParseJson(J(R"({"Version":8,"Cars":[{"ID":42,"MinStars":2,"CraftId":3,"FormulaId":1,"Tier":2}],"Ach":[1]})"));
  cars.SaveDB();
  EXPECT_TRUE(cars.IsPresentDataInCach());
  // The whole document is kept, extra members included, compact.
  EXPECT_EQ(engine::Prefs::GetString("CarStaticDatabase"),
            R"({"Version":8,"Cars":[{"ID":42,"MinStars":2,"CraftId":3,"FormulaId":1,"Tier":2}],"Ach":[1]})");
  // Overwrites the table in memory with version 1 and no rows, so the version 8 and the single row
  // seen after LoadDB(true) can only have come from the stored copy.
  cars.ParseJson(J(R"({"Version":1,"Cars":[]})"));
  cars.LoadDB(true);
  EXPECT_EQ(cars.Version(), 8);
  ASSERT_EQ(cars.listStaticSettings.size(), 1u);
  EXPECT_EQ(cars.listStaticSettings[0].tier, 2);

  // The table holds version 8 at this point. An unreadable stored copy leaves it there, unlike a
  // missing built-in text, which resets the version to -1.
  engine::Prefs::SetString("CarStaticDatabase", "{not json");
  cars.LoadDB(true);  // a copy that does not read counts as absent
  EXPECT_EQ(cars.Version(), 8);
  engine::Prefs::DeleteAll();
}

TEST(CarTables, PricesAndStatics) {
  GameLog log;
  CarPriceDatabase levels;
  levels.ParseJson(J(R"({"Data":[[{"ID":2,"Count":50},{"ID":3,"Count":9}],[{"ID":2,"Count":77}]]})"));
  // The argument is the zero-based position in the outer array, and the inner "ID" plays no part
  // in finding it.
  EXPECT_EQ(levels.GetPriceAtId(0), 50);  // the first element counts, the rest are ignored
  EXPECT_EQ(levels.GetMaxLevelInBase(), 2);
  // With two rows the valid positions are 0 and 1, so these are the nearest misses on either side.
  for (int bad : {2, -1}) {
    EXPECT_EQ(levels.GetPriceAtId(bad), 0);
    EXPECT_TRUE(log.Has("Database don't find CarPrice by id " + std::to_string(bad)));
  }
  CarSetUpDatabase sets;
  sets.ParseJson(J(R"({"Data":[[{"ID":2,"Count":400}]]})"));
  EXPECT_EQ(sets.GetPriceAtId(0), 400);
  EXPECT_EQ(sets.GetPriceAtId(5), 0);
  // Both price tables word this message alike, so only the id tells them apart; 5 was not asked of
  // the first one.
  EXPECT_TRUE(log.Has("Database don't find CarPrice by id 5"));

  CarStarsPriceDatabase stars;
  stars.ParseJson(
      J(R"({"Data":[[{"ID":1,"Count":10}],[{"ID":1,"Count":20},{"ID":2,"Count":500},{"ID":1,"Count":25}],[]]})"));
  // In these rows ID 1 carries shards and ID 2 silver, and a kind the row does not mention counts
  // as zero.
  EXPECT_EQ(stars.GetStarsUpPriceAtLevel(0).silver, 0);   // only a shard element
  EXPECT_EQ(stars.GetStarsUpPriceAtLevel(1).shards, 25);  // the last element of an id counts
  EXPECT_EQ(stars.GetStarsUpPriceAtLevel(1).silver, 500);
  const size_t before = log.Count();
  EXPECT_EQ(stars.GetStarsUpPriceAtLevel(3).shards, 0);  // outside the table: zero, no log
  EXPECT_EQ(stars.GetStarsUpPriceAtLevel(-1).silver, 0);
  EXPECT_EQ(log.Count(), before);
  // Adds up the shards of rows 0 to the given level: 10 + 25 = 35, using the last shard element of
  // row 1. The empty third row adds nothing, and neither does a level beyond the table.
  EXPECT_EQ(stars.GetShardsForOpenCar(1), 35);
  EXPECT_EQ(stars.GetShardsForOpenCar(10), 35);

  CarStaticDatabase cars;
  cars.ParseJson(J(R"({"Version":2,"Data":[{"ID":1}]})"));  // "Data" is not this table's member
  EXPECT_TRUE(cars.listStaticSettings.empty());
  cars.ParseJson(J(R"({"Cars":[{"ID":7,"MinStars":3,"CraftId":12,"FormulaId":2,"Tier":3}]})"));
  ASSERT_NE(cars.GetCarStaticAtID(7), nullptr);
  EXPECT_EQ(cars.GetCarStaticAtID(7)->craftId, 12);
  // Row look-ups give null on a miss where the price look-ups give 0, so a caller has to test the
  // pointer.
  EXPECT_EQ(cars.GetCarStaticAtID(8), nullptr);
  EXPECT_TRUE(log.Has("Database don't find CarStatic by ID 8"));
}

TEST(CarTables, RecipesFormulasSkinsLevelsAndFuelChest) {
  GameLog log;
  CarCraftPartsDatabase parts;
  parts.ParseJson(J(R"({"Data":[{"CraftID":12,"SetLevel":3,"LootSlot":4,"Loot":[{"SubID":9,"Count":2}]},
                                 {"CraftID":1,"SetLevel":0,"LootSlot":1},
                                 {"CraftID":1,"SetLevel":0,"LootSlot":2,"Loot":"x"}]})"));
  EXPECT_EQ(CarCraftPartsDatabase::Key(12, 3, 4), "12:3:4");
  ASSERT_NE(parts.GetPartReqAtID(12, 3, 4), nullptr);
  EXPECT_EQ(parts.GetPartReqAtID(12, 3, 4)->ingrs[0].count, 2);
  EXPECT_EQ(parts.Rows().size(), 1u);  // rows without an ingredient list are skipped
  // A row skipped while parsing is the same to a caller as one that was never there: null and a
  // logged miss.
  EXPECT_EQ(parts.GetPartReqAtID(1, 0, 1), nullptr);
  EXPECT_TRUE(log.Has("Database don't find PartCraftReq by _craftId 1 _set 0 _slot 1"));

  using Database::CarParameterFormulasDatabase;
  using Database::FormulaType;
  // Case matters for the square root: "SQRT" gives sqrt, but "sqrt" falls back to linear, as the
  // empty text does.
  for (auto [text, type] : std::vector<std::pair<std::string, FormulaType>>{{"LINEAR", FormulaType::linear},
                                                                            {"linear", FormulaType::linear},
                                                                            {"", FormulaType::linear},
                                                                            {"SQRT", FormulaType::sqrt},
                                                                            {"SQR", FormulaType::sqr},
                                                                            {"sqrt", FormulaType::linear}})
    EXPECT_EQ(CarParameterFormulasDatabase::GetFormulaType(text), type) << text;
  CarParameterFormulasDatabase formulas;
  formulas.ParseJson(J(R"({"Data":[{"ID":3,"LevelRate":50,"LevelType":"SQR","StarRate":35,"StarType":"LINEAR",
                                    "SetlevelRate":25,"SetlevelType":"SQRT","SlotRate":6}]})"));
  ASSERT_NE(formulas.Find(3), nullptr);
  EXPECT_EQ(formulas.Find(3)->slot.rate, 6);
  EXPECT_EQ(formulas.Find(3)->slot.formula, FormulaType::sqrt);  // the slot term takes the set level's type
  EXPECT_EQ(formulas.Find(3)->level.formula, FormulaType::sqr);

  SkinsDatabase skins;
  skins.ParseJson(J(R"({"Data":[{"CarID":1,"SkinUqID":101,"CarSkin":1},{"CarID":1,"SkinUqID":102,"CarSkin":2}]})"));
  EXPECT_EQ(skins.GetSkinsAtCarId(1).size(), 2u);
  const size_t before = log.Count();
  EXPECT_TRUE(skins.GetSkinsAtCarId(9).empty());  // an empty list, no log
  EXPECT_EQ(log.Count(), before);
  // SkinUqID finds a row by itself, while GetSkinAtCarId needs the car and its CarSkin number: 102
  // is skin 2 of car 1.
  EXPECT_EQ(skins.GetSkinAtUnicSkinId(102)->skinCarId, 2);
  EXPECT_EQ(skins.GetSkinAtCarId(1, 3), nullptr);
  EXPECT_TRUE(log.Has("Database don't find SkinsDatabase by carId 1 skinId 3"));

  UserUpDatabase levels;
  levels.ParseJson(J(R"({"Data":[{"Level":1,"BenzinMax":30,"DieselMax":10,"XPLevelUp":120}]})"));
  // The argument is matched to "Level", which starts at 1 here, and is not a zero-based position.
  EXPECT_EQ(levels.GetCarStaticAtID(1)->benzMax, 30);
  EXPECT_EQ(levels.GetCarStaticAtID(2), nullptr);
  EXPECT_TRUE(log.Has("Database don't find UserUpData by level 2"));

  EnergyBuyPriceDatabase fuel;
  fuel.ParseJson(J(R"({"Data":{"ChestVar_Benzin":[{"Price":{"Amount":10},"Product":[{"Count":10},{"Count":1}]}],
                              "ChestVar_Diesel":[{"Price":{"Amount":15}},{"Price":{"Amount":30}}]}})"));
  // Each fuel's list is replaced on its own. Petrol still has one row afterwards, not two, and its
  // count goes from 10 to 25.
  fuel.ParseJson(J(R"({"Data":{"ChestVar_Benzin":[{"Price":{"Amount":20},"Product":[{"Count":25}]}]}})"));
  EXPECT_EQ(fuel.GetCount(Menu::ResType::Benzin), 1);
  EXPECT_EQ(fuel.GetEnergyAtId(0, EnergyBuyPriceDatabase::EnergyType::Benzin)->benzCount, 25);
  EXPECT_EQ(fuel.GetCount(Menu::ResType::Diesel), 2);  // a document without diesel keeps its rows
  // A kind with no ladder gives -1, which keeps it apart from a ladder with no rows.
  EXPECT_EQ(fuel.GetCount(Menu::ResType::Gold), -1);
  EXPECT_EQ(fuel.GetEnergyAtId(5, EnergyBuyPriceDatabase::EnergyType::Diesel), nullptr);
  EXPECT_TRUE(log.Has("Database don't find num 5 in Diesel type"));
}

TEST(CampaignTables, KeyedRowsAndTheOneTimeWalk) {
  GameLog log;
  CompaignLevelsStatDatabase races;
  races.ParseJson(J(R"({"Data":{"3:1004":{"Botcount":2,"Cartype":5,"Mapid":7}}})"));
  EXPECT_EQ(CompaignLevelsStatDatabase::Key(3, 1004), "3:1004");
  ASSERT_NE(races.GetCompLevelStatAtLevel(3, 1004), nullptr);
  // "Cartype" is the enum's number, and 5 reads as Sand.
  EXPECT_EQ(races.GetCompLevelStatAtLevel(3, 1004)->mapCarTypes, Menu::CarType::Sand);
  const size_t before = log.Count();
  EXPECT_TRUE(races.GetAllCompLevelStatAtLevel(3, 1).empty());  // no log
  EXPECT_EQ(log.Count(), before);
  EXPECT_EQ(races.GetCompLevelStatAtLevel(3, 1), nullptr);
  EXPECT_TRUE(log.Has("Database don't find CompaignlevelStat by Comp 3 level 1"));

  CompaignGiftPassDatabase gifts;
  // The key is campaign, season mode and cup count. The middle 1 is Heroic, so the same campaign
  // and cups under Regular miss.
  gifts.ParseJson(J(R"({"Data":{"3:1:5":{"ID":3,"SubID":0,"Count":7}}})"));
  ASSERT_NE(gifts.GetGiftPassItem(3, Menu::Compain::SeasonMode::Heroic, 5), nullptr);
  EXPECT_EQ(gifts.GetGiftPassItem(3, Menu::Compain::SeasonMode::Heroic, 5)->loot.elCount, 7);
  EXPECT_EQ(gifts.GetGiftPassItem(3, Menu::Compain::SeasonMode::Regular, 5), nullptr);
  EXPECT_TRUE(log.Has("Database don't find GiftPassItem by _compId 3 Regular _cupsCnt 5"));

  CompaignLootOnceDatabase once;
  once.ParseJson(J(R"({"Data":[
      {"CampaignID":1,"Level":1,"Loot":[{"ID":2,"Count":5}]},
      {"CampaignID":1,"Level":2,"Loot":[{"ID":20,"SubID":10,"Count":1}]},
      {"CampaignID":1,"Level":3,"Loot":[]},
      {"CampaignID":1,"Level":1000,"Loot":[{"ID":20,"SubID":4,"Count":1}]},
      {"CampaignID":1,"Level":1001,"Loot":[{"ID":1,"SubID":2,"Count":3}]}]})"));
  EXPECT_EQ(once.listCompaignLoots[2].resType, static_cast<Menu::ResType>(0));  // empty bundle
  EXPECT_EQ(once.listCompaignLoots[2].subId, 0);
  // GetNextItem moves a cursor kept in the table, so a walk starts with a reset. Passing true
  // yields only the rows at levels 1000 and 1001 and passes over the three below; passing false
  // yields all five in order. Null marks the end.
  once.ResetIndexItem();
  EXPECT_EQ(once.GetNextItem(true)->level, 1000);
  EXPECT_EQ(once.GetNextItem(true)->level, 1001);
  EXPECT_EQ(once.GetNextItem(true), nullptr);
  once.ResetIndexItem();
  for (int level : {1, 2, 3, 1000, 1001}) EXPECT_EQ(once.GetNextItem(false)->level, level);
  EXPECT_EQ(once.GetNextItem(false), nullptr);
  // Works from the row it is given and not from the cursor, which has already run to its end here.
  EXPECT_EQ(once.GetItemAfterThis(&once.listCompaignLoots[0])->level, 3);  // skips the feature row 10
  EXPECT_EQ(once.GetItemAfterThis(&once.listCompaignLoots[4]), nullptr);
  const size_t quiet = log.Count();
  // Sub-id 0 gives null without a log, whereas an unmatched 9 below is reported.
  EXPECT_EQ(once.GetCompLootOnceAtTypeAndSubId(Menu::ResType::GameProgress, 0), nullptr);
  EXPECT_EQ(log.Count(), quiet);
  EXPECT_EQ(once.GetCompLootOnceAtTypeAndSubId(Menu::ResType::GameProgress, 4)->level, 1000);
  EXPECT_EQ(once.GetCompLootOnceAtTypeAndSubId(Menu::ResType::GameProgress, 9), nullptr);
  EXPECT_TRUE(log.Has("Database don't find CompaignLootOnce by ResType GameProgress subId 9"));

  CompaignPriceTriesResetDatabase tries;
  tries.ParseJson(J(R"({"Data":[{"Count":10},{"Count":20}]})"));
  EXPECT_EQ(tries.GetPriceAtId(1), 20);
  EXPECT_EQ(tries.GetPriceAtId(2), 0);
  EXPECT_TRUE(log.Has("Database don't find triesResetPrice by id 2"));

  Quests7WeekDatabase week;
  week.ParseJson(J(R"({"Data":{"2":{"DayLoot":[{"Day":1,"Loot":{"ID":2,"Count":5}},{"Day":2,"Loot":{"ID":3,"Count":1}}],
                                   "BonusLoot":[{"ID":3,"Count":9}]},
                               "3":{"DayLoot":[],"BonusLoot":[{"ID":3,"Count":1}]}}})"));
  auto days = week.GetQuest7WeekAtWeek(2);
  // Stops the test on a wrong size, since days[1] would otherwise be read past the end.
  ASSERT_EQ(days.size(), 2u);
  // A day without the bonus still holds a bonusLoot object, only with no resources in it, so
  // emptiness is tested on the list and not on the pointer.
  EXPECT_TRUE(days[0]->bonusLoot->resOnTypes.empty());
  ASSERT_EQ(days[1]->bonusLoot->resOnTypes.size(), 1u);  // the bonus rides on the week's last day
  EXPECT_EQ(days[1]->key, "2^2");
  EXPECT_TRUE(week.GetQuest7WeekAtWeek(4).empty());
  EXPECT_EQ(week.GetQuest7WeekAtID(2, 1)->loot->resOnTypes.at(0)->elCount, 5);
}

TEST(ShopEventTables, ProposalsEventsAndMarathon) {
  GameLog log;
  Menu::Static::ShopStaticDatabase shop;
  shop.ParseJson(J(R"({"Data":{"a":{"MarketID":"gold_1","Product":[{"ID":3,"Count":5}]},
                              "b":{"MarketID":"gold_2","Product":[],"Options":{"ModID":13,"IsOneTime":2,"Starttime":5}},
                              "c":{"MarketID":"gold_3","Options":{"ModID":13,"IsOneTime":1}}}})"));
  auto bare = shop.GetProposalAtId("gold_1");
  EXPECT_EQ(bare.staticOptions.modID, -1);  // no options
  EXPECT_EQ(bare.staticOptions.priority, 0);
  EXPECT_FALSE(bare.staticOptions.isOneTime);
  EXPECT_FALSE(shop.GetProposalAtId("gold_2").staticOptions.isOneTime);  // 2 is not 1
  EXPECT_TRUE(shop.GetProposalAtId("gold_3").staticOptions.isOneTime);
  // The member names "a", "b" and "c" take no part in look-ups; rows are found by MarketID or by
  // the ModID in their options.
  EXPECT_EQ(shop.GetProposalsAtModID(13).size(), 2u);
  EXPECT_TRUE(shop.GetProposalsAtModID(99).empty());
  // A miss gives a placeholder proposal instead of null, so callers have to compare marketID. Its
  // modID is 0, while a real row without options has -1.
  auto empty = shop.GetProposalAtId("nope");
  EXPECT_EQ(empty.marketID, "Empty");
  EXPECT_EQ(empty.staticOptions.modID, 0);
  EXPECT_TRUE(empty.loot->resOnTypes.empty());
  EXPECT_TRUE(log.Has("Database don't find Proposal by marketID nope"));
  EXPECT_EQ(shop.Rows().size(), 3u);  // the placeholder is not stored

  Menu::Static::EventsRewardsDatabase events;
  events.ParseJson(J(R"({"Data":[
      {"ID":11,"IsOneTime":1,"Levels":[{"ID":1,"MapID":2,"Loot":{"Percented":[{"ID":2,"Count":300}],"Random":null}},
                                      {"ID":2,"MapID":3,"Loot":{"Random":[{"ID":1,"SubID":42,"Count":5}]},
                                       "RequireCars":{"CarLevel":3,"CarSetLevel":1,"CarStar":2,"CarIDList":[4,5]}}],
       "ListDayOfWeek":"1,7"},
      {"ID":12,"IsOneTime":2,"DailyTries":2,"Periodical":7}]})"));
  const auto* e11 = events.GetMissionAtEvent(11);
  ASSERT_NE(e11, nullptr);
  EXPECT_TRUE(e11->isOneTime);
  EXPECT_EQ(e11->dailyTries, -1);
  EXPECT_EQ(e11->periodical, -1);
  // The comma-separated text becomes a list of numbers. An event without it has no list at all, as
  // event 12 shows, which differs from an empty one.
  EXPECT_EQ(e11->days, (std::vector<int32_t>{1, 7}));
  // A null "Random" leaves the pointer null, so it must be tested before use.
  EXPECT_EQ(e11->evLevelsStatics[0].randomLoot, nullptr);
  EXPECT_TRUE(e11->evLevelsStatics[0].missionRquireCars.listCarIds.empty());
  EXPECT_EQ(e11->evLevelsStatics[1].missionRquireCars.listCarIds, (std::vector<int32_t>{4, 5}));
  // The id comes from the second level's random loot, the element with ID 1 and SubID 42; the
  // first level has no random loot and is passed over. An event without levels gives -1.
  EXPECT_EQ(e11->GetCarID(), 42);
  const auto* e12 = events.GetMissionAtEvent(12);
  EXPECT_FALSE(e12->isOneTime);
  EXPECT_FALSE(e12->days.has_value());
  EXPECT_EQ(e12->GetCarID(), -1);
  EXPECT_EQ(events.GetMissionAtEvent(13), nullptr);
  EXPECT_TRUE(log.Has("Database don't find mission by Event 13"));

  Database::MarathoneDatabase marathon;
  marathon.ParseJson(J(R"({"Data":{"1":{"MapID":1,"BaseTimeMs":50000,"Loot":[],"Cartype":3},
                                  "3":{"MapID":2,"BaseTimeMs":55000,"Loot":[],"Cartype":5,"LootChest":[]}}})"));
  ASSERT_NE(marathon.GetMarathoneLevelInfoAtLevel(3), nullptr);  // the member name is the stage
  // The presence of "LootChest" decides, not its content: stage 1 lacks the member and is empty,
  // while stage 3 has an empty array and is not.
  EXPECT_TRUE(marathon.GetMarathoneLevelInfoAtLevel(1)->lootChest.isEmpty);
  EXPECT_FALSE(marathon.GetMarathoneLevelInfoAtLevel(3)->lootChest.isEmpty);
  // The bound is the number of rows, here 2, not whether the stage exists. Stage 1 goes from 50000
  // to 41000, while stage 3 is in the table and still keeps 55000.
  marathon.SetNextTime(1, 41000);
  marathon.SetNextTime(3, 1);  // above the row count: nothing
  EXPECT_EQ(marathon.GetMarathoneLevelInfoAtLevel(1)->requirementTime, 41000);
  EXPECT_EQ(marathon.GetMarathoneLevelInfoAtLevel(3)->requirementTime, 55000);
  EXPECT_EQ(marathon.GetMarathoneLevelInfoAtLevel(9), nullptr);
  EXPECT_TRUE(log.Has("Database don't find MarathoneDatabase by _lvl 9"));

  Menu::Static::AchievementsDatabase achievements;
  achievements.ParseJson(J(R"({"Version":2,"Data":{"not":"an array"}})"));
  EXPECT_TRUE(achievements.GetAll().empty());
  // The table is new, so -1 is the version it had before any document, and the refused document's
  // 2 is not taken.
  EXPECT_EQ(achievements.Version(), -1);  // refused whole
  achievements.ParseJson(
      J(R"({"Data":[{"ID":1,"KeyLocal":"ach_first","Min":0,"Max":3,"Loot":[{"ID":2,"Count":1}]}]})"));
  EXPECT_EQ(achievements.GetDataAtID(1)->Max, 3);
  EXPECT_EQ(achievements.GetDataAtID(1)->loot->GetAvailableRes().size(), 1u);
  EXPECT_EQ(achievements.GetDataAtID(5), nullptr);
  EXPECT_TRUE(log.Has("Database don't find achievement data by rank 5"));
}

}  // namespace
