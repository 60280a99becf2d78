// The race camera's follow and zoom, the speed-up skill's timing and strength, and the damage
// prop's kick.
#include <gtest/gtest.h>

#include "car/CameraController.h"
#include "car/CarData.h"
#include "car/Engine.h"
#include "car/MapInteraction.h"
#include "car/Skills.h"
#include "engine/core/Json.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "support/car/CarTestWorld.h"

namespace {

// Checks the camera, the skills and the damage prop by calling them directly or raising the host's
// events, then comparing the numbers they leave behind. Most camera cases write the controller's
// public state, run one follow step and read back the position or offset; the last camera test
// follows a spawned car in a second world instead. The skill tests read the additions off the
// car's engine, in one case with the virtual clock run between clicks. The prop test hands
// colliders straight to the trigger handler, so no collision has to be simulated.
struct Camera : ::testing::Test {
  cartest::World w{""};
  engine::GameObject* target = engine::GameObject::Create("Target");
  CameraController* cam = [] {
    auto* g = engine::GameObject::Create("Main Camera");
    g->AddComponent<engine::Camera>();
    return g->AddComponent<CameraController>();
  }();
  Camera() {
    cam->targetFollow = target;
    // Set by hand because the fixture never calls Init, which takes a car; the target here is a
    // bare object.
    cam->isInit = true;
    cam->offset = {0, 0, -10};
  }
  engine::Vector3 Pos() const { return cam->GetTransform().Position(); }
};

// Each expected value is the gap times a rate times dt. Below the target the rate is 1.5: -10 + 10
// * 1.5 * 0.02 = -9.7. After moving down it is 3.5: 10 - 10 * 3.5 * 0.02 = 9.3.
TEST_F(Camera, FollowsFasterDownThanUpAndCatchesUpOnLongFrames) {
  struct Case {
    const char* what;
    engine::Vector3 camera, target;
    bool movedDownBefore;
    float dt;
    engine::Vector2 expect;
  } cases[] = {
      {"10 below its target", {0, -10, -10}, {0, 0, 0}, false, 0.02f, {0, -9.7f}},
      {"10 above, after moving down", {0, 10, -10}, {0, 0, 0}, true, 0.02f, {0, 9.3f}},
      {"a long frame lands on the target's x", {0, 0, -10}, {20, 0, 0}, false, 1.f / 7.f, {20, 0}},
      {"x follows at seven a second", {0, 0, -10}, {10, 0, 0}, false, 0.02f, {1.4f, 0}},
  };
  for (auto& c : cases) {
    cam->GetTransform().SetPosition(c.camera);
    target->GetTransform().SetPosition(c.target);
    cam->coeffYSpeed = c.movedDownBefore ? 3.5f : 1.5f;
    // The cases share one camera, so the remembered height is reset along with the rate; otherwise
    // the previous case's height would count as movement.
    cam->lastYPos = c.camera.y;
    cam->Follow(c.dt);
    EXPECT_NEAR(Pos().x, c.expect.x, 1e-4) << c.what;
    EXPECT_NEAR(Pos().y, c.expect.y, 1e-4) << c.what;
    EXPECT_FLOAT_EQ(Pos().z, -10) << c.what;
  }
}

TEST_F(Camera, ZoomsOutWithSpeedWithinItsLimits) {
  // A flat curve gives 50 at any speed, so the zoom step depends only on the limits and dt.
  cam->curveCameraZoom = CarCurve::FromJson(engine::Json::array({{0, 50}, {100, 50}}));
  struct Case {
    const char* what;
    float minZoom, maxZoom, z;
    float dt;
    float z1, xGain;
  } cases[] = {
      {"moves out towards the target", -10, -15, -10, 0.1f, -10.25f, 0.125f},
      {"construction defaults never move", 4.34f, 7, -10, 0.1f, -10, 0},
      {"a step that would overshoot a limit is not taken", -10, -15, -10, 3.f, -10, 0},
  };
  // With limits -10 and -15 the rate is half the range, -2.5 a second. Over 0.1 s z moves by -0.25
  // and x gains half of that, 0.125. Over 3 s it would reach -17.5, past -15, so neither changes.
  for (auto& c : cases) {
    cam->minZoom = c.minZoom;
    cam->maxZoom = c.maxZoom;
    cam->offset = {0, 0, c.z};
    cam->Follow(c.dt);
    EXPECT_NEAR(cam->offset.z, c.z1, 1e-4) << c.what;
    EXPECT_NEAR(cam->offset.x, c.xGain, 1e-4) << c.what;
  }
  cam->minZoom = -10;
  cam->maxZoom = -15;
  EXPECT_FLOAT_EQ(cam->GetZoom(30), -2.5f);
}

TEST_F(Camera, MoveEventsCarryTheDisplacementUntilTheCarStops) {
  cartest::World race;
  CarController* car = race.host->SpawnPlayer("Car_Hill01", 0.5f);
  auto* g = engine::GameObject::Create("Cam");
  auto* follow = g->AddComponent<CameraController>();
  std::vector<engine::Vector2> moves;
  follow->actionCameraMove.Add([&](engine::Vector2 d) { moves.push_back(d); });
  follow->Init(car);
  // A whole second is long enough for the camera to arrive, which is why the next short step has
  // nothing left to report.
  follow->Follow(1);
  ASSERT_EQ(moves.size(), 1u);
  const engine::Vector3 at = g->GetTransform().Position();
  EXPECT_NEAR(moves[0].x, -at.x, 1e-4) << "the first event carries the whole position, negated";
  follow->Follow(0.1f);
  EXPECT_EQ(moves.size(), 1u) << "standing still raises nothing";
  car->carData->speed.SetCurrent(42);
  EXPECT_FLOAT_EQ(follow->spd, 42);
  car->onCarFinished.Invoke();
  // The car is put 30 away so that a camera still following would have to move.
  car->GetTransform().SetPosition({at.x + 30, at.y, 0});
  follow->Follow(1);
  EXPECT_EQ(g->GetTransform().Position(), at) << "after the finish the camera stands still";
  EXPECT_EQ(moves.size(), 1u);
}

struct Skill : ::testing::Test {
  cartest::World w;
  CarController* car = w.host->SpawnPlayer("Car_Hill01", 0.5f);
  SpeedUpSkill* skill = car->GetGameObject()->GetComponent<SpeedUpSkill>();
};

// Each tier adds 30 rpm and 18 torque to the base 140 and 80. The clicks follow one another on the
// same skill, so the exact values also show that a new click replaces the old addition and does
// not stack.
TEST_F(Skill, TheAdditionsGrowWithTheTier) {
  ASSERT_NE(skill, nullptr);
  struct Case {
    int tier;
    float rpm, torque;
  } cases[] = {{0, 140, 80}, {1, 170, 98}, {2, 200, 116}, {3, 230, 134}};
  for (auto& c : cases) {
    skill->carTier = c.tier;
    skill->SkillClick();
    EXPECT_FLOAT_EQ(car->engine->RmpSpeedupSkill(), c.rpm) << c.tier;
    EXPECT_FLOAT_EQ(car->engine->ForceSpeedupSkill(), c.torque) << c.tier;
  }
}

TEST_F(Skill, ASecondClickRestartsTheTwoSeconds) {
  w.host->onSkillClick.Invoke();  // the race display's skill event reaches the skill
  EXPECT_GT(car->engine->RmpSpeedupSkill(), 0);
  // The predicate is never true, so this simply lets one second of virtual time pass.
  w.Until([] { return false; }, 1.0);
  w.host->onSkillClick.Invoke();
  w.Until([] { return false; }, 1.9);
  EXPECT_GT(car->engine->RmpSpeedupSkill(), 0) << "2.9 s after the first click, 1.9 s after the second";
  ASSERT_TRUE(w.Until([&] { return car->engine->RmpSpeedupSkill() == 0; }, 0.3));
  EXPECT_EQ(car->engine->ForceSpeedupSkill(), 0);
}

TEST_F(Skill, TheHopAndTheBigWheelFollowOnlyTheCampaignsDisplay) {
  auto* hop = car->GetGameObject()->AddComponent<JumpSkill>();
  auto* big = car->GetGameObject()->AddComponent<WheelBigSkill>();
  hop->Init(w.host, car);
  big->Init(w.host, car);
  const float before = car->engine->ForceSpeedupSkill();
  w.host->onSkillClick.Invoke();
  EXPECT_TRUE(hop->IsActiveAndEnabled());
  EXPECT_NE(car->engine->ForceSpeedupSkill(), 60.f) << "the developer host is no campaign display";
  // The car's own speed-up skill hears the same event, so the torque still rises.
  EXPECT_GT(car->engine->ForceSpeedupSkill(), before);
}

TEST(DamageProp, KicksTheFrontWheelUpAndWaitsForTheRestart) {
  cartest::World w;
  CarController* car = w.host->SpawnPlayer("Car_Hill01", 0.5f);
  car->carData->dmgReduce.SetBase(0.25f);
  // Makes the trigger handler callable from the test.
  struct Probe : DemageProp {
    using DemageProp::OnTriggerEnter2D;
  };
  auto* rock = engine::GameObject::Create("Rock");
  rock->GetTransform().SetLocalPosition({50, 3, 0});
  auto* prop = rock->AddComponent<Probe>();
  prop->inmulsForce = 8;
  prop->Init();
  auto* front = car->FrontWheelBody();
  // Read before either contact, so the total of 6 below also shows that the wheel's touch added
  // nothing.
  const engine::Vector2 v = front->Velocity();
  prop->OnTriggerEnter2D(front->GetGameObject()->GetComponent<engine::Collider2D>());  // a wheel: no tag "Car"
  EXPECT_TRUE(rock->ActiveSelf());
  prop->OnTriggerEnter2D(car->GetGameObject()->GetComponent<engine::Collider2D>());
  // Velocity change times mass is the impulse: 8 * (1 - 0.25) = 6.
  EXPECT_NEAR((front->Velocity() - v).y * front->Mass(), 6, 1e-3) << "8 less a quarter";
  EXPECT_FALSE(rock->ActiveSelf());
  // Moved while hidden, so Restart has to restore the starting place as well as show the rock.
  rock->GetTransform().SetLocalPosition({70, 9, 0});
  prop->Restart();
  EXPECT_TRUE(rock->ActiveSelf());
  EXPECT_EQ(rock->GetTransform().LocalPosition(), (engine::Vector3{50, 3, 0}));
}

}  // namespace
