// The race managers per mode, in the shipped race scene: which manager and display each mode
// gets, the marathon's time rule, the finish window filled as cars cross the line, a race that
// finishes once, modes that require their own mission, and the playback that goes at once.
#include <gtest/gtest.h>

#include "car/CarController.h"
#include "car/CarData.h"
#include "car/CarSettingsUpgrade.h"
#include "engine/core/Json.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarInfo.h"
#include "race/hud/Dashboard.h"
#include "race/hud/MapProgress.h"
#include "race/hud/RaceText.h"
#include "race/hud/TrafficLight.h"
#include "race/hud/UIGameplayManager.h"
#include "race/managers/GameplayManagerModes.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/EventGPM.h"
#include "race/missions/MarathonGPM.h"
#include "race/missions/RaduderaGPM.h"
#include "race/windows/FinishWindow.h"
#include "race/windows/MarathoneWindow.h"
#include "race/windows/PrepareStartWindow.h"
#include "race/windows/RaceWItem.h"
#include "support/race/RaceCancelledNotice.h"
#include "support/race/RaceFixture.h"

namespace {

using Gameplay::CarStatus;
using racetest::Bot;
using racetest::StraightTrack;
using racetest::TrackFile;
using testnet::Reply;

// Runs races in the real race scene with a scripted server. Race goes through a mission's start
// request, RaceWithoutRequest builds the record by hand, and both wait until the scene has its
// manager. Tests then do not drive the cars but report them over the line with Cross, and read the
// places from the manager, the windows and the pending record.
class RaceModes : public racetest::RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    car = FirstCarId();
    ASSERT_NE(car, 0);
    // The start answer is read when the request arrives, so a test can change it before calling
    // Race without installing a new responder. Only opponents 51 and 52 have a track file.
    web->responder = [this](const WebRequest& r) {
      if (r.url.ends_with("/mission/init")) return Reply::Ok(start.dump());
      for (int id : {51, 52})
        if (r.url.ends_with("/t" + std::to_string(id) + ".gzip"))
          return Reply::Ok(TrackFile(id, 1, StraightTrack(40, -5)));
      return Reply::Code(404);
    };
  }

  // Looked up again on each call, because every race loads its scene anew. The result is null
  // while the active scene has no GameplayService on a root object.
  Gameplay::GameplayManagerBase* Manager() const {
    for (auto* root : rt->Scenes().ActiveScene().RootObjects())
      if (auto* s = root->GetComponent<GameplayService>()) return s->manager.Get();
    return nullptr;
  }
  // Null when there is no manager and also when the display is of another type, so a test for null
  // is a test of the mode's display.
  template <class T>
  T* Ui() const {
    return Manager() ? dynamic_cast<T*>(Manager()->UIManagerBase()) : nullptr;
  }
  /// Starts the mission through its start request and runs until the race scene is up.
  void Race(std::shared_ptr<GaragePrepareMissionBase> mission) {
    Menu::Garage::MissionInfo info;
    info.mapID = 1;
    info.userCarID = car;
    mission->AddMisson(info);
    mission->StartRace([] {});
    // The scene index alone is not enough, as the tests need the manager inside the scene as well.
    ASSERT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 2 && Manager(); }, 20));
    Frames(3);
  }
  /// A race record built without a request (the tutorial's and the playback's way).
  void RaceWithoutRequest(std::shared_ptr<GaragePrepareMissionBase> mission, bool withPlayer) {
    // Fills in by hand what a start answer would supply: the map, one car and its upgrade. The
    // flag decides whether that car is the player or an opponent.
    auto record = std::make_shared<CrossGameplayData>();
    record->SetGPM(mission);
    auto info = std::make_shared<RaceInfo>();
    info->mapName = "Map_Hills_01";
    info->mapID = 1;
    CarInfo* ci = catalogue->GetCarInfoAtId(car);
    auto up = std::make_shared<CarSettingsUpgrade>();
    up->isUser = withPlayer;
    up->levelOrder = withPlayer ? 0 : 1;
    up->name = withPlayer ? "Player_1" : "BotUser";
    // Only the opponent gets a recorded run to replay.
    if (!withPlayer) {
      auto track = CrossSceneData::DeserializeCarStampBase64ToClass(StraightTrack(40, -5));
      up->botRout = *track;
    }
    info->carsSettings.push_back(ci->carSetting);
    info->carSettingsUpgrades.push_back(up);
    record->AddRaceInfo(info);
    record->raceComplete->carID = car;
    // The scene load takes no argument for the race, so the record has to be the pending one
    // before loading begins.
    CrossSceneData::CreateGameplayData(record);
    rt->Scenes().LoadSceneAsync(2);
    ASSERT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 2 && Manager(); }, 20));
    Frames(3);
  }
  /// An opponent's or the player's entry crossing the line now.
  void Cross(int idCar) {
    auto* m = Manager();
    // Reports a position one unit past the line without moving the car, so the crossing happens at
    // the moment of the call.
    m->EventCarsState(idCar, m->GetFinishLine() + 1, nullptr);
  }
  int Opponent(size_t n) const {
    int seen = 0;
    // The counter goes up only for entries that are not the user's, because the user check comes
    // first. Opponent(1) therefore passes over the player and the first opponent, wherever the
    // player stands in the map. With too few opponents the result is 0.
    for (auto& [id, st] : Manager()->mapCarsLiderboard)
      if (!st.isUser && static_cast<size_t>(seen++) == n) return id;
    return 0;
  }
  std::vector<std::string> FinishRows(FinishWindow& w) const {
    // The order on screen is that of the siblings, not of listItems, so rows are paired with their
    // sibling index and sorted by it. Hidden rows are left out.
    std::vector<std::pair<int, std::string>> rows;
    for (auto& r : w.listItems)
      if (r && r->GetGameObject()->ActiveSelf()) rows.emplace_back(r->GetTransform().GetSiblingIndex(), r->NameText());
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> names;
    for (auto& [i, n] : rows) names.push_back(n);
    return names;
  }

  int car = 0;
  // The default answer has no opponents; tests that need some fill in Bots before the race starts.
  engine::Json start{{"CampaignID", 1}, {"Level", 2}, {"Bots", engine::Json::array()}};
};

TEST_F(RaceModes, EachModeRunsItsOwnManagerAndDisplay) {
  auto event = std::make_shared<EventGPM>();
  event->eventID = 12;
  event->missionID = 1;
  Race(event);
  auto* em = dynamic_cast<Gameplay::GameplayManagerEvent*>(Manager());
  ASSERT_NE(em, nullptr);
  EXPECT_NE(Ui<Gameplay::UIGameplayManagerEvent>(), nullptr);
  // The manager takes the event's numbers from the mission, and below it must hold that same
  // object, not a copy.
  EXPECT_EQ(em->compID, 12);
  EXPECT_EQ(em->missionID, 1);
  EXPECT_EQ(em->GetGPM(), event.get());
  // Stage 1: the preparation window waits, the dashboard and the pause button are hidden.
  auto* ui = Ui<Gameplay::UIGameplayManagerEvent>();
  ASSERT_NE(ui->prepareStartWindow.Get(), nullptr);
  EXPECT_TRUE(ui->prepareStartWindow->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(em->isRaceActive);

  auto tour = std::make_shared<TournamentGPM>();
  tour->ID = 5;
  tour->missionID = 1;
  Race(tour);
  EXPECT_NE(dynamic_cast<Gameplay::GameplayManagerTournament*>(Manager()), nullptr);
  EXPECT_NE(Ui<Gameplay::UIGameplayManagerTournament>(), nullptr);

  auto marathon = std::make_shared<Menu::Garage::MarathonGPM>();
  marathon->levelId = 1;
  // The mission keeps milliseconds and the display seconds: 50000 becomes 50.
  marathon->reqTime = 50000;
  Race(marathon);
  EXPECT_NE(dynamic_cast<Gameplay::GameplayManagerMarathone*>(Manager()), nullptr);
  auto* mui = Ui<Gameplay::UIManagerMarathone>();
  ASSERT_NE(mui, nullptr);
  EXPECT_FLOAT_EQ(mui->maxTimeOut, 50.f);
  ASSERT_NE(mui->marathoneWindow.Get(), nullptr);
  EXPECT_TRUE(mui->marathoneWindow->GetGameObject()->ActiveSelf());

  RaceWithoutRequest(std::make_shared<Menu::Tutorial::Radudera::RaduderaGPM>(), true);
  auto* tm = dynamic_cast<Gameplay::GameplayManagerTutorial*>(Manager());
  ASSERT_NE(tm, nullptr);
  EXPECT_NE(Ui<Gameplay::UIManagerTutorial>(), nullptr);
  EXPECT_NE(tm->balancingTutorial.Get(), nullptr);
  EXPECT_NE(tm->GetGPM(), nullptr);
  // The three requests belong to the event, the tournament and the marathon raced before.
  EXPECT_TRUE(SentTo("/mission/init").size() == 3u) << "the tutorial's race sent nothing";
}

TEST_F(RaceModes, AModeThatNeedsItsOwnMissionCallsTheRaceOff) {
  // An event record carrying a campaign mission: nothing races and no result will be sent.
  int notices = 0;
  // The checks run inside the notice, while the race scene and its manager are still there; soon
  // after, the game goes back to scene 1.
  racetest::CatchRaceCancelled([&] {
    ++notices;
    auto* m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsRaceCancelled());
    EXPECT_TRUE(m->listCarControllers.empty());
  });
  // The mission says it is an event, which selects the event's manager, but its type is the
  // campaign's, which that manager cannot use.
  auto wrong = std::make_shared<Menu::Race::CompainGPM>(Menu::GameplayModType::Event);
  Menu::Garage::MissionInfo info;
  info.mapID = 1;
  info.userCarID = car;
  wrong->AddMisson(info);
  wrong->StartRace([] {});
  ASSERT_TRUE(Until([&] { return notices > 0; }, 20));
  // With the pending record gone there is no result left that could be sent.
  EXPECT_EQ(CrossSceneData::GetFromGameplayData(), nullptr);
  ASSERT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 1; }, 10));
  // The handler refers to the local counter, so it is removed before the test ends.
  racetest::CatchRaceCancelled(nullptr);
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(SentTo("/mission/finish").empty());
}

TEST_F(RaceModes, TheFinishWindowListsEveryCarAsItCrossesTheLine) {
  // Set before Race, since the start request already carries this answer back.
  start["Bots"] = {Bot(51, car, 90000, "t51"), Bot(52, car, 95000, "t52")};
  auto mission = std::make_shared<Menu::Race::CompainGPM>();
  mission->compaignId = 1;
  mission->compaignLevel = 2;
  Race(mission);
  auto* m = Manager();
  auto* ui = Ui<Gameplay::UIGameplayManagerCompaign>();
  ASSERT_NE(ui, nullptr);
  // The player and the two opponents.
  ASSERT_EQ(m->mapCarsLiderboard.size(), 3u);
  ui->prepareStartWindow->ClickNext();
  ASSERT_TRUE(Until([&] { return m->isRaceActive; }, 6));
  // The second opponent's ghost crosses first, then the player, then the first opponent; places
  // follow the times at the line.
  Frames(5);
  Cross(Opponent(1));
  // Frames between the crossings give each car a later time than the one before; places depend on
  // those times.
  Frames(3);
  Cross(m->UserCarId());
  Frames(3);
  Cross(Opponent(0));
  EXPECT_EQ(m->UserEntry()->finishRank, 2);
  // The window shortens long names, so the expected row is built with the same function.
  const std::string player = Gameplay::RaceText::TruncateUserName(m->UserEntry()->nikName);
  EXPECT_EQ(FinishRows(*ui->finishWindow), (std::vector<std::string>{"1 - Rival", "2 - " + player, "3 - Rival"}));
  EXPECT_EQ(ui->finishWindow->CarsAdded(), 3);
}

TEST_F(RaceModes, TheMarathonCountsAFinishOverTheRequiredTimeAsSecondAndListsNoOpponent) {
  struct Case {
    int reqTime;
    int expectedPlace;
  };
  // The same race is run against two limits in milliseconds. With 100 the player is too late and
  // is placed second; with 3600000, an hour, the player is first.
  for (const Case& c : {Case{100, 2}, Case{3600000, 1}}) {
    SCOPED_TRACE(c.reqTime);
    start = {{"CampaignID", 30}, {"Level", 1}, {"Bots", {Bot(51, car, 2000000, "t51")}}};
    auto mission = std::make_shared<Menu::Garage::MarathonGPM>();
    mission->levelId = 1;
    mission->reqTime = c.reqTime;
    Race(mission);
    auto* m = Manager();
    auto* ui = Ui<Gameplay::UIManagerMarathone>();
    ASSERT_NE(ui, nullptr);
    ui->marathoneWindow->ClickStage2();
    ASSERT_TRUE(Until([&] { return m->isRaceActive; }, 6));
    Frames(10);
    // The opponent crosses before the player and still takes no place: under the long limit the
    // player is first all the same.
    Cross(Opponent(0));
    Cross(m->UserCarId());
    EXPECT_EQ(m->UserEntry()->finishRank, c.expectedPlace);
    // The pending record must have the corrected place too, not only the entry on the leaderboard.
    EXPECT_EQ(CrossSceneData::GetFromGameplayData()->GetRaceFinish().rankFinish, c.expectedPlace);
    // The marathon window reopens with the result two seconds later; no stage 4 follows.
    ASSERT_TRUE(Until([&] { return ui->marathoneWindow->GetGameObject()->ActiveSelf(); }, 2.5));
  }
}

TEST_F(RaceModes, ACarThatCrossesTheLineAsItsFuelEndsFinishesOnce) {
  auto mission = std::make_shared<Menu::Race::CompainGPM>();
  mission->compaignId = 1;
  mission->compaignLevel = 2;
  Race(mission);
  auto* m = Manager();
  auto* ui = Ui<Gameplay::UIGameplayManagerCompaign>();
  ui->prepareStartWindow->ClickNext();
  ASSERT_TRUE(Until([&] { return m->isRaceActive; }, 6));
  Frames(20);
  Cross(m->UserCarId());
  // A copy, so that a later change to the entry cannot change what the record is compared with.
  const CarStatus crossed = *m->UserEntry();
  // A finish that never happened is recorded with time 0, so the time must be above that for the
  // comparison below to mean anything.
  ASSERT_GT(crossed.timeFinish, 0);
  // The tank runs dry in the same frame, and the automatic surrender comes later: the race keeps
  // the finish it had.
  m->UserFuelEnd();
  m->SurrendedFuelEnd();
  // Six seconds turned into frames, so that anything the surrender sets off later has had time to
  // act.
  Frames(static_cast<int>(6 / racetest::kFrame));
  const RaceFinish& f = CrossSceneData::GetFromGameplayData()->GetRaceFinish();
  EXPECT_EQ(f.secontFinish, crossed.timeFinish);
  EXPECT_EQ(f.rankFinish, crossed.finishRank);
  EXPECT_FALSE(f.isFuelEnd);
  EXPECT_EQ(ui->finishWindow->CarsAdded(), 1);
}

TEST_F(RaceModes, GivingUpAfterTheFuelRanOutOpensTheFinishAtOnce) {
  auto mission = std::make_shared<Menu::Race::CompainGPM>();
  mission->compaignId = 1;
  mission->compaignLevel = 2;
  Race(mission);
  auto* m = Manager();
  auto* ui = Ui<Gameplay::UIGameplayManagerCompaign>();
  ui->prepareStartWindow->ClickNext();
  ASSERT_TRUE(Until([&] { return m->isRaceActive; }, 6));
  // The car has not crossed the line, so running dry ends the race here, unlike in the test above.
  m->UserFuelEnd();
  EXPECT_FALSE(m->isRaceActive);
  m->SurrendedFuelEnd();
  // No frame runs between the surrender and this check: the window has to open within the call.
  EXPECT_TRUE(ui->finishWindow->GetGameObject()->ActiveSelf());
  const RaceFinish& f = CrossSceneData::GetFromGameplayData()->GetRaceFinish();
  EXPECT_TRUE(f.isFuelEnd);
  // A car that never finished is recorded in place 4 with time 0, even though this race has no
  // opponents.
  EXPECT_EQ(f.rankFinish, 4);
  EXPECT_EQ(f.secontFinish, 0);
}

TEST_F(RaceModes, PlaybackGoesAtOnceAndSendsNothing) {
  RaceWithoutRequest(std::make_shared<Menu::Race::CompainGPM>(Menu::GameplayModType::BotPlayback), false);
  auto* m = dynamic_cast<Gameplay::GameplayManagerBotsPlayback*>(Manager());
  ASSERT_NE(m, nullptr);
  // Nobody clicked through a preparation window; the playback is running as soon as the scene is
  // up.
  EXPECT_TRUE(m->isRaceActive);
  ASSERT_EQ(m->listCarControllers.size(), 1u);
  const float x0 = m->listCarControllers[0]->GetTransform().Position().x;
  Frames(50);
  EXPECT_GT(m->listCarControllers[0]->GetTransform().Position().x, x0 + 5) << "the recorded run replays";
  // Nothing at all was sent, neither a start request nor a track download, since the run came with
  // the record.
  EXPECT_TRUE(web->sent.empty());

  // The display comes from its own template and follows the watched car: the run's 10 units a
  // second are 36 km/h in first gear, the strip's slider has left the start.
  auto* ui = dynamic_cast<Gameplay::UIGameplayManagerCompaign*>(m->UIManagerBase());
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->GetGameObject()->Name(), "UICompaign(Clone)");
  ASSERT_TRUE(ui->bottomPanel && ui->bottomPanel->speedTxt && ui->bottomPanel->numTrans && ui->bottomPanel->timerTxt);
  const int speed = std::stoi(ui->bottomPanel->speedTxt->GetText());
  EXPECT_NEAR(speed, 36, 3);
  // The gear is the one the car's own table gives that speed (its first gear tops out far below).
  const auto* data = m->listCarControllers[0]->GetGameObject()->GetComponent<CarData>();
  ASSERT_NE(data, nullptr);
  size_t gear = 0;
  // Stops at the first gear whose top speed reaches the shown speed, or at the last gear, which
  // keeps the index inside the table. The display counts from 1, hence gear + 1 below.
  while (gear + 1 < data->transmissions.size() && data->transmissions[gear].maxSpeed < static_cast<float>(speed))
    ++gear;
  // If first gear covered this speed, a display stuck at its start would pass the next check.
  EXPECT_GT(gear, 0u);
  EXPECT_EQ(ui->bottomPanel->numTrans->GetText(), std::to_string(gear + 1));
  ASSERT_TRUE(ui->mapProgress && ui->mapProgress->UserSlider());
  EXPECT_GT(ui->mapProgress->UserSlider()->Value(), 0.f);
  // Across the line, the clock stops at the car's time.
  const int id = m->listCarControllers[0]->idCar;
  Cross(id);
  const int32_t finish = m->Entry(id)->timeFinish;
  // The clock would have moved on during these 30 frames if it were still running. The finish time
  // is in milliseconds and the text is made from seconds.
  Frames(30);
  EXPECT_EQ(ui->bottomPanel->timerTxt->GetText(), Gameplay::RaceText::General(finish / 1000.f));
}

}  // namespace
