// The tutorial race: the start step builds the race on a drawn sand car, the line-up window
// starts or leaves it once, and the balancing coach freezes and releases the player's car.
#include <gtest/gtest.h>

#include <cmath>

#include "car/CarController.h"
#include "car/CarSettingsUpgrade.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "race/hud/UIGameplayManager.h"
#include "race/managers/BalancingTutorial.h"
#include "race/managers/GameplayManagerModes.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/RaduderaGPM.h"
#include "race/windows/RaceWItem.h"
#include "race/windows/TutorPrepareStartWindow.h"
#include "support/race/RaceFixture.h"
#include "tutorial/RaceStartRadudera.h"

namespace {

using Menu::Tutorial::Radudera::RaceStartRadudera;

class TutorialRace : public racetest::RaceFixture {
 protected:
  Gameplay::GameplayManagerTutorial* Manager() const {
    for (auto* root : rt->Scenes().ActiveScene().RootObjects())
      if (auto* s = root->GetComponent<GameplayService>())
        return dynamic_cast<Gameplay::GameplayManagerTutorial*>(s->manager.Get());
    return nullptr;
  }
  /// Builds the tutorial race with the start step (draw n) and loads the race scene.
  RaceStartRadudera* StartRace(int n) {
    RaceStartRadudera::SetRandomSource([n](int, int) { return n; });
    auto* step = engine::GameObject::Create("RaceStart")->AddComponent<RaceStartRadudera>();
    step->Click();
    rt->Scenes().LoadSceneAsync(2);
    EXPECT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 2 && Manager(); }, 20));
    Frames(3);
    return step;
  }
  /// Moves the car's body and both wheels, at rest, by (dx, dy).
  static void Move(CarController& car, float dx, float dy) {
    for (engine::Rigidbody2D* b : {car.rdBody.Get(), car.FrontWheelBody(), car.RearWheelBody()})
      if (b) {
        b->SetPosition({b->Position().x + dx, b->Position().y + dy});
        b->SetVelocity({0, 0});
      }
  }
  /// Up (the car leaves the ground) or back down.
  static void Lift(CarController& car, float dy) { Move(car, 0, dy); }
  /// The line-up's start, then the count-down until the race goes (the coach starts watching).
  void Go() {
    auto* ui = dynamic_cast<Gameplay::UIManagerTutorial*>(Manager()->UIManagerBase());
    ui->prepareStartWindow->ClickNext();
    ASSERT_TRUE(Until([&] { return !Coach()->IsStopped(); }, 10));
  }
  Gameplay::BalancingTutorial* Coach() const { return Manager() ? Manager()->balancingTutorial.Get() : nullptr; }
};

TEST_F(TutorialRace, TheDrawnCarIsASandCarOnMap5000WithoutOpponents) {
  for (int n = 1; n <= 6; ++n) {
    RaceStartRadudera::SetRandomSource([n](int lo, int hi) {
      EXPECT_EQ(lo, 1);
      EXPECT_EQ(hi, 6);
      return n;
    });
    RaceStartRadudera step;
    step.Click();
    auto* record = CrossSceneData::GetCrossGameplayData();
    ASSERT_NE(record, nullptr);
    const int id = n * 1000 + 5;
    EXPECT_EQ(record->GetRaceFinish().carID, id) << "the leave button's result names the player's car";
    EXPECT_EQ(record->GetRaceInfo().mapID, 5000);
    EXPECT_EQ(record->GetRaceInfo().mapName, "Map_Sand_01");
    EXPECT_EQ(record->GetRaceInfo().userCarId, id);
    ASSERT_EQ(record->GetRaceInfo().carSettingsUpgrades.size(), 1u) << "no opponents";
    EXPECT_TRUE(record->GetRaceInfo().carSettingsUpgrades[0]->isUser);
    ASSERT_NE(step.raduderaGPM, nullptr);
    EXPECT_EQ(step.raduderaGPM->GetMission().carTypeAccept, Menu::CarType::Sand);
    CrossSceneData::DeleteCrossGameplayData();
  }
}

TEST_F(TutorialRace, TheLineUpStartsOrLeavesOnce) {
  StartRace(2);
  auto* ui = dynamic_cast<Gameplay::UIManagerTutorial*>(Manager()->UIManagerBase());
  ASSERT_NE(ui, nullptr);
  auto* w = ui->prepareStartWindow.Get();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->GetGameObject()->ActiveSelf());
  ASSERT_FALSE(w->listItems.empty());
  EXPECT_TRUE(w->listItems[0]->GetGameObject()->ActiveSelf()) << "the player's row";
  for (size_t i = 1; i < w->listItems.size(); ++i) EXPECT_FALSE(w->listItems[i]->GetGameObject()->ActiveSelf());
  // Leave, then a second press of either button does nothing.
  w->ToMenu();
  EXPECT_EQ(CrossSceneData::GetFromGameplayData()->GetRaceFinish().rankFinish, 4);
  EXPECT_TRUE(CrossSceneData::GetFromGameplayData()->GetRaceFinish().isExit);
  CrossSceneData::GetFromGameplayData()->GetRaceFinish().rankFinish = 0;
  w->ToMenu();
  w->ClickNext();
  EXPECT_EQ(
      CrossSceneData::GetFromGameplayData() ? CrossSceneData::GetFromGameplayData()->GetRaceFinish().rankFinish : 0, 0);
}

TEST_F(TutorialRace, TheLineUpPutsThePlayerFirstWhereverTheTableHasIt) {
  StartRace(1);
  auto* ui = dynamic_cast<Gameplay::UIManagerTutorial*>(Manager()->UIManagerBase());
  auto* w = ui->prepareStartWindow.Get();
  Gameplay::CarsLiderboard board;
  Gameplay::CarStatus other, me, third;
  other.nikName = "Other";
  me.nikName = "Me";
  me.isUser = true;
  third.nikName = "Third";
  // The table holds more cars than the window has rows: the extra car is skipped, not drawn.
  board.emplace_back(-1, other);
  board.emplace_back(1005, me);
  for (int i = 0; i < 4; ++i) board.emplace_back(-10 - i, third);
  w->Open(board);
  EXPECT_EQ(w->listItems[0]->NameText(), "Me");
  EXPECT_EQ(w->listItems[1]->NameText(), "Other");
  EXPECT_EQ(w->listItems[2]->NameText(), "Third");
}

struct Tilt {
  const char* name;
  float degrees;
  bool inAir;
  bool freezes;
  bool gasHint;  // when frozen: the pedal that rights it
  float along;   // share of the track covered (the preview shows only below 90 %)
  bool preview;
};

TEST_F(TutorialRace, TheCoachFreezesAirborneTiltsBeyondSixtyAndReleasesNearLevel) {
  const Tilt cases[] = {{"+61 in the air", 61, true, true, false, 0, true},
                        {"-65 in the air", -65, true, true, true, 0, true},
                        {"80 on the ground", 80, false, false, false, 0, false},
                        {"+59 in the air", 59, true, false, false, 0, false},
                        {"-65 in the air at 95 %", -65, true, true, true, 0.955f, false}};
  StartRace(3);
  auto* coach = Coach();
  ASSERT_NE(coach, nullptr);
  auto* car = Manager()->carControllerUser.Get();
  ASSERT_NE(car, nullptr);
  auto* body = car->rdBody.Get();
  ASSERT_NE(body, nullptr);
  const float defaultStep = engine::Time::FixedDeltaTime();
  auto* ui = dynamic_cast<Gameplay::UIManagerTutorial*>(Manager()->UIManagerBase());
  ASSERT_NE(ui, nullptr);
  auto* preview = ui->balancingPreview.Get();
  ASSERT_NE(preview, nullptr);
  const float start = Manager()->GetStartLine(), length = Manager()->GetFinishLine() - start;
  ASSERT_GT(length, 0);
  const float home = body->Position().x;
  Go();
  for (const Tilt& c : cases) {
    SCOPED_TRACE(c.name);
    preview->SetActive(false);
    const float shift = c.along > 0 ? start + c.along * length - home : 0.f;
    Move(*car, shift, 0);
    Frames(2);  // the progress strip reads the new place
    if (c.along > 0) {
      EXPECT_EQ(ui->MapProgress(), 95);
    }
    // High above the track the car is in the air; on the track it stands on its wheels.
    const float lift = c.inAir ? 40.f : 0.f;
    Lift(*car, lift);
    body->SetRotation(c.degrees);
    body->SetAngularVelocity(0);
    for (int i = 0; i < 30 && !coach->IsFrozen(); ++i) {
      Frames(1);
      body->SetRotation(c.degrees);
      if (!c.inAir) body->SetVelocity({0, 0});
    }
    EXPECT_EQ(coach->IsFrozen(), c.freezes);
    EXPECT_EQ(preview->ActiveSelf(), c.preview);
    if (c.freezes) {
      EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
      EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), defaultStep * 0.1f);
      EXPECT_FLOAT_EQ(car->frontWheel->Suspension().frequency, 10.f);
      EXPECT_FLOAT_EQ(car->frontWheel->Suspension().dampingRatio, coach->SavedFront().dampingRatio);
      EXPECT_NE(coach->SavedFront().frequency, 10.f);
      EXPECT_FLOAT_EQ(car->rearWheel->Suspension().frequency, 10.f);
      // A wheel's spring curve writing its joint (as on the ground) does not undo the freeze.
      auto soft = car->frontWheel->Suspension();
      soft.frequency = 3.f;
      car->frontWheel->SetSuspension(soft);
      Frames(1);
      EXPECT_FLOAT_EQ(car->frontWheel->Suspension().frequency, 10.f);
      EXPECT_EQ(coach->IsGasHintShown(), c.gasHint);
      EXPECT_EQ(coach->IsBrakeHintShown(), !c.gasHint);
      // The pedal that rights the car turns it at 400 degrees a game second.
      const float before = coach->Tilt();
      const double t0 = engine::Time::FixedTime();
      if (c.gasHint) coach->GazPress(true);
      else coach->BreakPress(true);
      Frames(5);
      const float turned = coach->Tilt() - before;
      const float expected = static_cast<float>((engine::Time::FixedTime() - t0) * 400.0) * (c.gasHint ? 1.f : -1.f);
      EXPECT_NEAR(turned, expected, std::abs(expected) * 0.25f + 0.5f);
      coach->GazPress(false);
      coach->BreakPress(false);
      // Near level: everything back.
      body->SetRotation(c.degrees > 0 ? 19.f : -19.f);
      Frames(1);
      EXPECT_FALSE(coach->IsFrozen());
      EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
      EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), defaultStep);
      EXPECT_FLOAT_EQ(car->frontWheel->Suspension().frequency, coach->SavedFront().frequency);
      EXPECT_FLOAT_EQ(car->rearWheel->Suspension().frequency, coach->SavedRear().frequency);
      EXPECT_FALSE(coach->IsGasHintShown());
      EXPECT_FALSE(coach->IsBrakeHintShown());
    }
    Lift(*car, -lift);
    Move(*car, -shift, 0);
    body->SetRotation(0);
    Frames(15);
  }
}

TEST_F(TutorialRace, FinishingOrLeavingWhileFrozenRestoresTheWorld) {
  StartRace(4);
  auto* coach = Coach();
  auto* car = Manager()->carControllerUser.Get();
  auto* body = car->rdBody.Get();
  const float defaultStep = engine::Time::FixedDeltaTime();
  Go();
  Lift(*car, 40);
  for (int i = 0; i < 30 && !coach->IsFrozen(); ++i) {
    body->SetRotation(70);
    Frames(1);
  }
  ASSERT_TRUE(coach->IsFrozen());
  car->onCarFinished.Invoke();
  EXPECT_TRUE(coach->IsStopped());
  EXPECT_FALSE(coach->IsFrozen());
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), defaultStep);
  EXPECT_FLOAT_EQ(car->frontWheel->Suspension().frequency, coach->SavedFront().frequency);
  EXPECT_FALSE(coach->IsBrakeHintShown());

  // Frozen again, then the race scene is left: the menu does not run slowed.
  coach->OnStartRace();
  for (int i = 0; i < 30 && !coach->IsFrozen(); ++i) {
    body->SetRotation(70);
    Frames(1);
  }
  ASSERT_TRUE(coach->IsFrozen());
  rt->Scenes().LoadSceneAsync(1);
  ASSERT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 1; }, 20));
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), defaultStep);
}

TEST_F(TutorialRace, TheGasHintWaitsForTheFirstPressAfterTheStart) {
  StartRace(5);
  auto* coach = Coach();
  coach->OnPrepareStart();
  EXPECT_TRUE(coach->IsGasHintShown());
  coach->GazPress(true);  // during the count-down
  coach->GazPress(false);
  EXPECT_TRUE(coach->IsGasHintShown());
  coach->OnStartRace();
  coach->GazPress(true);
  EXPECT_FALSE(coach->IsGasHintShown());
}

}  // namespace
