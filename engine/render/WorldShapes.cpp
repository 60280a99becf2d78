/*
 * Configures three drawables from template values and turns each into draw context calls at its
 * object's pose. Their Configure methods first hand layer and order to ConfigureDrawable, which
 * other world drawables can share, then read their own fields. Polygon and line points stay local
 * until Draw transforms them.
 */
#include "engine/render/WorldShapes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace engine {
namespace {
// A missing or malformed list gives no points, and malformed entries are skipped. Callers assign
// the result, so configuring without "points" empties the outline.
std::vector<Vector2> ReadPoints(const Json& v) {
  std::vector<Vector2> out;
  auto it = v.is_object() ? v.find("points") : v.end();
  if (it == v.end() || !it->is_array()) return out;
  for (auto& p : *it)
    if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number())
      out.push_back({p[0].get<float>(), p[1].get<float>()});
  return out;
}
}  // namespace

// "sortingLayer" wins over "sortingLayerName"; with neither, the drawable keeps its current layer.
void ConfigureDrawable(WorldDrawable& d, const Json& v) {
  d.SetSortingLayer(
      json::Reader(v, "WorldShapes")
          .String("sortingLayer", json::Reader(v, "WorldShapes").String("sortingLayerName", d.SortingLayer())));
  d.SetSortingOrder(json::Reader(v, "WorldShapes").Int("sortingOrder", d.SortingOrder()));
}

void SpriteRenderer::Configure(const Json& v) {
  const json::Reader r(v, "SpriteRenderer");
  ConfigureDrawable(*this, v);
  sprite_ = r.String("sprite", sprite_);
  color_ = r.Colour("color", color_);
  size_ = r.Vec2("size", size_);
  // The names must stay in the order of the Shape values, since the index is cast straight to
  // Shape.
  shape_ = static_cast<Shape>(r.Enum("shape", {"Rectangle", "Circle"}, static_cast<int>(shape_)));
  flipX_ = r.Bool("flipX", flipX_);
  flipY_ = r.Bool("flipY", flipY_);
}

void SpriteRenderer::Draw(DrawContext& dc) {
  Transform& t = GetTransform();
  Vector2 s = t.LossyScale();
  // A flip travels as a negative size, and so does a negative scale; the two cancel: width 1,
  // scale -2 and flipX give +2.
  Vector2 size{size_.x * s.x * (flipX_ ? -1.f : 1.f), size_.y * s.y * (flipY_ ? -1.f : 1.f)};
  Vector2 centre = t.Position().XY();
  // A sprite name takes precedence over the circle shape. The circle's diameter is the width
  // alone, made positive again after flips: a size of 3 by 1 gives radius 1.5.
  if (shape_ == Shape::Circle && sprite_.empty()) {
    dc.FillCircle(centre, std::fabs(size.x) / 2, color_);
    return;
  }
  dc.Sprite(sprite_, centre, size, t.Rotation(), color_);
}

void PolygonRenderer::Configure(const Json& v) {
  const json::Reader r(v, "PolygonRenderer");
  ConfigureDrawable(*this, v);
  points = ReadPoints(v);
  color = r.Colour("color", color);
}

void PolygonRenderer::Draw(DrawContext& dc) {
  if (points.size() < 3) return;
  std::vector<Vector2> world;
  world.reserve(points.size());
  Transform& t = GetTransform();
  for (auto& p : points) world.push_back(t.TransformPoint(p));
  dc.FillPolygon(world, color);
}

void LineRenderer::Configure(const Json& v) {
  const json::Reader r(v, "LineRenderer");
  ConfigureDrawable(*this, v);
  points = ReadPoints(v);
  width = r.Float("width", width);
  color = r.Colour("color", color);
  loop = r.Bool("loop", loop);
}

void LineRenderer::Draw(DrawContext& dc) {
  if (points.size() < 2) return;
  Transform& t = GetTransform();
  Vector2 prev = t.TransformPoint(points[0]);
  Vector2 first = prev;
  for (size_t i = 1; i < points.size(); ++i) {
    Vector2 p = t.TransformPoint(points[i]);
    // The width is passed on unscaled, so scaling the object moves the points but does not thicken
    // the line.
    dc.Line(prev, p, width, color);
    prev = p;
  }
  // With two points the closing segment would only retrace the first one, which would show in a
  // translucent colour.
  if (loop && points.size() > 2) dc.Line(prev, first, width, color);
}

}  // namespace engine
