// Reward bundles: the JSON form, merging and granting.
#include <gtest/gtest.h>

#include "data/Loot.h"
#include "engine/core/Json.h"

using Menu::Loot;
using Menu::LootElement;
using Menu::ResType;

namespace {

struct E {
  ResType t;
  int id, count;
};
std::vector<E> Elements(Loot& l) {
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
      {R"([{"ID":11,"Count":5}])", {{static_cast<ResType>(11), 0, 5}}},  // unnamed kinds are kept as numbers
      {R"([])", {}},
      {R"(null)", {}},
      // Malformed elements are skipped, the rest stays.
      {R"([{"ID":2},{"ID":0,"Count":1},{"ID":2,"Count":"x"},"junk",{"ID":2,"Count":9}])", {{ResType::Silver, 0, 9}}},
  };
  for (auto& c : cases) {
    auto j = engine::Json::parse(c.json);
    Loot l = Loot::FromArray(&j);
    EXPECT_EQ(Elements(l), c.elements) << c.json;
  }
  Loot none = Loot::FromArray(nullptr);
  EXPECT_TRUE(none.GetAvailableRes().empty());

  auto one = engine::Json::parse(R"({"ID":1,"SubID":9,"Count":4})");
  Loot single = Loot::FromObject(&one);
  EXPECT_EQ(Elements(single), (std::vector<E>{{ResType::Shard, 9, 4}}));
}

TEST(LootTest, MergingSumsEqualKindsAndAppendsCopies) {
  auto j = engine::Json::parse(R"([{"ID":0,"SubID":4,"Count":2},{"ID":0,"SubID":4,"Count":3}])");
  Loot parsed = Loot::FromArray(&j);
  Loot merged;
  merged.Add(parsed);
  EXPECT_EQ(Elements(merged), (std::vector<E>{{ResType::Ingredient, 4, 5}}));
  // The copy is new: the source bundle is unchanged.
  EXPECT_EQ(parsed.resOnTypes[0]->elCount, 2);

  auto mine = engine::Json::parse(R"([{"ID":3,"Count":5},{"ID":2,"Count":1}])");
  auto gold = engine::Json::parse(R"([{"ID":3,"Count":10}])");
  Loot a = Loot::FromArray(&mine), b = Loot::FromArray(&gold);
  a.Add(b);
  EXPECT_EQ(Elements(a), (std::vector<E>{{ResType::Gold, 0, 15}, {ResType::Silver, 0, 1}}));

  a.Add(a);  // merging a bundle into itself doubles it without running away
  EXPECT_EQ(Elements(a), (std::vector<E>{{ResType::Gold, 0, 30}, {ResType::Silver, 0, 2}}));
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
  LootElement fresh;
  EXPECT_EQ(static_cast<int>(fresh.resType), 0);
  EXPECT_EQ(fresh.elId, 0);
  EXPECT_EQ(fresh.elCount, 0);
}

}  // namespace
