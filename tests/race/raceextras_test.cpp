// The race display's extras on a race manager that loads no map: the dials' needles and the
// start-boost decoration as the dashboard template builds them, the track progress strip with
// its markers, slider and progress reports, and the feat pop-ups of the player's car with their
// two slots.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "car/CarController.h"
#include "core/AnalyticBase.h"
#include "core/Analytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "race/hud/Dashboard.h"
#include "race/hud/DashboardNeedles.h"
#include "race/hud/MapProgress.h"
#include "race/hud/UIGameplayManager.h"
#include "race/managers/Achivments.h"
#include "race/managers/GameplayManagerBase.h"

namespace {

using Gameplay::CarStatus;
constexpr double kFrame = 1.0 / 50.0;

class NoMapManager : public Gameplay::GameplayManagerBase {
 public:
  void CarFinish(CarStatus&) override {}
  Gameplay::UIGameplayManagerBase* InstanceUiManager() override {
    return GetGameObject()->AddComponent<Gameplay::UIGameplayManagerCompaign>();
  }
  void InitGame() override {}
  void Stage4FinalGame() override {}
};

class Recorder : public AnalyticBase {
 public:
  std::vector<std::string> keys;
  void KeyEvent(const std::string& key) override { keys.push_back(key); }
};

class RaceExtras : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = [] {
      RegisterGameComponents();
      return true;
    }();
    (void)registered;
    engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
    rt = std::make_unique<engine::Runtime>();
  }
  void TearDown() override { engine::Time::SetTimeScale(1); }

  /// The campaign's display on a manager whose leaderboard holds the player and rivals.
  Gameplay::UIGameplayManagerCompaign* Build(int rivals) {
    auto* canvasObj = engine::GameObject::Create("ScreenCanv");
    canvasObj->AddComponent<engine::RectTransform>();
    canvasObj->AddComponent<engine::Canvas>();
    manager = engine::GameObject::Create("Gameplay")->AddComponent<NoMapManager>();
    manager->SetUiScreenCanvParent(canvasObj);
    for (int i = 0; i <= rivals; ++i) {
      CarStatus st;
      st.idCar = i == 0 ? 1 : 100 + i;
      st.isUser = i == 0;
      manager->mapCarsLiderboard.emplace_back(st.idCar, st);
    }
    Frames(1);
    return dynamic_cast<Gameplay::UIGameplayManagerCompaign*>(manager->UIManagerBase());
  }
  void Frames(int n) { rt->RunFrames(n, kFrame); }

  std::unique_ptr<engine::Runtime> rt;
  NoMapManager* manager = nullptr;
};

bool Shown(const engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }
float Angle(const engine::Component* c) { return c->GetTransform().LocalRotation(); }

// ---------------------------------------------------------------- needles

TEST_F(RaceExtras, TheDashboardTemplateGivesThreeNeedlesThatTurnBetweenTheirAngles) {
  auto* panel = Build(1)->bottomPanel.Get();
  ASSERT_TRUE(panel->tachometer && panel->speedmeter && panel->fuelmeter && panel->rpmBoostAnimation &&
              panel->greenZomeTachometer);
  for (RPMRotateUi* needle : {panel->tachometer.Get(), panel->speedmeter.Get(), panel->fuelmeter.Get()}) {
    const float s = needle->startFinishDegreeRotation.x, e = needle->startFinishDegreeRotation.y;
    EXPECT_FLOAT_EQ(needle->GetDeltaDegree(), e - s);
    struct Case {
      float v, degrees;
    } cases[] = {{0, s}, {1, e}, {0.5f, (s + e) / 2}, {0.25f, s + (e - s) / 4}};
    for (const Case& c : cases) {
      needle->SetValue(c.v);
      EXPECT_FLOAT_EQ(needle->GetCurrValue(), c.degrees) << c.v;
      EXPECT_FLOAT_EQ(
          Angle(needle->GetTransform().Find("Needle")->GetGameObject()->GetComponent<engine::RectTransform>()),
          c.degrees)
          << c.v;
    }
    // A value that is not a number leaves the needle where it stands.
    needle->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(needle->GetCurrValue(), s + (e - s) / 4);
  }
}

TEST_F(RaceExtras, TheBoostMarkersSweepOntoTheZoneAndTheShadowTakesTheVerdictsColour) {
  auto* panel = Build(1)->bottomPanel.Get();
  RPMRotateUi* tacho = panel->tachometer.Get();
  RPMBoostAnimation* boost = panel->rpmBoostAnimation.Get();
  const float s = tacho->startFinishDegreeRotation.x, d = tacho->GetDeltaDegree();
  panel->SetRPMBoostZoneMinMaxValue(0.6f, 0.8f);
  // Set up: the markers on the zone's edges, hidden with the arc.
  EXPECT_FLOAT_EQ(boost->MarkerAngle(0), s + 0.6f * d);
  EXPECT_FLOAT_EQ(boost->MarkerAngle(1), s + 0.8f * d);
  EXPECT_FALSE(Shown(panel->greenZomeTachometer.Get()));
  EXPECT_FLOAT_EQ(Angle(panel->greenZomeTachometer.Get()), s + 0.6f * d);

  // The countdown: shown, and the markers come in from the dial's ends.
  manager->actionStage2.Invoke();
  EXPECT_TRUE(boost->IsActive());
  EXPECT_TRUE(Shown(panel->greenZomeTachometer.Get()));
  Frames(1);
  EXPECT_NEAR(boost->MarkerAngle(0), s, 8.f);
  EXPECT_NEAR(boost->MarkerAngle(1), s + d, 8.f);
  Frames(150);
  EXPECT_FLOAT_EQ(boost->MarkerAngle(0), s + 0.6f * d);
  EXPECT_FLOAT_EQ(boost->MarkerAngle(1), s + 0.8f * d);

  // The go signal's verdict: the shadow at the needle in the verdict's colour; a verdict outside
  // the three keeps the last colour.
  struct Case {
    int mode;
    engine::Color colour;
  } cases[] = {{1, {0, 1, 0, 1}}, {3, {0, 1, 0, 1}}, {2, {1, 235.f / 255, 4.f / 255, 1}}, {0, {0.5f, 0.5f, 0.5f, 1}}};
  for (const Case& c : cases) {
    tacho->SetValue(0.7f);
    panel->CarBoostDetect(c.mode);
    EXPECT_EQ(boost->ShadowColor(), c.colour) << c.mode;
    EXPECT_TRUE(boost->IsShadowActive()) << c.mode;
    EXPECT_FALSE(Shown(panel->greenZomeTachometer.Get())) << c.mode;
  }
  // The shadow fades and the decoration stops once it is gone.
  for (int i = 0; i < 600 && boost->IsActive(); ++i) Frames(1);
  EXPECT_FALSE(boost->IsActive());
  EXPECT_FALSE(boost->IsShadowActive());
}

// ---------------------------------------------------------------- progress strip

TEST(MapProgressPercent, TracksWithoutALengthLeaveEveryoneAtTheStart) {
  struct Case {
    float pos, start, finish, percent;
  } cases[] = {
      {50, 0, 100, 50},   {150, 0, 100, 100},  // past the finish: held at 100
      {-10, 0, 100, -10},                      // behind the start: below 0
      {30, 10, 110, 20},  {5, 5, 5, 0},        // no length
      {5, 10, 5, 0},                           // a finish before the start
      {5, 0, -1, 0},                           // no finish line
      {-30, -40, 60, 50},                      // |60| - |-40| = 20 units of track
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Gameplay::MapProgress::ProgressPercent(c.pos, c.start, c.finish), c.percent)
        << c.pos << " on " << c.start << ".." << c.finish;
}

TEST_F(RaceExtras, TheStripShowsAMarkerForEachRacerAndMovesThemWithTheirPositions) {
  auto* strip = Build(2)->mapProgress.Get();
  ASSERT_NE(strip, nullptr);
  ASSERT_GE(strip->MarkerCount(), 4u);
  strip->SetProgressLiderbordActive(true);
  for (size_t i = 0; i < strip->MarkerCount(); ++i) EXPECT_EQ(Shown(strip->Marker(i)), i < 3) << i;
  strip->SetProgressLiderbordActive(false);
  for (size_t i = 0; i < strip->MarkerCount(); ++i) EXPECT_FALSE(Shown(strip->Marker(i))) << i;
  EXPECT_FALSE(Shown(strip->UserSlider()));

  Gameplay::CarsLiderboard board = manager->mapCarsLiderboard;
  board[0].second.currPosOnLine = 50;
  board[1].second.currPosOnLine = -25;
  board[2].second.currPosOnLine = 300;
  strip->UpdateMarkers(board, 0, 100);
  auto x = [&](size_t i) { return strip->Marker(i)->GetRectTransform()->AnchoredPosition().x; };
  EXPECT_FLOAT_EQ(x(0), 0);
  EXPECT_FLOAT_EQ(x(1), -25 * 7.68f - 384);
  EXPECT_FLOAT_EQ(x(2), 384);
  EXPECT_FLOAT_EQ(strip->UserSlider()->Value(), 50);
  EXPECT_EQ(strip->GetCurrentProgressUser(), 100) << "the last racer's value";

  // More racers than markers: the extra ones are skipped, the others still move.
  while (board.size() <= strip->MarkerCount() + 2) board.push_back(board[1]);
  board[0].second.currPosOnLine = 75;
  strip->UpdateMarkers(board, 0, 100);
  EXPECT_FLOAT_EQ(x(0), 0.75f * 768 - 384);
}

TEST_F(RaceExtras, TheRoutineRunsFromStageOneAndUpdatesOnceMoreAfterTheEnd) {
  auto* strip = Build(1)->mapProgress.Get();
  manager->actionStage1.Invoke();
  EXPECT_TRUE(strip->IsWork());
  Frames(3);
  // No map: no track length, so everyone stays at the start.
  EXPECT_FLOAT_EQ(strip->Marker(0)->GetRectTransform()->AnchoredPosition().x, -384);
  manager->actionFinishGame.Invoke();
  EXPECT_FALSE(strip->IsWork());
  Frames(1);
  manager->mapCarsLiderboard[0].second.currPosOnLine = 10;
  Frames(3);
  EXPECT_FLOAT_EQ(strip->Marker(0)->GetRectTransform()->AnchoredPosition().x, -384) << "the routine has ended";
}

TEST_F(RaceExtras, AStepOfTwoReportsTheTutorialProgressAtThreeSixNine) {
  auto* analytics = engine::GameObject::Create("Core")->AddComponent<Menu::Analytics>();
  analytics->Init();
  auto recorder = std::make_shared<Recorder>();
  analytics->analiticBase = recorder;
  auto* canvasObj = engine::GameObject::Create("Canvas");
  canvasObj->AddComponent<engine::RectTransform>();
  canvasObj->AddComponent<engine::Canvas>();
  auto* strip = engine::Templates::Instantiate("race/ScreenItems/MapProgress", &canvasObj->GetTransform())
                    ->GetComponent<Gameplay::MapProgress>();
  strip->Init(nullptr, 2);
  Gameplay::CarsLiderboard board(1);
  board[0].second.isUser = true;
  for (int tenth = 0; tenth <= 1000; ++tenth) {
    board[0].second.currPosOnLine = tenth / 10.f;
    strip->UpdateMarkers(board, 0, 100);
  }
  std::vector<std::string> expect;
  for (int p = 3; p <= 99; p += 3) expect.push_back(Gameplay::MapProgress::ProgressEventKey(p));
  EXPECT_EQ(recorder->keys, expect);
  EXPECT_EQ(expect.front(), "loader6_hardtutor_progress-003");
  // With a step of 100 nothing is ever reported.
  recorder->keys.clear();
  strip->Init(nullptr, 100);
  for (int p = 0; p <= 100; ++p) {
    board[0].second.currPosOnLine = static_cast<float>(p);
    strip->UpdateMarkers(board, 0, 100);
  }
  EXPECT_TRUE(recorder->keys.empty());
}

// ---------------------------------------------------------------- feats

class Feats : public RaceExtras {
 public:
  void SetUp() override {
    RaceExtras::SetUp();
    Make();
  }
  /// A display and the player's car with its feats (after the scene's objects have gone).
  void Make() {
    for (auto* root : rt->Scenes().ActiveScene().RootObjects()) engine::GameObject::DestroyImmediate(root);
    Build(1);
    car = engine::GameObject::Create("Car")->AddComponent<CarController>();
    feats = car->GetGameObject()->AddComponent<Gameplay::Achivments>();
    feats->Init(manager, car);
    ASSERT_EQ(feats->Slots().size(), 2u);
    ASSERT_TRUE(feats->Slots()[0] && feats->Slots()[1]);
  }
  /// Both wheels off the ground from now on (long enough to count as in the air), or down.
  void Air(bool up) {
    const float t = up ? static_cast<float>(engine::Time::GameTime()) - 0.25f : -1.f;
    car->wheelCollisionTime = {t, t};
  }
  void OneWheel(bool up) { car->wheelCollisionTime = {-1, up ? static_cast<float>(engine::Time::GameTime()) : -1.f}; }
  Gameplay::AchiveTitle* Slot(int i) const { return feats->Slots()[static_cast<size_t>(i)].Get(); }
  bool AnyBusy() const { return Slot(0)->IsBusy() || Slot(1)->IsBusy(); }

  CarController* car = nullptr;
  Gameplay::Achivments* feats = nullptr;
};

TEST_F(Feats, AJumpOfMoreThanASecondShowsAirWithACountOfFourPerSecond) {
  EXPECT_FALSE(AnyBusy()) << "the slots start hidden";
  Air(true);
  Frames(45);  // 0.9 s in the air
  Air(false);
  Frames(5);
  EXPECT_FALSE(AnyBusy()) << "a flight of a second or less shows nothing";

  Slot(0)->SetCount("old");
  Air(true);
  int frames = 0;
  while (!Slot(0)->IsBusy() && frames < 100) {
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 50);
  EXPECT_LE(frames, 52);
  EXPECT_EQ(Slot(0)->Title(), "Air!");
  EXPECT_EQ(Slot(0)->Count(), "old") << "the first frame keeps the slot's count";
  Frames(1);
  EXPECT_EQ(Slot(0)->Count(), "+1");
  Frames(25);  // half a second more: 1 + 0.52 x 4
  EXPECT_EQ(Slot(0)->Count(), "+3");
  // Landed: the pop-up closes 0.5 s later, and its close animation frees the slot.
  Air(false);
  Frames(20);
  EXPECT_TRUE(Slot(0)->IsBusy());
  Frames(30);
  EXPECT_FALSE(Slot(0)->IsBusy());
  // A later jump fires again.
  Air(true);
  Frames(60);
  EXPECT_TRUE(Slot(0)->IsBusy());
}

TEST_F(Feats, ARideOnOneWheelCountsTwoPerSecond) {
  OneWheel(true);
  Frames(52);
  ASSERT_TRUE(Slot(0)->IsBusy());
  EXPECT_EQ(Slot(0)->Title(), "Wow one wheel!");
  Frames(51);  // a second more: 1 + 2
  EXPECT_EQ(Slot(0)->Count(), "+3");
}

TEST_F(Feats, StoppedWatchersAndBusySlotsStaySilentForTheRestOfTheRace) {
  struct Case {
    const char* what;
    std::function<void(Feats&)> before;
  } cases[] = {
      {"a tip-over reset", [](Feats& f) { f.car->onUserCarDie.Invoke(); }},
      {"the finish", [](Feats& f) { f.car->onCarFinished.Invoke(); }},
      {"the fuel end", [](Feats& f) { f.car->onUserFuelEnd.Invoke(); }},
      {"both slots busy",
       [](Feats& f) {
         f.Slot(0)->Active();
         f.Slot(1)->Active();
       }},
  };
  for (const Case& c : cases) {
    Make();
    c.before(*this);
    Air(true);
    Frames(60);
    for (int i = 0; i < 2; ++i) Slot(i)->Off();
    Frames(60);
    EXPECT_FALSE(AnyBusy()) << c.what;
    Air(false);
    Frames(5);
    Air(true);
    Frames(60);
    EXPECT_FALSE(AnyBusy()) << c.what << ": silent for the rest of the race";
  }
}

TEST_F(Feats, AStopEndsARunningPopupAndTheBoostPopupClosesAfterASecond) {
  Air(true);
  Frames(60);
  ASSERT_TRUE(Slot(0)->IsBusy());
  car->onUserCarDie.Invoke();
  Frames(20);
  EXPECT_FALSE(Slot(0)->IsBusy()) << "closed by the stop";

  // The boost pop-up takes the first free slot even after the stop, and closes 1 s later.
  auto& boost = *feats->Watchers()[0];
  Slot(0)->Active();
  boost.Execute();
  EXPECT_TRUE(Slot(1)->IsBusy());
  EXPECT_EQ(Slot(1)->Title(), "Boost success!");
  EXPECT_EQ(Slot(1)->Count(), "+1");
  Frames(45);
  EXPECT_TRUE(Slot(1)->IsBusy());
  Frames(25);
  EXPECT_FALSE(Slot(1)->IsBusy());
}

}  // namespace
