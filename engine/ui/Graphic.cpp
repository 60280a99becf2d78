/*
 * Turns UI graphics into triangle meshes in screen pixels and hands them to a painter. Paint
 * drives the work: it combines tint and group opacity, lets the subclass build its meshes, shades
 * them with a Gradient on the same object, then draws them. Image works in the rectangle's local
 * space and converts each point with the ToScreen matrix as it is emitted, so layout must have run
 * first. Depending on its type it emits one quad, up to nine slices or a radial fan.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/render/ImageAssets.h"

namespace engine {
namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color LerpColor(Color a, Color b, float t) {
  return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t), Mathf::Lerp(a.a, b.a, t)};
}
}  // namespace

void UiMesh::AddQuad(const Vector2 (&c)[4], Color color, Vector2 uvMin, Vector2 uvMax) {
  // Indices count from the start of the mesh, so quads can share one: a second quad starts at base
  // 4 and adds 4, 5, 6, 4, 6, 7.
  int base = static_cast<int>(vertices.size());
  // uv v runs down the picture; corner 0 is lower-left.
  vertices.push_back({c[0], color, {uvMin.x, uvMax.y}});
  vertices.push_back({c[1], color, {uvMin.x, uvMin.y}});
  vertices.push_back({c[2], color, {uvMax.x, uvMin.y}});
  vertices.push_back({c[3], color, {uvMax.x, uvMax.y}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

RectTransform* Graphic::GetRectTransform() const { return GetGameObject()->GetComponent<RectTransform>(); }

void Graphic::Configure(const Json& v) {
  const json::Reader r(v, "Graphic");
  color_ = r.Colour("color", color_);
  raycastTarget_ = r.Bool("raycastTarget", raycastTarget_);
  maskable_ = r.Bool("maskable", maskable_);
}

void Graphic::Paint(UiPainter& painter, float alpha, const Rect* clip) {
  // A member rather than a local, so the vector's storage is reused between paints.
  scratch_.clear();
  Color mul = tint_;
  mul.a *= alpha;
  Color c = Mul(color_, mul);
  // Tests the multiplier, not the final colour: BuildMeshes also receives the multiplier by
  // itself, so a transparent color_ does not rule out visible output.
  if (mul.a <= 0.f) return;
  BuildMeshes(scratch_, c, mul);
  if (scratch_.empty()) return;
  // Runs after building because the gradient recolours finished vertices.
  if (auto* g = GetGameObject()->GetComponent<Gradient>(); g && g->Enabled())
    if (auto* rt = GetRectTransform()) g->Apply(scratch_, *rt);
  for (auto& m : scratch_) painter.Draw(m, clip);
}

// Tests the rectangle only; colour, opacity and raycastTarget_ play no part here.
bool Graphic::Raycast(Vector2 screen) const {
  auto* rt = GetRectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

// ------------------------------------------------------------------ Image

void Image::Configure(const Json& v) {
  const json::Reader r(v, "Image");
  Graphic::Configure(v);
  sprite_ = r.String("sprite", sprite_);
  type_ = static_cast<Type>(r.Enum("imageType", {"Simple", "Sliced", "Tiled", "Filled"}, static_cast<int>(type_)));
  fillMethod_ = static_cast<FillMethod>(r.Enum(
      "fillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"}, static_cast<int>(fillMethod_)));
  SetFillAmount(r.Float("fillAmount", fillAmount_));
  // The setter keeps the low two bits, so the origin always fits the four-entry tables in
  // BuildMeshes: 5 becomes 1.
  SetFillOrigin(r.Int("fillOrigin", fillOrigin_));
  fillClockwise_ = r.Bool("fillClockwise", fillClockwise_);
  preserveAspect_ = r.Bool("preserveAspect", preserveAspect_);
  // One number for every side, or [left, bottom, right, top].
  if (const Json* b = r.Find("border")) {
    if (b->is_number()) {
      const float e = std::max(0.f, b->get<float>());
      border_ = {e, e, e, e};
    } else if (b->is_array() && b->size() == 4 && std::all_of(b->begin(), b->end(), [](const Json& x) {
                 return x.is_number();
               })) {
      // Negative edges become 0: [4, -2, 4, 8] gives a bottom edge of 0. A value of the wrong
      // shape leaves the border as it was.
      auto at = [&](size_t i) { return std::max(0.f, (*b)[i].get<float>()); };
      border_ = {at(0), at(1), at(2), at(3)};
    } else {
      json::WrongType("border", *b, "a number or four numbers", "Image");
    }
  }
  SetPixelsPerUnitMultiplier(r.Float("pixelsPerUnitMultiplier", pixelsPerUnit_));
}

void Image::SetNativeSize() {
  int w = 0, h = 0;
  auto* rt = GetRectTransform();
  if (!rt || sprite_.empty() || !ImageAssets::Size(sprite_, w, h)) return;
  // The anchors are brought together first, so the size delta is the whole size and not an
  // addition to a stretched span.
  rt->SetAnchorMax(rt->AnchorMin());
  rt->SetSizeDelta({static_cast<float>(w), static_cast<float>(h)});
}

// Without a sprite or a known picture size this gives 0, not the base class's -1 for no
// preference.
float Image::PreferredSize(int axis) const {
  int w = 0, h = 0;
  if (sprite_.empty() || !ImageAssets::Size(sprite_, w, h)) return 0;
  return static_cast<float>(axis == 0 ? w : h);
}

void Image::BuildMeshes(std::vector<UiMesh>& out, Color color, Color) {
  auto* rt = GetRectTransform();
  if (!rt) return;
  Rect r = rt->Rect();
  // Also protects the divisions by width and height below.
  if (r.width <= 0 || r.height <= 0) return;
  if (preserveAspect_ && !sprite_.empty()) {
    int w = 0, h = 0;
    if (ImageAssets::Size(sprite_, w, h) && w > 0 && h > 0) {
      float aspect = static_cast<float>(w) / static_cast<float>(h);
      Vector2 c = r.Center();
      // Fits the picture inside the rectangle around the same centre: a square picture in 200x100
      // has aspect 1 against 2, so the width drops to 100 and x moves in by 50.
      if (r.width / r.height > aspect) r.width = r.height * aspect;
      else r.height = r.width / aspect;
      r.x = c.x - r.width / 2;
      r.y = c.y - r.height / 2;
    }
  }
  // Must come before a mesh is added, so that Paint sees an empty list and stops.
  if (type_ == Type::Filled && fillAmount_ <= 0.f) return;
  const UiMatrix& m = rt->ToScreen();
  out.emplace_back();
  UiMesh& mesh = out.back();
  if (!sprite_.empty()) mesh.texture = {UiTexture::Kind::Image, sprite_};
  // Measured against the whole of r, so a partial quad shows the matching part of the picture
  // instead of squeezing all of it in.
  auto uvOf = [&](Vector2 p) { return Vector2{(p.x - r.x) / r.width, 1.f - (p.y - r.y) / r.height}; };
  auto addLocalQuad = [&](Rect q) {
    Vector2 c[4] = {m.Apply({q.x, q.y}), m.Apply({q.x, q.YMax()}), m.Apply({q.XMax(), q.YMax()}),
                    m.Apply({q.XMax(), q.y})};
    Vector2 uv0 = uvOf({q.x, q.YMax()}), uv1 = uvOf({q.XMax(), q.y});
    mesh.AddQuad(c, color, uv0, uv1);
  };
  int pw = 0, ph = 0;
  // When the picture size is unknown or all edges are 0, a sliced image falls through to the plain
  // quad.
  if (type_ == Type::Sliced && !sprite_.empty() && ImageAssets::Size(sprite_, pw, ph) && pw > 0 && ph > 0 &&
      (border_.left > 0 || border_.right > 0 || border_.bottom > 0 || border_.top > 0)) {
    AddSliced(mesh, m, r, color, static_cast<float>(pw), static_cast<float>(ph));
    return;
  }
  if (type_ != Type::Filled || fillAmount_ >= 1.f) {
    addLocalQuad(r);
    return;
  }
  float f = fillAmount_;
  if (fillMethod_ == FillMethod::Horizontal) {
    Rect q = r;
    q.width = r.width * f;
    // Keeps the right edge fixed: with x from 0 to 100 and a fill of 0.25, the quad starts at 75.
    if (fillOrigin_ == 1) q.x = r.XMax() - q.width;
    addLocalQuad(q);
    return;
  }
  if (fillMethod_ == FillMethod::Vertical) {
    Rect q = r;
    q.height = r.height * f;
    if (fillOrigin_ == 1) q.y = r.YMax() - q.height;
    addLocalQuad(q);
    return;
  }
  // Radial fills: a fan around a centre, cut by the rectangle's edges.
  Vector2 centre;
  // Angles are in degrees, counterclockwise from the positive x axis. start is where a clockwise
  // fill begins and range is the sweep of a full one.
  float start = 0, range = 360;
  float x0 = r.x, x1 = r.XMax(), y0 = r.y, y1 = r.YMax(), xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
  if (fillMethod_ == FillMethod::Radial360) {
    centre = {xm, ym};
    const float starts[4] = {-90, 0, 90, 180};
    start = starts[fillOrigin_];
  } else if (fillMethod_ == FillMethod::Radial180) {
    range = 180;
    const Vector2 centres[4] = {{xm, y0}, {x0, ym}, {xm, y1}, {x1, ym}};
    const float starts[4] = {180, 90, 0, -90};
    centre = centres[fillOrigin_];
    start = starts[fillOrigin_];
  } else {
    range = 90;
    const Vector2 centres[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    const float starts[4] = {90, 0, -90, 180};
    centre = centres[fillOrigin_];
    start = starts[fillOrigin_];
  }
  // Clockwise (y up) runs towards smaller angles.
  float from = start, to = start - range * f;
  // A counterclockwise fill begins at the other end of the same sweep: Radial90 from the
  // lower-left at 0.5 covers 0 to 45 instead of 90 to 45.
  if (!fillClockwise_) {
    from = start - range;
    to = from + range * f;
  }
  // Follows a ray from the centre to the nearest side it heads for. In a 100x100 rectangle centred
  // on (50, 50), 0 degrees gives t = 50 and the point (100, 50). The small thresholds avoid
  // dividing by a near-zero direction.
  auto boundary = [&](float deg) {
    float rad = deg * Mathf::Deg2Rad;
    Vector2 dir{std::cos(rad), std::sin(rad)};
    float t = 1e9f;
    if (dir.x > 1e-6f) t = std::min(t, (x1 - centre.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, (x0 - centre.x) / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (y1 - centre.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, (y0 - centre.y) / dir.y);
    if (t > 1e8f) t = 0;
    return centre + dir * std::max(t, 0.f);
  };
  std::vector<float> angles;
  float lo = std::min(from, to), hi = std::max(from, to);
  // Steps of at most 10 degrees: a 45 degree sweep gets 5 steps of 9.
  const int steps = std::max(1, static_cast<int>(std::ceil((hi - lo) / 10.f)));
  for (int i = 0; i <= steps; ++i) angles.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(steps));
  // The rectangle's corners keep the edges straight.
  for (Vector2 corner : {Vector2{x0, y0}, Vector2{x0, y1}, Vector2{x1, y1}, Vector2{x1, y0}}) {
    Vector2 d = corner - centre;
    // A corner that is itself the centre has no direction.
    if (d.SqrMagnitude() < 1e-8f) continue;
    float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // atan2 gives -180 to 180, but a sweep can reach down to -450, so each corner is tried at
    // several full turns. From the bottom, a clockwise full sweep finds the corner at 45 only as
    // -315.
    for (float k : {-720.f, -360.f, 0.f, 360.f})
      if (a + k > lo && a + k < hi) angles.push_back(a + k);
  }
  // Corners were appended last; the fan joins neighbours, so the points must be in angular order.
  std::sort(angles.begin(), angles.end());
  mesh.vertices.push_back({m.Apply(centre), color, uvOf(centre)});
  for (float a : angles) {
    Vector2 p = boundary(a);
    mesh.vertices.push_back({m.Apply(p), color, uvOf(p)});
  }
  // Vertex 0 is the centre; each triangle joins it to two neighbouring rim points.
  for (int i = 1; i + 1 < static_cast<int>(mesh.vertices.size()); ++i) {
    mesh.indices.push_back(0);
    mesh.indices.push_back(i);
    mesh.indices.push_back(i + 1);
  }
}

// Nine quads: the corners at their own size, the edges stretched one way, the middle both ways.
// A rectangle too small for two edges shrinks both in proportion.
void Image::AddSliced(UiMesh& mesh, const UiMatrix& m, const Rect& r, Color color, float pw, float ph) const {
  // An edge wider than the picture would push texture coordinates outside 0..1.
  const SliceBorder b = {std::min(border_.left, pw), std::min(border_.bottom, ph), std::min(border_.right, pw),
                         std::min(border_.top, ph)};
  float l = b.left / pixelsPerUnit_, rr = b.right / pixelsPerUnit_;
  float bo = b.bottom / pixelsPerUnit_, t = b.top / pixelsPerUnit_;
  // Edges of 20 and 40 in a width of 30 give k = 0.5, so they become 10 and 20 and leave no
  // middle.
  if (l + rr > r.width && l + rr > 0) {
    const float k = r.width / (l + rr);
    l *= k;
    rr *= k;
  }
  if (bo + t > r.height && bo + t > 0) {
    const float k = r.height / (bo + t);
    bo *= k;
    t *= k;
  }
  const float xs[4] = {r.x, r.x + l, r.XMax() - rr, r.XMax()};
  // Uses the border in picture pixels, not the shrunk l and rr, so a shrunk corner still shows its
  // whole part of the picture. A left edge of 16 in a width of 64 gives 0.25.
  const float us[4] = {0, b.left / pw, 1 - b.right / pw, 1};
  // Local y runs up, the picture's v down.
  const float ys[4] = {r.y, r.y + bo, r.YMax() - t, r.YMax()};
  const float vs[4] = {1, 1 - b.bottom / ph, b.top / ph, 0};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Zero edges or a used-up middle leave empty cells, which add no quad.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      Vector2 c[4] = {m.Apply({xs[i], ys[j]}), m.Apply({xs[i], ys[j + 1]}), m.Apply({xs[i + 1], ys[j + 1]}),
                      m.Apply({xs[i + 1], ys[j]})};
      // vs falls as j rises, so the cell's upper edge, j + 1, supplies the smaller v that AddQuad
      // expects in uvMin.
      mesh.AddQuad(c, color, {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
    }
}

// ------------------------------------------------------------------ Gradient

void Gradient::Configure(const Json& v) {
  const json::Reader r(v, "Gradient");
  direction_ = static_cast<Direction>(r.Enum("direction", {"Vertical", "Horizontal"}, static_cast<int>(direction_)));
  // Direction is read first because it picks the alternative key; color1 wins over top or left.
  color1_ = r.Colour("color1", r.Colour(direction_ == Direction::Vertical ? "top" : "left", color1_));
  color2_ = r.Colour("color2", r.Colour(direction_ == Direction::Vertical ? "bottom" : "right", color2_));
}

void Gradient::Apply(std::vector<UiMesh>& meshes, const RectTransform& rt) const {
  Rect r = rt.Rect();
  // Vertices are already in screen pixels; going back to local space makes the shading follow a
  // rotated or scaled rectangle.
  UiMatrix inv = rt.ToScreen().Inverse();
  for (auto& mesh : meshes)
    for (auto& v : mesh.vertices) {
      Vector2 l = inv.Apply(v.position);
      // Runs from 0 at the top or left to 1 at the opposite side: at height 100, a point 25 above
      // the bottom gets 0.75. An empty rectangle gives 0, which is color1_.
      float t = direction_ == Direction::Vertical ? (r.height > 0 ? (r.YMax() - l.y) / r.height : 0)
                                                  : (r.width > 0 ? (l.x - r.x) / r.width : 0);
      v.color = Mul(v.color, LerpColor(color1_, color2_, Mathf::Clamp01(t)));
    }
}

// Only the flag is read here; the clip rectangle reaches a graphic as an argument of Paint.
void Mask::Configure(const Json& v) {
  const json::Reader r(v, "Mask");
  showMaskGraphic_ = r.Bool("showMaskGraphic", showMaskGraphic_);
}

}  // namespace engine
