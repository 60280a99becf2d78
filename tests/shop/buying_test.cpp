// Buying offers for in-game currency, through the big offer popup's banners and the small offer
// popup, over the game's own registry, a UI manager with stand-in views and a scripted transport:
// the money check and where a short player is sent, the purchase form, what a confirmation
// changes locally and what a refusal leaves alone, and the shop's daily quests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "core/Localizer.h"
#include "data/DataMoney.h"
#include "data/IngredientDatabase.h"
#include "data/Unconfirmed.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarInfo.h"
#include "modes/DataTextQuest.h"
#include "net/WebRequest.h"
#include "shop/DataShop.h"
#include "shop/screens/PopupShopSmallBunnerView.h"
#include "shop/screens/ShopBanners.h"
#include "support/app/GameModelsFixture.h"
#include "support/io/LogCapture.h"
#include "ui/UIManager.h"

namespace {

using engine::Json;
using Menu::CurrencyType;
using Menu::ViewType;
using Menu::Shop::ShopBigBunnerOpenInfo;
using Menu::Shop::ShopProduct;
using testnet::FakeWebClient;
using testnet::Reply;

// Stands for a purchase the server confirms. The bundle granted comes from this answer: entry ID 2
// arrives as 1000 silver, and no gold. "Disabled": 0 leaves the offer on sale by the server's
// word, so a test that finds the offer disabled after this answer has seen the client's own
// one-time mark.
constexpr const char* kConfirmed = R"({"Loot":[{"ID":2,"SubID":0,"Count":1000}],"Options":{"Disabled":0}})";
// A refusal travels in the body: the tests send this text through Reply::Ok, so the "error"
// member, and not the status, has to stop the purchase.
constexpr const char* kRefused = R"({"error":"not enough money"})";

// Builds an offer without going through the market's JSON. The amount is the price of one unit,
// and the id is written to both the product and its proposal so the two agree. The offer is shared
// by pointer with the popup's open info, which lets a test read serverOptions from its own copy of
// the pointer after a purchase.
std::shared_ptr<ShopProduct> Product(const std::string& id, CurrencyType currency, int amount, bool oneTime = false) {
  auto p = std::make_shared<ShopProduct>();
  p->marketID = id;
  p->currency = currency;
  p->amount = amount;
  p->proposal.marketID = id;
  p->proposal.staticOptions.isOneTime = oneTime;
  // The offer advertises the same 1000 silver that kConfirmed grants. Tests that need to tell the
  // advertised bundle from the granted one answer with different loot, as the {"Ach":[]} case
  // does.
  p->loot->AddRes(std::make_shared<Menu::LootElement>(Menu::LootElement{Menu::ResType::Silver, 0, 1000}));
  return p;
}

// The big popup is a placeholder view here, so the banners are created and opened by the test
// itself, while the small popup is the real view class. The money, quests and shop models come
// from the fixture's registry and are the ones the purchases change.
class BuyingTest : public GameModelsFixture {
 protected:
  // The order matters: the base fixture supplies the registry and transport, the component types
  // are registered before a template names them, and the views stand before the manager is built
  // and asked to open the lobby. Quests and gold offers are loaded last, into models that exist by
  // then.
  void SetUp() override {
    GameModelsFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // A function-local static runs its initialiser once per process. GoogleTest makes a new
    // fixture object for each test, but the component types and the asset root are process-wide
    // and are set on the first one.
    static const bool registered = [] {
      engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
      RegisterGameComponents();
      return true;
    }();
    (void)registered;
    for (ViewType t : {ViewType::Lobby, ViewType::Shop, ViewType::PopupShopBigBunner, ViewType::PopupChestOpen,
                       ViewType::PopupEmptyCurrency})
      AddView(t);
    small =
        dynamic_cast<PopupShopSmallBunnerView*>(AddView(ViewType::PopupShopSmallBunner, "PopupShopSmallBunnerView"));
    ASSERT_NE(small, nullptr);
    // Both lookups are dereferenced at once, so the child names here must match the ones AddView
    // builds for the small popup.
    small->buyButton = engine::FindRelative(*small->GetGameObject(), "BuyButton")->GetComponent<engine::Button>();
    small->progressText = engine::FindRelative(*small->GetGameObject(), "Progress")->GetComponent<engine::Text>();
    engine::GameObject* manager = engine::Templates::Build(
        Json{{"name", "UIManager"}, {"components", Json::array({{{"type", "Menu::UIManager"}}})}});
    ui = manager->GetComponent<Menu::UIManager>();
    ASSERT_NE(ui, nullptr);
    ui->OpenWindow(ViewType::Lobby);
    money = dm->GetDataModel<DataMoney>();
    quests = dm->GetDataModel<DataTextQuest>();
    // PartsAll is far above what a test can add (the largest count is 300), so no quest finishes
    // midway and Progress() can be compared as a plain running count.
    Json list = Json::array();
    for (int id : {12, 13, 14, 18})
      list.push_back({{"ID", id}, {"IsFinished", false}, {"PartsAll", 100000}, {"PartsCompleted", 0}, {"Loot", {}}});
    quests->ParseQuestsJson(&list);
    // What the market sells: gold in two sizes, nothing that gives silver.
    Json gold = Json::array();
    // Two sizes make the choice of offer visible. A player with 250 gold facing a price of 300 is
    // expected to be shown g500, which covers the whole price; g100 would cover just the missing
    // 50. Silver has no offer, which forces the search by kind and amount.
    for (int count : {100, 500})
      gold.push_back({{"MarketID", "g" + std::to_string(count)},
                      {"Price", {{"MoneyType", 16}, {"Amount", count}}},
                      {"Product", {{{"ID", 3}, {"Count", count}}}}});
    dm->GetDataModel<DataShop>()->TabJsonParse(&gold, Menu::ShopTabType::Gold);
  }
  // The launch options are process-wide, and two tests turn logging on. Resetting it here also
  // covers a test that leaves early through an ASSERT.
  void TearDown() override {
    engine::LaunchOptions::Current().log = false;
    GameModelsFixture::TearDown();
  }

  // Makes an inactive view node whose name and viewType both come from the enum, with a
  // placeholder component unless another is named. Returns null if the template can't be built or
  // the result has no BaseView, so callers that need the view must check it.
  BaseView* AddView(ViewType type, const std::string& component = "Menu::PlaceholderView") {
    Json children = Json::array();
    if (type == ViewType::PopupShopSmallBunner) {
      children.push_back(
          {{"name", "BuyButton"},
           {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}})}});
      children.push_back(
          {{"name", "Progress"}, {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Text"}}})}});
    }
    Json tree = {
        {"name", Menu::ToString(type)},
        {"active", false},
        {"components", Json::array({{{"type", "RectTransform"}},
                                    {{"type", "Canvas"}},
                                    {{"type", component}, {"viewType", Menu::ToString(type)}, {"canvases", {"."}}}})},
        {"children", children}};
    if (type == ViewType::PopupShopSmallBunner) {
      // Index 2 is the view component, after RectTransform at 0 and Canvas at 1. Reordering the
      // component list above would write these references into the wrong component.
      tree["components"][2]["buyButton"] = "BuyButton";
      tree["components"][2]["progressText"] = "Progress";
    }
    engine::GameObject* g = engine::Templates::Build(tree);
    return g ? g->GetComponent<BaseView>() : nullptr;
  }

  /// The big popup opened over the shop (or the lobby) with this offer, and its banner.
  template <class Banner>
  Banner* OpenBanner(std::shared_ptr<ShopProduct> offer, bool overShop = true) {
    // Passing false closes a popup left from an earlier pass without bringing back what lay under
    // it, so the parent opened next is the one the test asked for.
    ui->CloseWindow(ViewType::PopupShopBigBunner, false);
    BaseView* parent = ui->OpenWindow(overShop ? ViewType::Shop : ViewType::Lobby);
    auto info = std::make_shared<ShopBigBunnerOpenInfo>();
    info->shopProduct = std::move(offer);
    info->onBuyCallback = [this] { ++tileReactions; };
    // The popup is opened over the parent's link, and its own link is kept in bigLink. Later
    // checks compare a follow-up popup's previous link with it, to prove that the follow-up was
    // stacked on this popup and not on the shop.
    big = ui->OpenWindow(ViewType::PopupShopBigBunner, info, parent->GetParentView());
    bigLink = big->GetParentView();
    auto* banner = engine::GameObject::Create("Banner")->AddComponent<Banner>();
    // Gives the banner the same info as the popup, the popup as the view it locks, and a close
    // callback that notes the reopen flag before really closing. An empty closes therefore means
    // the banner did not ask to be closed, even if the popup was opened anew in between.
    banner->Open(
        info,
        [this](bool reopen) {
          closes.push_back(reopen);
          ui->CloseWindow(ViewType::PopupShopBigBunner, reopen);
        },
        big);
    return banner;
  }
  /// The small popup opened over the shop with this offer.
  void OpenSmall(std::shared_ptr<ShopProduct> offer) {
    // The small popup buys by itself, so there is no close callback to record; its tests look at
    // IsOpened() and at the tile reaction instead.
    ui->CloseWindow(ViewType::PopupShopSmallBunner, false);
    BaseView* shopView = ui->OpenWindow(ViewType::Shop);
    auto info = std::make_shared<Menu::Shop::ShopSmallBunnerOpenInfo>();
    info->shopProduct = std::move(offer);
    info->onBuyCallback = [this] { ++tileReactions; };
    ui->OpenWindow(ViewType::PopupShopSmallBunner, info, shopView->GetParentView());
  }
  // Reading the purchases also runs the game for 0.3 s, so scripted answers arrive during this
  // call. Check what must hold before the answer, such as a lock, ahead of it. The result covers
  // everything since web->sent was last cleared: a refused purchase followed by a confirmed one
  // gives 2.
  std::vector<std::shared_ptr<WebRequest>> Purchases() {
    RunFor(0.3);
    std::vector<std::shared_ptr<WebRequest>> out;
    for (auto& r : web->sent)
      if (UrlPath(r->url) == "/market/buy") out.push_back(r);
    return out;
  }
  // The id must be in the quest list parsed last, since the result of the lookup is dereferenced
  // unchecked.
  int Quest(int id) const { return quests->FindQuest(id)->Progress(); }
  // Gives null when the view is missing from the menu, is closed, or was opened with another type
  // of info. One ASSERT_NE on the result thus proves that the right popup is open with the right
  // parameters.
  template <class Info>
  std::shared_ptr<Info> InfoOf(ViewType type) {
    BaseView* v = ui->GetViewController(type);
    return v && v->IsOpened() ? std::dynamic_pointer_cast<Info>(v->GetParamAvailable()) : nullptr;
  }

  Menu::UIManager* ui = nullptr;
  PopupShopSmallBunnerView* small = nullptr;
  BaseView* big = nullptr;
  ParentViewPtr bigLink;
  DataMoney* money = nullptr;
  DataTextQuest* quests = nullptr;
  std::vector<bool> closes;
  int tileReactions = 0;
};

// The price is compared as unit price times units: five at 100 need 500, so 450 is short and 500
// passes and leaves 0. On a shortage nothing is sent or taken, and the big popup comes back with
// either a fitting offer or a request naming the currency and the amount.
TEST_F(BuyingTest, TheBannerChecksTheMoneyAndSendsAShortPlayerToAnOfferOfTheCurrency) {
  struct Case {
    const char* what;
    CurrencyType currency;
    int price, held, units;
    bool sent;
    const char* offerShown;  // the reopened popup's offer, or null for a search by kind and amount
    int left;                // the currency held afterwards
  } cases[] = {
      {"300 gold with 250 held", CurrencyType::Gold, 300, 250, 1, false, "g500", 250},
      {"five at 100 silver with 450 held", CurrencyType::Silver, 100, 450, 5, false, nullptr, 450},
      {"five at 100 silver with 500 held", CurrencyType::Silver, 100, 500, 5, true, nullptr, 0},
      {"a free offer always passes", CurrencyType::Free, 0, 0, 1, true, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    web->sent.clear();
    // The currency not being paid with is set to 0, so a check that read the wrong balance would
    // fail the row meant to pass. For the free row both are 0.
    money->SetSilver(c.currency == CurrencyType::Silver ? c.held : 0);
    money->SetGold(c.currency == CurrencyType::Gold ? c.held : 0);
    auto held = [&] { return c.currency == CurrencyType::Silver ? money->Silver() : money->Gold(); };
    // Mod 12 hands its reward to the chest-open popup, so what is left is the price's work.
    auto* banner = OpenBanner<Menu::Shop::TwelveModBanner>(Product("offer", c.currency, c.price));
    // Scripted before the click, because the click may send at once. A short player sends nothing
    // and leaves this answer queued, so that branch clears the script before the next row.
    web->script.push_back(Reply::Ok(kConfirmed));
    c.units == 5 ? banner->OnBuyX5Click() : banner->OnBuyClick();
    auto sent = Purchases();
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
    EXPECT_EQ(held(), c.left);
    if (c.sent) {
      EXPECT_EQ(FakeWebClient::Field(*sent[0], "Count"), std::to_string(c.units));
      continue;
    }
    web->script.clear();
    EXPECT_FALSE(banner->isBought);
    auto reopened = InfoOf<ShopBigBunnerOpenInfo>(ViewType::PopupShopBigBunner);
    ASSERT_NE(reopened, nullptr);
    if (c.offerShown) {
      ASSERT_NE(reopened->shopProduct, nullptr);
      EXPECT_EQ(reopened->shopProduct->marketID, c.offerShown);
    } else {
      EXPECT_EQ(reopened->shopProduct, nullptr);
      // The two enums are compared by number: the currency's value has to be that of the matching
      // resource kind.
      EXPECT_EQ(reopened->resType, static_cast<Menu::ResType>(c.currency));
      EXPECT_EQ(reopened->count, c.price) << "the price of one unit";
    }
    // Over the closed popup's own link, so that it comes back after the currency is bought.
    EXPECT_EQ(ui->GetViewController(ViewType::PopupShopBigBunner)->GetParentView()->previous, bigLink);
    EXPECT_FALSE(big->IsViewLock());
    // Closes the popup that the shortage reopened, so the next row doesn't find this row's info
    // still on show.
    ui->CloseWindow(ViewType::PopupShopBigBunner, false);
  }
}

// The field list is compared in order, not as a set, so adding or moving a form field fails here.
// GoldBefore is the 70 held at the click, before the price of 5 is taken, and a plain click buys
// one unit.
TEST_F(BuyingTest, ThePurchaseFormListsTheOfferTheUnitsTheGoldAndTheTime) {
  money->SetGold(70);
  auto* banner = OpenBanner<Menu::Shop::OneModBanner>(Product("silver_small", CurrencyType::Gold, 5));
  banner->OnBuyClick();
  auto sent = Purchases();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(FakeWebClient::FieldNames(*sent[0]),
            (std::vector<std::string>{"MarketID", "Count", "GoldBefore", "TOS", "Token", "Aid", "RequestID"}));
  EXPECT_EQ(FakeWebClient::Field(*sent[0], "MarketID"), "silver_small");
  EXPECT_EQ(FakeWebClient::Field(*sent[0], "Count"), "1");
  EXPECT_EQ(FakeWebClient::Field(*sent[0], "GoldBefore"), "70");
  // The stamp is in whole seconds of the game's clock, the same clock the test reads back after
  // the short run inside Purchases().
  EXPECT_EQ(FakeWebClient::Field(*sent[0], "TOS"), std::to_string(engine::Clock::Current().UtcSeconds()));
}

TEST_F(BuyingTest, ARefusalChangesNothingAndASecondClickBuysAgain) {
  money->SetGold(100);
  auto offer = Product("silver_small", CurrencyType::Gold, 40);
  auto* banner = OpenBanner<Menu::Shop::OneModBanner>(offer);
  // The banner holds this same offer object, so a 0 written after opening is what it sees.
  // Starting from 0 lets the test tell an untouched flag from one set by the purchase.
  offer->serverOptions.wasFirstBuy = 0;
  web->script.push_back(Reply::Ok(kRefused));
  banner->OnBuyClick();
  // No time has run since the click, so the answer is still outstanding. The lock seen here is
  // what makes the second click a no-op.
  EXPECT_TRUE(big->IsViewLock());
  banner->OnBuyClick();  // under way: ignored
  ASSERT_EQ(Purchases().size(), 1u);
  EXPECT_FALSE(big->IsViewLock());
  EXPECT_FALSE(banner->isBought);
  EXPECT_EQ(money->Gold(), 100);
  EXPECT_EQ(money->Silver(), 0);
  EXPECT_EQ(offer->serverOptions.wasFirstBuy, 0) << "a refused purchase is no first purchase";
  EXPECT_TRUE(closes.empty());
  EXPECT_EQ(tileReactions, 0);

  web->script.push_back(Reply::Ok(kConfirmed));
  banner->OnBuyClick();
  // The count is cumulative: the refused request plus this one. That the third click is sent at
  // all shows that the refusal cleared the banner's busy state.
  ASSERT_EQ(Purchases().size(), 2u);
  EXPECT_EQ(money->Gold(), 60);
  EXPECT_EQ(money->Silver(), 1000) << "the banner grants the reward itself";
  EXPECT_EQ(offer->serverOptions.wasFirstBuy, 1) << "mod 1's doubled first purchase is over";
  EXPECT_EQ(tileReactions, 1);
  EXPECT_EQ(closes, (std::vector<bool>{true}));
  EXPECT_FALSE(big->IsOpened());
  EXPECT_TRUE(ui->GetViewController(ViewType::Shop)->IsOpened()) << "the shop it was opened over is back";
}

// Quest 13 goes up by one for a paid purchase made over the shop, and quest 14 by the silver
// price. So 120 silver in the shop gives 1 and 120, 120 gold gives 1 and 0, and the same gold
// offer over the lobby gives 0 and 0.
TEST_F(BuyingTest, AConfirmedPurchaseMarksAOneTimeOfferAndCountsTheShopsQuests) {
  struct Case {
    const char* what;
    CurrencyType currency;
    bool oneTime, overShop;
    // The confirmation says "Disabled": 0 in each row, so the 1 expected for the one-time offer
    // comes from the client marking it.
    int disabled, quest13, quest14;
  } cases[] = {
      {"a one-time silver offer in the shop", CurrencyType::Silver, true, true, 1, 1, 120},
      {"a repeatable gold offer from the lobby", CurrencyType::Gold, false, false, 0, 0, 0},
      {"a repeatable gold offer in the shop", CurrencyType::Gold, false, true, 0, 1, 0},
      {"a free offer in the shop counts no purchase", CurrencyType::Free, false, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Parsing a new list puts both counts back to 0, so a row's expected values don't include the
    // row before.
    Json list = Json::array();
    for (int id : {13, 14}) list.push_back({{"ID", id}, {"PartsAll", 1000}, {"PartsCompleted", 0}, {"Loot", {}}});
    quests->ParseQuestsJson(&list);
    money->SetSilver(500);
    money->SetGold(500);
    auto offer = Product("o", c.currency, c.currency == CurrencyType::Free ? 0 : 120, c.oneTime);
    auto* banner = OpenBanner<Menu::Shop::OneModBanner>(offer, c.overShop);
    web->script.push_back(Reply::Ok(kConfirmed));
    banner->OnBuyClick();
    RunFor(0.3);
    EXPECT_EQ(offer->serverOptions.isDisabled, c.disabled);
    EXPECT_EQ(Quest(13), c.quest13);
    EXPECT_EQ(Quest(14), c.quest14);
  }
}

// Quest 12 follows answers and not successes: the refusal makes it 1 and the confirmation 2. The
// offer's next time moves on a confirmation alone. The silver stays at 0 as long as a chest-open
// popup takes the loot, and reaches 1000 once that popup is gone from the menu.
TEST_F(BuyingTest, TheCollectBannerCountsItsQuestOnEveryAnswerAndLeavesTheRewardToTheChestPopup) {
  auto offer = Product("chest_daily_free", CurrencyType::Free, 0);
  auto* banner = OpenBanner<Menu::Shop::TwelveModBanner>(offer);
  web->script.push_back(Reply::Ok(kRefused));
  banner->OnBuyClick();
  RunFor(0.3);
  EXPECT_EQ(Quest(12), 1) << "a refusal counts too";
  EXPECT_EQ(offer->serverOptions.nextAvailable, 0);

  web->script.push_back(Reply::Ok(R"({"Loot":[{"ID":2,"Count":1000}],"Options":{"NextAvailable":1700014400}})"));
  banner->OnBuyClick();
  RunFor(0.3);
  EXPECT_EQ(Quest(12), 2);
  EXPECT_EQ(offer->serverOptions.nextAvailable, 1700014400);
  EXPECT_EQ(money->Silver(), 0) << "the chest-open popup grants it";
  auto chest = InfoOf<PopupChestOpenInfo>(ViewType::PopupChestOpen);
  ASSERT_NE(chest, nullptr);
  EXPECT_TRUE(chest->isShowAnimation);
  EXPECT_EQ(chest->chestType, PopupChestOpenInfo::ChestOpenType::BlueChest);
  ASSERT_EQ(chest->loot->GetAvailableRes().size(), 1u);
  EXPECT_EQ(chest->loot->GetAvailableRes()[0]->elCount, 1000);
  EXPECT_EQ(ui->GetViewController(ViewType::PopupChestOpen)->GetParentView()->previous, bigLink);

  // Without a chest-open popup in the menu the reward is granted here, with a log line.
  engine::LaunchOptions::Current().log = true;
  testio::LogCapture log;
  ui->CloseWindow(ViewType::PopupChestOpen, false);
  // Destroyed immediately, so the manager no longer has the view when the next purchase is
  // answered. The popup is closed first, since the earlier confirmation left it open.
  engine::GameObject::DestroyImmediate(ui->GetViewController(ViewType::PopupChestOpen)->GetGameObject());
  banner = OpenBanner<Menu::Shop::TwelveModBanner>(offer);
  web->script.push_back(Reply::Ok(kConfirmed));
  banner->OnBuyClick();
  RunFor(0.3);
  EXPECT_EQ(money->Silver(), 1000);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"No chest-open popup"}), 1);
}

// The slider's units count in the check: three at 40 need 120 and 100 is short, while two need 80
// and pass. Short gold leads to the big popup, short marathon points to the empty-currency popup,
// and both are told the price of one unit, 40.
TEST_F(BuyingTest, TheSmallPopupChecksTheMoneyForEveryUnitAndSendsAShortPlayerOn) {
  struct Case {
    const char* what;
    const char* id;
    CurrencyType currency;
    int price, held, units;
    ViewType opened;  // Lobby: none
    bool sent;
  } cases[] = {
      {"three ALLINGR units at 40 gold with 100 held", "ALLINGR_65", CurrencyType::Gold, 40, 100, 3,
       ViewType::PopupShopBigBunner, false},
      {"marathon points short", "marathon_shards", CurrencyType::MaraphonePoint, 40, 39, 1,
       ViewType::PopupEmptyCurrency, false},
      {"two units at 40 gold with 100 held", "ALLINGR_65", CurrencyType::Gold, 40, 100, 2, ViewType::Lobby, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    web->sent.clear();
    money->SetGold(c.currency == CurrencyType::Gold ? c.held : 0);
    money->SetMaraphoneCoin(c.currency == CurrencyType::MaraphonePoint ? c.held : 0);
    OpenSmall(Product(c.id, c.currency, c.price));
    small->OnSliderChange(c.units);
    // A refusal is enough for the row that is sent, since just the form's Count is read. The short
    // rows leave it unused and clear it.
    web->script.push_back(Reply::Ok(kRefused));
    small->TakeClick();
    ASSERT_EQ(Purchases().size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(FakeWebClient::Field(*Purchases()[0], "Count"), std::to_string(c.units));
      continue;
    }
    web->script.clear();
    if (c.opened == ViewType::PopupShopBigBunner) {
      auto info = InfoOf<ShopBigBunnerOpenInfo>(c.opened);
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->resType, Menu::ResType::Gold);
      EXPECT_EQ(info->count, 40) << "the price of one unit, not of three";
    } else {
      auto info = InfoOf<Menu::Shop::PopupEmptyCurrencyOpenInfo>(c.opened);
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->currencyType, CurrencyType::MaraphonePoint);
      EXPECT_EQ(info->needCount, 40);
    }
    // Unlike the banner, which stacks the follow-up on its own link, the small popup opens it with
    // nothing beneath.
    EXPECT_EQ(ui->GetViewController(c.opened)->GetParentView()->previous, nullptr) << "no parent view";
    EXPECT_TRUE(small->buyButton->Interactable());
    ui->CloseWindow(c.opened, false);
  }
}

// Two units at 300 take 600 of 1000 silver, leaving 400, while quest 14 goes up by the unit price,
// 300, and quest 13 by one purchase. A refusal before that has to leave the money, the open popup
// and a working button.
TEST_F(BuyingTest, TheSmallPopupMirrorsAConfirmedPurchaseAndKeepsARefusedOneOpen) {
  money->SetSilver(1000);
  money->SetMaraphoneCoin(100);
  auto offer = Product("daily_ingr", CurrencyType::Silver, 300);
  OpenSmall(offer);
  small->OnSliderChange(2);
  web->script.push_back(Reply::Ok(kRefused));
  small->TakeClick();
  EXPECT_FALSE(small->buyButton->Interactable()) << "until the answer";
  RunFor(0.3);
  EXPECT_TRUE(small->buyButton->Interactable());
  EXPECT_EQ(money->Silver(), 1000);
  EXPECT_TRUE(small->IsOpened());

  web->script.push_back(Reply::Ok(R"({"Loot":[{"ID":0,"SubID":9,"Count":6}],"Options":{"Disabled":1}})"));
  // Taken just before the click, so the check measures the 6 added by the answer and doesn't
  // depend on what the fixture's stock starts with.
  const int held = dm->resIngrDatabase->GetIngredient(9)->count;
  small->TakeClick();
  RunFor(0.3);
  EXPECT_EQ(money->Silver(), 400);
  EXPECT_EQ(dm->resIngrDatabase->GetIngredient(9)->count, held + 6);
  EXPECT_EQ(offer->serverOptions.isDisabled, 1) << "as the answer says";
  EXPECT_EQ(Quest(14), 300) << "by the unit price";
  EXPECT_EQ(Quest(13), 1);
  EXPECT_EQ(Quest(18), 0);
  EXPECT_EQ(tileReactions, 1);
  EXPECT_FALSE(small->IsOpened());
  EXPECT_TRUE(ui->GetViewController(ViewType::Shop)->IsOpened());

  // Marathon points count their own quest.
  OpenSmall(Product("marathon_shards", CurrencyType::MaraphonePoint, 40));
  web->script.push_back(Reply::Ok(kConfirmed));
  small->TakeClick();
  RunFor(0.3);
  // 100 less 40 for a single unit: the two units chosen for the previous offer don't carry over to
  // a newly opened one, or 20 would be left.
  EXPECT_EQ(money->MaraphoneCoin(), 60);
  EXPECT_EQ(Quest(18), 1);
  EXPECT_EQ(Quest(14), 300);
  EXPECT_EQ(Quest(13), 2);
}

// What the server holds after a purchase it did not confirm: 60 gold and 1,000 silver, and the
// offer taken once.
constexpr const char* kServersMoney =
    R"({"GlobalVersions":{},"Resources":{"Silver":1000,"Gold":60,"Powder":0,"MarathonPoints":0,"XPCurrent":0}})";
// The list holds one offer with the id the tests buy under. Its Count of 1 is what tells the
// server's version of the offer from the local one built by Product, and the argument decides
// whether it can still be bought.
std::string ServersMarket(int disabled) {
  return R"({"Data":{"Gold":{"List":[{"MarketID":"silver_small","Price":{"MoneyType":3,"Amount":40},)"
         R"("Options":{"Count":1,"Disabled":)" +
         std::to_string(disabled) +
         R"(},"Product":[{"ID":2,"SubID":0,"Count":1000}]}]}},)"
         R"("MarketOptions":{"PoolValidTill":0}})";
}

// A purchase answered twice with nothing in it (an empty 200, every member null, {"error": null})
// is neither mirrored nor refused: the popup says it is not confirmed and stays locked while the
// money, the stock and the market come again from the server, then shows the server's amounts
// and its state of the offer and is usable again. The client takes and grants nothing itself,
// and the purchase is not sent a third time.
TEST_F(BuyingTest, APurchaseAnsweredTwiceWithNothingIsNotConfirmedAndTheServersMoneyComes) {
  // Three forms of an empty answer times two popups make six passes over one fixture, so whatever
  // a pass reads is reset at its start or undone at its end.
  for (const char* blank : {"", R"({"Loot":null,"Options":null,"Ach":null})", R"({"error":null})"}) {
    for (bool bannerPopup : {true, false}) {
      SCOPED_TRACE(std::string(blank) + (bannerPopup ? " banner" : " small popup"));
      web->sent.clear();
      // A message left from the previous pass would satisfy IsErrorShown() below even if this pass
      // showed none.
      overlay->CloseMessage();
      money->SetGold(100);
      money->SetSilver(0);
      // -1 is no possible balance, so 60 later proves that the listener was called with the
      // server's amount.
      int goldHeard = -1;
      engine::Action<int> bar = [&goldHeard](int v) { goldHeard = v; };
      money->SubscribeOnChange(Menu::ResType::Gold, bar);
      Menu::Shop::OneModBanner* banner = nullptr;
      if (bannerPopup) banner = OpenBanner<Menu::Shop::OneModBanner>(Product("silver_small", CurrencyType::Gold, 40));
      else OpenSmall(Product("silver_small", CurrencyType::Gold, 40));
      // The two blanks answer the purchase and its one repeat. The third reply never arrives,
      // which holds the user-data request open so that the locked state can be observed in
      // between.
      web->script = {Reply::Ok(blank), Reply::Ok(blank), Reply::Never()};
      bannerPopup ? banner->OnBuyClick() : small->TakeClick();
      // Long enough for both purchase attempts and the first request for user data, but too short
      // for that request to be given up and repeated. The count of 1 below depends on this, and
      // the next 8 s bring it to 2.
      RunFor(3);
      auto count = [&](const char* path) {
        return std::count_if(web->sent.begin(), web->sent.end(), [&](auto& r) { return UrlPath(r->url) == path; });
      };
      EXPECT_EQ(count("/market/buy"), 2) << "asked once more";
      ASSERT_EQ(count("/userdata/all_gzip"), 1) << "the money and stock asked for again";
      EXPECT_TRUE(overlay->IsErrorShown());
      EXPECT_EQ(overlay->ErrorTitle(), Localizer::GetTextLocalize(Unconfirmed::kPurchaseTitleKey));
      EXPECT_EQ(money->Gold(), 100) << "nothing taken on the client";
      EXPECT_EQ(money->Silver(), 0) << "nothing granted on the client";
      if (bannerPopup) {
        EXPECT_TRUE(big->IsViewLock()) << "until the server's money is in";
        EXPECT_TRUE(banner->isBought);
      } else {
        EXPECT_FALSE(small->buyButton->Interactable()) << "until the server's money is in";
      }
      // The user data's answer came too late; it goes again and brings the server's money, then
      // the market its offers.
      web->script.push_back(Reply::Gz(kServersMoney));
      web->script.push_back(Reply::Gz(ServersMarket(0)));
      RunFor(8);
      EXPECT_EQ(count("/userdata/all_gzip"), 2);
      EXPECT_EQ(count("/market/getlist_gzip"), 1);
      EXPECT_EQ(money->Gold(), 60);
      EXPECT_EQ(money->Silver(), 1000);
      EXPECT_EQ(goldHeard, 60) << "the currency bars hear of the server's gold";
      EXPECT_EQ(count("/market/buy"), 2) << "never sent a third time";
      // The popup was not closed through the banner's callback, so neither the tile nor the shop
      // is told of a purchase.
      EXPECT_TRUE(closes.empty());
      EXPECT_EQ(tileReactions, 0);
      if (bannerPopup) {
        EXPECT_FALSE(big->IsViewLock()) << "usable again";
        EXPECT_FALSE(banner->isBought);
        EXPECT_TRUE(big->IsOpened());
        // Opened again with the market's offer, its tile's reaction and its place kept.
        auto reopened = InfoOf<ShopBigBunnerOpenInfo>(ViewType::PopupShopBigBunner);
        ASSERT_NE(reopened, nullptr);
        ASSERT_NE(reopened->shopProduct, nullptr);
        EXPECT_EQ(reopened->shopProduct->marketID, "silver_small");
        EXPECT_EQ(reopened->shopProduct->serverOptions.count, 1) << "the server's state of the offer";
        EXPECT_TRUE(reopened->onBuyCallback != nullptr);
        EXPECT_EQ(big->GetParentView()->previous, bigLink->previous) << "over what it was opened over";
      } else {
        EXPECT_TRUE(small->buyButton->Interactable()) << "usable again";
        EXPECT_TRUE(small->IsOpened());
        ASSERT_NE(small->shopProduct, nullptr);
        EXPECT_EQ(small->shopProduct->serverOptions.count, 1) << "the server's state of the offer";
      }
      // The handler holds a reference to goldHeard, which ends with this pass, so it has to be
      // removed before the loop goes on.
      money->UnsubscribeOnChange(Menu::ResType::Gold, bar);
      ui->CloseWindow(bannerPopup ? ViewType::PopupShopBigBunner : ViewType::PopupShopSmallBunner, false);
    }
  }
}

// A purchase not confirmed whose offer the server's market then has taken for good leaves
// nothing to buy: the big popup closes as after a purchase (reopening what it was opened over),
// and so does the small one.
TEST_F(BuyingTest, APurchaseNotConfirmedOfAnOfferTakenForGoodClosesItsPopup) {
  for (bool bannerPopup : {true, false}) {
    SCOPED_TRACE(bannerPopup ? "banner" : "small popup");
    closes.clear();
    money->SetGold(100);
    Menu::Shop::OneModBanner* banner = nullptr;
    if (bannerPopup) banner = OpenBanner<Menu::Shop::OneModBanner>(Product("silver_small", CurrencyType::Gold, 40));
    else OpenSmall(Product("silver_small", CurrencyType::Gold, 40));
    // Used in order by the purchase, its repeat, the user data and the market. No reply is
    // withheld here, so 3 s cover the whole exchange. An empty object counts as nothing in the
    // answer too.
    web->script = {Reply::Ok("{}"), Reply::Ok("{}"), Reply::Gz(kServersMoney), Reply::Gz(ServersMarket(1))};
    bannerPopup ? banner->OnBuyClick() : small->TakeClick();
    RunFor(3);
    EXPECT_EQ(tileReactions, 0);
    if (bannerPopup) {
      // True asks for what lay beneath to be reopened, as after a real purchase, though the tile's
      // reaction stays at 0 because nothing was confirmed.
      EXPECT_EQ(closes, std::vector<bool>{true});
      EXPECT_FALSE(big->IsOpened());
    } else {
      EXPECT_FALSE(small->IsOpened());
    }
  }
}

// An answer with anything in it and no "error" confirms the purchase, as the market's answer
// always does: {"Ach": []} (a server that charged and granted nothing) takes the price, grants an
// empty bundle and closes the popup, without asking again.
TEST_F(BuyingTest, AnAnswerWithOnlyAnAchievementListConfirmsThePurchase) {
  money->SetGold(100);
  auto* banner = OpenBanner<Menu::Shop::OneModBanner>(Product("silver_small", CurrencyType::Gold, 40));
  web->script.push_back(Reply::Ok(R"({"Ach":[]})"));
  banner->OnBuyClick();
  ASSERT_EQ(Purchases().size(), 1u);
  // Two more seconds give a repeat time to appear. The same count afterwards shows that the first
  // answer was accepted.
  RunFor(2);
  EXPECT_EQ(Purchases().size(), 1u);
  EXPECT_EQ(money->Gold(), 60);
  EXPECT_EQ(money->Silver(), 0) << "an empty bundle";
  EXPECT_EQ(closes, (std::vector<bool>{true}));
  EXPECT_FALSE(overlay->IsMessageShown());
}

// A 412 whose body is no JSON reaches the model without a body to read: the purchase before it
// must not stand for it.
TEST_F(BuyingTest, AnUnreadableRefusalAfterAPurchaseIsNoPurchase) {
  money->SetGold(100);
  auto* banner = OpenBanner<Menu::Shop::OneModBanner>(Product("silver_small", CurrencyType::Gold, 40));
  web->script.push_back(Reply::Ok(kConfirmed));
  banner->OnBuyClick();
  RunFor(0.3);
  // The earlier purchase has to have gone through, 100 less 40, so that a successful answer is
  // there to be mistaken for the unreadable one. Were it reused, the second purchase would take
  // another 40 and leave 20.
  ASSERT_EQ(money->Gold(), 60);
  overlay->CloseMessage();
  banner = OpenBanner<Menu::Shop::OneModBanner>(Product("silver_small", CurrencyType::Gold, 40));
  web->script.push_back(Reply::Code(412, "Bad Gateway"));
  banner->OnBuyClick();
  RunFor(0.3);
  EXPECT_EQ(money->Gold(), 60) << "nothing taken for the refused one";
  EXPECT_FALSE(big->IsViewLock());
  EXPECT_TRUE(big->IsOpened());
}

TEST_F(BuyingTest, TheSmallPopupShowsTheShardsTowardsTheNextStar) {
  CarInfo* car = catalogue.GetCarInfoAtId(2);
  ASSERT_NE(car, nullptr);
  car->SetShards(4);
  money->SetGold(100);
  auto offer = Product("shards_sand", CurrencyType::Gold, 25);
  const Json shards = Json::parse(R"([{"ID":1,"SubID":2,"Count":10}])");
  // The bundle is replaced before opening, so the popup is opened for shards of car 2 and works
  // out needShardsToUp from it. With 4 held and 10 granted, the progress text must start with 14.
  offer->loot = Menu::Loot::FromArray(&shards);
  OpenSmall(offer);
  ASSERT_GT(small->needShardsToUp, 0);
  web->script.push_back(Reply::Ok(R"({"Loot":[{"ID":1,"SubID":2,"Count":10}]})"));
  small->TakeClick();
  RunFor(0.3);
  EXPECT_EQ(small->progressText->GetText(), "14 / " + std::to_string(small->needShardsToUp));
  EXPECT_EQ(car->Shards(), 14);
}

TEST_F(BuyingTest, AShortageWithoutItsPopupInTheMenuIsLoggedAndTheButtonsStayUsable) {
  engine::LaunchOptions::Current().log = true;
  testio::LogCapture log;
  // Removing the view makes the shortage reach a popup the manager can't find. No clan points are
  // given in this test, so the price of 50 is short and nothing may be sent.
  engine::GameObject::DestroyImmediate(ui->GetViewController(ViewType::PopupEmptyCurrency)->GetGameObject());
  OpenSmall(Product("clan_shards", CurrencyType::ClanPoint, 50));
  small->TakeClick();
  EXPECT_TRUE(Purchases().empty());
  EXPECT_TRUE(small->buyButton->Interactable());
  EXPECT_FALSE(small->IsViewLock());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"PopupEmptyCurrency", "not in the menu"}), 1);
}

}  // namespace
