// The car on a real map, headless on the virtual clock: driving to the finish, gears, start boost
// and turbo, fuel, tipping over, air time and the recording of the run.
#include <gtest/gtest.h>

#include "car/CarBehaviourRecord.h"
#include "car/Engine.h"
#include "car/Rotate.h"
#include "car/Wheel.h"
#include "engine/core/Json.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/car/CarTestWorld.h"

namespace {

using cartest::World;

struct Race {
  World w;
  CarController* car = nullptr;
  explicit Race(const std::string& carName = "Car_Hill01", float motor = 0.5f, const std::string& map = "Map_Hills_01")
      : w(map) {
    car = w.host->SpawnPlayer(carName, motor);
    w.Frames(30);  // settle on the start line
  }
  Engine& engine() { return *car->engine; }
};

TEST(CarDrive, DrivesThroughItsGearsOverTheHillsToTheFinish) {
  Race r;
  ASSERT_NE(r.car, nullptr);
  // Held during the countdown: the car drives off at the go signal.
  r.w.host->gazActionPress.Invoke(true);
  r.w.host->Go();
  int maxGear = 0;
  float lastX = -1e9f;
  bool reportedEveryFrame = true;
  bool finished = r.w.Until(
      [&] {
        maxGear = std::max(maxGear, r.car->carData->numTransmission.Current());
        if (r.w.host->finishTimes.empty()) {
          reportedEveryFrame &= r.w.host->playerFrontX >= lastX - 5;  // position follows the car
          lastX = r.w.host->playerFrontX;
        }
        return !r.w.host->finishTimes.empty() && !r.car->GetGameObject()->GetComponent<CarBehaviourRecord>()->isActive;
      },
      180);
  ASSERT_TRUE(finished) << r.w.host->finishTimes.size() << " " << r.w.host->playerFrontX;
  EXPECT_TRUE(reportedEveryFrame);
  int ms = r.w.host->finishTimes[0].second;
  EXPECT_GT(ms, 40000);  // a good run of the 1 km map takes about a minute
  EXPECT_LT(ms, 80000);
  EXPECT_GE(maxGear, 3);
  EXPECT_LT(r.car->carData->fuel.Current(), r.car->carData->fuel.Base());
  EXPECT_FALSE(r.car->IsGo());  // the finish deactivated the car

  // Samples every 0.1 s of race time from 0, ending about 3 s after the finish.
  auto& samples = *r.w.host->playerUpgrade->botRout.carBehaviur;
  ASSERT_GT(samples.size(), 400u);
  EXPECT_EQ(samples.front().t, 0);
  for (size_t i = 1; i < samples.size(); ++i) {
    float step = samples[i].t - samples[i - 1].t;
    ASSERT_GT(step, 0.09f) << i;
    ASSERT_LT(step, 0.12f) << i;
  }
  EXPECT_NEAR(samples.back().t, ms / 1000.0 + 3.0, 0.2);
  // The press before the go signal is not recorded, and nothing changed after it.
  EXPECT_TRUE(r.w.host->playerUpgrade->botRout.carControl->empty());
}

TEST(CarDrive, EveryCarFinishesEveryMap) {
  const char* cars[] = {"Car_Ram01", "Car_Snow01", "Car_Hill01", "Car_Sport01", "Car_Sand01", "Car_Swamp01"};
  const char* maps[] = {"Map_Hills_01", "Map_Sand_01", "Map_Snow_01"};
  for (auto* map : maps)
    for (auto* name : cars) {
      Race r(name, 0, map);
      ASSERT_NE(r.car, nullptr) << name;
      r.w.host->Go();
      r.w.host->gazActionPress.Invoke(true);
      EXPECT_TRUE(r.w.Until([&] { return !r.w.host->finishTimes.empty(); }, 120)) << name << " on " << map;
    }
}

TEST(CarDrive, RecordsAtFrameTimeWhenFramesAreLong) {
  Race r;
  r.w.host->Go();
  r.w.rt->RunFrames(4, 0.25);
  auto& samples = *r.w.host->playerUpgrade->botRout.carBehaviur;
  ASSERT_EQ(samples.size(), 4u);  // never two samples in one frame
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_FLOAT_EQ(samples[i].t, 0.25f * static_cast<float>(i));
  r.w.host->gazActionPress.Invoke(true);
  r.w.host->breakActionPress.Invoke(true);
  auto& controls = *r.w.host->playerUpgrade->botRout.carControl;
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_TRUE(controls[1].forceDirForward && controls[1].forceDirBack);
}

TEST(CarDrive, GearChangesCompareTheTruncatedSpeed) {
  struct Case {
    const char* what;
    int index;
    float speed;
    bool brake;
    bool driving;
    int expect;
  } cases[] = {
      {"above the gear's top: up", 1, 46.f, false, true, 2},
      {"59.9 against 59.5: stays (59 is not above)", 2, 59.9f, false, true, 2},
      {"60.2 against 59.5: up", 2, 60.2f, false, true, 3},
      {"below the lower gear's top: down", 3, 40.f, false, true, 2},
      {"brake held: first gear", 3, 70.f, true, false, 0},
      {"last gear never shifts up", 4, 300.f, false, true, 4},
      {"coasting never shifts up", 1, 46.f, false, false, 1},
      {"coasting shifts down", 3, 40.f, false, false, 2},
  };
  std::vector<Engine::Trnasmission> gears(5);
  float tops[] = {25, 45, 59.5f, 80, 400};
  for (int i = 0; i < 5; ++i) gears[static_cast<size_t>(i)].maxSpeed = tops[i];
  for (auto& c : cases)
    EXPECT_EQ(Engine::ShiftedGear(gears, c.index, static_cast<int>(c.speed), c.brake, c.driving), c.expect) << c.what;

  // In a car: gas shifts up through the gears, the brake holds the first.
  Race r;
  r.w.host->Go();
  r.w.host->gazActionPress.Invoke(true);
  ASSERT_TRUE(r.w.Until([&] { return r.car->carData->numTransmission.Current() >= 2; }, 30));
  r.w.host->gazActionPress.Invoke(false);
  r.w.host->breakActionPress.Invoke(true);
  r.w.Frames(1);
  EXPECT_EQ(r.car->carData->numTransmission.Current(), 0);
}

/// A dashboard feed whose simulated pre-start needle stands still.
class NeedleAt : public engine::Component, public Gameplay::IDashboardFeed {
 public:
  float simulated = 0;
  float GetRPMSimulateCurrentPos() const override { return simulated; }
  float GetRPMCurrentPos() const override { return 0.f; }
};

TEST(CarDrive, StartBoostFollowsTheTachometerZone) {
  struct Case {
    float needle;
    int mode;
  } cases[] = {{0.1f, 0}, {0.7f, 1}, {0.9f, 2}, {0.62f, 2}};  // the zone's own start counts as above
  for (auto& c : cases) {
    Race r;
    auto* feed = r.car->GetGameObject()->AddComponent<NeedleAt>();
    feed->simulated = c.needle;
    r.car->uiParamsUpdater = feed;
    int raised = -1;
    r.car->onCarBoostedMod.Add([&](int m) { raised = m; });
    size_t gearsBefore = r.car->carData->transmissions.size();
    r.w.host->Go();
    EXPECT_EQ(raised, c.mode) << c.needle;
    auto& gears = r.car->carData->transmissions;
    ASSERT_EQ(gears.size(), gearsBefore + 1);
    EXPECT_EQ(gears[0].force, r.car->carData->transmissionsStart[static_cast<size_t>(c.mode)].force);
    EXPECT_EQ(r.car->IsBoostZone(), c.mode == 1);
    // The first up-shift drops the start gear and keeps index 0.
    r.w.host->gazActionPress.Invoke(true);
    ASSERT_TRUE(r.w.Until([&] { return gears.size() == gearsBefore; }, 10));
    EXPECT_EQ(r.car->carData->numTransmission.Current(), 0);
    EXPECT_FALSE(r.car->IsBoostZone());
  }
}

TEST(CarDrive, TurboBuildsUpAndFallsOffWithItsTimes) {
  // Turbo time over 0.5 s of gas at 50 steps a second, then 0.1 s off.
  float t = 0;
  for (int i = 0; i < 25; ++i) t = Engine::TurboTimeAfter(t, 0.02f, true, 1, 0.2f);
  EXPECT_NEAR(t, 0.5f, 1e-4f);
  for (int i = 0; i < 5; ++i) t = Engine::TurboTimeAfter(t, 0.02f, false, 1, 0.2f);
  EXPECT_NEAR(t, 0.0f, 1e-4f);
  EXPECT_EQ(Engine::TurboTimeAfter(0.99f, 0.02f, true, 1, 0.2f), 1.f);
  // In the last gear the turbo adds no force; the skill always does.
  Engine::Trnasmission gear;
  gear.force = 100;
  EXPECT_FLOAT_EQ(Engine::TransmissionForce(gear, true, 0.2f, 0), 100);
  EXPECT_FLOAT_EQ(Engine::TransmissionForce(gear, false, 0.2f, 0), 120);
  EXPECT_FLOAT_EQ(Engine::TransmissionForce(gear, false, 0.2f, 5), 125);

  // In a car whose template turns the turbo on, the gas builds it up once the start gear is gone.
  Race r;
  Engine& e = r.engine();
  e.Configure(engine::Json{{"isTurboOption", true}, {"turboCurve", engine::Json::parse("[[0, 0], [1, 1]]")}});
  EXPECT_TRUE(e.GetSettings().isTurboOption);
  r.w.host->Go();
  r.w.host->gazActionPress.Invoke(true);
  ASSERT_TRUE(r.w.Until([&] { return e.TurboEvaluateTime() > 0.2f; }, 20));
  r.w.host->gazActionPress.Invoke(false);
  ASSERT_TRUE(r.w.Until([&] { return e.TurboEvaluateTime() == 0; }, 1));
}

TEST(CarDrive, FuelBurnsWithTheEngineProgressAndEndsOnce) {
  struct Case {
    float motor;
    float perSecond;
  } cases[] = {{0, 0.5f}, {1, 1.0f}};
  for (auto& c : cases) {
    Race r("Car_Hill01", c.motor);
    r.w.host->Go();
    float before = r.car->carData->fuel.Current();
    r.w.Frames(120);  // 2 s
    EXPECT_NEAR(before - r.car->carData->fuel.Current(), 2 * c.perSecond, 0.02f) << c.motor;
  }
  Race r;
  int ends = 0;
  r.car->onUserFuelEnd.Add([&] { ++ends; });
  r.w.host->Go();
  r.w.host->gazActionPress.Invoke(true);
  r.car->carData->fuel.SetCurrent(0.005f);
  r.w.Frames(10);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(r.w.host->fuelEnded);
  EXPECT_EQ(r.car->carData->fuel.Current(), 0);
  EXPECT_FALSE(r.engine().LastInput().forceDirForward);  // the input released the gas
  r.w.host->gazActionPress.Invoke(true);                 // blocked for good
  EXPECT_FALSE(r.engine().LastInput().forceDirForward);
  r.w.Frames(10);
  EXPECT_EQ(ends, 1);
}

TEST(CarDrive, TipOverNeedsMoreThan120DegreesAndGroundAboveTheRoof) {
  struct Case {
    float rotation;
    float height;
    bool tips;
  } cases[] = {{120, 0.5f, false}, {121, 0.5f, true}, {-150, 1.0f, true}, {180, 8.0f, false}, {90, 0.5f, false}};
  for (auto& c : cases) {
    Race r;
    r.w.host->Go();
    engine::Vector2 p = r.car->rdBody->Position();
    r.car->rdBody->SetPosition({p.x, c.height});
    r.car->rdBody->SetRotation(c.rotation);
    r.car->DieChecked();
    EXPECT_EQ(r.car->IsDying(), c.tips) << c.rotation << " at " << c.height;
    EXPECT_EQ(r.car->IsGo(), !c.tips);
  }
}

TEST(CarDrive, TippedCarStandsUprightTwoHigherAfterOneSecond) {
  Race r;
  r.w.host->Go();
  int dies = 0;
  r.car->onUserCarDie.Add([&] { ++dies; });
  // Roll the car onto its roof on the flat start.
  r.car->rdBody->SetRotation(180);
  r.car->GetTransform().SetRotation(180);
  r.w.Until([&] { return r.car->IsDying(); }, 2);
  ASSERT_TRUE(r.car->IsDying());
  float yAtTip = r.car->GetTransform().Position().y;
  double tipTime = engine::Time::GameTime();
  r.w.Until([&] { return dies > 0; }, 3);
  EXPECT_EQ(dies, 1);
  EXPECT_NEAR(engine::Time::GameTime() - tipTime, 1.0, 0.05);
  EXPECT_NEAR(r.car->GetTransform().Rotation(), 0, 1e-3);
  EXPECT_NEAR(r.car->GetTransform().Position().y, yAtTip + 2, 0.2);
  EXPECT_TRUE(r.car->IsGo());
  EXPECT_EQ(r.car->carData->numTransmission.Current(), 0);
}

TEST(CarDrive, AirTimeOfTheWheels) {
  Race r;
  r.w.host->Go();
  double now = engine::Time::GameTime();
  struct Case {
    float rearLeftAgo, frontLeftAgo;  // <0: touching
    bool inAir, oneWheel;
  } cases[] = {
      {-1, -1, false, false},  {0.19f, 0.19f, false, true}, {0.25f, 0.25f, true, false},
      {-1, 0.5f, false, true}, {0.1f, -1, false, true},     {0.5f, -1, false, false},
  };
  for (auto& c : cases) {
    r.car->wheelCollisionTime = {c.rearLeftAgo < 0 ? -1.f : static_cast<float>(now - c.rearLeftAgo),
                                 c.frontLeftAgo < 0 ? -1.f : static_cast<float>(now - c.frontLeftAgo)};
    EXPECT_EQ(r.car->IsCarInAir(), c.inAir) << c.rearLeftAgo << "/" << c.frontLeftAgo;
    EXPECT_EQ(r.car->IsOneWheelInAir(), c.oneWheel) << c.rearLeftAgo << "/" << c.frontLeftAgo;
  }
  r.car->WheelCollisionEvent(1, 0);
  EXPECT_FLOAT_EQ(r.car->wheelCollisionTime.y, static_cast<float>(engine::Time::GameTime()));
  r.car->WheelCollisionEvent(1, 1);
  EXPECT_EQ(r.car->wheelCollisionTime.y, -1);
  r.car->WheelCollisionEvent(7, 0);  // unknown ids are ignored
}

TEST(CarDrive, MapFrictionFollowsTheCarClass) {
  struct Case {
    const char* car;
    const char* map;
    float coef0, coef2;
  } cases[] = {
      {"Car_Snow01", "Map_Snow_01", 0.5f, 0.5f},     // suited: the same in every gear
      {"Car_Ram01", "Map_Snow_01", 0.25f, 0.0625f},  // 0.5 * 0.5^(gear + 1)
      {"Car_Sand01", "Map_Sand_01", 0.75f, 0.75f},       {"Car_Sport01", "Map_Hills_01", 0.85f, 0.85f},
      {"Car_Swamp01", "Map_Hills_01", 0.425f, 0.10625f},
  };
  for (auto& c : cases) {
    Race r(c.car, 0, c.map);
    Engine& e = r.engine();
    EXPECT_FLOAT_EQ(Engine::FrictionCoef(e.CarFrictionCoef(), e.MapFrictionCoef(), 0), c.coef0)
        << c.car << " on " << c.map;
    EXPECT_FLOAT_EQ(Engine::FrictionCoef(e.CarFrictionCoef(), e.MapFrictionCoef(), 2), c.coef2)
        << c.car << " on " << c.map;
  }
}

// A pedal alone picks the driven axle when the car follows the pedal; both pedals or none leave
// the axles as they are. The two curve forces are truncated and read at the speed's magnitude.
TEST(CarDrive, DriveAxleFollowsThePedalAndTheCurveForcesAreWhole) {
  Race r;
  Engine& e = r.engine();
  struct Case {
    const char* what;
    bool right;
    int gas, brake;
    bool front, rear;
  } cases[] = {
      {"right, gas alone: front", true, 1, 0, true, false},
      {"right, brake alone: rear", true, 0, 1, false, true},
      {"reverse, gas alone: rear", false, 1, 0, false, true},
      {"reverse, brake alone: front", false, 0, 1, true, false},
  };
  for (const auto& c : cases) {
    e.Configure(c.right ? engine::Json{{"isChangeRight", true}} : engine::Json{{"isChangeReverse", true}});
    e.CheckChangeRightDriveMode(c.gas, c.brake);
    e.CheckChangeReverseDriveMode(c.gas, c.brake);
    EXPECT_EQ(e.IsFrontDrive(), c.front) << c.what;
    EXPECT_EQ(e.IsRearDrive(), c.rear) << c.what;
    // Both pedals, or none, keep the axles just chosen.
    for (int both : {0, 1}) {
      e.CheckChangeRightDriveMode(both, both);
      e.CheckChangeReverseDriveMode(both, both);
      EXPECT_EQ(e.IsFrontDrive(), c.front) << c.what << ", pedals " << both;
      EXPECT_EQ(e.IsRearDrive(), c.rear) << c.what << ", pedals " << both;
    }
  }
  // Straight lines: keys with the slope as both tangents.
  e.Configure({{"forceForce", {{0, 0, 0.5, 0.5}, {100, 50, 0.5, 0.5}}},
               {"forceJump", {{0, 10, 0.2, 0.2}, {100, 30, 0.2, 0.2}}}});
  EXPECT_FLOAT_EQ(e.GetWheelForse(45), 22);   // 22.5 truncated
  EXPECT_FLOAT_EQ(e.GetWheelForse(-45), 22);  // reversing reads the same speed
  EXPECT_FLOAT_EQ(e.GetJumpForse(54), 20);    // 20.8 truncated
  EXPECT_FLOAT_EQ(e.GetJumpForse(57), 21);    // 21.4 truncated
}

}  // namespace

namespace {

TEST(CarAir, RotationIsCappedNearTheLimitAndIdleWithBothPedals) {
  Race r;
  r.w.host->Go();
  auto* rot = r.car->GetGameObject()->GetComponent<Rotate>();
  ASSERT_NE(rot, nullptr);
  rot->maxAngularVelocity = 55;
  rot->smoothLimitRotateReduceCurve = CarCurve({{0, 0}, {10, 100}});
  double now = engine::Time::GameTime();
  // Both wheels off the ground for a while: in the air.
  auto airborne = [&] { r.car->wheelCollisionTime = {static_cast<float>(now - 1), static_cast<float>(now - 1)}; };
  struct Case {
    bool gas, brake;
    float before;
    float expectAfter;  // angular velocity right after one step, ignoring the world
  } cases[] = {
      {true, false, 60, 60 - 0.02f * 50},  // 5 over the limit: no torque, falls by dt * curve(5)
      {true, true, 30, 30},                // both pedals: no torque
  };
  for (auto& c : cases) {
    airborne();
    r.car->rdBody->SetAngularVelocity(c.before);
    UiInputData d;
    d.forceDirForward = c.gas;
    d.forceDirBack = c.brake;
    rot->Activate(d);
    r.car->rdBody->SetAngularVelocity(c.before);
    // The step work alone, so the world's own forces do not mix in.
    rot->StepRotation(0.02f);
    EXPECT_NEAR(r.car->rdBody->AngularVelocity(), c.expectAfter, 1e-3) << c.gas << c.brake;
    EXPECT_EQ(rot->deltCoeff, c.brake ? 1 : 0);
  }
}

// A decorative part named on a wheel keeps its offset to the wheel and turns with it.
TEST(CarWheels, DecorativePartsFollowTheWheel) {
  Race r;
  auto* rearBody = r.car->RearWheelBody()->GetGameObject();
  auto* wheel = rearBody->GetComponent<Wheel>();
  const engine::Vector3 at = rearBody->GetTransform().LocalPosition();
  auto* tire = engine::GameObject::Create("Tire", &r.car->GetTransform());
  tire->GetTransform().SetLocalPosition({at.x, at.y + 0.1f, 0});
  wheel->Configure({{"trTire", "Tire"}, {"trBackWheel", "NoSuchPart"}});
  wheel->Init(r.car, r.car->engine.Get());
  EXPECT_TRUE(wheel->isTire);
  EXPECT_EQ(wheel->trBackWheel.Get(), nullptr);
  r.w.host->gazActionPress.Invoke(true);
  r.w.host->Go();
  r.w.Frames(120);
  const auto& wt = rearBody->GetTransform();
  ASSERT_GT(std::fabs(wt.LocalRotation()), 5.f) << "the wheel turned";
  // The part follows in the frame's update, before the physics moves the wheel on: hold the car
  // still for a frame so the two stand where the last update put them.
  r.w.host->gazActionPress.Invoke(false);
  for (auto* body : {r.car->rdBody.Get(), r.car->RearWheelBody(), r.car->FrontWheelBody()}) {
    body->SetVelocity({});
    body->SetAngularVelocity(0);
  }
  r.w.Frames(2);
  EXPECT_NEAR(tire->GetTransform().LocalPosition().x, wt.LocalPosition().x, 0.02);
  EXPECT_NEAR(tire->GetTransform().LocalPosition().y, wt.LocalPosition().y + 0.1f, 0.02);
  EXPECT_NEAR(tire->GetTransform().LocalRotation(), wt.LocalRotation(), 2.f);
}

TEST(CarBrakes, BrakeOnAStandingCarReversesAtOnce) {
  Race r;
  r.w.host->Go();
  r.w.Frames(30);
  // The body has not moved on since the brakes' last step.
  auto* brake = r.car->RearWheelBody()->GetGameObject()->GetComponent<Brake>();
  brake->lastPosX = r.car->rdBody->Position().x;
  r.w.host->breakActionPress.Invoke(true);
  auto* rear = r.car->rearWheel.Get();
  ASSERT_TRUE(rear->UseMotor());
  EXPECT_FALSE(brake->isWork);
  EXPECT_GT(rear->Motor().motorSpeed, 0);  // positive: backwards
  r.w.Frames(60);
  EXPECT_LT(r.car->rdBody->Velocity().x, -0.5f);
}

TEST(CarBrakes, BrakingAtSpeedSlowsThenReverses) {
  Race r;
  r.w.host->gazActionPress.Invoke(true);
  r.w.host->Go();
  r.w.Frames(240);
  ASSERT_GT(r.car->rdBody->Velocity().x, 5);
  r.w.host->gazActionPress.Invoke(false);
  r.w.host->breakActionPress.Invoke(true);
  EXPECT_TRUE(r.w.Until([&] { return r.car->rdBody->Velocity().x < -0.2f; }, 20));
  EXPECT_EQ(r.car->carData->numTransmission.Current(), 0);  // the brake holds first gear
}

}  // namespace
