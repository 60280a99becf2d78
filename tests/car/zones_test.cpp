// Ground zones: each kind's braking and lift over the push's time, the car's resistance, either
// wheel entering or leaving, the zone's wheel effects handed to the car, and real wheels
// crossing a zone's area.
#include "car/Zones.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

#include "car/CarsWheeledVisualize.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/car/CarTestWorld.h"
#include "support/io/LogCapture.h"

namespace {

using Gameplay::PushZoneBase;
using Gameplay::ZoneBase;
using Gameplay::ZoneDatabase;
using Gameplay::ZoneType;

// Gives each zone type from 0 to 6 the same numbers, so differences between kinds in the tests
// come from the zone classes and not from their rows. The expected forces below are worked out
// from the duration 2, back force 3 and up force 20 set here; changing one means recalculating
// those cases.
ZoneDatabase Table() {
  ZoneDatabase db;
  for (int t = 0; t <= 6; ++t) {
    Gameplay::ZoneSettings row;
    row.zoneType = static_cast<ZoneType>(t);
    row.durationEffect = 2;
    row.backForce = 3;
    row.upForce = 20;
    row.pathFXWheelsGround = {"fx/zone_sandzone_ground", "fx/zone_sandzone_ground_hide"};
    row.pathFXWheelsLanding = {"fx/zone_sandzone_landing", "fx/zone_sandzone_landing_hide"};
    row.pathFXWheelsTraces = {"fx/zone_sandzone_trace", "fx/zone_sandzone_trace_hide"};
    db.zoneSettings.push_back(row);
  }
  return db;
}

// Members are initialised in the order they are declared. The car is spawned from w, so w has to
// stay above it, and Make needs db to be filled before a test body runs.
struct Zones : ::testing::Test {
  cartest::World w;
  CarController* car = w.host->SpawnPlayer("Car_Hill01", 0.5f);
  ZoneDatabase db = Table();
  template <class Z>
  Z* Make() {
    // The zone gets its own object and is initialised from the table, but no wheel has entered it
    // yet; tests call WheelEnter themselves.
    auto* z = engine::GameObject::Create("Zone")->AddComponent<Z>();
    z->Init(db);
    return z;
  }
  float Now() const { return static_cast<float>(engine::Time::GameTime()); }
};

TEST_F(Zones, EachKindBrakesAndLiftsAsItsTimeRunsOut) {
  // The braking is the velocity times minus the back force, times the remaining strength. At full
  // strength this velocity gives {-30, 6}; sand adds its lift of 20 to y and gets 26.
  const engine::Vector2 v{10, -2};
  struct Case {
    const char* kind;
    std::function<PushZoneBase*(Zones&)> make;
    float reduce, after;  // the car's resistance; seconds after the wheel entered
    engine::Vector2 force;
  } cases[] = {
      // Full strength until one second before the time-out, then fading to nothing at it.
      {"ice, fresh", [](Zones& z) { return z.Make<Gameplay::IceZone>(); }, 0, 0.5f, {-30, 6}},
      {"ice, half faded", [](Zones& z) { return z.Make<Gameplay::IceZone>(); }, 0, 1.5f, {-15, 3}},
      {"ice, run out", [](Zones& z) { return z.Make<Gameplay::IceZone>(); }, 0, 2.5f, {0, 0}},
      {"sand, fresh", [](Zones& z) { return z.Make<SandZone>(); }, 0, 0.5f, {-30, 26}},
      {"sand, half faded: the lift stays", [](Zones& z) { return z.Make<SandZone>(); }, 0, 1.5f, {-15, 23}},
      {"sand, run out: still lifting", [](Zones& z) { return z.Make<SandZone>(); }, 0, 2.5f, {0, 20}},
      {"marsh, fresh", [](Zones& z) { return z.Make<MarshZone>(); }, 0, 0.5f, {-30, 26}},
      {"marsh, half faded: the lift fades too", [](Zones& z) { return z.Make<MarshZone>(); }, 0, 1.5f, {-15, 13}},
      {"marsh, run out", [](Zones& z) { return z.Make<MarshZone>(); }, 0, 2.5f, {0, 0}},
      {"water, half faded: the lift stays", [](Zones& z) { return z.Make<WaterZone>(); }, 0, 1.5f, {-15, 23}},
      {"water, run out: still lifting", [](Zones& z) { return z.Make<WaterZone>(); }, 0, 2.5f, {0, 20}},
      // A resistance of a half ends the push a second earlier; sand and marsh also halve it.
      {"ice, resistant car", [](Zones& z) { return z.Make<Gameplay::IceZone>(); }, 0.5f, 0.5f, {-15, 3}},
      {"sand, resistant car", [](Zones& z) { return z.Make<SandZone>(); }, 0.5f, 0.5f, {-7.5f, 11.5f}},
      {"marsh, resistant car", [](Zones& z) { return z.Make<MarshZone>(); }, 0.5f, 0.5f, {-7.5f, 6.5f}},
      {"water, resistant car", [](Zones& z) { return z.Make<WaterZone>(); }, 0.5f, 0.5f, {-15, 23}},
  };
  for (auto& c : cases) {
    // The same resistance goes into all four fields, so a case need not say which one its zone
    // reads. Setting them again for each case also removes the value left by the previous one.
    for (auto* p :
         {&car->carData->iceReduce, &car->carData->sandReduce, &car->carData->marshReduce, &car->carData->waterReduce})
      p->SetBase(c.reduce);
    PushZoneBase* zone = c.make(*this);
    const float t0 = Now();
    zone->WheelEnter(car);
    ASSERT_TRUE(zone->cars.has_value()) << c.kind;
    // The resistance shortens the two seconds in proportion: 0.5 leaves t0 + 1, and 0 leaves t0 +
    // 2.
    EXPECT_FLOAT_EQ(zone->cars->timeOut, t0 + 2 - 2 * c.reduce) << c.kind;
    // The strength is the time left, limited to the range 0 to 1. After 1.5 s of 2 it is 0.5. A
    // resistant car after 0.5 s of 1 also has 0.5; sand and marsh halve that to 0.25, so the
    // braking is -7.5. Sand's lift is only halved, 1.5 + 10 = 11.5, while marsh's follows the
    // whole strength, 1.5 + 5 = 6.5.
    zone->Push(t0 + c.after);
    engine::Vector2 f = zone->PushForce(v);
    EXPECT_NEAR(f.x, c.force.x, 1e-4) << c.kind;
    EXPECT_NEAR(f.y, c.force.y, 1e-4) << c.kind;
    // Ends the push, so the car does not carry this zone into the next case.
    zone->WheelExit(car);
  }
}

TEST_F(Zones, EitherWheelEnteringRestartsThePushAndEitherLeavingEndsIt) {
  auto* zone = Make<SandZone>();
  zone->WheelEnter(car);  // the front wheel
  // Saved as a plain number, because the second entry below gives the zone a new time-out.
  const float first = zone->cars->timeOut;
  w.Frames(30);  // half a second later the rear wheel follows
  zone->WheelEnter(car);
  // Entering again starts the full duration anew, so the time-out moves by the half second that
  // passed between the wheels.
  EXPECT_NEAR(zone->cars->timeOut - first, 0.5f, 0.02f);
  EXPECT_TRUE(car->isZoneDetect);
  zone->WheelExit(car);  // one wheel leaves, the other is still inside
  EXPECT_FALSE(zone->cars.has_value());
  EXPECT_FALSE(car->isZoneDetect);
}

TEST_F(Zones, ZonesHandTheirWheelEffectsToTheCarAndBack) {
  auto* vis = car->GetGameObject()->GetComponent<CarsWheeledVisualize>();
  ASSERT_NE(vis, nullptr);
  using Kind = CarsWheeledVisualize::FxKind;
  // The effect the car had before any zone. After each exit the same pointer must be back, which
  // shows that the zone only lends its own.
  auto* mapDust = vis->GetWheelFx(Kind::Ground, 0, false);
  ASSERT_NE(mapDust, nullptr);
  // Three zones that only change effects, and ice, which also pushes: the handover has to work the
  // same for both sorts. Each maker returns its zone as a ZoneBase, so one loop serves them all.
  for (auto make : {std::function<ZoneBase*()>([&] { return Make<Gameplay::WoodZone>(); }),
                    std::function<ZoneBase*()>([&] { return Make<Gameplay::StoneZone>(); }),
                    std::function<ZoneBase*()>([&] { return Make<Gameplay::RoofZone>(); }),
                    std::function<ZoneBase*()>([&] { return Make<Gameplay::IceZone>(); })}) {
    ZoneBase* zone = make();
    ASSERT_EQ(zone->listFXGraundMine.size(), 2u);
    zone->WheelEnter(car);
    EXPECT_TRUE(car->isZoneDetect);
    // The index picks the wheel, and the zone's list is in the same order. Checking wheel 1 here
    // and wheel 0 below covers both positions, and the last argument selects the list of hidden
    // effects.
    EXPECT_EQ(vis->GetWheelFx(Kind::Ground, 1, false), zone->listFXGraundMine[1].Get());
    EXPECT_EQ(vis->GetWheelFx(Kind::Landing, 0, true), zone->listFXLandingHide[0].Get());
    EXPECT_EQ(vis->GetWheelFx(Kind::WheelBreak, 0, false), nullptr) << "no wheel-break burst in a zone";
    EXPECT_EQ(vis->GetWheelFx(Kind::Traces, 0, false), nullptr) << "no traces in a zone";
    zone->WheelExit(car);
    EXPECT_FALSE(car->isZoneDetect);
    EXPECT_EQ(vis->GetWheelFx(Kind::Ground, 0, false), mapDust);
  }
}

// The car's speed after a second on the gas and half a second more in a zone of the kind.
template <class Z>
float SpeedThrough() {
  // Each call builds a fresh world and repeats the same steps, so two runs differ only by the zone
  // and their speeds can be compared directly.
  cartest::World w;
  CarController* car = w.host->SpawnPlayer("Car_Hill01", 0.5f);
  w.Frames(30);
  w.host->Go();
  w.host->gazActionPress.Invoke(true);
  w.Frames(60);
  // void stands for a run with no zone. The branch has to be discarded at compile time, since a
  // component of type void could not be instantiated.
  if constexpr (!std::is_same_v<Z, void>) {
    ZoneDatabase db = Table();
    auto* zone = engine::GameObject::Create("Zone")->AddComponent<Z>();
    zone->Init(db);
    // The wheel is entered by a direct call with no collider involved, and nothing calls
    // WheelExit, so the car counts as inside for the whole last half second.
    zone->WheelEnter(car);
  }
  w.Frames(30);
  return car->rdBody->Velocity().x;
}

TEST(ZoneMotion, EffectZonesLeaveTheCarsMotionAloneAndPushZonesBrake) {
  const float free = SpeedThrough<void>();
  // Makes sure that the car is really moving; at a standstill the equalities below would prove
  // nothing.
  ASSERT_GT(free, 2);
  EXPECT_FLOAT_EQ(SpeedThrough<Gameplay::WoodZone>(), free);
  EXPECT_FLOAT_EQ(SpeedThrough<Gameplay::StoneZone>(), free);
  EXPECT_FLOAT_EQ(SpeedThrough<Gameplay::RoofZone>(), free);
  EXPECT_LT(SpeedThrough<Gameplay::IceZone>(), free);
  EXPECT_LT(SpeedThrough<MarshZone>(), free);
}

// Make has already initialised the zone once. A second Init that appended would leave four effects
// in each list instead of two.
TEST_F(Zones, InitialisingTwiceMakesOneSetOfEffects) {
  auto* zone = Make<Gameplay::RoofZone>();
  zone->Init(db);
  EXPECT_EQ(zone->listFXGraundMine.size(), 2u);
  EXPECT_EQ(zone->listFXLandingHide.size(), 2u);
  EXPECT_EQ(zone->listFXTraces.size(), 2u);
}

TEST_F(Zones, AKindWithoutARowIsLoggedByItsName) {
  ZoneDatabase empty;
  // The capture has to exist before Init, which is where the error is logged.
  testio::LogCapture log;
  auto* zone = engine::GameObject::Create("Zone")->AddComponent<SandZone>();
  zone->Init(empty);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"Database don't find Zone by name SandZone"}), 1);
  EXPECT_TRUE(zone->listFXGraundMine.empty());
}

TEST_F(Zones, RealWheelsEnterAndLeaveAZonesArea) {
  // A trigger box over the start line; the car body's own collider and the interaction
  // trigger do not count, only the two wheels.
  auto* area = engine::GameObject::Create("Water");
  area->SetLayer(9);
  engine::Vector3 at = car->GetTransform().Position();
  area->GetTransform().SetPosition({at.x, at.y, 0});
  // The trigger box and the zone component sit on the same object, so contacts with the box reach
  // the zone. No test code calls WheelEnter here.
  auto* box = area->AddComponent<engine::BoxCollider2D>();
  box->SetIsTrigger(true);
  box->SetSize({8, 4});
  auto* zone = area->AddComponent<WaterZone>();
  zone->Init(db);
  // The contact is found by the physics step, so a few frames must run before the zone can know
  // about the car.
  w.Frames(3);
  ASSERT_TRUE(zone->cars.has_value());
  EXPECT_EQ(zone->cars->car.Get(), car);
  EXPECT_TRUE(car->isZoneDetect);
  // The box is 8 wide, so a shift of 100 takes it clear of both wheels, and the following frames
  // report the exits.
  area->GetTransform().SetPosition({at.x + 100, at.y, 0});
  w.Frames(3);
  EXPECT_FALSE(zone->cars.has_value());
  EXPECT_FALSE(car->isZoneDetect);
}

}  // namespace
