/*
 * Draws a car from flat shapes: a box with a window for the body, and circles with a spoke for a
 * wheel. Configure reads the shape, colour and sorting from JSON, and Draw places them through the
 * object's transform, so they follow its movement and rotation.
 */
#include "car/CarDrawables.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

void CarBodyDrawable::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "CarBodyDrawable");
  r.Read("size", size).Read("offset", offset).Read("color", color);
  SetSortingLayer(r.String("sortingLayer", "Cars"));
  SetSortingOrder(r.Int("sortingOrder", 1));
}

void CarBodyDrawable::Draw(engine::DrawContext& context) {
  const engine::Transform& t = GetTransform();
  // With the default size h is (1.3, 0.4), so the window's foot runs from x = 0.13 to 0.78 and its
  // top, 0.34 up, ends at 0.585.
  engine::Vector2 h = size * 0.5f;
  std::vector<engine::Vector2> poly = {
      t.TransformPoint(offset + engine::Vector2{-h.x, -h.y}), t.TransformPoint(offset + engine::Vector2{h.x, -h.y}),
      t.TransformPoint(offset + engine::Vector2{h.x, h.y}), t.TransformPoint(offset + engine::Vector2{-h.x, h.y})};
  context.FillPolygon(poly, color);
  // A cabin window towards the front shows which way the car faces.
  std::vector<engine::Vector2> window = {t.TransformPoint(offset + engine::Vector2{h.x * 0.1f, 0}),
                                         t.TransformPoint(offset + engine::Vector2{h.x * 0.6f, 0}),
                                         t.TransformPoint(offset + engine::Vector2{h.x * 0.45f, h.y * 0.85f}),
                                         t.TransformPoint(offset + engine::Vector2{h.x * 0.1f, h.y * 0.85f})};
  context.FillPolygon(window, {0.7f, 0.85f, 0.95f, 1});
}

void WheelDrawable::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "WheelDrawable");
  r.Read("radius", radius).Read("color", color);
  SetSortingLayer(r.String("sortingLayer", "Cars"));
  SetSortingOrder(r.Int("sortingOrder", 2));
}

void WheelDrawable::Draw(engine::DrawContext& context) {
  const engine::Transform& t = GetTransform();
  engine::Vector2 c = t.Position().XY();
  // The circles take a world radius, so the scale is applied by hand; the spoke's end gets it from
  // TransformPoint and therefore uses the plain radius.
  float r = radius * t.LossyScale().x;
  context.FillCircle(c, r, color);
  // Drawn after the tyre so that it covers the middle.
  context.FillCircle(c, r * 0.55f, {0.6f, 0.6f, 0.62f, 1});
  context.Line(c, t.TransformPoint({radius * 0.5f, 0}), r * 0.15f, {0.2f, 0.2f, 0.2f, 1});
}
