/*
 * Builds small transform trees and checks world pose, reparenting and sibling order, then checks a
 * manual clock's time bases. Objects are created under a Runtime, and a child gets its parent when
 * it is created. The poses are compared within a tolerance because rotation goes through
 * floating-point maths.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

TEST(TransformTest, WorldPoseFollowsTheHierarchy) {
  Runtime rt;
  GameObject* p = GameObject::Create("p");
  p->GetTransform().SetLocalPosition({10, 0});
  p->GetTransform().SetLocalRotation(90);
  p->GetTransform().SetLocalScale({2, 2});
  GameObject* c = GameObject::Create("c", &p->GetTransform());
  c->GetTransform().SetLocalPosition({1, 0});
  // Scale, then rotation, then translation: (1, 0) becomes (2, 0), turns by 90 degrees to (0, 2)
  // and moves to (10, 2).
  ExpectNear(c->GetTransform().Position(), {10, 2, 0});
  EXPECT_NEAR(c->GetTransform().Rotation(), 90, 1e-4);

  c->GetTransform().SetPosition({0, 0});
  ExpectNear(c->GetTransform().Position(), {0, 0, 0});
  // Reparenting to the root keeps the world pose.
  c->GetTransform().SetParent(nullptr);
  ExpectNear(c->GetTransform().LocalPosition(), {0, 0, 0});
  EXPECT_NEAR(c->GetTransform().LocalRotation(), 90, 1e-4);
  EXPECT_NEAR(c->GetTransform().LocalScale().x, 2, 1e-4);
}

TEST(TransformTest, SiblingOrderAndCycles) {
  Runtime rt;
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", &root->GetTransform());
  GameObject* b = GameObject::Create("b", &root->GetTransform());
  GameObject* c = GameObject::Create("c", &root->GetTransform());
  c->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(root->GetTransform().GetChild(0)->GetGameObject(), c);
  // The order is now c, a, b; moving a to the end makes it c, b, a, so b takes index 1.
  EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1);
  a->GetTransform().SetAsLastSibling();
  EXPECT_EQ(root->GetTransform().GetChild(2)->GetGameObject(), a);
  EXPECT_EQ(b->GetTransform().GetSiblingIndex(), 1);
  root->GetTransform().SetParent(&a->GetTransform());  // refused: a is below root
  EXPECT_EQ(root->GetTransform().Parent(), nullptr);
}

TEST(ClockTest, TimeBases) {
  // 2021-01-01 00:00:00 UTC plus 1.5 s, seen from a zone at -05:30.
  ManualClock c(1609459201500, -(5 * 3600 + 1800));
  EXPECT_EQ(c.UtcSeconds(), 1609459201);
  // The year's start cancels out, leaving 1500 ms minus 19,800,000 ms of zone offset. The result
  // is negative because local time is still in 2020.
  EXPECT_EQ(c.LocalMillisecondsSince2021(), 1500 - (5 * 3600 + 1800) * 1000LL);
}
