// The loot search screen from its shipped templates over the game's own models: the rows an
// answer makes and their order, each campaign row's buttons, the offers left out, what a new
// search keeps and destroys, the nothing-found message, and each row's way out (a race through
// the select-car screen, the buy-fuel popup, the events screen, the offer popups); a race started
// from a row comes back with its win screen shown once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "modes/DataCompain.h"
#include "modes/DataEvents.h"
#include "modes/campaign/CompainView.h"
#include "modes/lootsearch/SearchLootView.h"
#include "net/WebRequest.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/MissionOutcome.h"
#include "support/menu/GameMenuFixture.h"
#include "support/menu/PlaceholderView.h"
#include "ui/SharedPopupInfos.h"

namespace {

using engine::Json;
using Menu::ViewType;
using Menu::SearchIngr::CompainISRItem;
using Menu::SearchIngr::ShopSmallISRItem;
using Menu::SearchLoot::SearchLootOpenInfo;
using testnet::FakeWebClient;
using testnet::Reply;

class SearchLootScreenTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    engine::Prefs::DeleteAll();
    engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
    GameConfig::Load();
    web->responder = [this](const WebRequest& r) {
      return Reply::Ok(r.url.find("/data/searchres") != std::string::npos ? answer.dump() : "{}");
    };
    struct Opener : Menu::Compain::ISelectCarOpener {
      SearchLootScreenTest* t = nullptr;
      void Open(Menu::UIManager&, std::shared_ptr<GaragePrepareMissionBase> m, ParentViewPtr) override { t->raced = m; }
    };
    auto opener = std::make_shared<Opener>();
    opener->t = this;
    engine::Hook<Menu::Compain::ISelectCarOpener>::Install(opener);

    ASSERT_NE(engine::Templates::Instantiate("menu/SearchLoot", nullptr), nullptr);
    for (ViewType type : {ViewType::SelectCar, ViewType::WinReward, ViewType::PopupFuelEmpty, ViewType::Events,
                          ViewType::PopupEventReward, ViewType::PopupShopSmallBunner, ViewType::PopupShopBigBunner,
                          ViewType::PopupInstantlyRace, ViewType::PopupMissionHeroTryReset})
      menutest::BuildPlaceholderView(type);
    ui = engine::Templates::Build({{"name", "UIManager"}, {"components", Json::array({{{"type", "Menu::UIManager"}}})}})
             ->GetComponent<Menu::UIManager>();
    RunFor(0.1);
    view = dynamic_cast<SearchLootView*>(ui->GetViewController(ViewType::SearchLoot));
    ASSERT_NE(view, nullptr);

    // Main campaign: level 1 won with two stars, level 2 with one, level 3 open; heroic 1001 won
    // with two stars and no tries left today.
    progress = dm->GetDataModel<DataCompain>();
    progress->GetCompaign(8);
    progress->UpdateMission(8, 1, 2);
    progress->UpdateMission(8, 2, 1);
    progress->UpdateMission(8, 1001, 2);
    progress->UpdateHeroicData(8, 1001, 0, 0, 0);
    auto* events = dm->GetDataModel<DataEvents>();
    auto event = std::make_shared<EventData>();
    event->eventID = 13;
    event->locationID = 2;
    events->events = {event};
    money = dm->GetDataModel<DataMoney>();
  }
  void TearDown() override {
    engine::Prefs::DeleteAll();
    GameMenuFixture::TearDown();
  }

  static Json Level(int comp, int level) {
    return {{"Source", "Campaign"},
            {"TypeID", comp},
            {"Level", level},
            {"Loot", {{{"ID", 2}, {"SubID", 0}, {"Count", 60}}, {{"ID", 1}, {"SubID", 3}, {"Count", 2}}}}};
  }
  static Json Offer(const std::string& id, int currency, int amount, bool options = true, int disabled = 0) {
    Json o = {{"MarketID", id},
              {"Price", {{"MoneyType", currency}, {"Amount", amount}}},
              {"Product", {{{"ID", 1}, {"SubID", 3}, {"Count", 200005}}}}};
    if (options) o["Options"] = {{"Count", 0}, {"WasFirstBuy", 0}, {"Disabled", disabled}};
    return {{"MP", o}};
  }
  // Every kind at once: a locked level (5, so below the event), an open one, a heroic one with
  // no tries, an event the player has and one they do not, and offers of which three are left
  // out.
  void AnswerEveryKind() {
    answer = {{"Data",
               {Level(8, 5),
                Level(8, 1),
                Level(8, 1001),
                Level(8, 2),
                {{"Source", "Events"}, {"TypeID", 13}, {"Level", 1}},
                {{"Source", "Events"}, {"TypeID", 99}, {"Level", 1}},
                {{"Source", "Market"},
                 {"Loot",
                  {Offer("cheap", 2, 500), Offer("dear", 2, 20000), Offer("gold", 3, 40), Offer("clan", 12, 10),
                   Offer("bare", 2, 10, false), Offer("gone", 2, 10, true, 1)}}}}}};
  }
  void OpenSearch(std::shared_ptr<SearchLootOpenInfo> info = nullptr) {
    if (!info) {
      info = std::make_shared<SearchLootOpenInfo>();
      info->searchLootElement = {Menu::ResType::Shard, 3, 10};
      info->carId = 3;
    }
    if (view->IsOpened()) ui->CloseWindow(ViewType::SearchLoot, false);
    ui->OpenWindow(ViewType::SearchLoot, info, nullptr);
    RunFor(0.5);
  }
  // The rows as (kind, order) in display order, and each row's id (level, event or offer).
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& row : view->Rows()) {
      const Json j = row.Get()->StateJson();
      out.push_back(j["kind"].get<std::string>() + ":" +
                    (j.contains("level")     ? std::to_string(j["level"].get<int>())
                     : j.contains("eventId") ? std::to_string(j["eventId"].get<int>())
                                             : j["marketId"].get<std::string>()));
    }
    return out;
  }
  template <class T>
  T* Row(size_t at) const {
    return at < view->Rows().size() ? dynamic_cast<T*>(view->Rows()[at].Get()) : nullptr;
  }
  void Fuel(int n) { dm->GetDataModel<DataEnergy>()->SetBenzCur(n); }
  bool Opened(ViewType type) const {
    auto* v = ui->GetViewController(type);
    return v && v->IsOpened();
  }

  Json answer = Json::object();
  SearchLootView* view = nullptr;
  DataCompain* progress = nullptr;
  DataMoney* money = nullptr;
  std::shared_ptr<GaragePrepareMissionBase> raced;
};

TEST_F(SearchLootScreenTest, RowsComeSortedShopFirstThenOpenLevelsEventsAndLockedLevels) {
  AnswerEveryKind();
  OpenSearch();
  const auto* sent = [&]() -> const WebRequest* {
    for (auto& r : web->sent)
      if (r->url.find("/data/searchres") != std::string::npos) return r.get();
    return nullptr;
  }();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(FakeWebClient::Field(*sent, "ID"), "1");
  EXPECT_EQ(FakeWebClient::Field(*sent, "SubID"), "3");
  // Gold first, the dearer silver offer before the cheaper (20000 / 100 apart), then heroic 1001
  // (100 + fuel + 20), the open regular levels by fuel, the event at -3, level 5 locked below it.
  // The other currency, the offer without options and the disabled one have no rows; the event
  // the player lacks is left out.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"ShopSmall:gold", "ShopSmall:dear", "ShopSmall:cheap", "Compaign:1001",
                                               "Compaign:1", "Compaign:2", "Event:13", "Compaign:5"}));
  EXPECT_FALSE(view->IsEmptyMessageShown());
  EXPECT_FALSE(view->IsViewLock());

  struct Case {
    size_t at;
    bool race, instantly, buyTries;
    const char* title;
  };
  // Two stars: race and instant race; one star: race only; heroic with no tries: buy tries only;
  // not opened: nothing.
  const Case cases[] = {{3, false, false, true, "lb_starmode"},
                        {4, true, true, false, "lb_company_upper"},
                        {5, true, false, false, "lb_company_upper"},
                        {7, false, false, false, "lb_company_upper"}};
  for (const auto& c : cases) {
    auto* row = Row<CompainISRItem>(c.at);
    ASSERT_NE(row, nullptr) << c.at;
    const Json j = row->StateJson();
    EXPECT_EQ(j["race"], c.race) << c.at;
    EXPECT_EQ(j["instantly"], c.instantly) << c.at;
    EXPECT_EQ(j["buyTries"], c.buyTries) << c.at;
    EXPECT_NE(j["title"].get<std::string>(), "") << c.at;
  }
  EXPECT_EQ(Row<CompainISRItem>(7)->GetGlobalOrder(), -5);
  // The range 2 to 5 of the offers' shards.
  EXPECT_EQ(Row<ShopSmallISRItem>(0)->StateJson()["count"], "2-5");
  // The display order is the container's.
  for (size_t i = 0; i < view->Rows().size(); ++i)
    EXPECT_EQ(view->Rows()[i].Get()->GetTransform().GetSiblingIndex(), static_cast<int>(i));
}

TEST_F(SearchLootScreenTest, ANewSearchReusesCampaignRowsAndDestroysTheOthersAndNothingFoundSaysSo) {
  AnswerEveryKind();
  OpenSearch();
  std::vector<engine::Ref<CompainISRItem>> campaignRows;
  for (size_t i : {3, 4, 5, 7}) campaignRows.emplace_back(Row<CompainISRItem>(i));
  engine::Ref<ShopSmallISRItem> shopRow(Row<ShopSmallISRItem>(0));
  engine::Ref<EventISRItem> eventRow(Row<EventISRItem>(6));
  answer = {{"Data", {Level(8, 2)}}};
  OpenSearch();
  ASSERT_EQ(Shown(), (std::vector<std::string>{"Compaign:2"}));
  // The one campaign row is an earlier one, the other three wait hidden; shop and event rows go.
  auto* reused = Row<CompainISRItem>(0);
  EXPECT_TRUE(std::any_of(campaignRows.begin(), campaignRows.end(), [&](auto& r) { return r.Get() == reused; }));
  EXPECT_EQ(view->CachedRowCount(), 3u);
  for (auto& r : campaignRows) EXPECT_NE(r.Get(), nullptr);
  RunFor(0.1);
  EXPECT_EQ(shopRow.Get(), nullptr) << "the shop rows of the earlier search are gone";
  EXPECT_EQ(eventRow.Get(), nullptr);

  answer = {{"Data", nullptr}};
  OpenSearch();
  EXPECT_TRUE(view->Rows().empty());
  EXPECT_TRUE(view->IsEmptyMessageShown());
  answer = {{"Data", {Level(8, 1)}}};
  OpenSearch();
  EXPECT_FALSE(view->IsEmptyMessageShown());
}

TEST_F(SearchLootScreenTest, ACampaignRowRacesThroughTheSelectCarScreenAndTheWinScreenShowsOnce) {
  answer = {{"Data", {Level(8, 1)}}};
  Fuel(100);
  OpenSearch();
  auto* row = Row<CompainISRItem>(0);
  ASSERT_NE(row, nullptr);
  row->ClickNormalRace();
  auto mission = std::dynamic_pointer_cast<Menu::Race::CompainGPM>(raced);
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->compaignId, 8);
  EXPECT_EQ(mission->compaignLevel, 1);
  ASSERT_NE(mission->parentView, nullptr);
  EXPECT_EQ(mission->parentView->viewType, ViewType::SearchLoot);
  RunFor(0.5);
  EXPECT_FALSE(view->IsOpened()) << "closed for the select-car screen";

  // The race comes back to the search with its reward: the win screen over it, once.
  Menu::Race::RaceOutcome won;
  won.mode = Menu::MissionPrepareType::Compaign;
  won.isSuccess = true;
  won.stars = 2;
  won.loot = std::make_shared<Menu::Loot>(
      std::make_shared<Menu::LootElement>(Menu::LootElement{Menu::ResType::Silver, 0, 60}));
  won.GPM = mission;
  ASSERT_TRUE(SearchLootView::DeliverOutcome(mission->parentView, won));
  ui->OpenWindow(ViewType::SearchLoot, mission->parentView->openInfo, mission->parentView->previous);
  RunFor(0.5);
  EXPECT_TRUE(Opened(ViewType::WinReward));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Compaign:1"})) << "and searched again";
  ui->CloseWindow(ViewType::WinReward, false);
  ui->CloseWindow(ViewType::SearchLoot, false);
  ui->OpenWindow(ViewType::SearchLoot, mission->parentView->openInfo, nullptr);
  RunFor(0.5);
  EXPECT_FALSE(Opened(ViewType::WinReward)) << "not a second time";
  // A link of another view is left alone.
  auto other = std::make_shared<ParentView>(nullptr, ViewType::Compaingns, std::make_shared<SearchLootOpenInfo>());
  EXPECT_FALSE(SearchLootView::DeliverOutcome(other, won));
}

TEST_F(SearchLootScreenTest, EachRowLeadsToItsSource) {
  AnswerEveryKind();
  OpenSearch();
  // Short of fuel, the race opens the buy-fuel popup and nothing is raced.
  Fuel(0);
  Row<CompainISRItem>(4)->ClickNormalRace();
  EXPECT_TRUE(Opened(ViewType::PopupFuelEmpty));
  EXPECT_EQ(raced, nullptr);
  ui->CloseWindow(ViewType::PopupFuelEmpty, false);
  // With fuel but no powder, so does the instant race.
  Fuel(100);
  money->SetCurrencyCount(Menu::ResType::Powder, 0);
  Row<CompainISRItem>(4)->ClickInstansyRace();
  EXPECT_TRUE(Opened(ViewType::PopupFuelEmpty));
  EXPECT_FALSE(Opened(ViewType::PopupInstantlyRace));
  ui->CloseWindow(ViewType::PopupFuelEmpty, false);
  money->SetCurrencyCount(Menu::ResType::Powder, 3);
  Row<CompainISRItem>(4)->ClickInstansyRace();
  EXPECT_TRUE(Opened(ViewType::PopupInstantlyRace));
  EXPECT_TRUE(view->IsViewLock()) << "until the popup closes";
  view->UnlockButtons();
  ui->CloseWindow(ViewType::PopupInstantlyRace, false);
  Row<CompainISRItem>(3)->ClickBuytries();
  EXPECT_TRUE(Opened(ViewType::PopupMissionHeroTryReset));
  view->UnlockButtons();
  ui->CloseWindow(ViewType::PopupMissionHeroTryReset, false);

  // A single-resource offer opens the small offer popup; a disabled one does nothing.
  auto* offer = Row<ShopSmallISRItem>(0);
  offer->TakeClick();
  EXPECT_TRUE(Opened(ViewType::PopupShopSmallBunner));
  offer->OnCloseCallback();
  EXPECT_FALSE(view->IsViewLock());
  ui->CloseWindow(ViewType::PopupShopSmallBunner, false);
  offer->Offer()->serverOptions.isDisabled = 1;
  offer->UpdateData();
  EXPECT_EQ(offer->StateJson()["faded"], true);
  offer->TakeClick();
  EXPECT_FALSE(Opened(ViewType::PopupShopSmallBunner));
  EXPECT_FALSE(view->IsViewLock());

  // The event row opens the events screen on its event in the search's place.
  auto* event = Row<EventISRItem>(6);
  ASSERT_NE(event, nullptr);
  event->OnInfoClick();
  EXPECT_TRUE(Opened(ViewType::PopupEventReward));
  ui->CloseWindow(ViewType::PopupEventReward, false);
  event->OnClickEventItem();
  RunFor(0.5);
  EXPECT_TRUE(Opened(ViewType::Events));
  EXPECT_FALSE(view->IsOpened());
  auto* events = ui->GetViewController(ViewType::Events);
  auto info = std::dynamic_pointer_cast<Menu::Events::EventOpenInfo>(events->GetParamAvailable());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->eventId, 13);
  EXPECT_EQ(info->locationId, 2);
}

}  // namespace
