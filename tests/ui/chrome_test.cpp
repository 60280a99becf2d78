// The menu's chrome: the top-panel items and the currency bar follow the player's models while
// their view is open, lead to the shop with the right way back, and keep the view usable when
// the screen they ask for is not there.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "core/Timer.h"
#include "data/CampaignTables.h"
#include "data/CarTables.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Templates.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/DataCompain.h"
#include "shop/DataChests.h"
#include "support/menu/MenuFixture.h"
#include "ui/CurrencyPanel.h"
#include "ui/FormatIntText.h"
#include "ui/MenuChrome.h"
#include "ui/PanelItems.h"
#include "ui/SharedPopupInfos.h"

namespace {

using engine::Json;
using Menu::ViewType;

/// The menu root's side of the chrome as the test drives it: a fuel countdown of the test's own.
struct FakeChromeServices : Menu::ChromeServices {
  // Borrowed, not owned: it points at a countdown that the test declares. While it is null,
  // subscribing and unsubscribing do nothing.
  SafeAction<int, bool>* timer = nullptr;
  void SubscribeFuelTimer(Menu::ResType, const FuelTimerCallback& cb) override {
    // The resource type is ignored, so whoever asks for a fuel timer gets this one countdown.
    if (timer) *timer += cb;
  }
  void UnsubscribeFuelTimer(Menu::ResType, const FuelTimerCallback& cb) override {
    if (timer) *timer -= cb;
  }
};

/// Campaign 8's regular track with its levels before last passed and last open (0: none raced).
void SetMainCampaignOpenLevel(DataManager* dm, int last) {
  engine::Json levels = engine::Json::array();
  for (int l = 1; l <= last; ++l) levels.push_back({{"Lev", l}, {"Stars", l < last ? 2 : 0}});
  dm->GetDataModel<DataCompain>()->ParseJson(engine::Json{{"Campaigns", {{{"ID", 8}, {"Levels", levels}}}}});
}

// Shared base of the chrome tests: real data models with known amounts, and views built in code.
// Each test builds its views first, then calls MakeManager, then opens them through ui. A view's
// root object is named after its type, so a path such as "Lobby/TopRightPanel/GoldItem" reaches an
// item directly.
class ChromeTest : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // Trees and templates name their components by type string, so the types are registered before
    // ChromeView builds anything.
    RegisterGameComponents();
    // The registration is handed over before Init, and the models are fetched only after it.
    DataManager::SetModelRegistration(RegisterGameDataModels);
    dm = engine::GameObject::Create("Data")->AddComponent<DataManager>();
    dm->Init();
    money = dm->GetDataModel<DataMoney>();
    energy = dm->GetDataModel<DataEnergy>();
    // The tests count on these amounts: the currency bar expects gold at "250" and the fuel
    // counter reads "7/10", a tank that is not full.
    money->SetGold(250);
    money->SetSilver(1200);
    energy->SetBenzMax(10);
    energy->SetBenzCur(7);
  }

  // A view of that type built from the game's chrome templates: the named items in its right
  // strip and, with bar, the currency bar.
  BaseView* ChromeView(ViewType type, const std::vector<std::string>& items, bool bar = false, bool back = true) {
    Json children = Json::array();
    // Each name serves twice, as the child's name and as the last part of its template path:
    // "GoldItem" comes from "menu/chrome/GoldItem".
    Json right = Json::array();
    for (auto& i : items) right.push_back({{"name", i}, {"template", "menu/chrome/" + i}});
    children.push_back({{"name", "TopRightPanel"},
                        {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Menu::TopPanel"}}})},
                        {"children", right}});
    if (back)
      children.push_back(
          {{"name", "TopLeftPanel"},
           {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Menu::TopPanel"}}})},
           {"children", Json::array({{{"name", "BackItem"},
                                      {"active", false},
                                      {"components", Json::array({{{"type", "RectTransform"}},
                                                                  {{"type", "Image"}},
                                                                  {{"type", "Button"}},
                                                                  {{"type", "Menu::BackPanelItem"}}})}}})}});
    if (bar) children.push_back({{"name", "CurrencyBar"}, {"template", "menu/chrome/CurrencyBar"}});
    Json view = {{"type", "Menu::PlaceholderView"},
                 {"viewType", Menu::ToString(type)},
                 {"canvases", {"."}},
                 {"topRightPanel", "TopRightPanel"}};
    // The view names a left panel only if that child was added above; with back false, both the
    // panel and the reference to it are left out.
    if (back) view["topLeftPanel"] = "TopLeftPanel";
    Json tree = {{"name", Menu::ToString(type)},
                 {"active", false},
                 {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Canvas"}}, view})},
                 {"children", children}};
    return engine::Templates::Build(tree)->GetComponent<BaseView>();
  }

  std::string Label(const std::string& path) {
    auto* g = engine::FindByPath(path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  // Looks at the whole parent chain, so an item inside a closed view counts as inactive even if
  // its own flag is set. A path that is not found counts as inactive too.
  bool Active(const std::string& path) {
    auto* g = engine::FindByPath(path);
    return g && g->ActiveInHierarchy();
  }
  // Also works with a base class: asking for PanelItemBase finds whichever concrete item sits on
  // the object, which lets one loop click items of different kinds. The result is null if the
  // object or the component is missing.
  template <class T>
  T* Item(const std::string& path) {
    auto* g = engine::FindByPath(path);
    return g ? g->GetComponent<T>() : nullptr;
  }

  // These three are plain pointers to the component created in SetUp and to its models; the
  // fixture does not free them.
  DataManager* dm = nullptr;
  DataMoney* money = nullptr;
  DataEnergy* energy = nullptr;
};

TEST_F(ChromeTest, CountersFollowTheirModelOnlyWhileTheirViewIsOpen) {
  ChromeView(ViewType::Lobby, {"GoldItem", "SilverItem", "PowderItem", "MarathonItem"});
  MakeManager();
  ui->OpenWindow(ViewType::Lobby);
  struct Case {
    const char* item;
    Menu::ResType type;
  } cases[] = {{"GoldItem", Menu::ResType::Gold},
               {"SilverItem", Menu::ResType::Silver},
               {"PowderItem", Menu::ResType::Powder},
               {"MarathonItem", Menu::ResType::MaraphonePoint}};
  // The first check covers the value filled in on opening, the second the update that arrives
  // while the view stays open. Powder and marathon points have no amount set in SetUp, so the
  // expected text is read from the model.
  for (auto& c : cases) {
    SCOPED_TRACE(c.item);
    const std::string label = std::string("Lobby/TopRightPanel/") + c.item + "/Count";
    EXPECT_EQ(Label(label), std::to_string(money->GetCurrencyCount(c.type)));
    money->SetCurrencyCount(c.type, 4321);
    EXPECT_EQ(Label(label), "4321");
  }
  ui->CloseWindow(ViewType::Lobby, false);
  // Gold stands at 4321 after the loop. The label must keep that number while the view is closed
  // and pick up 99 from the model on the next opening, with no further change to announce it.
  money->SetGold(99);
  EXPECT_EQ(Label("Lobby/TopRightPanel/GoldItem/Count"), "4321") << "a closed view does not follow";
  ui->OpenWindow(ViewType::Lobby);
  EXPECT_EQ(Label("Lobby/TopRightPanel/GoldItem/Count"), "99") << "refreshed when it opens again";
}

TEST_F(ChromeTest, FuelItemShowsCountOverMaximumAndStandsOutAboveTheTank) {
  ChromeView(ViewType::Lobby, {"FuelItem"});
  MakeManager();
  ui->OpenWindow(ViewType::Lobby);
  auto* fuel = Item<Menu::FuelPanelItem>("Lobby/TopRightPanel/FuelItem");
  ASSERT_NE(fuel, nullptr);
  // Makes sure that the last case can tell the two forms apart: if the full form of 9999 were
  // plain "9999", that row would prove nothing about grouping.
  ASSERT_NE(KFormatIntText::Parse(9999, true, 4), "9999") << "the full form groups thousands";
  const int big = 30, normal = fuel->MaxLabel()->FontSize();  // the count's authored size, the maximum's
  struct Case {
    int value;
    std::string shown;
    bool bold;
  } cases[] = {{7, "7", false},
               {10, "10", false},
               {12, "12", true},
               // the short form starts at 10^4: below it the full grouped number
               {12345, "12k", true},
               {9999, KFormatIntText::Parse(9999, true, 4), true}};
  // The tank holds 10. A count of 7 or 10 stays plain and takes the maximum label's size; 12 is
  // above it and turns bold at size 30. Being exactly full does not stand out.
  for (auto& c : cases) {
    SCOPED_TRACE(c.value);
    energy->SetBenzCur(c.value);
    EXPECT_EQ(fuel->CountLabel()->GetText(), c.shown);
    EXPECT_EQ(fuel->MaxLabel()->GetText(), "/10");
    EXPECT_EQ(fuel->CountLabel()->Bold(), c.bold);
    EXPECT_EQ(fuel->CountLabel()->FontSize(), c.bold ? big : normal);
  }
}

// The shop's way back skips the view the item was clicked in, as long as there is an earlier link.
// From Garage opened after Lobby it leads to Lobby. A root view has nothing before it, so Lobby
// itself becomes the way back. A Shop link in the chain is passed over, so that backing out of the
// shop does not lead to the shop again; if nothing is left, there is no way back.
TEST_F(ChromeTest, GoldAndSilverOpenTheShopWithTheLinkBeforeTheirView) {
  // Lobby (root) -> Garage -> Shop -> PopupInfo: each view carries the gold item.
  for (ViewType t : {ViewType::Lobby, ViewType::Garage, ViewType::Shop, ViewType::PopupInfo})
    ChromeView(t, {"GoldItem", "SilverItem"});
  MakeManager();
  struct Case {
    std::vector<ViewType> chain;  // each closes and opens the next with its link as parent
    const char* item;
    std::optional<ViewType> backTo;  // where backing out of the shop leads
  } cases[] = {
      {{ViewType::Lobby}, "GoldItem", ViewType::Lobby},
      {{ViewType::Lobby, ViewType::Garage}, "GoldItem", ViewType::Lobby},
      {{ViewType::Lobby, ViewType::Garage}, "SilverItem", ViewType::Lobby},
      {{ViewType::Lobby, ViewType::Shop, ViewType::PopupInfo}, "GoldItem", ViewType::Lobby},
      {{ViewType::Shop, ViewType::PopupInfo}, "GoldItem", std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " after " + Menu::ToString(c.chain.back()));
    // The same views serve all cases, so each one starts with nothing open.
    ui->CloseAllWindows();
    ParentViewPtr link;
    for (ViewType t : c.chain) {
      // Closes the previous view before the next one opens, while its link lives on in the shared
      // pointer and becomes the parent of the next. For Lobby, Garage the final link is Garage
      // with Lobby as its previous.
      if (link) ui->CloseWindow(link->viewType, false);
      link = ui->OpenWindow(t, nullptr, link)->GetParentView();
    }
    BaseView* owner = ui->GetViewController(c.chain.back());
    auto* item = Item<Menu::PanelItemBase>(Menu::ToString(c.chain.back()) + "/TopRightPanel/" + c.item);
    ASSERT_NE(item, nullptr);
    item->Click();
    BaseView* shop = ui->GetViewController(ViewType::Shop);
    ASSERT_TRUE(shop->IsOpened());
    // The clicked item's view must have made way for the shop; the second condition exempts the
    // shop itself as owner.
    EXPECT_FALSE(owner->IsOpened() && owner != shop);
    // The cast gives null if the shop was opened with other parameters or none, and the assertion
    // stops the case before they are read.
    auto info = std::dynamic_pointer_cast<Menu::ShopOpenInfo>(shop->GetParamAvailable());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->defoultTab, Menu::ShopTabType::Gold);
    // Both items open the Gold tab; what sets silver apart is the request to scroll down in it.
    EXPECT_EQ(info->isScrollDown, std::string(c.item) == "SilverItem");
    auto back = shop->GetParentView()->previous;
    EXPECT_EQ(back ? std::optional<ViewType>(back->viewType) : std::nullopt, c.backTo);
  }
}

// Lobby is the one view built here, so none of the clicks can find a target. If an item closed its
// view before checking for the target, the player would be left with an empty screen.
TEST_F(ChromeTest, AShortcutToAScreenNotInTheGameKeepsTheViewOpen) {
  ChromeView(ViewType::Lobby, {"SettingsItem", "QuestItem", "FuelItem", "MarathonItem", "ShopItem"});
  MakeManager();
  ui->OpenWindow(ViewType::Lobby);
  for (const char* item : {"SettingsItem", "QuestItem", "FuelItem", "MarathonItem", "ShopItem"}) {
    SCOPED_TRACE(item);
    // Lobby is not reopened between items, so each click starts from what the one before left.
    Item<Menu::PanelItemBase>(std::string("Lobby/TopRightPanel/") + item)->Click();
    EXPECT_TRUE(ui->GetViewController(ViewType::Lobby)->IsOpened());
  }
}

TEST_F(ChromeTest, MarathonItemIsLockedUntilTheCampaignPassesItsUnlockLevel) {
  ChromeView(ViewType::Lobby, {"MarathonItem"});
  AddView({ViewType::Marathon});
  MakeManager();
  // A reference, not a copy: the edits below change the table that the item reads.
  auto& rows = dm->compainsLootOnceDatabase->listCompaignLoots;
  // Removes the marathon rows that the table came with, so that the row a case adds is the one
  // that decides.
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [](auto& r) { return r.resType == Menu::ResType::GameProgress && r.subId == 13; }),
             rows.end());
  // Without an unlock row the marathon is open whatever the progress. With the row at level 5,
  // last level 3 is too early and 5 is merely reached, both locked; 6 means that 5 has been
  // passed. No progress at all is locked.
  struct Case {
    std::optional<int> unlockLevel;  // the marathon's row of the campaign reward table
    std::optional<int> lastLevel;    // the player's last mission of campaign 8
    bool open;
  } cases[] = {
      {std::nullopt, std::nullopt, true}, {5, 3, false}, {5, 5, false}, {5, 6, true}, {5, std::nullopt, false}};
  for (auto& c : cases) {
    // Packs both values into one number for the trace: unlock 5 with last level 3 gives 503, and 5
    // with no progress gives 499.
    SCOPED_TRACE(c.unlockLevel.value_or(-1) * 100 + c.lastLevel.value_or(-1));
    if (c.unlockLevel) {
      Menu::Static::CompaignLootOnce row(8, *c.unlockLevel, nullptr);
      row.resType = Menu::ResType::GameProgress;
      row.subId = 13;
      rows.push_back(row);
    }
    SetMainCampaignOpenLevel(dm, c.lastLevel.value_or(0));
    // The row and the progress are in place before the lobby opens afresh, so the item takes its
    // state from this case and not from the last one.
    ui->CloseAllWindows();
    ui->OpenWindow(ViewType::Lobby);
    auto* item = Item<Menu::MarathonPanelItem>("Lobby/TopRightPanel/MarathonItem");
    EXPECT_EQ(item->IsClosed(), !c.open);
    EXPECT_EQ(Active("Lobby/TopRightPanel/MarathonItem/Plus"), c.open);
    item->Click();
    EXPECT_EQ(ui->GetViewController(ViewType::Marathon)->IsOpened(), c.open);
    // An unlocked item swaps Lobby for Marathon, while a click on a locked one leaves the player
    // where they are.
    EXPECT_EQ(ui->GetViewController(ViewType::Lobby)->IsOpened(), !c.open);
    // Takes off the row that this case pushed, so rows do not pile up and decide later cases.
    if (c.unlockLevel) rows.pop_back();
  }
}

TEST_F(ChromeTest, FuelOpensTheBuyPopupOnlyWhilePurchasesAreLeft) {
  ChromeView(ViewType::Lobby, {"FuelItem"});
  AddView({ViewType::PopupFuelEmpty});
  MakeManager();
  // The price table has one row per purchase, so its length is the number of purchases allowed.
  const int rows = dm->energyBuyPriceDatabase->GetCount(Menu::ResType::Benzin);
  // With no rows the popup could never open, and rows - 1 would fall together with the -1 case.
  ASSERT_GT(rows, 0);
  // -1: the server sent no fuel counter, which counts as no purchase made.
  for (int taken : {rows, rows + 1, rows - 1, 0, -1}) {
    SCOPED_TRACE(taken);
    ui->CloseAllWindows();
    ui->OpenWindow(ViewType::Lobby);
    engine::Json counters = engine::Json::array();
    if (taken >= 0) counters.push_back({{"Type", "ChestVar_Benzin"}, {"CurrentStatus", taken}});
    // The counter arrives after the lobby has opened, so the click has to read the purchases made
    // as they stand at that moment.
    dm->GetDataModel<DataChests>()->ParseJson(engine::Json{{"Chests", counters}});
    Item<Menu::PanelItemBase>("Lobby/TopRightPanel/FuelItem")->Click();
    BaseView* popup = ui->GetViewController(ViewType::PopupFuelEmpty);
    // With all rows used, or more, the popup stays shut; one fewer leaves a purchase. The -1 case
    // passes the same comparison as 0 does.
    EXPECT_EQ(popup->IsOpened(), taken < rows);
    EXPECT_TRUE(ui->GetViewController(ViewType::Lobby)->IsOpened()) << "the popup opens over the view";
    if (popup->IsOpened()) {
      auto info = std::dynamic_pointer_cast<PopupFuelEmptyOpenInfo>(popup->GetParamAvailable());
      ASSERT_TRUE(info);
      EXPECT_EQ(info->eventLog, "lobby_buyFuel");
    }
  }
}

TEST_F(ChromeTest, BackItemClickedTwiceClosesItsViewOnce) {
  ChromeView(ViewType::Lobby, {}, false, false);
  ChromeView(ViewType::Garage, {});
  MakeManager();
  auto lobby = ui->OpenWindow(ViewType::Lobby)->GetParentView();
  ui->OpenWindow(ViewType::Garage, nullptr, lobby);
  // Lobby is closed before the recorder subscribes, so its closing does not get into the list.
  ui->CloseWindow(ViewType::Lobby, false);
  std::vector<ViewType> closes;
  // Kept in a named variable because the same action has to be handed to -= at the end; it refers
  // to the local list, so it must not stay subscribed after the test.
  engine::Action<ViewType> record([&](ViewType t) { closes.push_back(t); });
  ui->actionViewClose += record;
  auto* back = Item<Menu::PanelItemBase>("Garage/TopLeftPanel/BackItem");
  back->Click();
  back->Click();
  // The first click closes Garage and brings Lobby back. A second entry here would mean that the
  // repeated click closed a view again.
  EXPECT_EQ(closes, std::vector<ViewType>{ViewType::Garage});
  EXPECT_TRUE(ui->GetViewController(ViewType::Lobby)->IsOpened());
  EXPECT_FALSE(ui->GetViewController(ViewType::Garage)->IsOpened());
  ui->actionViewClose -= record;
}

TEST_F(ChromeTest, CurrencyBarShowsTheListedCountersInListOrder) {
  ChromeView(ViewType::Garage, {}, true);
  MakeManager();
  ui->OpenWindow(ViewType::Garage);
  auto* bar = Item<Menu::Currency::CurrencyPanel>("Garage/CurrencyBar");
  ASSERT_NE(bar, nullptr);
  using R = Menu::ResType;
  // Diesel has no counter of its own in the bar, so Gold, Diesel, Benzin shows two counters and
  // leaves no gap. An empty list hides them all.
  struct Case {
    std::vector<R> fill;
    std::vector<std::string> shown;  // in sibling order
  } cases[] = {
      {{R::Silver, R::Gold}, {"SilverCounter", "GoldCounter"}},
      {{R::Gold, R::Diesel, R::Benzin}, {"GoldCounter", "FuelCounter"}},
      {{R::Benzin, R::Silver, R::Gold}, {"FuelCounter", "SilverCounter", "GoldCounter"}},
      {{}, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.shown.size());
    // One bar is refilled throughout, so Fill must also hide the counters of the list before and
    // put the remaining ones in their new order.
    bar->Fill(c.fill);
    std::vector<std::string> shown;
    for (int i = 0; i < bar->GetTransform().ChildCount(); ++i)
      if (auto* g = bar->GetTransform().GetChild(i)->GetGameObject(); g->ActiveSelf()) shown.push_back(g->Name());
    EXPECT_EQ(shown, c.shown);
  }
  // Hidden with its view, a bar holds no subscriptions: the counters do not follow.
  bar->Fill({R::Gold});
  ui->CloseWindow(ViewType::Garage, false);
  money->SetGold(5);
  EXPECT_EQ(Label("Garage/CurrencyBar/GoldCounter/Count"), "250");
}

TEST_F(ChromeTest, FuelCounterShowsItsRecoveryTimerOnlyWhileTheTankIsNotFull) {
  // The menu root's countdown, as the composition root installs it.
  SafeAction<int, bool> timer;
  auto services = std::make_shared<FakeChromeServices>();
  services->timer = &timer;
  // Installed before the view opens, so the bar subscribes to this countdown.
  engine::Hook<Menu::ChromeServices>::Install(services);
  ChromeView(ViewType::Garage, {}, true);
  MakeManager();
  ui->OpenWindow(ViewType::Garage);
  EXPECT_EQ(Label("Garage/CurrencyBar/FuelCounter/Count"), "7/10");
  EXPECT_FALSE(Active("Garage/CurrencyBar/FuelCounter/Timer")) << "hidden until the first tick";
  // Stands for a tick with 125 left and the countdown still running; the final tick below passes 0
  // and true.
  timer.Invoke(125, false);
  EXPECT_TRUE(Active("Garage/CurrencyBar/FuelCounter/Timer"));
  EXPECT_EQ(Label("Garage/CurrencyBar/FuelCounter/Timer/Label"), Timer::GetTimerFormat(125));
  // The tank is filled before the final tick, so the count already reads 10 of 10 when the timer
  // has to disappear.
  energy->SetBenzCur(10);
  timer.Invoke(0, true);
  EXPECT_EQ(Label("Garage/CurrencyBar/FuelCounter/Count"), "10/10");
  EXPECT_FALSE(Active("Garage/CurrencyBar/FuelCounter/Timer"));
  ui->CloseWindow(ViewType::Garage, false);
  EXPECT_TRUE(timer.Empty()) << "a closed bar unsubscribes";
}

TEST_F(ChromeTest, ABarThatIsNotClickableIgnoresEveryTap) {
  ChromeView(ViewType::Garage, {}, true);
  // Both targets exist, so it is the switched-off bar that keeps them shut and not a missing view.
  AddView({ViewType::Shop});
  AddView({ViewType::PopupFuelEmpty});
  MakeManager();
  ui->OpenWindow(ViewType::Garage);
  auto* bar = Item<Menu::Currency::CurrencyPanel>("Garage/CurrencyBar");
  bar->SetClickable(false);
  // The handlers are called directly, past any button, so the bar itself must turn the tap away.
  bar->OnGoldClick();
  bar->OnSilverClick();
  bar->OnMarathonClick();
  bar->OnBenzinClick();
  EXPECT_TRUE(ui->GetViewController(ViewType::Garage)->IsOpened());
  EXPECT_FALSE(ui->GetViewController(ViewType::Shop)->IsOpened());
  EXPECT_FALSE(ui->GetViewController(ViewType::PopupFuelEmpty)->IsOpened());
  // Clickable again: gold leads to the shop with the garage as the way back.
  bar->SetClickable(true);
  // A tap on the bar's marathon counter asks for the shop's MarathonCoin tab, while the top
  // panel's marathon item leads to the Marathon view.
  bar->OnMarathonClick();
  auto* shop = ui->GetViewController(ViewType::Shop);
  ASSERT_TRUE(shop->IsOpened());
  EXPECT_EQ(std::dynamic_pointer_cast<Menu::ShopOpenInfo>(shop->GetParamAvailable())->defoultTab,
            Menu::ShopTabType::MarathonCoin);
  // Garage was opened without a parent link, so as a root view it is its own way back.
  EXPECT_EQ(shop->GetParentView()->previous->viewType, ViewType::Garage);
}

}  // namespace
