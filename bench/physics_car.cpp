// A car (body, two wheels, two wheel joints) driving 2 km of hilly chain ground for three
// minutes of game time: once through the engine's components and frame loop, once on Box2D
// directly with the same shapes and settings (the layer's default friction of 0.4 and angular
// damping of 0.05 included, so that both drive the same car to the same place). The ratio of the
// two is our layer's overhead. The layer's run also counts the allocations (operator new) of its
// steady steps, after the car has settled on the ground.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

using namespace engine;

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Counting replacements of the global allocation functions: malloc behind new, free behind delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
constexpr float kDt = 0.02f;
constexpr int kSteps = 9000;       // 3 minutes at 50 steps a second
constexpr int kSettleSteps = 500;  // the car lands and its contacts begin in the first 10 s
constexpr float kMotor = -1500.f, kTorque = 120.f;
// What the layer gives a body and a collider that name none.
constexpr float kFriction = 0.4f, kAngularDamping = 0.05f;

std::vector<Vector2> Ground() {
  std::vector<Vector2> p;
  for (float x = 0; x <= 2000.f; x += 2.f)
    p.push_back({x - 10.f, 1.5f * std::sin(x * 0.05f) + 0.6f * std::sin(x * 0.013f + 1.f)});
  return p;
}
const std::vector<Vector2> kBody{{-1.2f, -0.3f}, {1.2f, -0.3f}, {1.2f, 0.2f}, {0.3f, 0.45f}, {-1.2f, 0.3f}};

void OurLayer(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  float x = 0;
  long allocations = 0;
  for (auto _ : state) {
    Runtime rt;
    GameObject* g = GameObject::Create("ground");
    g->SetLayer(8);
    g->AddComponent<ChainCollider2D>()->SetPoints(Ground());
    GameObject* body = GameObject::Create("body");
    body->GetTransform().SetPosition({0, 3.f});
    auto* rb = body->AddComponent<Rigidbody2D>();
    rb->SetMass(2.f);
    body->AddComponent<PolygonCollider2D>()->SetPoints(kBody);
    WheelJoint2D* rear = nullptr;
    for (float wx : {-0.9f, 0.9f}) {
      GameObject* w = GameObject::Create(wx < 0 ? "wheel_r" : "wheel_f");
      w->GetTransform().SetPosition({wx, 2.5f});
      auto* wrb = w->AddComponent<Rigidbody2D>();
      wrb->SetMass(0.5f);
      auto* c = w->AddComponent<CircleCollider2D>();
      c->SetRadius(0.4f);
      c->SetSharedMaterial(PhysicsMaterial2D::Create("tyre", 1.f));
      auto* j = body->AddComponent<WheelJoint2D>();
      j->SetAnchor({wx, -0.5f});
      j->SetConnectedBody(wrb);
      j->SetSuspension({90.f, 0.8f, 5.2f});
      if (wx < 0) rear = j;
    }
    rear->SetMotor({kMotor, kTorque});
    for (int i = 0; i < kSettleSteps; ++i) rt.Step(kDt);
    gAllocations = 0;
    gCounting = true;
    for (int i = kSettleSteps; i < kSteps; ++i) rt.Step(kDt);
    gCounting = false;
    allocations = gAllocations;
    x = rb->Position().x;
  }
  state.counters["final_x"] = x;
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / (kSteps - kSettleSteps);
}

void RawBox2D(benchmark::State& state) {
  float x = 0;
  for (auto _ : state) {
    b2World world({0, -9.81f});
    auto pts = Ground();
    std::vector<b2Vec2> v;
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) v.push_back({it->x, it->y});  // faces up
    b2BodyDef gd;
    b2Body* ground = world.CreateBody(&gd);
    b2ChainShape chain;
    b2Vec2 prev = v[0] + (v[0] - v[1]), next = v.back() + (v.back() - v[v.size() - 2]);
    chain.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
    b2FixtureDef groundFixture;
    groundFixture.shape = &chain;
    groundFixture.friction = kFriction;
    ground->CreateFixture(&groundFixture);

    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(0, 3.f);
    bd.angularDamping = kAngularDamping;
    b2Body* body = world.CreateBody(&bd);
    // The same concave outline, split the same way.
    for (auto& piece : SplitPolygon(kBody)) {
      std::vector<b2Vec2> pv;
      for (auto p : piece) pv.push_back({p.x, p.y});
      b2PolygonShape poly;
      poly.Set(pv.data(), static_cast<int32>(pv.size()));
      b2FixtureDef fd;
      fd.shape = &poly;
      fd.density = 1.f;
      fd.friction = kFriction;
      body->CreateFixture(&fd);
    }
    b2MassData md;
    body->GetMassData(&md);
    float scale = 2.f / md.mass;
    md.I *= scale;
    md.mass = 2.f;
    body->SetMassData(&md);
    b2WheelJoint* rear = nullptr;
    for (float wx : {-0.9f, 0.9f}) {
      b2BodyDef wd;
      wd.type = b2_dynamicBody;
      wd.position.Set(wx, 2.5f);
      wd.angularDamping = kAngularDamping;
      b2Body* w = world.CreateBody(&wd);
      b2CircleShape c;
      c.m_radius = 0.4f;
      b2FixtureDef fd;
      fd.shape = &c;
      fd.density = 1.f;
      fd.friction = 1.f;
      w->CreateFixture(&fd);
      b2MassData wm;
      w->GetMassData(&wm);
      wm.I *= 0.5f / wm.mass;
      wm.mass = 0.5f;
      w->SetMassData(&wm);
      b2WheelJointDef jd;
      jd.Initialize(body, w, w->GetPosition(), {0, 1});
      b2LinearStiffness(jd.stiffness, jd.damping, 5.2f, 0.8f, body, w);
      auto* j = static_cast<b2WheelJoint*>(world.CreateJoint(&jd));
      if (wx < 0) rear = j;
    }
    rear->EnableMotor(true);
    rear->SetMotorSpeed(kMotor * b2_pi / 180.f);
    rear->SetMaxMotorTorque(kTorque);
    for (int i = 0; i < kSteps; ++i) world.Step(kDt, 8, 3);
    x = body->GetPosition().x;
  }
  state.counters["final_x"] = x;
}
}  // namespace

BENCHMARK(OurLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(RawBox2D)->Unit(benchmark::kMillisecond);
