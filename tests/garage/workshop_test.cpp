// The workspace screen over the game's registry and its real template: numbers, the camera, the
// arrows, the upgrade block's buttons and stars, the level-up slider, a silver-short upgrade and a
// car not owned.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/GameBoot.h"
#include "car/CarController.h"
#include "car/ICarVisualize.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "data/IngredientDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/CarSetting.h"
#include "garage/CarUpgradeRequests.h"
#include "garage/screens/CarUpgrade.h"
#include "garage/screens/UpgradePanels.h"
#include "garage/screens/WorkspaceView.h"
#include "support/io/LogCapture.h"
#include "support/menu/MenuFixture.h"
#include "support/menu/PlaceholderView.h"
#include "support/ui/UiFixture.h"
#include "ui/SharedPopupInfos.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"

using engine::Json;
using namespace Menu::Workspace;

namespace {

// Lines at any level that contain the piece.
int Logged(testio::LogCapture& logs, const std::string& piece) {
  int n = 0;
  for (auto& l : logs.Lines()) n += l.text.find(piece) != std::string::npos;
  return n;
}

TEST(WorkshopNumbers, ShortestFormWithTheSeparatorSetting) {
  struct Case {
    float value;
    std::string sep, text;
  } cases[] = {{15.5f, ".", "15.5"}, {20.f, ".", "20"},        {15.56f, ".", "15.5"}, {-0.55f, ".", "-0.5"},
               {0.f, ".", "0"},      {1760.3f, ",", "1760,3"}, {2.f, ",", "2"}};
  for (auto& c : cases) {
    NumberFormat::DecimalSeparator() = c.sep;
    EXPECT_EQ(NumberFormat::Write(c.value), c.text) << c.value;
  }
  NumberFormat::DecimalSeparator() = ".";
  struct Mark {
    float gain;
    std::string text;
  } marks[] = {{0.04f, "<b><color=lime> +0.1</color></b>"},
               {0.f, ""},
               {-1.f, ""},
               {2.f, "<b><color=lime> +2</color></b>"},
               {1.5f, "<b><color=lime> +1.5</color></b>"}};
  for (auto& m : marks) EXPECT_EQ(PartStatItem::GainMark(m.gain), m.text) << m.gain;
}

TEST(WorkshopCamera, SizeFollowsTheAspect) {
  EXPECT_NEAR(WorkspaceView::CameraSizeFor(1920, 1080), 3.759f, 0.002f);
  EXPECT_NEAR(WorkspaceView::CameraSizeFor(2165.3f, 1000), 3.28f, 0.001f);
  EXPECT_FLOAT_EQ(WorkspaceView::CameraSizeFor(100, 0), WorkspaceView::kDefaultCameraSize);
}

class WorkshopScreen : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    runtime->EnsureSubsystem<engine::UiSystem>();
    RegisterGameComponents();
    DataManager::SetModelRegistration(RegisterGameDataModels);
    dm = engine::GameObject::Create("Data")->AddComponent<DataManager>();
    dm->Init();
    ASSERT_TRUE(catalogue.Load());
    CarDatabase::SetCurrent(&catalogue);
    InstallGameDataModels(&catalogue);
    engine::Templates::Instantiate("menu/Workspace");
    if (withOfferPopup) menutest::BuildPlaceholderView(Menu::ViewType::PopupShopBigBunner);
    MakeManager();
    view = dynamic_cast<WorkspaceView*>(ui->GetViewController(Menu::ViewType::Workspace));
    ASSERT_NE(view, nullptr);
    block = view->Upgrade();
    ASSERT_NE(block, nullptr);
    for (auto& c : catalogue.carInfos) {
      c.stars = 0;
      c.SetShards(0);
      c.listPartsData.assign(6, PartData{});
    }
    car = catalogue.GetCarInfoAtId(1);
    ASSERT_NE(car, nullptr);
    car->stars = 1;
    car->SetPower(500);
    car->craftId = car->CarStatic() ? car->CarStatic()->craftId : 0;
    // Level prices 50, 60, 70, ... from level 0.
    Json prices = Json::array();
    for (int l = 0; l < 80; ++l) prices.push_back(Json::array({Json{{"ID", 2}, {"SubID", 0}, {"Count", 50 + 10 * l}}}));
    dm->carLevelUpPriceDatabase->ParseJson(Json{{"Data", prices}});
    PlayerLevel(13);
    Silver(100000);
  }
  void TearDown() override {
    CarDatabase::SetCurrent(nullptr);
    MenuFixture::TearDown();
  }
  /// Whether the menu has a big offer popup (a stand-in that keeps what it was opened with).
  bool withOfferPopup = false;
  void PlayerLevel(int level) {
    dm->GetDataModel<DataUserData>()->ParseMyselfData(
        Json{{"Myself", {{"Aid", 42}, {"Level", level}, {"Userlevel", level}}}});
  }
  void Silver(int silver) { dm->GetDataModel<DataMoney>()->SetCurrencyCount(Menu::ResType::Silver, silver); }
  void Open(int carId) {
    auto info = std::make_shared<WorkspaceOpenInfo>();
    info->clickCarId = carId;
    ui->OpenWindow(Menu::ViewType::Workspace, info, nullptr);
    Frames(2);
  }
  std::string Text(const std::string& path) const {
    auto* g = engine::FindRelative(*view->GetGameObject(), path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  bool Active(const std::string& path) const {
    auto* g = engine::FindRelative(*view->GetGameObject(), path);
    return g && g->ActiveInHierarchy();
  }
  const std::string B = "UI/Content/CarUpgrade/";
  DataManager* dm = nullptr;
  CarDatabase catalogue;
  WorkspaceView* view = nullptr;
  CarUpgrade* block = nullptr;
  CarInfo* car = nullptr;
};

TEST_F(WorkshopScreen, ArrowsWalkThePowerOrderAndStopAtBothEnds) {
  catalogue.GetCarInfoAtId(2)->stars = 1;
  catalogue.GetCarInfoAtId(2)->SetPower(100);
  Open(1);
  const std::vector<int32_t> ids = view->CarIds();
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 2);
  view->ClickArrow(-1);
  EXPECT_EQ(view->Car()->Id(), 1) << "left of the strongest car";
  for (size_t i = 1; i < ids.size(); ++i) {
    view->ClickArrow(1);
    EXPECT_EQ(view->Car()->Id(), ids[i]);
  }
  view->ClickArrow(1);
  EXPECT_EQ(view->Car()->Id(), ids.back()) << "right of the last car";
  EXPECT_EQ(view->OpenInfo()->clickCarId, ids.back());
  // The last car is not owned: only its shard progress shows.
  EXPECT_TRUE(Active(B + "FindShards"));
  EXPECT_FALSE(Active(B + "LevelUpButton"));
}

// The stand keeps the car's own orders: each car put on it is drawn between canvas 1 and the
// interface canvas above it, and moves the menu's counter on by the car's own orders and five,
// never by the counter's own value.
TEST_F(WorkshopScreen, EachCarOnTheStandMovesTheCounterByItsOwnOrdersAndStaysUnderTheInterface) {
  catalogue.GetCarInfoAtId(2)->stars = 1;
  catalogue.GetCarInfoAtId(2)->SetPower(100);
  const int opened = ui->GetMaxOrder();
  Open(1);
  auto* stand = view->CarScene();
  ASSERT_NE(stand, nullptr);
  const auto canvases = view->Canvases();
  ASSERT_EQ(canvases.size(), 3u);
  auto drawnTop = [&] {
    auto* c = stand->Controller();
    return c && c->carVisualize ? c->carVisualize->GetMaxOrder() : -1;
  };
  auto check = [&](int before, const std::string& when) {
    EXPECT_EQ(canvases[0]->SortingOrder(), opened) << when;
    EXPECT_EQ(drawnTop(), canvases[1]->SortingOrder() + stand->CarOrderMax()) << when;
    EXPECT_GT(canvases[2]->SortingOrder(), drawnTop()) << when << ": the interface above the car";
    EXPECT_GT(ui->GetMaxOrder(), canvases[2]->SortingOrder()) << when << ": later popups above both";
    EXPECT_EQ(ui->GetMaxOrder() - before, stand->CarOrderMax() + 5) << when;
  };
  check(opened, "opening");
  for (int step = 0; step < 10; ++step) {
    const int before = ui->GetMaxOrder();
    view->ClickArrow(step % 2 ? -1 : 1);
    ASSERT_EQ(view->Car()->Id(), step % 2 ? 1 : 2);
    check(before, "step " + std::to_string(step));
  }

  // Renumbering the car moves its drawing only, not the orders the stand keeps.
  const int own = stand->CarOrderMax(), drawn = drawnTop();
  stand->ChangeOrder(40);
  EXPECT_EQ(stand->CarOrderMax(), own);
  EXPECT_EQ(drawnTop(), drawn + 40);
}

TEST_F(WorkshopScreen, AnUnknownCarOpensTheFirstOfThePowerOrder) {
  testio::LogCapture logs;
  Open(987654);
  ASSERT_NE(view->Car(), nullptr);
  EXPECT_EQ(view->Car()->Id(), view->CarIds().front());
  EXPECT_EQ(Logged(logs, "987654"), 1);
}

TEST_F(WorkshopScreen, LevelUpSliderRunsToThePlayersLevelAndNeverPast80) {
  struct Case {
    int carLevel, playerLevel, max;
    bool notice, capNotice;
  } cases[] = {{10, 13, 3, false, false},
               {78, 90, 2, false, false},
               {13, 13, 0, true, false},
               {80, 90, 0, false, true},
               {15, 13, 0, true, false}};
  for (auto& c : cases) {
    car->SetLevel(c.carLevel);
    PlayerLevel(c.playerLevel);
    Open(1);
    block->ClickLevelUp();
    LevelUpPanel* panel = block->LevelPanel();
    ASSERT_TRUE(panel->IsOpen());
    const std::string what = std::to_string(c.carLevel) + " at " + std::to_string(c.playerLevel);
    EXPECT_EQ(panel->MaxLevel(), c.max) << what;
    EXPECT_EQ(Active(B + "Panels/LevelUpPanel/NotEnough"), c.notice) << what;
    EXPECT_EQ(Active(B + "Panels/LevelUpPanel/MaxLevel"), c.capNotice) << what;
    EXPECT_EQ(Active(B + "Panels/LevelUpPanel/UpButton"), c.max > 0) << what;
    if (c.notice) {
      EXPECT_NE(
          Text(B + "Panels/LevelUpPanel/NotEnough/Desc").find("<b><color=yellow>" + std::to_string(c.playerLevel + 1)),
          std::string::npos)
          << what;
    }
    if (c.max > 0) {
      EXPECT_FLOAT_EQ(panel->Hand()->Value(), 1.f);
      panel->Hand()->SetValue(0);
      EXPECT_FLOAT_EQ(panel->Hand()->Value(), 1.f) << "0 snaps back to 1";
      panel->Hand()->SetValue(static_cast<float>(c.max));
      int sum = 0;
      for (int l = c.carLevel; l < c.carLevel + c.max; ++l) sum += dm->carLevelUpPriceDatabase->GetPriceAtId(l);
      EXPECT_EQ(panel->SilverPrice(), sum) << what;
      EXPECT_EQ(panel->TargetLevel(), std::min(c.playerLevel, 80)) << what;
    }
    panel->Close();
    ui->CloseWindow(Menu::ViewType::Workspace, false);
    Frames(1);
  }
}

TEST_F(WorkshopScreen, SilverShortOffersSilverSendsNothingAndCountsDownOnce) {
  car->SetLevel(10);
  Silver(0);
  Open(1);
  block->ClickLevelUp();
  LevelUpPanel* panel = block->LevelPanel();
  ASSERT_GT(panel->SilverPrice(), 0);
  panel->LevelUpClick();
  EXPECT_TRUE(panel->IsAnimationLock());
  EXPECT_FALSE(panel->IsLock());
  EXPECT_EQ(car->Level(), 10) << "no local change";
  EXPECT_TRUE(dm->GetDataModel<DataLevelUp>()->ParametrsLoadData().empty()) << "no request";
  panel->LevelUpClick();  // ignored while the count-down runs
  EXPECT_TRUE(dm->GetDataModel<DataLevelUp>()->ParametrsLoadData().empty());
  Frames(120, 1.0 / 30);
  EXPECT_FALSE(panel->IsAnimationLock());
  EXPECT_EQ(car->Level(), 10);
  panel->Close();
  EXPECT_FALSE(panel->IsOpen());
}

// Back (the top panel's item, which the back key presses) closes an open upgrade panel as its
// own close does, nothing while the panel counts an upgrade down, and leaves the workspace only
// once no panel is open.
TEST_F(WorkshopScreen, BackClosesTheOpenPanelFirstAndNothingWhileItIsBusy) {
  car->SetLevel(10);
  Silver(0);
  Open(1);
  ASSERT_NE(view->TopLeftPanel(), nullptr);
  Menu::PanelItemBase* back = view->TopLeftPanel()->BackItem();
  ASSERT_NE(back, nullptr);
  block->ClickLevelUp();
  LevelUpPanel* panel = block->LevelPanel();
  panel->LevelUpClick();
  ASSERT_TRUE(panel->IsAnimationLock());
  view->LeftTopPanelOnClick(back);
  EXPECT_TRUE(panel->IsOpen()) << "busy: it stays";
  EXPECT_TRUE(view->IsOpened());
  Frames(120, 1.0 / 30);
  ASSERT_FALSE(panel->IsAnimationLock());
  view->LeftTopPanelOnClick(back);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_TRUE(view->IsOpened()) << "the first back closes only the panel";
  view->LeftTopPanelOnClick(back);
  Frames(2);
  EXPECT_FALSE(view->IsOpened());
}

// Short of silver, each silver-paid panel offers silver; buying it there refreshes the panel, so
// that the price and buttons it then shows are those of the player's new state.
class WorkshopSilverOffer : public WorkshopScreen {
 protected:
  WorkshopSilverOffer() { withOfferPopup = true; }
};

TEST_F(WorkshopSilverOffer, ABuyFromTheOfferRefreshesThePanelThatOpenedIt) {
  car->SetLevel(10);
  car->SetShards(999);
  car->arrLoots.fill(1);
  struct Case {
    const char* name;
    std::function<UpgradePanelBase*()> open;
    std::function<void()> click;
    std::function<void()> change;  // what the panel shows differently once refreshed
    std::function<bool()> refreshed;
  } cases[] = {
      {"level-up", [&] { block->ClickLevelUp(); return block->LevelPanel(); },
       [&] { block->LevelPanel()->LevelUpClick(); }, [&] { PlayerLevel(15); },
       [&] { return block->LevelPanel()->MaxLevel() == 5; }},
      {"star-up", [&] { block->ClickStarsUp(); return block->StarsPanel(); },
       [&] { block->StarsPanel()->StarsUpClick(); }, [&] { car->stars = 2; },
       [&] {
         return block->StarsPanel()->SilverPrice() ==
                dm->carStarsUpPriceDatabase->GetStarsUpPriceAtLevel(2).silver;
       }},
      {"set-up", [&] { block->ClickSetUp(); return block->SetPanel(); }, [&] { block->SetPanel()->SetUpClick(); },
       [&] { car->arrLoots.fill(0); },
       [&] {
         auto* up = block->SetPanel()->GetTransform().Find("UpButton");
         return up && !up->GetGameObject()->ActiveSelf();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    car->arrLoots.fill(1);
    car->stars = 1;
    PlayerLevel(13);
    Silver(0);
    Open(1);
    UpgradePanelBase* panel = c.open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsOpen());
    c.click();
    auto info = std::dynamic_pointer_cast<Menu::Shop::ShopBigBunnerOpenInfo>(
        ui->GetViewController(Menu::ViewType::PopupShopBigBunner)->GetParamAvailable());
    ASSERT_NE(info, nullptr) << "the shortage opens the big offer popup";
    EXPECT_EQ(info->resType, Menu::ResType::Silver);
    ASSERT_TRUE(info->onBuyCallback) << "with the panel's refresh as its buy callback";
    Frames(120, 1.0 / 30);  // the count-down of the refused click
    ui->CloseWindow(Menu::ViewType::PopupShopBigBunner, false);
    c.change();
    EXPECT_FALSE(c.refreshed());
    Silver(100000);
    info->onBuyCallback();
    EXPECT_TRUE(c.refreshed());
    panel->Close();
    ui->CloseWindow(Menu::ViewType::Workspace, false);
    Frames(1);
  }
}

TEST_F(WorkshopScreen, OnePanelAtATimeAndABusyOneStays) {
  car->SetLevel(10);
  car->arrLoots.fill(1);
  Open(1);
  block->ClickLevelUp();
  ASSERT_TRUE(block->LevelPanel()->IsOpen());
  // The set-up tab takes the level-up panel's place rather than opening over it.
  block->ClickSetUp();
  EXPECT_TRUE(block->SetPanel()->IsOpen());
  EXPECT_FALSE(block->LevelPanel()->IsOpen());
  block->ClickLevelUp();
  EXPECT_TRUE(block->LevelPanel()->IsOpen());
  EXPECT_FALSE(block->SetPanel()->IsOpen());
  // While the level-up panel counts down an upgrade it stays, and the other tab waits.
  Silver(0);
  block->LevelPanel()->LevelUpClick();
  ASSERT_TRUE(block->LevelPanel()->IsAnimationLock());
  block->ClickSetUp();
  EXPECT_TRUE(block->LevelPanel()->IsOpen());
  EXPECT_FALSE(block->SetPanel()->IsOpen());
}

// A panel covers the stand: the car and the floor under it go together, or the floor's ends
// stick out beside the panel; both come back when it closes.
TEST_F(WorkshopScreen, APanelHidesTheCarWithItsFloorAndClosingItBringsBothBack) {
  car->SetLevel(10);
  Open(1);
  auto carShown = [&] {
    auto* c = view->CarScene() ? view->CarScene()->Controller() : nullptr;
    return c && c->GetGameObject()->ActiveInHierarchy();
  };
  ASSERT_TRUE(carShown());
  ASSERT_TRUE(Active("Background/Floor"));
  block->ClickLevelUp();
  ASSERT_TRUE(block->LevelPanel()->IsOpen());
  EXPECT_FALSE(carShown());
  EXPECT_FALSE(Active("Background/Floor"));
  block->LevelPanel()->Close();
  Frames(2);
  EXPECT_TRUE(carShown());
  EXPECT_TRUE(Active("Background/Floor"));
}

TEST_F(WorkshopScreen, AnArrowWithAPanelOpenShowsTheNextCarOnItsFloorAndNoPanelOfTheFirst) {
  // Each panel was opened for the first car: the arrow closes it, and the next car stands on its
  // floor, not hidden as the first one was under the panel.
  car->SetLevel(10);
  catalogue.GetCarInfoAtId(2)->stars = 1;
  catalogue.GetCarInfoAtId(2)->SetPower(100);
  Open(1);
  auto carShown = [&] {
    auto* c = view->CarScene() ? view->CarScene()->Controller() : nullptr;
    return c && c->GetGameObject()->ActiveInHierarchy();
  };
  block->ClickLevelUp();
  ASSERT_TRUE(block->LevelPanel()->IsOpen());
  ASSERT_FALSE(carShown());
  view->ClickArrow(1);
  Frames(2);
  ASSERT_EQ(view->Car()->Id(), 2);
  EXPECT_EQ(block->Car(), view->Car());
  EXPECT_FALSE(block->LevelPanel()->IsOpen());
  EXPECT_FALSE(block->SetPanel()->IsOpen());
  EXPECT_FALSE(block->StarsPanel()->IsOpen());
  EXPECT_FALSE(block->PartPanel()->IsOpen());
  EXPECT_TRUE(carShown()) << "the next car is not hidden";
  EXPECT_TRUE(Active("Background/Floor"));
}

TEST_F(WorkshopScreen, ButtonsDotsAndStars) {
  // Car statics: car 1 is tier 1 (three stars at most).
  struct Case {
    int stars, shards, set, mask;
    bool ingredients;
    int setStatus;
    std::string setTitle;
    int starStatus;
    bool starDot, shardCounter;
  } cases[] = {
      {1, 0, 3, 0b101101, true, 1, "4 (2)", 0, false, true},  // slots 2 and 5 missing, ingredients held
      {1, 0, 3, 0b101101, false, 0, "4", 0, false, true},     // ... not held
      {1, 0, 9, 0b111111, false, 0, "10", 0, false, true},    // the last set
      {1, 0, 2, 0b111111, false, 1, "3", 0, false, true},     // every part built
      {3, 999, 0, 0, false, 0, "1", 2, false, false},         // at the maximum stars
      {1, 999, 0, 0, false, 0, "1", 1, true, true},           // a star-up possible
  };
  for (auto& c : cases) {
    car->stars = c.stars;
    car->SetShards(c.shards);
    car->SetSet(c.set);
    car->arrLoots = CarDatabase::SerealizeBitMask(c.mask);
    for (int slot = 1; slot <= 6; ++slot)
      if (const PartCraftReq* req = dm->carCraftPartsDatabase->GetPartReqAtID(car->craftId, c.set, slot))
        for (auto& i : req->ingrs)
          if (auto* row = dm->resIngrDatabase->GetIngredient(i.ingrId)) row->count = c.ingredients ? 99 : 0;
    Open(1);
    const std::string what = "stars " + std::to_string(c.stars) + " set " + std::to_string(c.set);
    EXPECT_EQ(block->SetUpButton()->Status(), c.setStatus) << what;
    EXPECT_EQ(block->SetUpButton()->Title(), c.setTitle) << what;
    EXPECT_EQ(Active(B + "SetUpButton/RedAlert"), c.setStatus == 1) << what;
    EXPECT_EQ(block->StarsUpButton()->Status(), c.starStatus) << what;
    EXPECT_EQ(Active(B + "StarsUpButton/RedAlert"), c.starDot) << what;
    EXPECT_EQ(Active(B + "ShardsCount"), c.shardCounter) << what;
    if (c.set == 9) {
      block->ClickSetUp();
      EXPECT_FALSE(block->SetPanel()->IsOpen()) << "no set-up past the last set";
    }
    if (c.starStatus == 2) {
      block->ClickStarsUp();
      EXPECT_FALSE(block->StarsPanel()->IsOpen()) << "finished: not clickable";
    }
    ui->CloseWindow(Menu::ViewType::Workspace, false);
    Frames(1);
  }
}

TEST_F(WorkshopScreen, ANewStarLightsUpAfterItsDelay) {
  car->stars = 1;
  car->SetShards(999);
  Open(1);
  const auto& stars = block->StarList();
  ASSERT_GE(stars.size(), 3u);
  EXPECT_EQ(stars[1]->Status(), Star::StarStatus::Candidate);
  car->stars = 2;
  block->UpdateData(false);
  EXPECT_EQ(stars[1]->Status(), Star::StarStatus::Crafted);
  EXPECT_FALSE(stars[1]->Lit()) << "waits 0.1 s";
  EXPECT_EQ(stars[2]->Status(), Star::StarStatus::Candidate);
  Frames(12, 1.0 / 60);
  EXPECT_TRUE(stars[1]->Lit());
}

// An answer changes the shown car while its panel is open: the block draws the change on the next
// frame, once, and hears nothing more of a car it no longer shows.
TEST_F(WorkshopScreen, TheBlockFollowsTheCarItShowsAndOnlyThatOne) {
  car->SetLevel(10);
  CarInfo* other = catalogue.GetCarInfoAtId(2);
  ASSERT_NE(other, nullptr);
  other->stars = 1;
  other->SetLevel(4);
  other->SetPower(100);
  Open(1);
  block->ClickLevelUp();
  ASSERT_TRUE(block->LevelPanel()->IsOpen());
  // As an answer does it: the power, then the level, in one go.
  car->SetPower(560);
  car->SetLevel(12);
  Frames(1);
  EXPECT_EQ(Text(B + "Stats/Level"), "12");
  EXPECT_EQ(block->LevelUpButton()->Title(), "12");
  EXPECT_EQ(block->Power()->NewValue(), 560);
  EXPECT_TRUE(block->Power()->Counting()) << "the power counts up from 500, not cut short by the level's change";
  EXPECT_TRUE(block->LevelPanel()->IsOpen());
  Frames(90, 1.0 / 30);
  EXPECT_EQ(Text(B + "Stats/Power"), "560");

  // The next car: the first one's changes are not its own.
  view->ClickArrow(1);
  ASSERT_EQ(view->Car(), other);
  car->SetLevel(20);
  Frames(1);
  EXPECT_EQ(Text(B + "Stats/Level"), "4");
  other->SetShards(7);
  Frames(1);
  EXPECT_EQ(Text(B + "ShardsCount").rfind("7/", 0), 0u) << Text(B + "ShardsCount");

  // Closed, the workspace hears nothing; opened again, it shows the car as it is.
  ui->CloseWindow(Menu::ViewType::Workspace, false);
  Frames(1);
  other->SetLevel(5);
  Frames(1);
  EXPECT_EQ(Text(B + "Stats/Level"), "4");
  Open(2);
  EXPECT_EQ(Text(B + "Stats/Level"), "5");
}

TEST_F(WorkshopScreen, ALockedCarsStarsUpGoesToTheLootSearchWhichIsNotThereYet) {
  car->stars = 0;
  car->SetShards(3);
  Open(1);
  EXPECT_TRUE(Active(B + "FindShards"));
  ASSERT_FALSE(view->IsViewLock());
  ASSERT_EQ(block->Car(), car);
  block->ClickStarsUp();

  EXPECT_FALSE(view->IsViewLock()) << "the workspace stays usable";
  EXPECT_TRUE(view->IsOpened());
}

TEST_F(WorkshopScreen, ParameterRowsShowTheCarsRangeAndBonus) {
  const auto range = car->carSetting->GetPartParameterValue(2);
  ASSERT_TRUE(range.has_value());
  car->listPartsData[1].partBonusValue = 0.55f;
  const ParameterValues v = ParametersCalculator::CalculateParameters(*car, 0.1f, 2, 2);
  const float lo = range->valMin, hi = range->valMax;
  EXPECT_FLOAT_EQ(v.current, std::trunc((lo + (hi - lo) * 0.55f) * 10.f) / 10.f);
  EXPECT_FLOAT_EQ(v.max, std::trunc(hi * 10.f) / 10.f);
  EXPECT_FLOAT_EQ(v.bonus, std::trunc((hi - lo) * 0.1f * 10.f) / 10.f);
  // A slot past the part list counts bonus 0.
  car->listPartsData.resize(1);
  EXPECT_FLOAT_EQ(ParametersCalculator::CalculateParameters(*car, 0, 2, 2).current, std::trunc(lo * 10.f) / 10.f);
}

}  // namespace
