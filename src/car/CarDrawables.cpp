#include "car/CarDrawables.h"

#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"

namespace {
engine::Color ColorOf(const engine::Json& v, engine::Color def) {
  if (!v.is_array() || v.size() < 3) return def;
  auto c = [&](size_t i) { return static_cast<float>(engine::json::AsDouble(v[i]).value_or(1)); };
  return {c(0), c(1), c(2), v.size() > 3 ? c(3) : 1.f};
}
engine::Vector2 PairOf(const engine::Json& v, engine::Vector2 def) {
  if (!v.is_array() || v.size() != 2) return def;
  return {static_cast<float>(engine::json::AsDouble(v[0]).value_or(def.x)),
          static_cast<float>(engine::json::AsDouble(v[1]).value_or(def.y))};
}
}  // namespace

void CarBodyDrawable::Configure(const engine::Json& v) {
  if (v.contains("size")) size = PairOf(v["size"], size);
  if (v.contains("offset")) offset = PairOf(v["offset"], offset);
  if (v.contains("color")) color = ColorOf(v["color"], color);
  SetSortingLayer(engine::json::GetString(v, "sortingLayer", "Cars", "car drawing"));
  SetSortingOrder(engine::json::GetInt(v, "sortingOrder", 1, "car drawing"));
}

void CarBodyDrawable::Draw(engine::DrawContext& context) {
  const engine::Transform& t = GetTransform();
  engine::Vector2 h = size * 0.5f;
  std::vector<engine::Vector2> poly = {t.TransformPoint(offset + engine::Vector2{-h.x, -h.y}),
                                       t.TransformPoint(offset + engine::Vector2{h.x, -h.y}),
                                       t.TransformPoint(offset + engine::Vector2{h.x, h.y}),
                                       t.TransformPoint(offset + engine::Vector2{-h.x, h.y})};
  context.FillPolygon(poly, color);
  // A cabin window towards the front shows which way the car faces.
  std::vector<engine::Vector2> window = {t.TransformPoint(offset + engine::Vector2{h.x * 0.1f, 0}),
                                         t.TransformPoint(offset + engine::Vector2{h.x * 0.6f, 0}),
                                         t.TransformPoint(offset + engine::Vector2{h.x * 0.45f, h.y * 0.85f}),
                                         t.TransformPoint(offset + engine::Vector2{h.x * 0.1f, h.y * 0.85f})};
  context.FillPolygon(window, {0.7f, 0.85f, 0.95f, 1});
}

void WheelDrawable::Configure(const engine::Json& v) {
  radius = engine::json::GetFloat(v, "radius", radius, "wheel drawing");
  if (v.contains("color")) color = ColorOf(v["color"], color);
  SetSortingLayer(engine::json::GetString(v, "sortingLayer", "Cars", "wheel drawing"));
  SetSortingOrder(engine::json::GetInt(v, "sortingOrder", 2, "wheel drawing"));
}

void WheelDrawable::Draw(engine::DrawContext& context) {
  const engine::Transform& t = GetTransform();
  engine::Vector2 c = t.Position().XY();
  float r = radius * t.LossyScale().x;
  context.FillCircle(c, r, color);
  context.FillCircle(c, r * 0.55f, {0.6f, 0.6f, 0.62f, 1});
  context.Line(c, t.TransformPoint({radius * 0.5f, 0}), r * 0.15f, {0.2f, 0.2f, 0.2f, 1});
}
