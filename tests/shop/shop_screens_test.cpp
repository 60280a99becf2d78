// The shop's screens as the package authors them, over the game's own registry and a scripted
// transport: which offers get a tile and what the tiles show, the tab badges, the renewal
// countdown's reloads, where the big popup finds its offer, the small popup's slider and card,
// and the empty-currency popup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "core/Timer.h"
#include "data/CampaignTables.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "modes/DataCompain.h"
#include "net/WebRequest.h"
#include "shop/DataShop.h"
#include "shop/screens/PopupEmptyCurrency.h"
#include "shop/screens/PopupShopBigBunnerView.h"
#include "shop/screens/PopupShopSmallBunnerView.h"
#include "shop/screens/ShopBanners.h"
#include "shop/screens/ShopItems.h"
#include "shop/screens/ShopView.h"
#include "support/app/GameModelsFixture.h"
#include "support/core/StartupFixture.h"
#include "support/menu/PlaceholderView.h"
#include "ui/MenuChrome.h"
#include "ui/UIManager.h"

namespace {

using engine::Json;
using Menu::ViewType;
using testnet::Reply;

// Both clocks of the tests hang on this instant: SetLevel sends it as ServerDT, and every End,
// NextAvailable and PoolValidTill is written as an offset from it. So kNow + 600 reads as ten
// minutes ahead, kNow - 10 as already past.
constexpr int64_t kNow = 1'700'000'000;

// A market entry: id, price (gold unless said otherwise), options.
Json Entry(const std::string& id, int amount, Json options = Json::object(), int currency = 3) {
  // The MarketID must equal the id given to Row, since the static row supplies mod, sub-mod and
  // bundle while this entry supplies price and state. Free offers in these tests pass amount 0
  // with currency -1.
  return {{"MarketID", id}, {"Price", {{"MoneyType", currency}, {"Amount", amount}}}, {"Options", options}};
}

// The fixture feeds the shop from two sides: Row fills the static table, Tab fills the market
// answer, and the two meet by market id. SetLevel then gives the player and the server time, and
// OpenShop opens the window and waits for the answer. Rows, tabs and level therefore have to be
// set before OpenShop. Shown, Tile, TextAt and ActiveAt read the result back from the scene
// objects. googletest builds a new fixture for each test, so the market answer, counter and hang
// flag start fresh.
class ShopScreensTest : public GameModelsFixture {
 protected:
  void SetUp() override {
    GameModelsFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so control comes back
    // here. Without this check the lines below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    // SetUp runs before every test, but the assets root and the component registry need to be set
    // once per process. The initialiser of a local static gives exactly that.
    static const bool registered = [] {
      engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
      RegisterGameComponents();
      return true;
    }();
    (void)registered;
    // The tests compare texts as the player reads them, such as "FREE" and "Swamp chest", so the
    // package's own localisation has to be there.
    ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
    engine::GameObject::Create("Clock")->AddComponent<Timer>();
    for (ViewType t : {ViewType::Lobby, ViewType::Marathon, ViewType::PopupChestOpen}) Placeholder(t);
    for (const char* path :
         {"menu/Shop", "menu/PopupShopBigBunner", "menu/PopupShopSmallBunner", "menu/PopupEmptyCurrency"})
      ASSERT_NE(engine::Templates::Instantiate(path), nullptr) << path;
    // The manager is built after the views are in the scene; the tests then fetch each view from
    // it by type instead of keeping the pointer that Instantiate returned.
    engine::GameObject* manager = engine::Templates::Build(
        Json{{"name", "UIManager"}, {"components", Json::array({{{"type", "Menu::UIManager"}}})}});
    ui = manager->GetComponent<Menu::UIManager>();
    ui->OpenWindow(ViewType::Lobby);
    // The cast gives null both for a missing view and for one of another class, and the assertion
    // after it stops the test before shop is used.
    shop = dynamic_cast<ShopView*>(ui->GetViewController(ViewType::Shop));
    ASSERT_NE(shop, nullptr);
    money = dm->GetDataModel<DataMoney>();
    // The lambda reads market and hang when a request arrives, not when it is set up, so a test
    // can change either between two requests. Any other address gets an empty object. The counter
    // goes up before hang is looked at, so a request left without an answer is counted too.
    web->responder = [this](const WebRequest& r) {
      if (UrlPath(r.url) != "/market/getlist_gzip") return Reply::Ok("{}");
      ++marketRequests;
      return hang ? Reply::Never() : Reply::Gz(market.dump());
    };
  }

  void Placeholder(ViewType type) { menutest::BuildPlaceholderView(type); }
  /// A static row: mod, sub-mod, priority, the bundle.
  void Row(const std::string& id, int mod, int subMod, Json product, int priority = 1) {
    // Each element of product is a triple of resource type, sub-id and count. {1, 6, 12} is type
    // 1, sub-id 6, twelve pieces; {3, 0, 500} is five hundred of type 3. Several triples would
    // make a bundle of several elements.
    Menu::Static::Proposal p;
    p.marketID = id;
    p.staticOptions.modID = mod;
    p.staticOptions.subModID = subMod;
    p.staticOptions.priority = priority;
    p.loot = std::make_shared<Menu::Loot>();
    for (auto& e : product)
      p.loot->AddRes(std::make_shared<Menu::LootElement>(
          Menu::LootElement{static_cast<Menu::ResType>(e[0].get<int>()), e[1].get<int>(), e[2].get<int>()}));
    dm->shopStaticDatabase->SetProposal(p);
  }
  void SetLevel(int level) {
    // The level goes in through the model's own parser, as part of a whole profile answer. Each
    // call also hands over ServerDT kNow again, which tests that open the shop repeatedly with
    // short end times count on.
    dm->GetDataModel<DataUserData>()->ParseMyselfData(Json{{"Myself",
                                                            {{"Aid", 42},
                                                             {"Nickname", "T"},
                                                             {"Level", level},
                                                             {"AvatarID", 1},
                                                             {"Power", 1},
                                                             {"Country", "de"},
                                                             {"InviteCode", "R42"}}},
                                                           {"AvailableAvatars", Json::array({1})},
                                                           {"Options", {{"ServerDT", kNow}}}});
  }
  /// Opens the shop on a tab and lets the market arrive.
  void OpenShop(Menu::ShopTabType tab = Menu::ShopTabType::Chest, bool withInfo = true) {
    std::shared_ptr<Menu::ShopOpenInfo> info;
    // With withInfo false the info stays null and tab is ignored, which is how a test opens the
    // shop without naming a tab.
    if (withInfo) {
      info = std::make_shared<Menu::ShopOpenInfo>();
      info->defoultTab = tab;
    }
    // Closing first makes a second call in a loop a real opening with its own market load, instead
    // of a call on a window that is already open.
    ui->CloseWindow(ViewType::Shop, false);
    ui->OpenWindow(ViewType::Shop, info);
    // The run is long enough for the market answer and for one countdown tick after it. The stale
    // renewal test counts on both when it expects two requests. Offers meant to be visible after
    // opening must end later than this.
    RunFor(1.5);
  }
  /// The market ids of the tiles shown on a tab, in order.
  std::vector<std::string> Shown(Menu::ShopTabType tab) const {
    // Tiles that exist but are switched off are left out, so an offer without a tile and one with
    // a hidden tile look the same here. A tab without a panel gives an empty list.
    std::vector<std::string> out;
    if (auto* panel = shop->PanelOf(tab))
      for (auto* t : panel->Items())
        if (t->GetGameObject()->ActiveSelf()) out.push_back(t->GetMarketId());
    return out;
  }
  Menu::Shop::ShopItemBase* Tile(Menu::ShopTabType tab, const std::string& id) const {
    // Unlike Shown, this also finds a tile that is switched off, so a test can take an ended
    // offer's tile and see that it is hidden. It gives null when the panel or the id is missing,
    // which TextAt and ActiveAt accept.
    auto* panel = shop->PanelOf(tab);
    return panel ? panel->FindShopItemAtMArketID(id) : nullptr;
  }
  static std::string TextAt(engine::Component* c, const char* path) {
    auto* t = c ? c->GetGameObject()->GetTransform().Find(path) : nullptr;
    auto* text = t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  static bool ActiveAt(engine::Component* c, const char* path) {
    // A path that does not exist reads as inactive. EXPECT_FALSE on it thus covers both a hidden
    // object and an absent one; where the object must exist, a test needs an EXPECT_TRUE on the
    // same path in another state.
    auto* t = c ? c->GetGameObject()->GetTransform().Find(path) : nullptr;
    return t && t->GetGameObject()->ActiveSelf();
  }
  // The whole list of the named tab is replaced while other tabs keep theirs, so a loop may call
  // this once per case.
  void Tab(const char* name, Json entries) { market["Data"][name] = {{"List", std::move(entries)}}; }

  Menu::UIManager* ui = nullptr;
  ShopView* shop = nullptr;
  DataMoney* money = nullptr;
  // The pool is valid for an hour past kNow, so no renewal reload disturbs the request counts
  // unless a test moves this time.
  Json market = {{"Data", Json::object()}, {"MarketOptions", {{"PoolValidTill", kNow + 3600}}}};
  int marketRequests = 0;
  bool hang = false;
};

TEST_F(ShopScreensTest, WhichOffersGetATileByModLevelAndState) {
  Row("hidden", 13, 0, Json::array({{2, 0, 1}}));
  Row("pack", 2, 1, Json::array({{5, 0, 30}}));
  Row("gift25", 11, 2, Json::array({{3, 0, 50}}));
  Row("gift9", 11, 1, Json::array({{3, 0, 20}}));
  Row("bought", 2, 2, Json::array({{5, 0, 10}}));
  Row("ingr", -1, 0, Json::array({{0, 9, 1}}));
  // The two offers with Disabled set differ in their mod: "bought" has mod 2 and goes away, "ingr"
  // has mod -1 and stays with a cover. The shown order below is the order of this list.
  Tab("Promo", {Entry("hidden", 1), Entry("pack", 10), Entry("gift25", 0, {}, -1), Entry("gift9", 0, {}, -1),
                Entry("bought", 10, {{"Disabled", 1}}), Entry("ingr", 5, {{"Disabled", 1}})});
  struct Case {
    int level;
    // Sub-mod 1 is the gift of level 9 and sub-mod 2 that of level 25. A gift is listed before it
    // can be taken, but not before the gift ahead of it is reached: at level 8 only gift9 shows,
    // at level 9 gift25 joins it.
    std::vector<std::string> shown;
  } cases[] = {{8, {"pack", "gift9", "ingr"}}, {9, {"pack", "gift25", "gift9", "ingr"}}};
  // Rows and market answer are the same in both passes, so the extra tile in the second comes from
  // the level alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    SetLevel(c.level);
    OpenShop(Menu::ShopTabType::Promo);
    EXPECT_EQ(Shown(Menu::ShopTabType::Promo), c.shown)
        << "mod 13 has no tile, a disabled pack is hidden, mod -1 is not";
    EXPECT_TRUE(shop->PanelOf(Menu::ShopTabType::Promo)->GetGameObject()->ActiveSelf());
  }
  // The disabled ingredient offer: the fade cover instead of its buy button, no green badge.
  auto* ingr = Tile(Menu::ShopTabType::Promo, "ingr");
  EXPECT_TRUE(ActiveAt(ingr, "Fade"));
  EXPECT_FALSE(ActiveAt(ingr, "Buy"));
  EXPECT_FALSE(ActiveAt(ingr, "GreenAlert"));
}

TEST_F(ShopScreensTest, OpeningWithoutOpenInfoShowsTheChestTabAndReadyCollectsBadgeTheirTab) {
  Row("collect_a", 12, 0, Json::array({{7, 0, 1}}));
  Row("collect_b", 12, 0, Json::array({{7, 0, 1}}));
  Row("collect_later", 12, 0, Json::array({{7, 0, 1}}));
  // Two of the three are ready, one with a collect already taken and one with none. The third
  // waits for ten minutes, so the badge has to read 2 and not 3.
  Tab("Chest", {Entry("collect_a", 0, {{"Count", 1}}, -1), Entry("collect_b", 0, {{"Count", 0}}, -1),
                Entry("collect_later", 0, {{"NextAvailable", kNow + 600}}, -1)});
  SetLevel(10);
  // Daily is passed on purpose although no info is sent: landing on Chest shows that the default
  // is the shop's own and not an echo of the argument.
  OpenShop(Menu::ShopTabType::Daily, false);
  EXPECT_EQ(shop->Mover()->GetCurrentTabType(), Menu::ShopTabType::Chest);
  EXPECT_TRUE(shop->PanelOf(Menu::ShopTabType::Chest)->GetGameObject()->ActiveSelf());
  EXPECT_EQ(shop->GetRedAlert(), 2);
  auto* button = shop->GetGameObject()
                     ->GetTransform()
                     .Find("TabsBar/ChestTab")
                     ->GetGameObject()
                     ->GetComponent<Menu::Shop::ShopTabButton>();
  ASSERT_NE(button, nullptr);
  // The same two ready collects are counted in two places, in the shop's total above and on the
  // button of the tab that holds them.
  EXPECT_EQ(button->RedAlertCount(), 2);
  // The text gives what is left of five: Count is 1 here, so 5 - 1 = 4. With Count 5 it reads
  // "(0)", as the next test shows.
  EXPECT_EQ(TextAt(Tile(Menu::ShopTabType::Chest, "collect_a"), "Count"), "(4)");
  EXPECT_EQ(TextAt(Tile(Menu::ShopTabType::Chest, "collect_a"), "Collect/Label"), "FREE");
  EXPECT_EQ(TextAt(Tile(Menu::ShopTabType::Chest, "collect_later"), "Collect/Label"), "SOON");
  EXPECT_FALSE(ActiveAt(Tile(Menu::ShopTabType::Chest, "collect_later"), "RedAlert"));
  // Its countdown runs out: free, with its badge.
  clock->Advance(601'000);
  // The clock has jumped 601 seconds, one past the 600 of NextAvailable. The run gives the open
  // shop a tick in which to notice, without a new opening.
  RunFor(1.5);
  EXPECT_TRUE(ActiveAt(Tile(Menu::ShopTabType::Chest, "collect_later"), "RedAlert"));
  EXPECT_EQ(TextAt(Tile(Menu::ShopTabType::Chest, "collect_later"), "Collect/Label"), "FREE");
}

TEST_F(ShopScreensTest, TilesShowTheirOffersState) {
  Row("coins", 1, 1, Json::array({{3, 0, 500}}));
  Row("car_once", 4, 5, Json::array({{1, 5, 10}}));
  // These two rows share mod 8 and sub-mod 0, so the chest's title can come only from the bundle:
  // the first holds type 1 with sub-id 6, the second holds none of that type.
  Row("swamp", 8, 0, Json::array({{1, 6, 12}}));
  Row("sand", 8, 0, Json::array({{2, 0, 100}}));
  Row("timed", 9, 2, Json::array({{2, 0, 100}}));
  Row("collect_left0", 12, 0, Json::array({{7, 0, 1}}));
  Row("collect_over", 12, 0, Json::array({{7, 0, 1}}));
  struct Case {
    // A 0 means the doubled purchase is still to be had, a 1 that it has been used.
    int wasFirstBuy;
    bool doubled;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wasFirstBuy);
    // The timed offer ends two seconds after kNow and an opening runs for 1.5, so it is still on
    // show when the list is checked. SetLevel passes kNow again in each pass, before the opening.
    Tab("Chest",
        {Entry("coins", 5, {{"WasFirstBuy", c.wasFirstBuy}}),
         Entry("car_once", 9, {{"WasFirstBuy", 1}, {"End", kNow + 600}}), Entry("swamp", 9, {{"End", kNow + 600}}),
         Entry("sand", 9, {{"End", kNow + 600}}), Entry("timed", 9, {{"End", kNow + 2}}),
         Entry("collect_left0", 0, {{"Count", 5}}, -1), Entry("collect_over", 0, {{"Count", 6}}, -1)});
    SetLevel(10);
    OpenShop();
    // The first purchase shows what it pays, twice the amount, beside the plain amount struck out.
    auto* coins = Tile(Menu::ShopTabType::Chest, "coins");
    // Coins is looked up anew in each pass, as the shop has been opened again with another market
    // answer.
    EXPECT_EQ(ActiveAt(coins, "X2"), c.doubled);
    EXPECT_EQ(ActiveAt(coins, "Crossed"), c.doubled);
    EXPECT_TRUE(ActiveAt(coins, "Plain"));
    if (c.doubled) {
      EXPECT_EQ(TextAt(coins, "Crossed/Count"), "500");
    }
    // The plain amount is what the purchase pays: 2 x 500 = 1,000 with the thousands separator
    // while the doubling lasts, 500 afterwards.
    EXPECT_EQ(TextAt(coins, "Plain/Count"), c.doubled ? "1,000" : "500");
  }
  // This is the state after the second pass. Hidden are car_once, whose WasFirstBuy is 1 in both
  // passes, and collect_over with Count 6. Count 5 leaves nothing to take but keeps its tile.
  EXPECT_EQ(Shown(Menu::ShopTabType::Chest),
            (std::vector<std::string>{"coins", "swamp", "sand", "timed", "collect_left0"}))
      << "a car offer bought once and a collect taken six times are hidden";
  EXPECT_EQ(TextAt(Tile(Menu::ShopTabType::Chest, "collect_left0"), "Count"), "(0)");
  EXPECT_EQ(TextAt(Tile(Menu::ShopTabType::Chest, "swamp"), "Title"), "Swamp chest");
  EXPECT_EQ(TextAt(Tile(Menu::ShopTabType::Chest, "sand"), "Title"), "Sand chest") << "no shard: the sand chest";
  // The timed chest's end passes while the shop is open: gone at the next tick.
  clock->Advance(3'000);
  // Three seconds on, the end at kNow + 2 is behind, and the run brings the tick that acts on it.
  RunFor(1.5);
  // The tile is still found by its id: an ended offer is switched off, not removed from the panel.
  EXPECT_FALSE(Tile(Menu::ShopTabType::Chest, "timed")->GetGameObject()->ActiveSelf());
}

TEST_F(ShopScreensTest, AnEmptyTabSaysSoAlsoOnceItsLastOfferHasEnded) {
  Row("timed", 9, 2, Json::array({{2, 0, 100}}));
  // Only Chest gets a list, which leaves Shards as the tab that stays empty through the whole
  // test.
  Tab("Chest", {Entry("timed", 9, {{"End", kNow + 2}})});
  SetLevel(10);
  // The panel is looked up at each call, so the same lambda serves both tabs and sees the current
  // state.
  auto empty = [&](Menu::ShopTabType tab) { return ActiveAt(shop->PanelOf(tab), "Empty"); };
  OpenShop(Menu::ShopTabType::Shards);
  EXPECT_TRUE(shop->PanelOf(Menu::ShopTabType::Shards)->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(empty(Menu::ShopTabType::Shards)) << "a tab no answer fills";
  shop->TabClick(Menu::ShopTabType::Chest);
  // The run is kept short on purpose: 1.5 for the opening and 0.2 here stay under the two seconds
  // the offer lasts, so Chest must not say it is empty yet.
  RunFor(0.2);
  EXPECT_FALSE(empty(Menu::ShopTabType::Chest));
  clock->Advance(3'000);
  RunFor(1.5);
  // No request brings this change: the list empties because its last tile is switched off, and the
  // panel has to show its message at that same tick.
  EXPECT_EQ(Shown(Menu::ShopTabType::Chest), std::vector<std::string>{});
  EXPECT_TRUE(empty(Menu::ShopTabType::Chest)) << "its one offer has ended";
}

TEST_F(ShopScreensTest, ARealMoneyPriceShowsTheBanknoteForItsSign) {
  Row("g100", 1, 2, Json::array({{3, 0, 100}}));
  Row("coins", 1, 4, Json::array({{2, 0, 1000}}));
  // Both tiles sit on one tab and differ in currency, the default for coins and 16 for g100, so
  // the sign must follow the price and not the tab.
  Tab("Gold", {Entry("coins", 5), Entry("g100", 199, {}, 16)});
  SetLevel(10);
  OpenShop(Menu::ShopTabType::Gold);
  auto sign = [&](const char* id) {
    auto* t = Tile(Menu::ShopTabType::Gold, id)->GetGameObject()->GetTransform().Find("Price/Currency");
    auto* image = t ? t->GetGameObject()->GetComponent<engine::Image>() : nullptr;
    return image ? image->Sprite() : std::string("<none>");
  };
  EXPECT_EQ(sign("g100"), "icons/res/realmoney");
  EXPECT_EQ(TextAt(Tile(Menu::ShopTabType::Gold, "g100"), "Price/Amount"), "199");
  EXPECT_EQ(sign("coins"), "icons/res/gold");
  // The sub-mod picks the pack's entry: its title and picture.
  EXPECT_EQ(TextAt(Tile(Menu::ShopTabType::Gold, "coins"), "Title"), "Handful of silver");
  // The row has sub-mod 4, hence the object named Entry4.
  EXPECT_TRUE(ActiveAt(Tile(Menu::ShopTabType::Gold, "coins"), "Entries/Entry4"));
}

TEST_F(ShopScreensTest, OnlyAnIngredientOfferShowsATierPlate) {
  // Both rows have mod -1 and the same price, so the bundle's type is all that can decide about
  // the plate: 0 for the ingredient, 1 for the shards.
  Row("ingr", -1, 0, Json::array({{0, 9, 1}}));
  Row("shards", -1, 0, Json::array({{1, 3, 5}}));
  Tab("ClanPoint", {Entry("ingr", 5, {}, 12), Entry("shards", 5, {}, 12)});
  SetLevel(10);
  OpenShop(Menu::ShopTabType::ClanPoint);
  EXPECT_TRUE(ActiveAt(Tile(Menu::ShopTabType::ClanPoint, "ingr"), "Tier"));
  EXPECT_FALSE(ActiveAt(Tile(Menu::ShopTabType::ClanPoint, "shards"), "Tier"));
  // The count comes from the third number of the bundle, not from the price, which happens to be 5
  // as well.
  EXPECT_EQ(TextAt(Tile(Menu::ShopTabType::ClanPoint, "shards"), "Count"), "5");
}

TEST_F(ShopScreensTest, AStaleRenewalTimeAsksOneReloadAtATime) {
  Row("coins", 1, 1, Json::array({{3, 0, 500}}));
  Tab("Daily", {Entry("coins", 5)});
  // Every answer repeats this past time, so each reload leaves the shop as stale as before. That
  // makes the countdown want another one at every tick and shows whether the requests are held
  // back.
  market["MarketOptions"]["PoolValidTill"] = kNow - 10;
  SetLevel(10);
  OpenShop(Menu::ShopTabType::Daily);
  EXPECT_EQ(marketRequests, 2) << "the opening's load, then one at the next tick, not at once after the answer";
  hang = true;
  // From here no answer comes. This run lets a tick send the request that will hang, and the count
  // taken after it is the mark to compare with.
  RunFor(1.2);
  const int asked = marketRequests;
  // Three seconds cover several ticks; were the pending request not respected, each could send
  // another.
  RunFor(3);
  EXPECT_EQ(marketRequests, asked) << "ticks while a reload is under way ask nothing";
  EXPECT_TRUE(shop->IsOpened());
}

TEST_F(ShopScreensTest, TheBigPopupFindsAnOfferThatSellsEnoughOrLoadsTheMarket) {
  Row("g100", 1, 1, Json::array({{3, 0, 100}}));
  Row("g500", 1, 2, Json::array({{3, 0, 500}}));
  Json gold = Json::array({Entry("g100", 199, {}, 16), Entry("g500", 499, {}, 16)});
  // The offers go straight into the data model without opening the shop, so every request counted
  // below was made by the popup itself.
  dm->GetDataModel<DataShop>()->TabJsonParse(&gold, Menu::ShopTabType::Gold);
  struct Case {
    Menu::ResType kind;
    int count;
    const char* offer;
    int loads;
  } cases[] = {{Menu::ResType::Gold, 300, "g500", 0},
               {Menu::ResType::Gold, 50, "g100", 0},
               {Menu::ResType::Powder, 5, nullptr, 1},
               // a real-money price: nothing here sells real money
               {static_cast<Menu::ResType>(Menu::CurrencyType::RealMoney), 199, nullptr, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // The counter is cleared for each case because loads is the number of requests of one opening.
    marketRequests = 0;
    auto info = std::make_shared<Menu::Shop::ShopBigBunnerOpenInfo>();
    info->resType = c.kind;
    info->count = c.count;
    ui->CloseWindow(ViewType::PopupShopBigBunner, false);
    auto* popup = dynamic_cast<PopupShopBigBunnerView*>(ui->OpenWindow(ViewType::PopupShopBigBunner, info));
    ASSERT_NE(popup, nullptr);
    RunFor(0.5);
    EXPECT_EQ(marketRequests, c.loads);
    auto* banner = popup->Banner();
    if (!c.offer) {
      EXPECT_EQ(banner, nullptr) << "nothing sells it, even after loading";
      EXPECT_TRUE(popup->ShowsNotSold()) << "the popup says so where the banner would be";
      EXPECT_TRUE(ActiveAt(popup, "Panel/NotSold"));
      EXPECT_EQ(TextAt(popup, "Panel/NotSold/Label"), "This offer cannot be bought here");
      // There is no banner in these cases, so the checks below, which use it, must be skipped.
      continue;
    }
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(popup->ShowsNotSold());
    EXPECT_EQ(banner->GetModId(), 1);
    EXPECT_EQ(banner->shopProduct->marketID, c.offer);
  }
}

TEST_F(ShopScreensTest, ALevelGiftBelowItsLevelSaysWhenItCanBeTakenInsteadOfItsButton) {
  Row("gift25", 11, 2, Json::array({{3, 0, 50}}));
  Row("gift9", 11, 1, Json::array({{3, 0, 20}}));
  Json promo = Json::array({Entry("gift25", 0, {}, -1), Entry("gift9", 0, {}, -1)});
  dm->GetDataModel<DataShop>()->TabJsonParse(&promo, Menu::ShopTabType::Promo);
  struct Case {
    const char* gift;
    int level;
    // Each gift is tried below its level and exactly at it, so the limit itself must already give
    // the button.
    const char* line;  // null: the take button instead
  } cases[] = {{"gift25", 20, "Can be taken at level 25. Your level: 20."},
               {"gift25", 25, nullptr},
               {"gift9", 8, "Can be taken at level 9. Your level: 8."},
               {"gift9", 9, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gift << " at level " << c.level);
    SetLevel(c.level);
    auto info = std::make_shared<Menu::Shop::ShopBigBunnerOpenInfo>();
    // The offer is handed to the popup directly, so this test does not depend on the search by
    // resource and count. Null entries in the list are stepped over.
    for (auto& p : dm->GetDataModel<DataShop>()->GetAllShopProducts())
      if (p && p->marketID == c.gift) info->shopProduct = p;
    ASSERT_NE(info->shopProduct, nullptr);
    ui->CloseWindow(ViewType::PopupShopBigBunner, false);
    auto* popup = dynamic_cast<PopupShopBigBunnerView*>(ui->OpenWindow(ViewType::PopupShopBigBunner, info));
    ASSERT_NE(popup, nullptr);
    RunFor(0.5);
    auto* banner = popup->Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetModId(), 11);
    // Button and line exclude each other: exactly one of them is expected in each case.
    EXPECT_EQ(ActiveAt(banner, "BuyButton"), c.line == nullptr);
    EXPECT_EQ(ActiveAt(banner, "Locked"), c.line != nullptr);
    if (c.line) {
      EXPECT_EQ(TextAt(banner, "Locked"), c.line);
    }
  }
}

TEST_F(ShopScreensTest, TheSmallPopupsSliderStopsAtWhatIsAffordableAndTenAndItsCardHasNoPrice) {
  Row("ALLINGR_9", -1, 0, Json::array({{0, 9, 1}}));
  struct Case {
    // With 95 held at a price of 30, three can be paid (90) and a fourth cannot. With 400 at a
    // price of 5 the money would do for 80, so the limit of ten decides.
    int price, held, most;
  } cases[] = {{30, 95, 3}, {5, 400, 10}};
  auto* small = dynamic_cast<PopupShopSmallBunnerView*>(ui->GetViewController(ViewType::PopupShopSmallBunner));
  ASSERT_NE(small, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    // The money is set before the opening, and no frames run between opening and checks: the
    // slider's maximum has to be right as soon as the window opens.
    money->SetCurrencyCount(Menu::ResType::Gold, c.held);
    auto offer = DataShop::ParseShopProduct(Entry("ALLINGR_9", c.price));
    auto info = std::make_shared<Menu::Shop::ShopSmallBunnerOpenInfo>();
    info->shopProduct = offer;
    ui->CloseWindow(ViewType::PopupShopSmallBunner, false);
    ui->OpenWindow(ViewType::PopupShopSmallBunner, info);
    EXPECT_TRUE(ActiveAt(small, "Panel/Slider"));
    EXPECT_EQ(TextAt(small, "Panel/Slider/Max"), std::to_string(c.most));
    EXPECT_TRUE(ActiveAt(small, "Panel/BuyButton"));
  }
  // Tapped in a reward list: the element's card, drawn above the popups, without price or slider.
  const int order = small->Canvases().front()->SortingOrder();
  ui->CloseWindow(ViewType::PopupShopSmallBunner, false);
  auto card = std::make_shared<Menu::Shop::ShopSmallBunnerOpenInfo>();
  // Here the info carries an element and no product, and that choice is what turns the same view
  // into a card: type, sub-id 9, two pieces.
  card->lootElement = {Menu::ResType::Ingredient, 9, 2};
  ui->OpenWindow(ViewType::PopupShopSmallBunner, card);
  EXPECT_FALSE(ActiveAt(small, "Panel/BuyButton"));
  EXPECT_FALSE(ActiveAt(small, "Panel/PriceBlock"));
  EXPECT_FALSE(ActiveAt(small, "Panel/Slider"));
  EXPECT_TRUE(ActiveAt(small, "Panel/Have"));
  // A distance of at least ten is asked for, not just a higher number.
  EXPECT_GE(small->Canvases().front()->SortingOrder(), order + 10);
}

TEST_F(ShopScreensTest, EmptyCurrencyShowsNeedAndHeldAndLeadsToTheMarathonOnceItIsOpen) {
  auto* popup = dynamic_cast<Menu::Shop::PopupEmptyCurrency*>(ui->GetViewController(ViewType::PopupEmptyCurrency));
  ASSERT_NE(popup, nullptr);
  // Clan points are no count of the player's money here: held reads 0.
  auto info = std::make_shared<Menu::Shop::PopupEmptyCurrencyOpenInfo>();
  info->currencyType = Menu::CurrencyType::ClanPoint;
  info->needCount = 50;
  ui->OpenWindow(ViewType::PopupEmptyCurrency, info);
  EXPECT_EQ(TextAt(popup, "Panel/Need/Count"), "50");
  EXPECT_EQ(TextAt(popup, "Panel/Current"), "You have: 0");
  EXPECT_EQ(TextAt(popup, "Panel/Title"), "CLAN POINTS");
  money->SetCurrencyCount(Menu::ResType::Powder, 20);
  info->currencyType = Menu::CurrencyType::Powder;
  // The same info object is changed and used again, so the popup has to be closed and opened for
  // the new currency to be read.
  ui->CloseWindow(ViewType::PopupEmptyCurrency, false);
  ui->OpenWindow(ViewType::PopupEmptyCurrency, info);
  EXPECT_EQ(TextAt(popup, "Panel/Current"), "You have: 20");
  EXPECT_EQ(TextAt(popup, "Panel/Title"), "POWDER");
  popup->OnContinueClick();
  EXPECT_FALSE(popup->IsOpened());
  // Continue closes the popup for powder as well, but only marathon points lead to the marathon.
  EXPECT_FALSE(ui->GetViewController(ViewType::Marathon)->IsOpened());

  // Marathon points, before and after the first campaign level not yet passed is above the
  // marathon's opening level.
  auto& rows = dm->compainsLootOnceDatabase->listCompaignLoots;
  Menu::Static::CompaignLootOnce marker(8, 5, nullptr);
  marker.resType = Menu::ResType::GameProgress;
  marker.subId = 13;
  // The marker goes in front of the package's own rows. Its campaign 8 matches the campaign sent
  // below, and its level 5 is the limit the two cases lie around.
  rows.insert(rows.begin(), marker);
  for (int open : {3, 7}) {
    SCOPED_TRACE(open);
    Json levels = Json::array();
    // Levels before open get two stars and the last gets none, so open is the first level not yet
    // passed. With 3 that lies below the marker's level 5, with 7 above it.
    for (int l = 1; l <= open; ++l) levels.push_back({{"Lev", l}, {"Stars", l < open ? 2 : 0}});
    dm->GetDataModel<DataCompain>()->ParseJson(Json{{"Campaigns", {{{"ID", 8}, {"Levels", levels}}}}});
    // Each pass starts from the lobby alone, so what is open at the end was left or opened by
    // Continue.
    ui->CloseAllWindows();
    ui->OpenWindow(ViewType::Lobby);
    info->currencyType = Menu::CurrencyType::MaraphonePoint;
    ui->OpenWindow(ViewType::PopupEmptyCurrency, info);
    popup->OnContinueClick();
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(ui->GetViewController(ViewType::Marathon)->IsOpened(), open > 5);
    EXPECT_EQ(ui->GetViewController(ViewType::Lobby)->IsOpened(), open <= 5) << "every window closes first";
  }
}

}  // namespace
