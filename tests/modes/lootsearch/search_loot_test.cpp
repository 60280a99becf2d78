// The loot search's lowest layer: the request's fields and how its answer is read (sources,
// skipped entries, bad data), and the rules of its rows apart from their widgets: order values by
// kind, the stable sort, a campaign row's status and buttons, a shop row's kind and count text.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "modes/DataSearchLoot.h"
#include "modes/lootsearch/SearchLootOrder.h"
#include "net/WebRequest.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/FormatIntText.h"

namespace {

using engine::Json;
using Menu::CurrencyType;
using Menu::FindedLootType;
using Menu::SearchLoot::DataSearchLoot;
using namespace Menu::SearchIngr;
using testnet::FakeWebClient;
using testnet::Reply;

// Fixture for the request and parsing tests. SetUp scripts the server to answer each search with
// whatever `answer` holds at that moment, so a test fills `answer`, calls LoadData and then runs
// frames until the callback has come. The parsing test calls ParseJson on the model directly and
// needs no answer. The order rules further down are free functions and use plain TEST without this
// fixture.
class SearchLootTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    model = dm->GetDataModel<DataSearchLoot>();
    ASSERT_NE(model, nullptr);
    web->responder = [this](const WebRequest& r) {
      const std::string path = UrlPath(r.url);
      const std::string body = path == "/data/searchres" ? answer.dump() : "{}";
      // An endpoint with "_gzip" in its path gets a compressed body, the others plain text, so the
      // encoding always matches the path that was asked for.
      return path.find("_gzip") != std::string::npos ? Reply::Gz(body) : Reply::Ok(body);
    };
  }
  // Searches from the newest request back, so after a second LoadData it finds the second search
  // even when other requests were sent around it. Null when no search has gone out.
  std::shared_ptr<WebRequest> LastSearch() const {
    for (auto it = web->sent.rbegin(); it != web->sent.rend(); ++it)
      if (UrlPath((*it)->url) == "/data/searchres") return *it;
    return nullptr;
  }
  // The object that sits under "MP" in a Market entry. All three options are present and zero,
  // which reads as an offer that is not disabled.
  static Json Offer(const std::string& id, int currency, int amount) {
    return {{"MarketID", id},
            {"Price", {{"MoneyType", currency}, {"Amount", amount}}},
            {"Options", {{"Count", 0}, {"WasFirstBuy", 0}, {"Disabled", 0}}},
            {"Product", {{{"ID", 1}, {"SubID", 7}, {"Count", 20}}}}};
  }

  DataSearchLoot* model = nullptr;
  Json answer = Json::object();
};

TEST_F(SearchLootTest, TheRequestSendsTypeAndIdAndTheAnswerListsEverySourceInOrder) {
  // One entry of each source, since each fills different fields: Market fills shopProducts,
  // Campaign fills the ids and loot, Events only the ids. The index checks below rely on this
  // order.
  answer = {{"Data",
             {{{"Source", "Market"}, {"Loot", {{{"MP", Offer("a", 2, 300)}}, {{"MP", Offer("b", 3, 50)}}}}},
              {{"Source", "Campaign"},
               {"TypeID", 2},
               {"Level", 1004},
               {"Loot", {{{"ID", 1}, {"SubID", 7}, {"Count", 3}}, {{"ID", 2}, {"SubID", 0}, {"Count", 90}}}}},
              {{"Source", "Events"}, {"TypeID", 41}, {"Level", 3}}}}};
  int called = 0;
  model->LoadData(DataCallback([&](IData*) { ++called; }), {Menu::ResType::Shard, 7});
  RunFor(0.3);
  auto sent = LastSearch();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(FakeWebClient::Field(*sent, "ID"), "1");
  EXPECT_EQ(FakeWebClient::Field(*sent, "SubID"), "7");
  // A count rather than a flag, so that a callback fired twice fails as well.
  EXPECT_EQ(called, 1);
  EXPECT_EQ(model->searchType, Menu::ResType::Shard);
  EXPECT_EQ(model->searchResId, 7);

  ASSERT_EQ(model->findedLoots.size(), 3u);
  const auto& shop = model->findedLoots[0];
  EXPECT_EQ(shop.sourceType, FindedLootType::Shop);
  ASSERT_EQ(shop.shopProducts.size(), 2u);
  EXPECT_EQ(shop.shopProducts[0]->marketID, "a");
  // MoneyType 3 of offer "b" is read as gold.
  EXPECT_EQ(shop.shopProducts[1]->currency, CurrencyType::Gold);
  const auto& level = model->findedLoots[1];
  EXPECT_EQ(level.sourceType, FindedLootType::CompaignMission);
  EXPECT_EQ(level.sourceID, 2);
  EXPECT_EQ(level.sourceSubID, 1004);
  ASSERT_EQ(level.loot->resOnTypes.size(), 2u);
  EXPECT_EQ(level.loot->resOnTypes[0]->elCount, 3);
  EXPECT_TRUE(level.shopProducts.empty());
  const auto& event = model->findedLoots[2];
  EXPECT_EQ(event.sourceType, FindedLootType::Event);
  EXPECT_EQ(event.sourceID, 41);
  EXPECT_EQ(event.sourceSubID, 3);

  // The numeric form of the type is sent the same way.
  model->LoadData(DataCallback([](IData*) {}), {0, 12});
  RunFor(0.3);
  // LastSearch now finds the second request. A type of 0 must still go out as "0" and not be
  // dropped as empty.
  EXPECT_EQ(FakeWebClient::Field(*LastSearch(), "ID"), "0");
  EXPECT_EQ(FakeWebClient::Field(*LastSearch(), "SubID"), "12");
}

TEST_F(SearchLootTest, AnswersReplaceTheListSkipWhatCannotBeReadAndKeepItOnlyWhenNotAnObject) {
  // One readable entry with two uses: it fills the list before each case, and it follows a bad
  // entry inside a case to show that skipping the bad one does not stop the reading.
  const Json kept = {{"Data", {{{"Source", "Events"}, {"TypeID", 1}, {"Level", 1}}}}};
  struct Case {
    const char* what;
    Json answer;
    // The list holds two entries before each case, so 0 or 1 means it was replaced and 2 means it
    // was kept.
    size_t entries;
    const char* logged;  // a log line that must appear, or null
  };
  // An offer without "MP" still counts one entry, because only the offer is dropped and its Market
  // entry stays. An empty or null "Data" is a valid answer with no results and needs no log line.
  const Case cases[] = {
      {"null data", {{"Data", nullptr}}, 0, nullptr},
      {"empty data", {{"Data", Json::array()}}, 0, nullptr},
      {"data not a list", {{"Data", "x"}}, 0, "not a list"},
      {"unknown source", {{"Data", {{{"Source", "Chest"}, {"TypeID", 1}}, kept["Data"][0]}}}, 1, "unknown source"},
      {"entry not an object", {{"Data", {5, kept["Data"][0]}}}, 1, "not an object"},
      {"offer without MP", {{"Data", {{{"Source", "Market"}, {"Loot", {{{"X", 1}}}}}}}}, 1, "without an \"MP\""},
      {"answer not an object", Json::array(), 2, "not an object"},
  };
  for (const auto& c : cases) {
    model->ParseJson({{"Data", {kept["Data"][0], kept["Data"][0]}}});
    // Starts after the list has been filled, so it holds only the lines that the case's own answer
    // logs.
    testio::GameLogCapture log;
    model->ParseJson(c.answer);
    EXPECT_EQ(model->findedLoots.size(), c.entries) << c.what;
    if (c.logged) {
      const auto lines = log.Lines();
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
        return l.text.find(c.logged) != std::string::npos;
      })) << c.what;
    }
  }
  // An offer with no server options is kept for the screen to filter.
  model->ParseJson({{"Data",
                     {{{"Source", "Market"},
                       {"Loot", {{{"MP", {{"MarketID", "z"}, {"Price", {{"MoneyType", 2}, {"Amount", 5}}}}}}}}}}}});
  ASSERT_EQ(model->findedLoots.size(), 1u);
  ASSERT_EQ(model->findedLoots[0].shopProducts.size(), 1u);
  // -1 tells missing options apart from a real 0, which is what an offer with options carries
  // here.
  EXPECT_EQ(model->findedLoots[0].shopProducts[0]->serverOptions.wasFirstBuy, -1);
}

// ---------------------------------------------------------------- the rows' rules

TEST(SearchLootOrder, OrderValuesPlaceShopThenOpenLevelsThenEventsThenLockedLevels) {
  struct Case {
    const char* what;
    int32_t order, expected;
  };
  // Worked values: an open level is fuel + 20, so 6 gives 26, and a heroic one adds 100. A locked
  // level is minus its number, again plus 100 if heroic, so 1003 gives -903. A small offer is its
  // currency's base plus the price divided by 100 and rounded down: silver 250 is 5000 + 2, gold
  // 99 is 8000 + 0. Big silver has the base 15000.
  const Case cases[] = {
      {"open regular, 6 fuel", CompainOrder(false, false, 6, 4), 26},
      {"open heroic, 6 fuel", CompainOrder(true, false, 6, 1004), 126},
      {"locked regular level 1", CompainOrder(false, true, 6, 1), -1},
      {"locked regular level 2", CompainOrder(false, true, 6, 2), -2},
      {"locked heroic level 1003", CompainOrder(true, true, 6, 1003), 100 - 1003},
      {"silver 250", ShopSmallOrder(CurrencyType::Silver, 250), 5002},
      {"gold 99", ShopSmallOrder(CurrencyType::Gold, 99), 8000},
      {"marathon 1000", ShopSmallOrder(CurrencyType::MaraphonePoint, 1000), 3010},
      {"free", ShopSmallOrder(CurrencyType::Free, 0), 1000},
      {"big silver 250", ShopBigOrder(CurrencyType::Silver, 250), 15002},
      {"big other 100", ShopBigOrder(CurrencyType::Powder, 100), 11001},
  };
  for (const auto& c : cases) EXPECT_EQ(c.order, c.expected) << c.what;
  EXPECT_GT(CompainOrder(false, true, 0, 2), kEventOrder) << "locked levels 1 and 2 sit above events";
  // Events sit at -3, the value of a locked level 3.
  EXPECT_EQ(CompainOrder(false, true, 0, 3), kEventOrder) << "a tie, left to the server's order";
  EXPECT_LT(CompainOrder(false, true, 0, 4), kEventOrder);
}

TEST(SearchLootOrder, TheSortIsHighestFirstAndKeepsTheServersOrderForEqualValues) {
  // Two silver offers (the dearer by 100 or more first, equal steps kept), a campaign row, an
  // event, locked levels, in the server's order.
  const int32_t silver300 = ShopSmallOrder(CurrencyType::Silver, 300);
  // 450 gives 5004, while 300 and 399 both give 5003, so those two test the tie.
  const int32_t silver450 = ShopSmallOrder(CurrencyType::Silver, 450);
  const int32_t silver399 = ShopSmallOrder(CurrencyType::Silver, 399);
  const std::vector<int32_t> orders = {
      kEventOrder, CompainOrder(false, true, 6, 5), silver300,  CompainOrder(false, false, 6, 2), silver450,
      silver399,   CompainOrder(false, true, 6, 1), kEventOrder};
  // In sorted order the values are 5004 (index 4), 5003 (2, then 5), 26 (3), -1 (6), -3 (0, then
  // 7) and -5 (1). The result holds indices into the input, and each tied pair keeps its lower
  // index first.
  EXPECT_EQ(SortedByGlobalOrder(orders), (std::vector<size_t>{4, 2, 5, 3, 6, 0, 7, 1}));
  EXPECT_TRUE(SortedByGlobalOrder({}).empty());
}

TEST(SearchLootOrder, CampaignStatusAndButtons) {
  struct Case {
    const char* what;
    // Empty means the level has no record and 0 means a record without a win. Both give NoOpen.
    std::optional<int32_t> stars;
    bool heroic;
    // Counts for heroic levels only: the last case has 0 tries on a regular level and still allows
    // both races.
    int32_t triesLeft;
    CompaignIRSStatus status;
    bool race, instantly, buyTries;
  };
  // One star allows the race and two add the instant race. A heroic level without tries swaps both
  // for the buy-tries button, but only once it has been won.
  const Case cases[] = {
      {"no record", std::nullopt, false, -1, CompaignIRSStatus::NoOpen, false, false, false},
      {"not won", 0, false, -1, CompaignIRSStatus::NoOpen, false, false, false},
      {"heroic not won, no tries", 0, true, 0, CompaignIRSStatus::NoOpen, false, false, false},
      {"one star", 1, false, -1, CompaignIRSStatus::OpenedButNoInstancly, true, false, false},
      {"two stars", 2, false, -1, CompaignIRSStatus::FullOpened, true, true, false},
      {"heroic two stars, tries left", 2, true, 2, CompaignIRSStatus::FullOpened, true, true, false},
      {"heroic two stars, no tries", 2, true, 0, CompaignIRSStatus::FullOpened, false, false, true},
      {"heroic one star, no tries", 1, true, 0, CompaignIRSStatus::OpenedButNoInstancly, false, false, true},
      {"regular with a zero tries count", 2, false, 0, CompaignIRSStatus::FullOpened, true, true, false},
  };
  for (const auto& c : cases) {
    const CompaignIRSStatus status = StatusOfStars(c.stars);
    EXPECT_EQ(status, c.status) << c.what;
    // The buttons come from the status, not from the stars, so a wrong status above explains wrong
    // buttons here.
    const CompainButtons b = ButtonsOf(status, c.heroic, c.triesLeft);
    EXPECT_EQ(b.race, c.race) << c.what;
    EXPECT_EQ(b.instantly, c.instantly) << c.what;
    EXPECT_EQ(b.buyTries, c.buyTries) << c.what;
  }
}

TEST(SearchLootOrder, ShopRowKindsByModAndCountTexts) {
  const std::pair<std::optional<int32_t>, ShopItemKind> kinds[] = {
      {std::nullopt, ShopItemKind::Single},
      {-1, ShopItemKind::Single},
      {1, ShopItemKind::Single},
      {3, ShopItemKind::Set},
      {4, ShopItemKind::Set},
      {5, ShopItemKind::Random},
      {6, ShopItemKind::Random},
      {7, ShopItemKind::Single},
  };
  // An absent mod, and values outside 3 to 6, fall back to Single. The -99 only stands for an
  // absent mod in the failure message.
  for (const auto& [mod, kind] : kinds) EXPECT_EQ(ShopItemKindOfMod(mod), kind) << (mod ? *mod : -99);

  // Exactly 100000 is a plain count, not the range 1 to 0.
  const std::pair<int32_t, std::string> texts[] = {
      {2 * 100000 + 5, "2-5"},
      {5 * 100000 + 5, "5"},
      {100000, KFormatIntText::Parse(100000, true, 3)},
      {40, "40"},
      {12 * 100000 + 40000, "12-" + KFormatIntText::Parse(40000, true, 3)},
  };
  // A range is packed as low * 100000 + high: 200005 is 2 and 5, and 500005 has equal ends and
  // shows one number. 40 has no low part and 100000 no high part, so both are plain counts. In
  // 1240000 the high end goes through the number formatter by itself.
  for (const auto& [count, text] : texts) EXPECT_EQ(RangeCountText(count), text) << count;
}

}  // namespace
