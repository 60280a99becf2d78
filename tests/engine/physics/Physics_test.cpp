/*
 * Drives the engine's physics through game objects in a running Runtime and checks what comes out:
 * motion, contacts, ray queries, callbacks, mass data and objects built from templates. A fixture
 * test creates its objects, advances time in fixed steps and then reads bodies, joints or
 * counters. Objects are created without naming a Runtime, so one has to be alive first, and the
 * tests that replace it drop the old one before making the next. Checks use tolerances where the
 * solver decides the value, and exact equality where a setting or a repeated run must match.
 * Splitting polygons is tested without a Runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "support/physics/PhysicsFixtures.h"

using namespace engine;
using testphys::Car;

namespace {
constexpr double kStep = 0.02;  // one fixed step per frame

struct PhysicsTest : ::testing::Test {
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
  // Rounds, so that a quotient just under a whole number does not lose a frame: 0.5 seconds gives
  // 25 frames and 0.04 gives 2.
  void Seconds(double s) { rt->RunFrames(static_cast<int>(std::lround(s / kStep)), kStep); }
};

// Without dynamic the box gets a collider but no body, and stays where it is put. Layer and
// position are set before the components are added, so those start out with the right values.
GameObject* Box(const char* name, Vector2 at, Vector2 size, int layer = 0, bool dynamic = false) {
  GameObject* g = GameObject::Create(name);
  g->SetLayer(layer);
  g->GetTransform().SetPosition({at.x, at.y});
  if (dynamic) g->AddComponent<Rigidbody2D>();
  g->AddComponent<BoxCollider2D>()->SetSize(size);
  return g;
}
}  // namespace

TEST_F(PhysicsTest, MotoredCarClimbsChainSlopeAndHoldsWhenMotorStops) {
  testphys::MakeGround(testphys::FlatThenSlope(-20, 5, 12, 60));
  Car car = testphys::MakeCar({0, 0});
  Seconds(0.5);  // settle on the springs
  // Taken after the car has settled, so the drop onto the springs does not count as driving.
  float startX = car.body->Position().x;
  car.rearJoint->SetMotor({-900.f, 60.f});  // negative drives forward
  Seconds(6);
  EXPECT_GT(car.body->Position().x, startX + 10) << "the car drove forward";
  EXPECT_GT(car.body->Position().y, 1.5f) << "and up the slope";
  // Forward is negative, so this asks for more than 100 degrees per second forward. The motor's
  // 900 degrees are about 15.7 radians, so a speed reported in radians could not pass.
  EXPECT_LT(car.rearJoint->JointSpeed(), -100.f) << "joint speed reads in degrees per second";

  // A motor at speed 0 with a large torque locks the wheels: the car stops and stays on the slope.
  car.rearJoint->SetMotor({0.f, 10000.f});
  car.frontJoint->SetMotor({0.f, 10000.f});
  Seconds(3);
  // The position is taken after three seconds of braking. The velocity check below catches
  // movement at the last moment, and the distance check catches a slow slide during the extra
  // second.
  Vector2 held = car.body->Position();
  Seconds(1);
  EXPECT_LT(car.body->Velocity().Magnitude(), 0.05f);
  EXPECT_LT(Vector2::Distance(held, car.body->Position()), 0.05f);
}

TEST_F(PhysicsTest, SuspensionAt52HzAndRatio08Settles) {
  testphys::MakeGround({{-20, 0}, {20, 0}});
  Car car = testphys::MakeCar({0, 0.3f});  // dropped from a little height
  EXPECT_FLOAT_EQ(car.rearJoint->Suspension().frequency, 5.2f);
  EXPECT_FLOAT_EQ(car.rearJoint->Suspension().dampingRatio, 0.8f);
  Seconds(2);
  // Settling is judged by two readings half a second apart. A spring that still swings would give
  // different values.
  float t1 = car.rearJoint->JointTranslation();
  Seconds(0.5);
  EXPECT_NEAR(car.rearJoint->JointTranslation(), t1, 1e-3f);
  EXPECT_LT(std::fabs(car.body->Velocity().y), 0.01f);
  // Under the car's weight the spring is compressed, not at its rest length.
  EXPECT_GT(std::fabs(t1), 0.01f);

  // A softer spring set at run time takes effect at once, so the body sinks further.
  float before = car.body->Position().y;
  // Stiffness goes with the square of the frequency, so going from 5.2 to 2 makes the spring (5.2
  // / 2)^2 = 6.76 times softer. Both joints are changed, so both ends of the body go down.
  car.rearJoint->SetSuspension({90.f, 0.8f, 2.f});
  car.frontJoint->SetSuspension({90.f, 0.8f, 2.f});
  Seconds(3);
  EXPECT_LT(car.body->Position().y, before - 0.02f);
}

TEST_F(PhysicsTest, RayWithMaskMinus18SkipsLayers0And4) {
  Box("layer0", {2, 0}, {1, 1}, 0);
  Box("layer4", {4, 0}, {1, 1}, 4);
  GameObject* target = Box("layer8", {6, 0}, {1, 1}, 8);

  // In two's complement -18 is ~17, and 17 is 16 + 1, so bits 4 and 0 are clear and the other
  // layers stay in the mask. The ray passes the first two boxes and meets the third at its near
  // face, 6 - 0.5 = 5.5.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 20.f, -18);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->GetGameObject(), target);
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);

  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20.f).collider->GetGameObject()->Name(), "layer0");
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 5.f, -18)) << "too short to reach layer 8";
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 5.f)) << "no direction, no hit";
  // The buffer's size caps the number of hits. With the mask a single box is left, so one slot is
  // enough and the count returned is 1.
  std::vector<RaycastHit2D> one(1);
  EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, one, 20.f, -18), 1);
  EXPECT_EQ(one[0].collider->GetGameObject(), target);
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 20.f).size(), 3u);
}

TEST_F(PhysicsTest, WheelOnLayer8TouchesItAndALiftedOneDoesNot) {
  testphys::MakeGround({{-20, 0}, {20, 0}}, 8);
  Car car = testphys::MakeCar({0, 0});
  Seconds(0.5);
  auto* rear = car.rearWheel->GetGameObject()->GetComponent<CircleCollider2D>();
  // The argument is a mask and not a layer number: layer 8 is 1 << 8, the same 256 that is passed
  // for the body below.
  EXPECT_TRUE(rear->IsTouchingLayers(1 << 8));
  EXPECT_FALSE(rear->IsTouchingLayers(1 << 0));
  EXPECT_TRUE(car.rearWheel->IsTouchingLayers(256));

  // Lift the whole car by its root: both wheels leave the ground.
  car.root->GetTransform().SetPosition({0, 3});
  // Two frames are enough for the contacts to end and far too short for the car to fall back three
  // units.
  Seconds(0.04);
  EXPECT_FALSE(rear->IsTouchingLayers(1 << 8));
  EXPECT_FALSE(car.frontWheel->IsTouchingLayers(1 << 8));
}

TEST_F(PhysicsTest, MovingTheParentCarriesChildBodiesRigidly) {
  testphys::MakeGround({{-50, 0}, {50, 0}});
  Car car = testphys::MakeCar({0, 0});
  Seconds(0.5);
  Vector2 body = car.body->Position(), rear = car.rearWheel->Position(), front = car.frontWheel->Position();
  // The move is made on the root's transform alone, while the bodies belong to its children. They
  // must be carried along within one frame, and the joints must not pull the car out of shape on
  // the way.
  car.root->GetTransform().SetPosition(car.root->GetTransform().Position() + Vector3{10, 5, 0});
  rt->RunFrames(1, kStep);
  // One step of falling separates them a little; the layout is the same.
  EXPECT_NEAR(car.body->Position().x - body.x, 10.f, 0.02f);
  EXPECT_NEAR(car.rearWheel->Position().x - rear.x, 10.f, 0.02f);
  EXPECT_NEAR(car.frontWheel->Position().x - front.x, 10.f, 0.02f);
  EXPECT_NEAR(car.body->Position().y - body.y, 5.f, 0.05f);
  // The offset checks allow each wheel its own small error. This one compares the distance between
  // the wheels, which a rigid move leaves unchanged.
  EXPECT_NEAR((car.frontWheel->Position() - car.rearWheel->Position()).x, (front - rear).x, 0.02f);
}

// A crate stays put while the friction of its contact is above tan(15 degrees), about 0.27. The
// ground values 1 and 0.02 put the contact on either side of that.
TEST_F(PhysicsTest, FrictionChangeReachesATouchingContactAtOnce) {
  GameObject* slope = Box("slope", {0, 0}, {40, 1}, 8);
  slope->GetTransform().SetRotation(-15);  // downhill to the right
  auto ice = PhysicsMaterial2D::Create("ground", 1.f);
  slope->GetComponent<BoxCollider2D>()->SetSharedMaterial(ice);
  GameObject* crate = Box("crate", {0, 1.2f}, {1, 1}, 0, true);
  // Turned like the slope, so it lands flat on a face. The centres touch at a vertical distance of
  // 1 / cos(15 degrees), about 1.04, so starting at 1.2 leaves a small gap and no overlap.
  crate->GetTransform().SetRotation(-15);
  Seconds(1);
  ASSERT_LT(crate->GetComponent<Rigidbody2D>()->Velocity().Magnitude(), 0.01f) << "high friction holds it";

  ice->SetFriction(0.02f);  // the contact already exists; it must pick the new value up
  Seconds(0.3);
  EXPECT_GT(crate->GetComponent<Rigidbody2D>()->Velocity().Magnitude(), 0.3f);

  // Raising the friction again has to reach the contact too, this time while the crate is sliding.
  ice->SetFriction(1.f);
  Seconds(1);
  EXPECT_LT(crate->GetComponent<Rigidbody2D>()->Velocity().Magnitude(), 0.05f);
}

namespace {
// Counts the events its object receives and, if act is set, changes that object from inside the
// trigger callback. Set act before stepping, because it is read when the event arrives.
struct Counter : Component {
  int enter = 0, stay = 0, exit = 0, collide = 0, collideExit = 0;
  enum class Act { None, DestroyImmediate, Destroy, Deactivate, DisableBody } act = Act::None;
  Vector2 lastNormal;
  void OnTriggerEnter2D(Collider2D*) override {
    // Counted before acting. DestroyImmediate can end this component's life, so no member may be
    // touched after the switch.
    ++enter;
    switch (act) {
      case Act::DestroyImmediate:
        GameObject::DestroyImmediate(GetGameObject());
        break;
      case Act::Destroy:
        GameObject::Destroy(GetGameObject());
        break;
      case Act::Deactivate:
        GetGameObject()->SetActive(false);
        break;
      case Act::DisableBody:
        GetGameObject()->GetComponent<Rigidbody2D>()->SetSimulated(false);
        break;
      default:
        break;
    }
  }
  void OnTriggerStay2D(Collider2D*) override { ++stay; }
  void OnTriggerExit2D(Collider2D*) override { ++exit; }
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++collide;
    // Contact 0 exists only if there are contacts. Otherwise the normal from an earlier collision
    // is kept.
    if (c.ContactCount() > 0) lastNormal = c.GetContact(0).normal;
  }
  void OnCollisionExit2D(const Collision2D&) override { ++collideExit; }
};
}  // namespace

// Removes or switches off a falling ball from within its own enter event, in four ways. The step
// must get through the rest of its events without using what the callback took away.
TEST_F(PhysicsTest, BodyChangedInsideItsOwnTriggerCallbackIsSafe) {
  for (auto act :
       {Counter::Act::DestroyImmediate, Counter::Act::Destroy, Counter::Act::Deactivate, Counter::Act::DisableBody}) {
    SCOPED_TRACE(static_cast<int>(act));
    // Assigning alone would build the new Runtime while the old one still exists, so the old one
    // is dropped first.
    rt.reset();
    rt = std::make_unique<Runtime>();
    GameObject* zone = Box("zone", {0, 0}, {4, 1});
    zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* zoneCounter = zone->AddComponent<Counter>();
    GameObject* ball = GameObject::Create("ball");
    ball->GetTransform().SetPosition({0, 2});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    // Turns false once the ball is destroyed, whereas the raw pointers would dangle. That is why
    // ballCounter is read below only for the two actions that leave the ball alive.
    Ref<GameObject> ballRef(ball);
    auto* ballCounter = ball->AddComponent<Counter>();
    ballCounter->act = act;
    Seconds(1.5);
    // The zone must get its own enter event although the ball's callback removed or disabled the
    // ball during the same contact.
    EXPECT_EQ(zoneCounter->enter, 1);
    if (act == Counter::Act::DestroyImmediate || act == Counter::Act::Destroy) EXPECT_FALSE(ballRef);
    else EXPECT_EQ(ballCounter->enter, 1);
  }
}

TEST_F(PhysicsTest, ContactEventsEnterStayExitAndLayerMatrix) {
  GameObject* floor = Box("floor", {0, 0}, {10, 1}, 8);
  auto* floorCounter = floor->AddComponent<Counter>();
  GameObject* crate = Box("crate", {0, 1.5f}, {1, 1}, 0, true);
  auto* crateCounter = crate->AddComponent<Counter>();
  Seconds(1);
  EXPECT_EQ(crateCounter->collide, 1);
  EXPECT_EQ(floorCounter->collide, 1);
  EXPECT_NEAR(crateCounter->lastNormal.y, 1.f, 1e-3f) << "normal points from the floor to the crate";
  // Both objects receive the same contact, each with the normal pointing towards itself, so the
  // two signs are opposite.
  EXPECT_NEAR(floorCounter->lastNormal.y, -1.f, 1e-3f);

  // Lifts the crate clear of the floor. Exit must follow from the move alone, and the crate is
  // still in the air when the layers are changed below.
  crate->GetTransform().SetPosition({0, 5});
  Seconds(0.1);
  EXPECT_EQ(crateCounter->collideExit, 1);

  // Layers 0 and 8 no longer collide: the crate falls through.
  Physics2D::IgnoreLayerCollision(0, 8);
  // Asked with the layers swapped, because the setting has to hold for the pair in either order.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 0));
  Seconds(2);
  // The floor's underside is at -0.5, so a centre below -2 means that the crate went through and
  // did not come to rest on it.
  EXPECT_LT(crate->GetComponent<Rigidbody2D>()->Position().y, -2.f);
  EXPECT_EQ(crateCounter->collide, 1) << "no contact between layers that ignore each other";
}

TEST_F(PhysicsTest, FreezingRotationKeepsCustomMassAndCentre) {
  GameObject* g = Box("body", {0, 5}, {2, 1}, 0, true);
  auto* rb = g->GetComponent<Rigidbody2D>();
  rb->SetMass(3.f);
  rb->SetCenterOfMass({0.3f, -0.1f});
  float inertia = rb->Inertia();
  ASSERT_GT(inertia, 0.f);
  // For the 2 by 1 box of mass 3 this is 3 * (4 + 1) / 12 = 1.25. The centre shifted by (0.3,
  // -0.1) would add 3 * 0.1 = 0.3 if the inertia were taken about it, and that must not be
  // included.
  EXPECT_NEAR(inertia, 3.f * (4.f + 1.f) / 12.f, 1e-4f) << "box inertia scaled to the body's mass";

  // The body is set spinning first, so freezing has to clear a speed that is really there.
  rb->SetAngularVelocity(90);
  rb->SetFreezeRotation(true);
  EXPECT_FLOAT_EQ(rb->AngularVelocity(), 0.f);
  EXPECT_FLOAT_EQ(rb->Mass(), 3.f);
  EXPECT_NEAR(rb->CenterOfMass().x, 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(rb->Inertia(), 0.f);
  // A frozen body reports no inertia, and even a large torque must leave the angle alone.
  rb->AddTorque(1000.f);
  Seconds(0.2);
  EXPECT_NEAR(rb->Rotation(), 0.f, 1e-4f);

  // Inertia reads 0 while frozen, so unfreezing has to bring back the earlier value without
  // disturbing the mass and centre that were set by hand.
  rb->SetFreezeRotation(false);
  EXPECT_FLOAT_EQ(rb->Mass(), 3.f);
  EXPECT_NEAR(rb->CenterOfMass().x, 0.3f, 1e-6f);
  EXPECT_NEAR(rb->CenterOfMass().y, -0.1f, 1e-6f);
  EXPECT_NEAR(rb->Inertia(), inertia, 1e-5f);

  // The centre survives a collider change too (Box2D would otherwise recompute it).
  g->GetComponent<BoxCollider2D>()->SetSize({3, 1});
  EXPECT_NEAR(rb->CenterOfMass().x, 0.3f, 1e-6f);
  // The collider's area went from 2 to 3, but a mass that was set explicitly does not follow it.
  EXPECT_FLOAT_EQ(rb->Mass(), 3.f);
}

TEST_F(PhysicsTest, TorqueAndAngularVelocityAreInDegrees) {
  GameObject* g = GameObject::Create("disc");
  auto* rb = g->AddComponent<Rigidbody2D>();
  // With no gravity and no drag the speed stays at 90 degrees per second, so one second must give
  // a quarter turn.
  rb->SetGravityScale(0);
  rb->SetAngularDrag(0);
  g->AddComponent<CircleCollider2D>()->SetRadius(1);
  rb->SetAngularVelocity(90);
  Seconds(1);
  EXPECT_NEAR(rb->Rotation(), 90.f, 0.5f);
  EXPECT_NEAR(g->GetTransform().Rotation(), rb->Rotation(), 1e-3f) << "the transform follows the body";
  rb->SetAngularVelocity(0);
  // An angular impulse changes the speed by impulse / inertia. Multiplying by the inertia cancels
  // it out and leaves 50, whatever the disc's mass.
  rb->AddTorque(rb->Inertia() * 50.f, ForceMode2D::Impulse);  // +50 deg/s
  EXPECT_NEAR(rb->AngularVelocity(), 50.f, 1e-3f);
}

// Runs the same scene twice, each time in a Runtime of its own, and records position and angle at
// every 20th of 400 steps, which makes 60 floats. The lists are compared without tolerance, so
// anything carried over from the first run shows up.
TEST_F(PhysicsTest, SameInputsGiveTheSameTrajectory) {
  auto run = [] {
    Runtime r;
    testphys::MakeGround(testphys::Hills(-10, 300, 2));
    Car car = testphys::MakeCar({0, 2});
    car.rearJoint->SetMotor({-1200.f, 80.f});
    std::vector<float> trace;
    for (int i = 0; i < 400; ++i) {
      r.Step(kStep);
      if (i % 20 == 0) {
        trace.push_back(car.body->Position().x);
        trace.push_back(car.body->Position().y);
        trace.push_back(car.body->Rotation());
      }
    }
    return trace;
  };
  // The lambda makes its own Runtime, so the fixture's has to go first. A new one is put back at
  // the end for the fixture.
  rt.reset();
  auto a = run();
  auto b = run();
  EXPECT_EQ(a, b);
  rt = std::make_unique<Runtime>();
}

TEST_F(PhysicsTest, SimulatedOffBodyFollowsItsTransform) {
  testphys::MakeGround({{-20, 0}, {20, 0}});
  Car car = testphys::MakeCar({0, 5});
  for (auto* rb : {car.body, car.rearWheel, car.frontWheel}) rb->SetSimulated(false);
  Seconds(1);
  EXPECT_NEAR(car.body->Position().y, 5.f + 0.95f, 1e-4f) << "no gravity while switched off";
  EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1}, 20, 1 << 4)) << "queries skip it";
  // Moved while the bodies are off. When they are switched on they must start from the transform
  // and not from the place where they were stopped.
  car.root->GetTransform().SetPosition({3, 1});
  for (auto* rb : {car.body, car.rearWheel, car.frontWheel}) rb->SetSimulated(true);
  rt->RunFrames(1, kStep);
  EXPECT_NEAR(car.body->Position().x, 3.f, 0.01f) << "switched on where the transform put it";
}

TEST_F(PhysicsTest, TemplateValuesConfigureBodiesCollidersAndJoints) {
  // The joint names wheel_r, which comes later in the tree, so the link can be made only after
  // that child exists. The text given as a mass is there to show that one bad value does not stop
  // the rest from loading.
  Json tree = Json::parse(R"({
    "name": "car", "children": [
      {"name": "body", "layer": 4, "components": [
        {"type": "Rigidbody2D", "mass": 2.5, "gravityScale": 0.5, "centerOfMass": [0.1, 0.2]},
        {"type": "PolygonCollider2D", "points": [[-1,-0.3],[1,-0.3],[1,0.3],[-1,0.3]]},
        {"type": "WheelJoint2D", "connectedBody": "wheel_r", "anchor": [-0.8, -0.5],
         "suspension": {"angle": 90, "dampingRatio": 0.8, "frequency": 5.2},
         "motor": {"motorSpeed": -300, "maxMotorTorque": 500}, "useMotor": true}]},
      {"name": "wheel_r", "position": [-0.8, -0.5], "components": [
        {"type": "Rigidbody2D", "mass": "heavy"},
        {"type": "CircleCollider2D", "radius": 0.4, "material": {"friction": 0.9, "bounciness": 0.1}}]}
    ]})");
  GameObject* car = Templates::Build(tree);
  ASSERT_TRUE(car);
  auto* body = car->GetTransform().Find("body")->GetGameObject();
  auto* rb = body->GetComponent<Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb->Mass(), 2.5f);
  EXPECT_FLOAT_EQ(rb->GravityScale(), 0.5f);
  EXPECT_NEAR(rb->CenterOfMass().y, 0.2f, 1e-6f);
  auto* joint = body->GetComponent<WheelJoint2D>();
  ASSERT_TRUE(joint->ConnectedBody());
  EXPECT_EQ(joint->ConnectedBody()->GetGameObject()->Name(), "wheel_r");
  EXPECT_TRUE(joint->UseMotor());
  EXPECT_FLOAT_EQ(joint->Motor().motorSpeed, -300.f);
  // The settings above could be stored without effect. A native joint shows that the link was
  // really made in the physics world.
  ASSERT_TRUE(joint->Native());
  auto* wheel = car->GetTransform().Find("wheel_r")->GetGameObject();
  EXPECT_FLOAT_EQ(wheel->GetComponent<Rigidbody2D>()->Mass(), 1.f) << "a mistyped mass keeps the default";
  EXPECT_NEAR(wheel->GetComponent<CircleCollider2D>()->Friction(), 0.9f, 1e-6f);
}

// The joint sits on the body that remains, so its component outlives the wheel it was connected
// to. It must then report no native joint and a speed of 0, and stepping has to go on working.
TEST_F(PhysicsTest, DestroyingAWheelBodyDropsItsJoint) {
  testphys::MakeGround({{-20, 0}, {20, 0}});
  Car car = testphys::MakeCar({0, 0});
  Seconds(0.2);
  GameObject::DestroyImmediate(car.frontWheel->GetGameObject());
  EXPECT_EQ(car.frontJoint->Native(), nullptr);
  EXPECT_FLOAT_EQ(car.frontJoint->JointSpeed(), 0.f);
  car.frontJoint->SetSuspension({90, 0.5f, 3});  // no joint to reach; must not fault
  Seconds(0.5);
}

TEST_F(PhysicsTest, DecorationFragmentStaysUntilReleasedThenFalls) {
  GameObject* g = GameObject::Create("fragment");
  g->GetTransform().SetPosition({1, 2, 0.5f});
  auto* rb = g->AddComponent<Rigidbody>();
  rb->AddForce({0, 10, 0}, ForceMode::Impulse);  // ignored while kinematic
  Seconds(1);
  EXPECT_EQ(g->GetTransform().Position(), (Vector3{1, 2, 0.5f}));
  rb->SetIsKinematic(false);
  rb->AddForce({2, 0, 0}, ForceMode::Impulse);
  Seconds(1);
  // The sideways impulse of 2 moves the fragment from 1 to 3 in one second, as a mass of 1 without
  // noticeable drag would. The earlier upward impulse must not have been stored, or the fragment
  // would be too high for the next check.
  EXPECT_NEAR(g->GetTransform().Position().x, 3.f, 0.05f);
  EXPECT_LT(g->GetTransform().Position().y, 2.f - 4.f);
}

TEST(PolygonSplit, PiecesAreConvexSmallAndCoverTheOutline) {
  // Signed area from the cross products of neighbouring points: positive for counter-clockwise
  // outlines and negative for clockwise ones. The checks below use the sign as well as the size.
  auto area = [](const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return a / 2;
  };
  std::vector<Vector2> circle12, star;
  for (int i = 0; i < 12; ++i) circle12.push_back({std::cos(i * Mathf::PI / 6), std::sin(i * Mathf::PI / 6)});
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 ? 0.5f : 1.5f;
    star.push_back({r * std::cos(i * Mathf::PI / 5), r * std::sin(i * Mathf::PI / 5)});
  }
  std::vector<Vector2> lshape{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  std::vector<Vector2> clockwise(lshape.rbegin(), lshape.rend());
  struct Case {
    const char* name;
    std::vector<Vector2> pts;
    size_t minPieces;
  } cases[] = {{"12-gon", circle12, 2}, {"star", star, 5}, {"L", lshape, 2}, {"clockwise L", clockwise, 2}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto pieces = SplitPolygon(c.pts);
    EXPECT_GE(pieces.size(), c.minPieces);
    float total = 0;
    for (auto& p : pieces) {
      EXPECT_LE(p.size(), 8u);
      EXPECT_GT(area(p), 0.f) << "counter-clockwise";
      for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()], d = p[(i + 2) % p.size()];
        // The cross product of two edges in a row is negative at an inward corner. The small
        // allowance lets nearly straight corners pass despite rounding.
        EXPECT_GE((b - a).x * (d - b).y - (b - a).y * (d - b).x, -1e-5f) << "convex";
      }
      total += area(p);
    }
    // A gap or an overlap on its own would change the sum, which is 3 + 2 = 5 for the L. The
    // outline's area needs fabs because the clockwise L gives -5.
    EXPECT_NEAR(total, std::fabs(area(c.pts)), 1e-4f);
  }
  EXPECT_TRUE(SplitPolygon({{0, 0}, {1, 0}, {2, 0}}).empty()) << "flat";
  EXPECT_TRUE(SplitPolygon({{0, 0}, {1, 1}}).empty());
}

// The physics step calls only the components whose class has code for a callback; an override
// declared in a base class, or one the step cannot see (not public), still gets every event.
namespace {
// Handles no events, so its set of callbacks must be empty. It also sits between the counters on
// the crate, where it must not disturb which components are called.
struct Quiet : Component {};
struct StayCounter : Component {
  int stays = 0;
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
};
struct InheritsStay : StayCounter {};
class HiddenStay : public Component {
 public:
  int stays = 0;

 private:
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
};
struct TriggerExitOnly : Component {
  void OnTriggerExit2D(Collider2D*) override {}
};
}  // namespace

TEST_F(PhysicsTest, StayEventsReachTheComponentsWhoseClassesHandleThem) {
  // Checked at compile time, because the set of callbacks is worked out from the class alone and
  // needs no object.
  static_assert(Component::PhysicsCallbacksOf<Quiet>() == 0);
  static_assert(Component::PhysicsCallbacksOf<StayCounter>() == Component::kCollisionStay);
  static_assert(Component::PhysicsCallbacksOf<InheritsStay>() == Component::kCollisionStay);
  static_assert(Component::PhysicsCallbacksOf<TriggerExitOnly>() == Component::kTriggerExit);
  // Asks for the stay bit without requiring that it be the only one. Extra bits would cost some
  // calls that do nothing, while a missing bit would lose events.
  static_assert(Component::PhysicsCallbacksOf<HiddenStay>() & Component::kCollisionStay);

  Box("floor", {0, 0}, {10, 1});
  // The underside is at 0.75 - 0.25 = 0.5, level with the floor's top, so contact begins almost at
  // once. One second is 50 frames, which leaves a margin above the 30 stay events asked for.
  GameObject* crate = Box("crate", {0, 0.75f}, {1, 0.5f}, 0, true);
  crate->AddComponent<Quiet>();
  auto* direct = crate->AddComponent<StayCounter>();
  crate->AddComponent<Quiet>();
  auto* inherited = crate->AddComponent<InheritsStay>();
  auto* hidden = crate->AddComponent<HiddenStay>();
  Seconds(1);
  EXPECT_GT(direct->stays, 30);
  // All three counters sit on the same crate, so a public, an inherited and a private override
  // must see exactly the same number of events.
  EXPECT_EQ(inherited->stays, direct->stays);
  EXPECT_EQ(hidden->stays, direct->stays);
}
