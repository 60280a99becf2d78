/*
 * Builds the pieces of a small physics world. FlatThenSlope and Hills only compute points, and
 * MakeGround lays a chain collider through such a list. MakeCar sets a body and two wheels side by
 * side under one root and then ties them with wheel joints, so the wheels must stand in place
 * before the joints are made.
 */
#include "support/physics/PhysicsFixtures.h"

#include <cmath>

#include "engine/physics/PhysicsMaterial2D.h"

namespace testphys {
using namespace engine;

ChainCollider2D* MakeGround(const std::vector<Vector2>& points, int layer) {
  GameObject* g = GameObject::Create("ground");
  g->SetLayer(layer);
  g->SetTag("Map");
  auto* c = g->AddComponent<ChainCollider2D>();
  c->SetPoints(points);
  return c;
}

std::vector<Vector2> FlatThenSlope(float x0, float x1, float slopeDegrees, float slopeLength) {
  std::vector<Vector2> p{{x0, 0}, {x1, 0}};
  float r = slopeDegrees * Mathf::Deg2Rad;
  // The length runs along the slope: 30 degrees and 10 metres end about 8.66 further on and 5 up.
  p.push_back({x1 + std::cos(r) * slopeLength, std::sin(r) * slopeLength});
  return p;
}

std::vector<Vector2> Hills(float x0, float length, float step) {
  std::vector<Vector2> p;
  // The far end gets a point only when a step lands on it: length 10 and step 4 stop at x0 + 8.
  // The step must be above zero, or the loop does not end.
  for (float x = 0; x <= length; x += step)
    p.push_back({x0 + x, 1.5f * std::sin(x * 0.05f) + 0.6f * std::sin(x * 0.013f + 1.f)});
  return p;
}

Car MakeCar(Vector2 at, float groundY) {
  Car car;
  const float wheelR = 0.4f;
  car.root = GameObject::Create("car");
  car.root->SetLayer(4);
  car.root->GetTransform().SetPosition({at.x, groundY + at.y});

  GameObject* body = GameObject::Create("body", &car.root->GetTransform());
  body->SetLayer(4);
  body->GetTransform().SetLocalPosition({0, wheelR + 0.55f, 0});
  car.body = body->AddComponent<Rigidbody2D>();
  car.body->SetMass(2.f);
  auto* box = body->AddComponent<PolygonCollider2D>();
  box->SetPoints({{-1.2f, -0.3f}, {1.2f, -0.3f}, {1.2f, 0.2f}, {0.3f, 0.45f}, {-1.2f, 0.3f}});

  auto wheel = [&](const char* name, float x) {
    GameObject* w = GameObject::Create(name, &car.root->GetTransform());
    w->SetLayer(4);
    w->GetTransform().SetLocalPosition({x, wheelR, 0});
    auto* rb = w->AddComponent<Rigidbody2D>();
    rb->SetMass(0.5f);
    auto* c = w->AddComponent<CircleCollider2D>();
    c->SetRadius(wheelR);
    c->SetSharedMaterial(PhysicsMaterial2D::Create("tyre", 1.f, 0.f));
    return rb;
  };
  car.rearWheel = wheel("wheel_r", -0.9f);
  car.frontWheel = wheel("wheel_f", 0.9f);

  auto joint = [&](Rigidbody2D* w) {
    auto* j = body->AddComponent<WheelJoint2D>();
    // The wheel's centre in body space: the body sits 0.95 above the root and the wheel 0.4, so
    // the rear anchor is (-0.9, -0.55).
    Vector2 local = body->GetTransform().InverseTransformPoint(w->GetTransform().Position().XY());
    j->SetAnchor(local);
    j->SetConnectedBody(w);
    j->SetSuspension({90.f, 0.8f, 5.2f});
    return j;
  };
  car.rearJoint = joint(car.rearWheel);
  car.frontJoint = joint(car.frontWheel);
  return car;
}

}  // namespace testphys
