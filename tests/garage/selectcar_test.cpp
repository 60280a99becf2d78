// The select-car screen and its carousel, built from the game's templates: which cars the strip
// shows and in what order, how stands scale and snap, the flick rule, the buttons for campaign,
// heroic, event, marathon and car-choice openings, and popups that are not in the game yet.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameBoot.h"
#include "car/CarController.h"
#include "car/ICarVisualize.h"
#include "core/Localizer.h"
#include "data/CampaignTables.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPlayerInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/screens/SelectCarView.h"
#include "modes/DataCompain.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/EventGPM.h"
#include "race/missions/MarathonGPM.h"
#include "support/menu/MenuFixture.h"
#include "support/ui/UiFixture.h"
#include "ui/TopPanel.h"

namespace {

using engine::Json;
using Menu::SelectCar::ModType;
using Menu::SelectCar::SCOpenInfo;
using Menu::SelectCar::SelectCarView;
using Item = Menu::TopPanel::PanelItemType;

// A campaign mission that records its start instead of asking the server.
class RecordingCampaign : public Menu::Race::CompainGPM {
 public:
  void StartRace(std::function<void()> unlock) override {
    ++starts;
    startedCar = GetMission().userCarID;
    unlockCallback = std::move(unlock);
  }
  int starts = 0;
  int startedCar = -2;
};

class SelectCarScreen : public menutest::MenuFixture {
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
    dm->GetDataModel<DataEnergy>()->SetBenzMax(30);
    dm->GetDataModel<DataEnergy>()->SetBenzCur(30);
    dm->GetDataModel<DataMoney>()->SetPowder(3);
    ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
    progress = dm->GetDataModel<DataCompain>();
    engine::Templates::Instantiate("menu/SelectCar");
    MakeManager();
    view = dynamic_cast<SelectCarView*>(ui->GetViewController(Menu::ViewType::SelectCar));
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    CarDatabase::SetCurrent(nullptr);
    MenuFixture::TearDown();
  }

  // Cars 1..n owned with these powers (the rest not owned).
  void Own(const std::vector<int>& powers) {
    for (size_t i = 0; i < catalogue.carInfos.size(); ++i) {
      auto& car = catalogue.carInfos[i];
      car.stars = i < powers.size() ? 1 : 0;
      car.SetPower(i < powers.size() ? powers[i] : 0);
    }
  }
  std::shared_ptr<RecordingCampaign> Campaign(int level, Menu::CarType type = Menu::CarType::Non) {
    auto m = std::make_shared<RecordingCampaign>();
    m->compaignId = 8;
    m->compaignLevel = level;
    Menu::Garage::MissionInfo info;
    info.carTypeAccept = type;
    m->AddMisson(info);
    return m;
  }
  std::shared_ptr<SCOpenInfo> OpenWith(std::shared_ptr<GaragePrepareMissionBase> mission) {
    auto info = std::make_shared<SCOpenInfo>();
    info->SCPM = std::move(mission);
    Open(info);
    return info;
  }
  void Open(const std::shared_ptr<SCOpenInfo>& info) {
    ui->OpenWindow(Menu::ViewType::SelectCar, info,
                   std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, nullptr));
    Frames(2);
  }
  std::vector<int> StripIds() const {
    std::vector<int> ids;
    for (auto* item : view->Cars()->Items()) ids.push_back(item->GetCarInfo()->Id());
    return ids;
  }
  std::vector<float> Scales() const {
    std::vector<float> s;
    for (auto* item : view->Cars()->Items()) s.push_back(item->Scale());
    return s;
  }
  bool Active(engine::GameObject* g) const { return g && g->ActiveInHierarchy(); }
  // The highest sorting order a stand's model is drawn with.
  static int DrawnTop(const Menu::SelectCar::SCCarItem& item) {
    auto* model = item.Scene() ? item.Scene()->Model() : nullptr;
    return model && model->carVisualize ? model->carVisualize->GetMaxOrder() : -1;
  }
  bool PanelItem(Menu::TopPanel* panel, Item type) const {
    auto* item = panel ? panel->GetPanel(type) : nullptr;
    return item && item->GetGameObject()->ActiveSelf();
  }
  Menu::SelectCar::SCScrollController* Scroll() const { return view->Cars()->Scroll(); }
  engine::Vector2 StripCentre() const {
    return Scroll()->ScrollView()->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenCenter();
  }
  std::string CarName() const {
    auto* g = engine::FindRelative(*view->GetGameObject(), "Cars/CarInfo/CarName");
    return g ? g->GetComponent<engine::Text>()->GetText() : "";
  }

  DataManager* dm = nullptr;
  DataCompain* progress = nullptr;
  CarDatabase catalogue;
  SelectCarView* view = nullptr;
};

TEST_F(SelectCarScreen, StripShowsOwnedCarsByPowerScaledByNearness) {
  Own({1, 1, 2});  // P, Q, R in catalogue order
  OpenWith(Campaign(1));
  const int p = catalogue.carInfos[0].Id(), q = catalogue.carInfos[1].Id(), r = catalogue.carInfos[2].Id();
  EXPECT_EQ(StripIds(), (std::vector<int>{r, q, p}));
  auto scales = Scales();
  ASSERT_EQ(scales.size(), 3u);
  EXPECT_FLOAT_EQ(scales[0], 1.f);
  EXPECT_NEAR(scales[1], 0.62f, 1e-3);
  EXPECT_EQ(view->Title(), "Level 1");
  EXPECT_EQ(CarName(), catalogue.carInfos[2].carNameUser);
  EXPECT_FALSE(Active(view->LeftArrow()));
  EXPECT_TRUE(Active(view->RightArrow()));
  EXPECT_TRUE(Active(view->StartButton()));
  EXPECT_EQ(view->FuelPrice(), 4);
  EXPECT_EQ(view->Mod(), ModType::Normal);
  EXPECT_TRUE(PanelItem(view->TopLeftPanel(), Item::PossibleReward));
  EXPECT_TRUE(PanelItem(view->TopRightPanel(), Item::Fuel));
  EXPECT_TRUE(PanelItem(view->TopRightPanel(), Item::Powder));
  // Every model is drawn above the view's canvas, and the menu's counter above the models.
  for (auto* item : view->Cars()->Items()) {
    EXPECT_GT(DrawnTop(*item), view->GetOrder());
    EXPECT_GT(ui->GetMaxOrder(), DrawnTop(*item));
  }

  // The right arrow moves one car and snaps it to the centre.
  view->RightArrow()->GetComponent<engine::Button>()->Press();
  Frames(30);
  EXPECT_EQ(view->GetSelectedCar()->hoveredCarIndex, 1);
  EXPECT_FLOAT_EQ(Scroll()->ContentX(), -static_cast<float>(Scroll()->CarPositions()[1]));
  EXPECT_FLOAT_EQ(Scales()[1], 1.f);
  EXPECT_TRUE(Active(view->LeftArrow()));
  EXPECT_EQ(CarName(), catalogue.carInfos[1].carNameUser);
}

// The stands keep their models' own orders: each opening reserves that many orders above the
// view and moves the menu's counter on by the same step, never by the counter's own value.
TEST_F(SelectCarScreen, EachOpeningMovesTheCounterByTheSameStepAboveTheModels) {
  Own({1, 1, 2});
  auto info = OpenWith(Campaign(1));
  ui->CloseWindow(Menu::ViewType::SelectCar, false);
  Frames(1);
  std::vector<int> steps;
  for (int opening = 0; opening < 6; ++opening) {
    const int before = ui->GetMaxOrder();
    Open(info);
    ASSERT_EQ(view->GetOrder(), before);
    ASSERT_EQ(view->Cars()->Items().size(), 3u);
    for (auto* item : view->Cars()->Items()) {
      // Renumbered from just above the view's canvas, by the model's own orders.
      EXPECT_EQ(DrawnTop(*item), before + 1 + item->Scene()->CarOrderMax()) << "opening " << opening;
      EXPECT_GT(ui->GetMaxOrder(), DrawnTop(*item));
    }
    steps.push_back(ui->GetMaxOrder() - before);
    ui->CloseWindow(Menu::ViewType::SelectCar, false);
    Frames(1);
  }
  for (int step : steps) EXPECT_EQ(step, steps.front());
  // The view's canvas, the models' own orders and one more.
  EXPECT_EQ(steps.front(), 1 + view->Cars()->GetMaxOrder() + 1);

  // Renumbering a stand's model moves its drawing only, not the orders it keeps.
  Open(info);
  auto* scene = view->Cars()->Items().front()->Scene();
  const int own = scene->CarOrderMax(), drawn = DrawnTop(*view->Cars()->Items().front());
  scene->ChangeOrder(40);
  EXPECT_EQ(scene->CarOrderMax(), own);
  EXPECT_EQ(DrawnTop(*view->Cars()->Items().front()), drawn + 40);
}

TEST_F(SelectCarScreen, FlickRule) {
  Own({3, 2, 1});
  struct Case {
    float dx;   // pointer travel (negative: the content moves left, towards the next car)
    int steps;  // frames of 1/60 s
    int expected;
  };
  const Case cases[] = {
      {-60, 5, 1},   // short, quick, past 20 units: the next car
      {60, 5, 0},    // towards the start from the first car: stays
      {-15, 5, 0},   // under 20 units: snaps back
      {-60, 60, 0},  // slower than 0.7 s: snaps back to the nearest
  };
  for (const auto& c : cases) {
    auto info = OpenWith(Campaign(1));
    ASSERT_EQ(view->GetSelectedCar()->hoveredCarIndex, 0);
    const engine::Vector2 from = StripCentre();
    uitest::Drag(*runtime, from, from + engine::Vector2{c.dx, 0}, c.steps);
    Frames(30);
    EXPECT_EQ(view->GetSelectedCar()->hoveredCarIndex, c.expected) << c.dx << " in " << c.steps << " frames";
    EXPECT_FLOAT_EQ(Scroll()->ContentX(),
                    -static_cast<float>(Scroll()->CarPositions()[static_cast<size_t>(c.expected)]));
    ui->CloseWindow(Menu::ViewType::SelectCar, false);
    Frames(1);
  }
  // A drag on a locked view does not scroll.
  OpenWith(Campaign(1));
  view->LockButtons();
  const engine::Vector2 from = StripCentre();
  uitest::Drag(*runtime, from, from + engine::Vector2{-200, 0}, 5);
  EXPECT_FLOAT_EQ(Scroll()->ContentX(), 0.f);
  EXPECT_EQ(view->GetSelectedCar()->hoveredCarIndex, 0);
}

TEST_F(SelectCarScreen, SingleCarStaysAtFullScaleWhereverDragged) {
  Own({5});
  OpenWith(Campaign(1));
  EXPECT_FLOAT_EQ(Scroll()->CarDistanceX(), 0.f);
  const engine::Vector2 from = StripCentre();
  engine::Input::PointerDown(1, from);
  Frames(1);
  engine::Input::PointerMove(1, from + engine::Vector2{-150, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(Scales()[0], 1.f);
  engine::Input::PointerUp(1, from + engine::Vector2{-150, 0});
  Frames(30);
  EXPECT_FLOAT_EQ(Scales()[0], 1.f);
  EXPECT_FALSE(Active(view->LeftArrow()));
  EXPECT_FALSE(Active(view->RightArrow()));
}

TEST_F(SelectCarScreen, StartChecksFuelThenStartsTheMissionWithTheHoveredCar) {
  Own({2, 1});
  auto mission = Campaign(1);
  OpenWith(mission);
  // Not enough fuel: this scene holds no buy-fuel popup; logged, and the view goes on.
  dm->GetDataModel<DataEnergy>()->SetBenzCur(3);
  view->StartButton()->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(mission->starts, 0);
  EXPECT_FALSE(view->IsViewLock());
  dm->GetDataModel<DataEnergy>()->SetBenzCur(4);
  view->StartButton()->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(mission->starts, 1);
  EXPECT_EQ(mission->startedCar, catalogue.carInfos[0].Id());
  EXPECT_EQ(view->GetSelectedCar()->selectedCarId, catalogue.carInfos[0].Id());
  EXPECT_TRUE(view->IsViewLock()) << "locked while the start request runs";
  view->StartButton()->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(mission->starts, 1) << "ignored while locked";
  mission->unlockCallback();  // a refused start unlocks the screen, same car
  EXPECT_FALSE(view->IsViewLock());
}

TEST_F(SelectCarScreen, CampaignButtonsByStarsAndTries) {
  Own({1});
  // Heroic level 1001 never raced: heroic mode, five tries, no instant race.
  OpenWith(Campaign(1001));
  EXPECT_EQ(view->Mod(), ModType::Heroic);
  EXPECT_EQ(view->Title(), "Level 1");
  ASSERT_TRUE(view->Tries());
  EXPECT_TRUE(Active(view->Tries()->GetGameObject()));
  EXPECT_EQ(view->Tries()->Count(), 5);
  EXPECT_FALSE(Active(view->InstantlyButton()));
  EXPECT_EQ(view->FuelPrice(), 8) << "twice the regular level's cost";
  ui->CloseWindow(Menu::ViewType::SelectCar, false);

  struct Case {
    int level, stars, tries;
    bool start, instant, buyTries;
  };
  const Case cases[] = {
      {1, 1, 5, true, false, false},     // one star: no instant race
      {1, 2, 5, true, true, false},      // gold cup: instant race
      {1001, 2, 1, true, true, false},   // heroic gold cup with a try left
      {1001, 2, 0, false, false, true},  // no tries: buy tries instead of start
  };
  for (const auto& c : cases) {
    const bool heroic = c.level > 1000;
    progress->ParseJson(Json{
        {"Campaigns",
         Json::array(
             {{{"ID", 8},
               {"Levels",
                Json::array({{{"Lev", c.level},
                              {"Stars", c.stars},
                              {"HeroicData", {{"TriesLeft", c.tries}, {"BuysToday", 0}, {"ResetTime", 1}}}}})}}})}});
    OpenWith(Campaign(c.level));
    EXPECT_EQ(Active(view->StartButton()), c.start) << c.level << "/" << c.stars << "/" << c.tries;
    EXPECT_EQ(Active(view->InstantlyButton()), c.instant) << c.level << "/" << c.stars << "/" << c.tries;
    EXPECT_EQ(Active(view->BuyTriesButton()), c.buyTries) << c.level << "/" << c.stars << "/" << c.tries;
    if (heroic) {
      EXPECT_EQ(view->Tries()->Count(), c.tries);
    }
    // The instant race and the tries purchase open popups this scene does not hold: logged, never locked.
    if (c.instant) view->InstantlyButton()->GetComponent<engine::Button>()->Press();
    if (c.buyTries) view->BuyTriesButton()->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(view->IsViewLock());
    ui->CloseWindow(Menu::ViewType::SelectCar, false);
  }
  // The entry cost of an instant race needs powder, whatever the fuel.
  dm->GetDataModel<DataMoney>()->SetPowder(0);
  EXPECT_FALSE(view->IsEnoughResources(true));
  EXPECT_TRUE(view->IsEnoughResources(false));
}

TEST_F(SelectCarScreen, AnyCarTestIdAcceptsEveryOwnedCar) {
  Own({1, 1, 1, 1});  // Ram, Snow, Hill, Sport
  for (const char* ab : {"07_01", "03_01"}) {
    dm->GetDataModel<DataPlayerInit>()->ParseJson(Json{{"ab", ab}});
    OpenWith(Campaign(1, Menu::CarType::Snow));
    EXPECT_EQ(StripIds().size(), std::string(ab) == "03_01" ? 4u : 1u) << ab;
    ui->CloseWindow(Menu::ViewType::SelectCar, false);
  }
}

TEST_F(SelectCarScreen, EventAndMarathonMissionsPayNoEntryCostAndShowTheirPanels) {
  Own({1, 2});
  dm->GetDataModel<DataEnergy>()->SetBenzCur(0);
  auto event = std::make_shared<EventGPM>();
  event->eventID = 1;
  event->missionID = 2;
  Menu::Garage::MissionInfo eventInfo;
  eventInfo.carIds = {catalogue.carInfos[1].Id()};
  event->AddMisson(eventInfo);
  OpenWith(event);
  EXPECT_EQ(view->Mod(), ModType::Event);
  EXPECT_EQ(StripIds(), std::vector<int>{catalogue.carInfos[1].Id()}) << "the event's own car list";
  EXPECT_FALSE(PanelItem(view->TopRightPanel(), Item::Fuel));
  EXPECT_FALSE(PanelItem(view->TopRightPanel(), Item::Powder));
  EXPECT_FALSE(PanelItem(view->TopLeftPanel(), Item::PossibleReward));
  EXPECT_NE(view->Title().find("2"), std::string::npos);
  ui->CloseWindow(Menu::ViewType::SelectCar, false);

  auto marathon = std::make_shared<Menu::Garage::MarathonGPM>();
  marathon->levelId = 3;
  OpenWith(marathon);
  EXPECT_EQ(view->Mod(), ModType::Marathon);
  EXPECT_EQ(view->Title(), "Marathon - level 3");
  EXPECT_TRUE(PanelItem(view->TopRightPanel(), Item::Fuel));
  EXPECT_TRUE(PanelItem(view->TopLeftPanel(), Item::PossibleReward));
  EXPECT_TRUE(view->IsEnoughResources(false)) << "no campaign cost is kept from an earlier level";
}

TEST_F(SelectCarScreen, CarChoiceModeHandsBackTheCarOrRunsTheCloseCallback) {
  Own({1, 3});
  int chosen = -1, closed = 0;
  auto info = std::make_shared<SCOpenInfo>();
  info->selectCar = std::make_shared<Menu::SelectCar::SelectCar>();
  info->selectCar->selectCarCallback = [&](int id) { chosen = id; };
  info->selectCar->onCloseCallback = [&] { ++closed; };
  Open(info);
  EXPECT_EQ(view->Mod(), ModType::AutoRace);
  EXPECT_FALSE(PanelItem(view->TopRightPanel(), Item::Fuel));
  view->StartButton()->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(chosen, catalogue.carInfos[1].Id());
  EXPECT_FALSE(view->IsOpened());
  Open(info);
  view->LeftTopPanelOnClick(view->TopLeftPanel()->GetPanel(Item::Back));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(view->IsOpened());
}

TEST_F(SelectCarScreen, NoFittingCarSaysWhichClassTheRaceNeedsAndBackLeaves) {
  // A ram and a snow car; the marathon level wants a hill car. The strip was full before.
  Own({2, 1, 3});
  OpenWith(Campaign(1));
  ui->CloseWindow(Menu::ViewType::SelectCar, false);
  Own({2, 1});
  Localizer::ChangeLanguage(Localizer::Lang::DE);
  auto marathon = std::make_shared<Menu::Garage::MarathonGPM>();
  marathon->levelId = 1;
  Menu::Garage::MissionInfo hill;
  hill.carTypeAccept = Menu::CarType::Hill;
  marathon->AddMisson(hill);
  OpenWith(marathon);
  const std::string note = view->EmptyNote();
  Localizer::ChangeLanguage(Localizer::Lang::EN);
  EXPECT_TRUE(StripIds().empty());
  EXPECT_NE(note.find("„Hügel“"), std::string::npos) << note;
  EXPECT_NE(note.find("Splitter"), std::string::npos) << note;
  auto* noteGO = engine::FindRelative(*view->GetGameObject(), "EmptyNote");
  EXPECT_TRUE(Active(noteGO));
  EXPECT_FALSE(Active(engine::FindRelative(*view->GetGameObject(), "Cars/CarInfo"))) << "no empty name, power or races";
  EXPECT_FALSE(Active(view->StartButton()));
  EXPECT_FALSE(Active(view->LeftArrow()));
  EXPECT_FALSE(Active(view->RightArrow())) << "no arrow is left over from the full strip";
  // Each class has its own line; an event's list of cars names no class.
  for (auto type : {Menu::CarType::Ram, Menu::CarType::Snow, Menu::CarType::Hill, Menu::CarType::Sport,
                    Menu::CarType::Sand, Menu::CarType::Swamp})
    EXPECT_NE(Localizer::GetTextLocalize(SelectCarView::NoCarKey(type)), SelectCarView::NoCarKey(type));
  EXPECT_STREQ(SelectCarView::NoCarKey(Menu::CarType::Non), "sc_no_car");

  // Back leaves the screen (the whole game run sees the marathon come back).
  view->LeftTopPanelOnClick(view->TopLeftPanel()->GetPanel(Item::Back));
  Frames(2);
  EXPECT_FALSE(view->IsOpened());

  // With a fitting car the note goes and the car's info comes back.
  Own({2, 1, 3});
  OpenWith(marathon);
  EXPECT_EQ(StripIds().size(), 1u);
  EXPECT_FALSE(Active(noteGO));
  EXPECT_EQ(view->EmptyNote(), "");
  EXPECT_TRUE(Active(engine::FindRelative(*view->GetGameObject(), "Cars/CarInfo")));
}

TEST_F(SelectCarScreen, MendedEdges) {
  // A restored position beyond the list is clamped; the position comes back on reopening.
  Own({3, 2, 1});
  auto info = std::make_shared<SCOpenInfo>();
  info->SCPM = Campaign(1);
  info->selectedCar = std::make_shared<Menu::SelectCar::SelectedCar>();
  info->selectedCar->hoveredCarIndex = 7;
  Open(info);
  EXPECT_EQ(info->selectedCar->hoveredCarIndex, 2);
  view->LeftArrow()->GetComponent<engine::Button>()->Press();
  Frames(30);
  ui->CloseWindow(Menu::ViewType::SelectCar, false);
  Open(info);
  EXPECT_EQ(info->selectedCar->hoveredCarIndex, 1);
  EXPECT_FLOAT_EQ(Scales()[1], 1.f);
  ui->CloseWindow(Menu::ViewType::SelectCar, false);

  // A level without a requirement row costs nothing; without a reward row it shows no reward item.
  dm->compainsReqDatabase->ClearDB();
  dm->compainsRewardDatabase->ClearDB();
  OpenWith(Campaign(40));
  EXPECT_EQ(view->FuelPrice(), 0);
  EXPECT_FALSE(PanelItem(view->TopLeftPanel(), Item::PossibleReward));
  ui->CloseWindow(Menu::ViewType::SelectCar, false);

  // No owned car of the class: no stand, no start button.
  OpenWith(Campaign(1, Menu::CarType::Swamp));
  EXPECT_TRUE(StripIds().empty());
  EXPECT_FALSE(Active(view->StartButton()));
  view->StartButton()->GetComponent<engine::Button>()->Press();
  ui->CloseWindow(Menu::ViewType::SelectCar, false);

  // A car whose model does not load keeps an empty stand.
  catalogue.carInfos[0].carSetting = nullptr;
  OpenWith(Campaign(1));
  ASSERT_EQ(StripIds().size(), 3u);
  EXPECT_EQ(view->Cars()->Items()[0]->Scene()->Model(), nullptr);
  EXPECT_NE(view->Cars()->Items()[1]->Scene()->Model(), nullptr);
  // Closing destroys every model.
  ui->CloseWindow(Menu::ViewType::SelectCar, false);
  Frames(1);
  EXPECT_EQ(view->Cars()->Items()[1]->Scene()->Model(), nullptr);
}

}  // namespace
