#pragma once
// Small worlds for physics tests and benchmarks: chain ground and a two-wheeled car built from
// the engine's components.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace testphys {

struct Car {
  engine::GameObject* root = nullptr;
  engine::Rigidbody2D* body = nullptr;
  engine::Rigidbody2D* rearWheel = nullptr;
  engine::Rigidbody2D* frontWheel = nullptr;
  engine::WheelJoint2D* rearJoint = nullptr;
  engine::WheelJoint2D* frontJoint = nullptr;
};

/// A ground line through the points, on the given layer, tagged "Map".
engine::ChainCollider2D* MakeGround(const std::vector<engine::Vector2>& points, int layer = 8);
/// Flat from x0 to x1 at height 0, then rising at slopeDegrees for slopeLength metres.
std::vector<engine::Vector2> FlatThenSlope(float x0, float x1, float slopeDegrees, float slopeLength);
/// Gentle hills from x0 over length metres, a point every step metres.
std::vector<engine::Vector2> Hills(float x0, float length, float step);
/// A car whose wheel bottoms are at.y above groundY; body and wheels are children of one root.
Car MakeCar(engine::Vector2 at, float groundY = 0.f);

}  // namespace testphys
