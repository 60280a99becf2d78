// The market model over the game's own registry: how an answer's tab names map to tabs, how each
// tab is ordered, what an entry's price, options and contents become, the searches for an offer
// that sells a missing resource, and the start-up's chest offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/Json.h"
#include "engine/platform/LaunchOptions.h"
#include "shop/DataShop.h"
#include "support/app/GameModelsFixture.h"
#include "support/io/LogCapture.h"

namespace {

using engine::Json;
using Menu::CurrencyType;
using Menu::ShopTabType;
using testnet::Reply;

// An entry priced in a currency (number) with its own contents: kind and count of one element.
Json Offer(const std::string& id, Json money, int amount, int kind = 2, int count = 100) {
  // The price's kind is passed as JSON, so a test can give a number, a name, null or a fraction.
  // Kind 1, shards, also gets a sub-ID of 3; the other kinds use 0.
  return {{"MarketID", id},
          {"Price", {{"MoneyType", std::move(money)}, {"Amount", amount}}},
          {"Product", Json::array({{{"ID", kind}, {"SubID", kind == 1 ? 3 : 0}, {"Count", count}}})}};
}

// Feeds market answers straight into the shop model and reads back tabs and offer ids in order.
// Row() fills the static table that offers are matched to by market id, so rows must be added
// before the answer that uses them.
class MarketTest : public GameModelsFixture {
 protected:
  void SetUp() override {
    GameModelsFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // next line could use a data manager that was never set up.
    if (HasFatalFailure()) return;
    shop = dm->GetDataModel<DataShop>();
    ASSERT_NE(shop, nullptr);
  }
  void TearDown() override {
    // The launch options are shared by the whole process. Resetting the flag here also covers a
    // test that stopped early on a failed assertion.
    engine::LaunchOptions::Current().log = false;
    GameModelsFixture::TearDown();
  }
  /// A row of the static shop table.
  void Row(const std::string& id, int priority, bool oneTime = false) {
    // The row holds 7 gold, a count no answer in these tests uses, so contents taken from the row
    // can be told from an offer's own.
    Menu::Static::Proposal p;
    p.marketID = id;
    p.staticOptions.modID = 1;
    p.staticOptions.priority = priority;
    p.staticOptions.isOneTime = oneTime;
    p.loot->AddRes(std::make_shared<Menu::LootElement>(Menu::LootElement{Menu::ResType::Gold, 0, 7}));
    dm->shopStaticDatabase->SetProposal(std::move(p));
  }
  void Answer(const Json& data, const Json& options = Json{{"PoolValidTill", 1700020000}}) {
    shop->ParseJson(Json{{"Data", data}, {"MarketOptions", options}});
  }
  // A missing tab and an empty tab both give an empty list. Tests that must tell them apart check
  // GetTabData for null or look at Tabs().
  std::vector<std::string> Ids(ShopTabType tab) const {
    std::vector<std::string> ids;
    if (auto* t = shop->GetTabData(tab))
      for (auto& p : t->shopProducts) ids.push_back(p->marketID);
    return ids;
  }
  std::vector<ShopTabType> Tabs() const {
    std::vector<ShopTabType> tabs;
    for (auto& [type, data] : shop->ShopDatas()) tabs.push_back(type);
    return tabs;
  }
  DataShop* shop = nullptr;
};

TEST_F(MarketTest, TabNamesMapToTabsAndALaterDailyNameReplacesAnEarlierOne) {
  // "Clans" is no tab name either, so its list lands on Daily and pushes out d1, until the empty
  // "Shards" list replaces x1 in turn. Daily therefore exists but holds nothing.
  Answer({{"Daily", {{"List", {Offer("d1", 3, 5)}}}},
          {"Clans", {{"List", {Offer("x1", 3, 5)}}}},
          {"Chest", {{"List", {Offer("c1", 3, 5)}}}},
          {"Shards", {{"List", Json::array()}}}});
  // "Shards" names no tab in an answer either: it is one more daily name, and the last.
  EXPECT_EQ(Tabs(), (std::vector<ShopTabType>{ShopTabType::Daily, ShopTabType::Chest}));
  EXPECT_TRUE(Ids(ShopTabType::Daily).empty());
  EXPECT_EQ(Ids(ShopTabType::Chest), (std::vector<std::string>{"c1"}));
  EXPECT_EQ(shop->marketOptions.poolValidTill, 1700020000);
  EXPECT_EQ(shop->GetTabData(ShopTabType::Gold), nullptr);

  // A later answer keeps the tabs it does not name, and the order they first came in.
  Answer({{"Gold", {{"List", {Offer("g1", 16, 499)}}}}, {"Daily", {{"List", {Offer("d2", 3, 5)}}}}});
  EXPECT_EQ(Tabs(), (std::vector<ShopTabType>{ShopTabType::Daily, ShopTabType::Chest, ShopTabType::Gold}));
  EXPECT_EQ(Ids(ShopTabType::Daily), (std::vector<std::string>{"d2"}));
  EXPECT_EQ(Ids(ShopTabType::Chest), (std::vector<std::string>{"c1"}));
  // One offer in each of the three tabs: d2, c1 and g1. The replaced daily offers no longer count.
  EXPECT_EQ(shop->GetAllShopProducts().size(), 3u);
}

TEST_F(MarketTest, EachTabIsOrderedByItsRule) {
  Row("p5a", 5);
  Row("p9", 9);
  Row("p5b", 5);
  Json emptyBundle = {{"MarketID", "none"}, {"Price", {{"MoneyType", 12}, {"Amount", 1}}}, {"Product", Json::array()}};
  Answer({{"Daily", {{"List", {Offer("A", 2, 300), Offer("B", 3, 20, 1, 5), Offer("C", 3, 10), Offer("D", 12, 5)}}}},
          {"Chest", {{"List", {Offer("p5a", 3, 1), Offer("p9", 3, 1), Offer("p5b", 3, 1)}}}},
          {"ClanPoint", {{"List", {emptyBundle, Offer("coins", 12, 5), Offer("shards", 12, 5, 1, 5)}}}}});
  // D is priced in currency 12, clan points, and is dropped from Daily. The rest come out at 10,
  // 20 and 300.
  EXPECT_EQ(Ids(ShopTabType::Daily), (std::vector<std::string>{"C", "B", "A"})) << "the clan-point offer leaves it";
  // The higher priority comes first, 9 before 5. The two rows with priority 5 keep the order the
  // answer listed them in.
  EXPECT_EQ(Ids(ShopTabType::Chest), (std::vector<std::string>{"p9", "p5a", "p5b"}));
  // The row of "none" is the table's empty one, so its bundle is empty: it counts as no shards.
  EXPECT_EQ(Ids(ShopTabType::ClanPoint), (std::vector<std::string>{"shards", "none", "coins"}));

  // The start-up's chest offers keep the answer's order until a market answer orders them.
  const Json awake = Json::array({Offer("p5a", 3, 1), Offer("p9", 3, 1)});
  // Parsing a tab directly fills it without sorting, so p5a stays ahead of p9 in spite of its
  // lower priority.
  shop->TabJsonParse(&awake, ShopTabType::Chest);
  EXPECT_EQ(Ids(ShopTabType::Chest), (std::vector<std::string>{"p5a", "p9"}));
  // This answer names only the gold tab, yet the chest tab is reordered as well: sorting covers
  // tabs that were already there, not just those in the answer.
  Answer({{"Gold", {{"List", Json::array()}}}});
  EXPECT_EQ(Ids(ShopTabType::Chest), (std::vector<std::string>{"p9", "p5a"}));
}

TEST_F(MarketTest, AnEntrysOptionsContentsAndStaticRowAreRead) {
  Row("row", 4, true);
  const Json bare = {{"MarketID", "row"}};
  const Json withOptions = {
      {"MarketID", "row"},
      {"Options", {{"Count", 2}, {"IsFree", 1}, {"NextAvailable", 9}, {"Disabled", 1}, {"End", 8}}},
      {"Product", Json::array()}};
  const Json own = {{"MarketID", "row"}, {"Options", Json::object()}, {"Product", {{{"ID", 2}, {"Count", 50}}}}};
  // The parser is static and looks the row up in the shared static table, which is why it works
  // here without any market answer.
  auto a = DataShop::ParseShopProduct(bare);
  auto b = DataShop::ParseShopProduct(withOptions);
  auto c = DataShop::ParseShopProduct(own);
  ASSERT_TRUE(a && b && c);
  // The value -1 separates an entry with no options from one whose options merely lack the key,
  // which reads as 0.
  EXPECT_EQ(a->serverOptions.wasFirstBuy, -1) << "no options at all";
  EXPECT_EQ(b->serverOptions.wasFirstBuy, 0) << "options without the key";
  EXPECT_EQ(c->serverOptions.wasFirstBuy, 0);
  EXPECT_EQ(b->serverOptions.count, 2);
  EXPECT_EQ(b->serverOptions.isFree, 1);
  EXPECT_EQ(b->serverOptions.nextAvailable, 9);
  EXPECT_EQ(b->serverOptions.isDisabled, 1);
  EXPECT_EQ(b->serverOptions.endTime, 8);
  EXPECT_EQ(static_cast<int>(a->currency), 0) << "no price";
  EXPECT_EQ(a->amount, 0);
  EXPECT_TRUE(a->proposal.staticOptions.isOneTime);
  EXPECT_EQ(a->proposal.staticOptions.priority, 4);
  // Without contents of its own (none, or "Product": []) the offer shows its row's very bundle.
  EXPECT_EQ(b->loot, dm->shopStaticDatabase->GetProposalAtId("row").loot);
  // Both names point to the same bundle, so a write through the offer changes the static row too,
  // and with it whatever else shows that row. Code that adjusts an offer's contents has to copy
  // them first.
  b->loot->resOnTypes.front()->elCount = 70;
  EXPECT_EQ(dm->shopStaticDatabase->GetProposalAtId("row").loot->resOnTypes.front()->elCount, 70);
  // An entry with a non-empty product list gets its own bundle, so the 70 written above does not
  // reach it and it keeps 50.
  EXPECT_NE(c->loot, b->loot);
  EXPECT_EQ(c->loot->resOnTypes.front()->elCount, 50);
}

TEST_F(MarketTest, APriceInNoCurrencyLeavesTheOfferOut) {
  // Logging is switched on because the warnings are counted at the end; TearDown switches it off
  // again.
  engine::LaunchOptions::Current().log = true;
  testio::LogCapture log;
  struct Case {
    Json money;
    int amount;
    bool kept;
    CurrencyType currency;
  } cases[] = {
      {"Gold", 10, true, CurrencyType::Gold},
      {3, 10, true, CurrencyType::Gold},
      {"MaraphonePoint", 10, true, CurrencyType::MaraphonePoint},
      {-1, 0, true, CurrencyType::Free},
      {"Free", 0, true, CurrencyType::Free},
      {"Ruby", 10, false, {}},
      {7, 10, false, {}},
      {0, 10, false, {}},
      {Json(), 10, false, {}},
      {3.5, 10, false, {}},
      {2, -5, false, {}},
  };
  Json list = Json::array();
  // The list's current size becomes the id, so offer "o3" is cases[3] and a kept offer can be
  // traced back to its case.
  for (const auto& c : cases) list.push_back(Offer("o" + std::to_string(list.size()), c.money, c.amount));
  Answer({{"Gold", {{"List", list}}}});
  const auto* tab = shop->GetTabData(ShopTabType::Gold);
  ASSERT_NE(tab, nullptr);
  // Counts kept offers separately from cases, since a dropped offer leaves no gap in the tab: kept
  // case i must sit at position at, which only advances on a kept one.
  size_t at = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].money.dump());
    if (!cases[i].kept) continue;
    ASSERT_LT(at, tab->shopProducts.size());
    EXPECT_EQ(tab->shopProducts[at]->marketID, "o" + std::to_string(i));
    EXPECT_EQ(tab->shopProducts[at]->currency, cases[i].currency);
    ++at;
  }
  EXPECT_EQ(tab->shopProducts.size(), at);
  // The five are "Ruby", 7, 0, null and 3.5. The offer at -5 has a valid currency and is reported
  // as a negative price instead, so the two warnings do not overlap.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"which is no currency"}), 5);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"negative price"}), 1);
}

TEST_F(MarketTest, SearchesFindTheFirstOfferThatSellsEnoughElseTheLastSmallerOne) {
  EXPECT_EQ(shop->SearchShopProductByResCount(Menu::ResType::Gold, 1), nullptr) << "no gold tab yet";
  // For 1000 gold no offer is enough, and the search falls back to g80, the last smaller one,
  // although g500 is bigger. s1000 has the right count but sells silver, so it must not match.
  Answer({{"Gold",
           {{"List",
             // Listed so that the last smaller offer is not the biggest one.
             {Offer("g50", 16, 1, 3, 50), Offer("g500", 16, 9, 3, 500), Offer("g80", 16, 2, 3, 80),
              Offer("s1000", 3, 5, 2, 1000)}}}},
          {"Chest", {{"List", {Offer("shards", 3, 5, 1, 10), Offer("powder", 3, 5, 10, 30)}}}}});
  struct Case {
    Menu::ResType kind;
    int count;
    const char* found;  // null: none
  } cases[] = {
      {Menu::ResType::Gold, 100, "g500"},    {Menu::ResType::Gold, 1000, "g80"},  {Menu::ResType::Gold, 50, "g50"},
      {Menu::ResType::Silver, 500, "s1000"}, {Menu::ResType::Shard, 5, "shards"}, {Menu::ResType::Powder, 99, "powder"},
      {Menu::ResType::Benzin, 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Menu::ToString(c.kind) << " " << c.count);
    auto found = shop->SearchShopProductByResCount(c.kind, c.count);
    // A fallback still counts as found: 99 powder is asked for and the offer of 30 is returned.
    // Null is left for a resource that no offer sells, such as fuel.
    if (c.found) EXPECT_EQ(found ? found->marketID : "(none)", c.found);
    else EXPECT_EQ(found, nullptr);
  }
  EXPECT_EQ(shop->SearchShopProductByResCount(CurrencyType::Gold, 100)->marketID, "g500");
  // Searching by currency is narrower than by resource: the chest tab does hold a powder offer,
  // which the resource search above finds.
  EXPECT_EQ(shop->SearchShopProductByResCount(CurrencyType::Powder, 1), nullptr) << "the market sells no powder";
  EXPECT_EQ(shop->SearchShopProductByResCount(CurrencyType::Free, 1), nullptr);
}

TEST_F(MarketTest, AnAnswerWithoutDataChangesNothingAndStillCallsBack) {
  Answer({{"Chest", {{"List", {Offer("c1", 3, 5)}}}}});
  int calls = 0;
  // The third body has options but no data, which shows that the options are not applied on their
  // own: the pool time must stay at 1700020000 and not become 5.
  for (const char* body : {"{}", R"({"error":"busy"})", R"({"MarketOptions":{"PoolValidTill":5}})"}) {
    web->script.push_back(Reply::Gz(body));
    shop->LoadData(DataCallback([&](IData* d) {
      ++calls;
      EXPECT_FALSE(d->IsSuccess());
    }));
    // Lets the request finish before the next one is scripted, so each body answers its own load
    // and each load calls back once.
    RunFor(0.3);
  }
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Ids(ShopTabType::Chest), (std::vector<std::string>{"c1"}));
  EXPECT_EQ(shop->marketOptions.poolValidTill, 1700020000);
}

TEST_F(MarketTest, TheStartUpsChestOffersFillTheChestTab) {
  // The offers have no static rows, and their ids are in reverse alphabetical order, so sorting by
  // id would show in the last check.
  const Json answer = {{"GlobalVersions", Json::object()},
                       {"MarketAwake", {Offer("second", 3, 1), Offer("first", 3, 1)}}};
  web->script = {Reply::Gz(answer.dump())};
  auto* user = dm->GetDataModel<DataUserData>();
  user->LoadData(nullptr);
  RunFor(1);
  // The chest tab is filled as part of the user data load, so the test stops here if that load did
  // not complete.
  ASSERT_TRUE(user->IsStaticAndUserDataLoaded());
  EXPECT_EQ(Tabs(), (std::vector<ShopTabType>{ShopTabType::Chest}));
  EXPECT_EQ(Ids(ShopTabType::Chest), (std::vector<std::string>{"second", "first"}));
}

}  // namespace
