// A car (body, two wheels, two wheel joints) driving 2 km of hilly chain ground for three
// minutes of game time: once through the engine's components and frame loop, once on Box2D
// directly with the same shapes and settings. The ratio of the two is our layer's overhead.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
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
constexpr float kDt = 0.02f;
constexpr int kSteps = 9000;  // 3 minutes at 50 steps a second
constexpr float kMotor = -1500.f, kTorque = 120.f;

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
    for (int i = 0; i < kSteps; ++i) rt.Step(kDt);
    x = rb->Position().x;
  }
  state.counters["final_x"] = x;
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
    ground->CreateFixture(&chain, 0.f);

    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(0, 3.f);
    b2Body* body = world.CreateBody(&bd);
    // The same concave outline, split the same way.
    for (auto& piece : SplitPolygon(kBody)) {
      std::vector<b2Vec2> pv;
      for (auto p : piece) pv.push_back({p.x, p.y});
      b2PolygonShape poly;
      poly.Set(pv.data(), static_cast<int32>(pv.size()));
      body->CreateFixture(&poly, 1.f);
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
BENCHMARK_MAIN();
