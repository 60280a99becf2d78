// Reward bundles: the JSON form, merging and granting.
#include "data/Loot.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/io/LogCapture.h"

using Menu::Loot;
using Menu::LootElement;
using Menu::ResType;

namespace {

struct E {
  ResType t;
  int id, count;
};
std::vector<E> Elements(const Menu::LootPtr& p) {
  Loot& l = *p;
  std::vector<E> out;
  for (auto& e : l.GetAvailableRes()) out.push_back({e->resType, e->elId, e->elCount});
  return out;
}
bool operator==(const E& a, const E& b) { return a.t == b.t && a.id == b.id && a.count == b.count; }

TEST(LootTest, ParsesTheRewardForm) {
  struct Case {
    const char* json;
    std::vector<E> elements;
  } cases[] = {
      {R"([{"ID":1,"SubID":7,"Count":30}])", {{ResType::Shard, 7, 30}}},
      {R"([{"ID":3,"SubID":7,"Count":50}])", {{ResType::Gold, 0, 50}}},  // a currency's sub-id is ignored
      {R"([{"ID":18,"SubID":3,"Count":1},{"ID":20,"SubID":2,"Count":1}])",
       {{ResType::CarSkin, 3, 1}, {ResType::GameProgress, 2, 1}}},
      {R"([{"ID":0,"SubID":4,"Count":2},{"ID":0,"SubID":4,"Count":3}])",
       {{ResType::Ingredient, 4, 2}, {ResType::Ingredient, 4, 3}}},  // parsing never merges
      // Numbers that name no kind are kept as they are, without a sub-id; -1 is Free.
      {R"([{"ID":11,"SubID":3,"Count":5}])", {{static_cast<ResType>(11), 0, 5}}},
      {R"([{"ID":-2,"SubID":3,"Count":1},{"ID":21,"SubID":3,"Count":2}])",
       {{static_cast<ResType>(-2), 0, 1}, {static_cast<ResType>(21), 0, 2}}},
      {R"([{"ID":-1,"Count":1}])", {{ResType::Free, 0, 1}}},
      {R"([])", {}},
      {R"(null)", {}},
      // Malformed elements are skipped, the rest stays.
      {R"([{"ID":2},{"ID":0,"Count":1},{"ID":2,"Count":"x"},"junk",{"ID":2,"Count":9}])", {{ResType::Silver, 0, 9}}},
      {R"([{"ID":1,"Count":4},{"ID":18,"SubID":null,"Count":1},{"SubID":1,"Count":2},{"ID":3,"Count":1.5},
           {"ID":2,"Count":4294967296},{"ID":5,"Count":3}])",
       {{ResType::Benzin, 0, 3}}},
      {R"({"ID":2,"Count":1})", {}},  // an object where an array belongs
      // A count below 0 takes nothing away: read as 0, so no granter or display sees it.
      {R"([{"ID":2,"Count":-100000},{"ID":5,"Count":-1000},{"ID":1,"SubID":3,"Count":-2147483648},{"ID":3,"Count":0}])",
       {{ResType::Silver, 0, 0}, {ResType::Benzin, 0, 0}, {ResType::Shard, 3, 0}, {ResType::Gold, 0, 0}}},
  };
  for (auto& c : cases) {
    auto j = engine::Json::parse(c.json);
    EXPECT_EQ(Elements(Loot::FromArray(&j)), c.elements) << c.json;
  }
  EXPECT_TRUE(Loot::FromArray(nullptr)->GetAvailableRes().empty());

  // The single-object form.
  struct One {
    const char* json;
    std::vector<E> elements;
  } singles[] = {
      {R"({"ID":1,"SubID":9,"Count":4})", {{ResType::Shard, 9, 4}}},
      {R"(null)", {}},
      {R"({"ID":1,"Count":4})", {}},
      {R"({"ID":1,"SubID":9,"Count":-4})", {{ResType::Shard, 9, 0}}},
  };
  for (auto& c : singles) {
    auto j = engine::Json::parse(c.json);
    EXPECT_EQ(Elements(Loot::FromObject(&j)), c.elements) << c.json;
  }
  EXPECT_TRUE(Loot::FromObject(nullptr)->GetAvailableRes().empty());
}

TEST(LootTest, MergingSumsEqualKindsAndAppendsCopies) {
  auto j = engine::Json::parse(R"([{"ID":0,"SubID":4,"Count":2},{"ID":0,"SubID":4,"Count":3}])");
  Menu::LootPtr parsed = Loot::FromArray(&j);
  auto merged = std::make_shared<Loot>();
  merged->Add(*parsed);
  EXPECT_EQ(Elements(merged), (std::vector<E>{{ResType::Ingredient, 4, 5}}));
  // The copy is new: the source bundle is unchanged.
  EXPECT_EQ(parsed->resOnTypes[0]->elCount, 2);
  EXPECT_NE(merged->resOnTypes[0], parsed->resOnTypes[0]);

  auto mine = engine::Json::parse(R"([{"ID":3,"Count":5},{"ID":2,"Count":1}])");
  auto gold = engine::Json::parse(R"([{"ID":3,"Count":10}])");
  Menu::LootPtr a = Loot::FromArray(&mine), b = Loot::FromArray(&gold);
  a->Add(*b);
  EXPECT_EQ(Elements(a), (std::vector<E>{{ResType::Gold, 0, 15}, {ResType::Silver, 0, 1}}));

  a->Add(*a);  // merging a bundle into itself doubles it without running away
  EXPECT_EQ(Elements(a), (std::vector<E>{{ResType::Gold, 0, 30}, {ResType::Silver, 0, 2}}));

  // Repeats already in a bundle stay apart; only the merged-in elements are summed.
  auto twice = engine::Json::parse(R"([{"ID":2,"Count":1},{"ID":2,"Count":2}])");
  auto more = engine::Json::parse(R"([{"ID":2,"Count":10},{"ID":1,"SubID":4,"Count":1},{"ID":1,"SubID":5,"Count":1}])");
  Menu::LootPtr c = Loot::FromArray(&twice);
  c->Add(*Loot::FromArray(&more));
  EXPECT_EQ(Elements(c),
            (std::vector<E>{
                {ResType::Silver, 0, 11}, {ResType::Silver, 0, 2}, {ResType::Shard, 4, 1}, {ResType::Shard, 5, 1}}));
}

TEST(LootTest, ABundleHoldsItsElementObjects) {
  auto e = std::make_shared<LootElement>();
  e->resType = ResType::Silver;
  e->elCount = 10;
  Loot l(e);
  e->elCount = 11;
  EXPECT_EQ(l.GetAvailableRes()[0]->elCount, 11);
  l.AddRes(e);
  EXPECT_EQ(l.GetAvailableRes().size(), 2u);
  EXPECT_EQ(l.GetAvailableRes()[1], e);  // the very object, not a copy
  // The list handed out is the bundle's own.
  l.GetAvailableRes().clear();
  EXPECT_TRUE(l.resOnTypes.empty());
  LootElement fresh;
  EXPECT_EQ(static_cast<int>(fresh.resType), 0);
  EXPECT_EQ(fresh.elId, 0);
  EXPECT_EQ(fresh.elCount, 0);
}

TEST(LootTest, AFloodOfElementsKeepsTheFirstOnesAndSaysWhatWasDropped) {
  // 20,000 silver grants from one race-finish answer: granted one by one with their sounds they
  // held the game for minutes.
  engine::Json flood = engine::Json::array();
  for (int i = 0; i < 20000; ++i) flood.push_back({{"ID", 2}, {"Count", i}});
  testio::LogCapture log;
  engine::LaunchOptions::Current().log = true;
  auto l = Loot::FromArray(&flood);
  engine::LaunchOptions::Current().log = false;
  ASSERT_EQ(l->resOnTypes.size(), Loot::kMaxElements);
  EXPECT_EQ(l->resOnTypes.back()->elCount, static_cast<int>(Loot::kMaxElements) - 1) << "the first ones, in order";
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"20000 elements", "19744 from element 256 on are dropped"}), 1);

  // Appending to a bundle stops at the same bound; a list within it is whole.
  engine::Json some = engine::Json::array();
  for (int i = 0; i < 10; ++i) some.push_back({{"ID", 3}, {"Count", 1}});
  l->Parse(&some);
  EXPECT_EQ(l->resOnTypes.size(), Loot::kMaxElements);
  EXPECT_EQ(Loot::FromArray(&some)->resOnTypes.size(), 10u);
}

}  // namespace
