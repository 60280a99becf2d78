// The day's fuel purchases on the shipped menu over a scripted transport: the purchase counters
// as the start-up data and the purchase answers set them, the buy-fuel popup's rung, purchases
// left and midnight wait, a purchase granted once with its quest, a failed one granting nothing,
// and the big offer when the gold is short.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Localizer.h"
#include "core/Timer.h"
#include "data/CarTables.h"
#include "data/DataEnergy.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Text.h"
#include "modes/DataTextQuest.h"
#include "shop/DataChests.h"
#include "shop/screens/PopupFuelEmpty.h"
#include "support/core/StartupFixture.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/SharedPopupInfos.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"

namespace {

using engine::Json;
using Menu::ViewType;
using testnet::FakeWebClient;
using testnet::Reply;

constexpr int kQuestFuelBought = 16;

// Brings up the menu, caches the data models and answers web requests itself. Tests steer it
// through two inputs: Taken() sets how many purchases the day already has, and chestAnswer holds
// the body of the next purchase reply.
class FuelPurchaseTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    chests = dm->GetDataModel<DataChests>();
    money = dm->GetDataModel<DataMoney>();
    energy = dm->GetDataModel<DataEnergy>();
    quests = dm->GetDataModel<DataTextQuest>();
    ASSERT_TRUE(chests && money && energy && quests);
    // The lambda captures the fixture and reads chestAnswer when a request arrives, so a test can
    // change the reply between two clicks without installing a new responder.
    web->responder = [this](const WebRequest& r) {
      if (r.url.find("/chest/open") != std::string::npos) return Reply::Ok(chestAnswer);
      // The big offer asks for the market list: an empty one.
      if (r.url.find("_gzip") != std::string::npos) return Reply::Gz("{}");
      return Reply::Ok("{}");
    };
    ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
    SetProfile(5, "Tester", "de");
    LoadMenu();
    // The quest needs nine parts and resets a day ahead, so a single purchase moves its progress
    // from 0 to 1 without finishing it, and a second grant would be visible as 2.
    quests->ParseJson(Json{{"Quests",
                            {{"ResetTime", Timer::ServerTimeNow() + 86400},
                             {"QuestData", Json::array({{{"ID", kQuestFuelBought},
                                                         {"PartsAll", 9},
                                                         {"PartsCompleted", 0},
                                                         {"IsFinished", false},
                                                         {"Loot", Json::array()}}})}}}});
    const auto* ladder = dm->energyBuyPriceDatabase.get();
    rungs = ladder->GetCount(Menu::ResType::Benzin);
    // With only two rungs, the case of two purchases taken would already be waiting for midnight,
    // and the tables below would contradict themselves.
    ASSERT_GE(rungs, 3);
  }
  // Replaces the whole counter list with one fuel counter, so a counter left by an earlier step
  // does not survive the call.
  void Taken(int n) { chests->ParseJson(Json{{"Chests", {{{"Type", "ChestVar_Benzin"}, {"CurrentStatus", n}}}}}); }
  // The two frames let the popup fill its labels before a test reads them. The result is null when
  // the opened view is of another type.
  PopupFuelEmpty* OpenPopup(std::function<void()> onClose = nullptr) {
    auto* v = dynamic_cast<PopupFuelEmpty*>(ui->OpenBuyFuelPopup(std::move(onClose)));
    Frames(2);
    return v;
  }
  std::string Label(BaseView* v, const std::string& path) {
    auto* g = engine::FindRelative(*v->GetGameObject(), path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  // Asks for activity in the hierarchy, so an object under a hidden parent counts as hidden, and
  // so does a path that finds nothing.
  bool Shown(BaseView* v, const std::string& path) {
    auto* g = engine::FindRelative(*v->GetGameObject(), path);
    return g && g->ActiveInHierarchy();
  }
  // Rungs count from zero, so the number of purchases already taken is also the index of the next
  // rung: after 2 purchases the price comes from Rung(2). The result is dereferenced unchecked, so
  // n must name an existing row.
  const Menu::User::EnergyInfo& Rung(int n) {
    return *dm->energyBuyPriceDatabase->GetEnergyAtId(n, EnergyBuyPriceDatabase::EnergyType::Benzin);
  }
  void Close(PopupFuelEmpty* p) {
    p->ClickClose();
    Frames(30);
  }

  DataChests* chests = nullptr;
  DataMoney* money = nullptr;
  DataEnergy* energy = nullptr;
  DataTextQuest* quests = nullptr;
  int rungs = 0;
  std::string chestAnswer = "{}";
};

TEST_F(FuelPurchaseTest, CountersComeFromTheSectionAndPurchaseAnswersAddUnknownKinds) {
  chests->ParseJson(Json::parse(
      R"({"Chests": [{"Type": "ChestVar_Benzin", "CurrentStatus": 2}, {"Type": "Coal", "CurrentStatus": 4}]})"));
  ASSERT_EQ(chests->dataChests.size(), 2u);
  EXPECT_EQ(chests->GetChestInfoByType(Menu::ChestType::BenzinChest)->currentTakes, 2);
  EXPECT_EQ(chests->dataChests[1].chestType, Menu::ChestType::None) << "an unknown kind is kept as None";
  EXPECT_EQ(chests->GetChestInfoByType(Menu::ChestType::DieselChest), nullptr);
  EXPECT_EQ(chests->TakesOf(Menu::ChestType::DieselChest), 0) << "no counter counts no purchase";

  // This call takes the bare array, where ParseJson expects an object with "Chests". It merges
  // instead of replacing: fuel goes from 2 to 3 in place, diesel is appended, and the unknown
  // entry stays, which makes three.
  chests->UpdateChestsFromJson(Json::parse(
      R"([{"Type": "ChestVar_Benzin", "CurrentStatus": 3}, {"Type": "ChestVar_Diesel", "CurrentStatus": 1}])"));
  EXPECT_EQ(chests->TakesOf(Menu::ChestType::BenzinChest), 3);
  EXPECT_EQ(chests->TakesOf(Menu::ChestType::DieselChest), 1) << "a kind without a counter gets one";
  EXPECT_EQ(chests->dataChests.size(), 3u);

  chests->ParseJson(Json::parse(R"({"Other": 1})"));
  EXPECT_EQ(chests->dataChests.size(), 3u) << "a section without \"Chests\" keeps the counters";
}

TEST_F(FuelPurchaseTest, PopupShowsTheNextRungOrWaitsForMidnightNeverCountingBelowZero) {
  struct Case {
    int taken;  // -1: no counter at all
    int left;
    bool waiting;
  };
  // Three purchases beyond the ladder must still show 0 left, not -3, and a missing counter must
  // behave like zero purchases.
  const Case cases[] = {
      {0, rungs, false}, {2, rungs - 2, false}, {rungs, 0, true}, {rungs + 3, 0, true}, {-1, rungs, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken);
    if (c.taken >= 0) Taken(c.taken);
    else chests->ParseJson(Json{{"Chests", Json::array()}});
    auto* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Left(), c.left);
    EXPECT_EQ(popup->IsWaiting(), c.waiting);
    EXPECT_EQ(Shown(popup, "Panel/PriceBlock"), !c.waiting);
    EXPECT_EQ(Shown(popup, "Panel/WaitButton/Wait"), c.waiting);
    // Builds the expected line from the localised template by swapping the three characters "{0}"
    // for the number. A template without the placeholder would make replace() throw.
    std::string line = Localizer::GetTextLocalize("pfe_buys_left");
    line.replace(line.find("{0}"), 3, std::to_string(c.left));
    EXPECT_EQ(Label(popup, "Panel/BuysLeft"), line);
    if (!c.waiting) {
      // The case without a counter has taken = -1, which is no valid rung, so it is raised to 0,
      // the first rung.
      const auto& rung = Rung(std::max(c.taken, 0));
      EXPECT_EQ(popup->Price(), rung.price);
      EXPECT_EQ(Label(popup, "Panel/PriceBlock/TakeButton/Price"), std::to_string(rung.price));
      EXPECT_EQ(Label(popup, "Panel/Fuel/Count"), std::to_string(rung.benzCount));
      EXPECT_EQ(Label(popup, "Panel/Powder/Count"), std::to_string(rung.sphereCount));
    } else {
      // Integer division finds the current UTC day, and the next day's start minus now is the
      // wait. For now = 1700000000 the day is 19675, the next one starts at 1700006400, and 6400
      // seconds remain. Exactly at midnight the wait is a full 86400.
      const int64_t now = Timer::ServerTimeNow();
      EXPECT_EQ(Label(popup, "Panel/WaitButton/Wait/Time"),
                Timer::GetTimerFormat(static_cast<int32_t>((now / 86400 + 1) * 86400 - now)));
    }
    Close(popup);
  }
}

TEST_F(FuelPurchaseTest, ABuyWithGoldEqualToThePriceGrantsTheAnswersLootOnceAndRaisesTheQuest) {
  Taken(2);
  const auto& rung = Rung(2);
  // Gold equal to the price is the boundary: it must buy, while one coin less leads to the big
  // offer.
  money->SetGold(rung.price);
  energy->SetBenzCur(5);
  int closed = 0;
  auto* popup = OpenPopup([&] { ++closed; });
  // The answer carries absolute values for gold and the counter, but an amount to add for the
  // loot. The counter of 3 is what moves the next opening to the next rung.
  chestAnswer = Json{{"Gold", 0},
                     {"Status", {{{"Type", "ChestVar_Benzin"}, {"CurrentStatus", 3}}}},
                     {"Loot", {{{"ID", 5}, {"SubID", 0}, {"Count", rung.benzCount}}}}}
                    .dump();
  popup->TakeClick();
  Frames(10);
  ASSERT_EQ(Sent("/chest/open"), 1);
  for (const auto& r : web->sent) {
    if (r->url.find("/chest/open") != std::string::npos) {
      EXPECT_EQ(FakeWebClient::Field(*r, "ChestType"), "ChestVar_Benzin");
    }
  }
  EXPECT_EQ(money->Gold(), 0) << "the answer's gold replaces the player's";
  // The fuel starts at 5, so a loot granted twice would show as 5 plus double the rung's amount.
  EXPECT_EQ(energy->BenzCur(), 5 + rung.benzCount);
  EXPECT_EQ(quests->FindQuest(kQuestFuelBought)->Progress(), 1);
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_EQ(closed, 1);
  Frames(30);

  // The next opening takes the next rung with one purchase less; then the shop refuses an answer
  // without loot: the last purchase's loot is not granted again and the popup stays for a retry.
  popup = OpenPopup();
  EXPECT_EQ(popup->Price(), Rung(3).price);
  EXPECT_EQ(popup->Left(), rungs - 3);
  // Enough gold lets the click reach the server, so the refusal comes from the answer and not from
  // the price check.
  money->SetGold(1000);
  chestAnswer = R"({"error": "No purchase left today"})";
  popup->TakeClick();
  Frames(10);
  EXPECT_EQ(Sent("/chest/open"), 2);
  EXPECT_EQ(money->Gold(), 1000);
  EXPECT_EQ(energy->BenzCur(), 5 + rung.benzCount);
  EXPECT_EQ(quests->FindQuest(kQuestFuelBought)->Progress(), 1);
  // The first purchase's loot must be gone from the model, otherwise the refused answer could hand
  // it out again.
  EXPECT_EQ(dm->GetDataModel<DataChestOpen>()->reciveLoot, nullptr);
  EXPECT_TRUE(popup->IsOpened());
  EXPECT_FALSE(popup->IsViewLock());
}

TEST_F(FuelPurchaseTest, ShortOfGoldTheBigOfferOpensAndUnlocksThePopupWhenItCloses) {
  Taken(1);
  money->SetGold(Rung(1).price - 1);
  auto* popup = OpenPopup();
  popup->TakeClick();
  Frames(5);
  EXPECT_EQ(Sent("/chest/open"), 0);
  BaseView* offer = ui->GetViewController(ViewType::PopupShopBigBunner);
  ASSERT_TRUE(offer && offer->IsOpened());
  auto info = std::dynamic_pointer_cast<Menu::Shop::ShopBigBunnerOpenInfo>(offer->GetParamAvailable());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->resType, Menu::ResType::Gold);
  // The offer is asked for the full price, although the player lacks only one coin.
  EXPECT_EQ(info->count, Rung(1).price);
  EXPECT_TRUE(popup->IsViewLock());
  ASSERT_TRUE(info->onCloseCallback);
  // The callback is called directly, without closing the offer, to show that it alone releases the
  // lock on the popup.
  info->onCloseCallback();
  EXPECT_FALSE(popup->IsViewLock());
  EXPECT_TRUE(popup->IsOpened());
}

TEST_F(FuelPurchaseTest, TheLobbysFuelItemOpensThePopupOnlyWhilePurchasesAreLeft) {
  BaseView* lobby = ui->GetViewController(ViewType::Lobby);
  ASSERT_NE(lobby, nullptr);
  if (!lobby->IsOpened()) ui->OpenWindow(ViewType::Lobby);
  Frames(2);
  auto* item = engine::FindRelative(*lobby->GetGameObject(), "TopRightPanel/FuelItem");
  ASSERT_NE(item, nullptr);
  BaseView* popup = ui->GetViewController(ViewType::PopupFuelEmpty);
  // The exhausted case must come first: nothing closes the popup between rounds, so one opened by
  // the case of 0 would still be open when the other is checked.
  for (int taken : {rungs, 0}) {
    SCOPED_TRACE(taken);
    Taken(taken);
    item->GetComponent<Menu::PanelItemBase>()->Click();
    Frames(2);
    EXPECT_EQ(popup->IsOpened(), taken < rungs);
  }
  auto info = std::dynamic_pointer_cast<PopupFuelEmptyOpenInfo>(popup->GetParamAvailable());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->eventLog, "lobby_buyFuel");
}

}  // namespace
