/*
 * Reads coloured shapes from JSON and draws them in list order, so later shapes land on top of
 * earlier ones. Inline shapes and shared pictures both go through ParseShapes, and the result
 * stays in local units. Draw applies flip, transform and tint afresh on each call, so moving or
 * recolouring the object needs no new parse.
 */
#include "engine/render/VectorSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/render/WorldShapes.h"

namespace engine {
namespace {
// [[x, y], ...] by the one reader's rule for a point; a malformed point is skipped.
std::vector<Vector2> PointList(const Json& list) {
  std::vector<Vector2> out;
  if (!list.is_array()) return out;
  out.reserve(list.size());
  for (auto& p : list)
    if (auto v = json::AsVec2(p)) out.push_back(*v);
  return out;
}
// Alpha multiplies too: a shape at 0.5 under a tint at 0.5 is drawn at 0.25.
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

std::vector<VectorSprite::Shape> VectorSprite::ParseShapes(const Json& list) {
  std::vector<Shape> out;
  if (!list.is_array()) {
    Log::Warning("Picture shapes are not a list; the picture is empty");
    return out;
  }
  for (auto& sj : list) {
    Shape s;
    s.color = json::Reader(sj, "VectorSprite").Colour("color", s.color);
    // The first key found decides the kind: circle, then line, then points.
    if (sj.is_object() && sj.contains("circle")) {
      s.kind = Shape::Kind::Circle;
      s.center = json::Reader(sj, "VectorSprite").Vec2("circle", {});
      // A circle without a radius gets 0.5, not the 0.1 that Shape::size starts with and a line
      // falls back to.
      s.size = json::Reader(sj, "VectorSprite").Float("radius", 0.5f);
    } else if (sj.is_object() && sj.contains("line")) {
      s.kind = Shape::Kind::Line;
      s.points = PointList(sj["line"]);
      s.size = json::Reader(sj, "VectorSprite").Float("width", s.size);
    } else if (sj.is_object() && sj.contains("points")) {
      // The kind is left at its default, Polygon.
      s.points = PointList(sj["points"]);
    } else {
      Log::Warning("A picture shape has neither points, circle nor line; skipped");
      continue;
    }
    out.push_back(std::move(s));
  }
  return out;
}

// Current values serve as fallbacks for the tint and the flip.
void VectorSprite::Configure(const Json& v) {
  const json::Reader r(v, "VectorSprite");
  ConfigureDrawable(*this, v);
  tint_ = r.Colour("color", tint_);
  flipX_ = r.Bool("flipX", flipX_);
  if (auto name = r.String("picture", ""); !name.empty()) SetPicture(name);
  // Comes after the picture, so inline shapes replace the picture's when both are given, while
  // Picture() still returns the name.
  if (v.is_object() && v.contains("shapes")) shapes = ParseShapes(v["shapes"]);
}

void VectorSprite::SetPicture(const std::string& name) {
  auto doc = Templates::LoadJson("pictures/" + name + ".json");
  if (!doc || !doc->is_object() || !doc->contains("shapes")) {
    Log::Warning("Picture '", name, "' not found; the drawing keeps its shapes");
    return;
  }
  // Name and shapes change only once the document has passed the check, so a failed load leaves
  // both as they were.
  picture_ = name;
  shapes = ParseShapes((*doc)["shapes"]);
}

void VectorSprite::Draw(DrawContext& dc) {
  if (tint_.a <= 0) return;
  Transform& t = GetTransform();
  // The flip negates local x before the transform, so the drawing mirrors about the object's own
  // origin and then turns with it.
  const float fx = flipX_ ? -1.f : 1.f;
  // Radius and line width are single numbers, so an uneven scale uses its larger side: with scale
  // (2, -3) a radius of 0.5 becomes 1.5 and the circle stays round.
  const float scale = std::max(std::fabs(t.LossyScale().x), std::fabs(t.LossyScale().y));
  for (const Shape& s : shapes) {
    Color c = Times(s.color, tint_);
    switch (s.kind) {
      case Shape::Kind::Circle:
        dc.FillCircle(t.TransformPoint({s.center.x * fx, s.center.y}), s.size * scale, c);
        break;
      case Shape::Kind::Line:
        // Starts at the second point, so a line with fewer than two points draws nothing.
        for (size_t i = 1; i < s.points.size(); ++i)
          dc.Line(t.TransformPoint({s.points[i - 1].x * fx, s.points[i - 1].y}),
                  t.TransformPoint({s.points[i].x * fx, s.points[i].y}), s.size * scale, c);
        break;
      case Shape::Kind::Polygon:
        // A member buffer, refilled for each polygon, so its storage is reused from frame to
        // frame.
        scratch_.clear();
        for (auto& p : s.points) scratch_.push_back(t.TransformPoint({p.x * fx, p.y}));
        dc.FillPolygon(scratch_, c);
        break;
    }
  }
}

}  // namespace engine
