#include "track/GroundDrawable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Collider2D.h"

namespace Gameplay {

namespace {
engine::Color ColorOf(const engine::Json& v, engine::Color def) {
  if (!v.is_array() || v.size() < 3) return def;
  auto c = [&](size_t i) { return static_cast<float>(engine::json::AsDouble(v[i]).value_or(1)); };
  return {c(0), c(1), c(2), v.size() > 3 ? c(3) : 1.f};
}
}  // namespace

void GroundDrawable::Configure(const engine::Json& v) {
  namespace J = engine::json;
  if (v.contains("color")) color = ColorOf(v["color"], color);
  depth = J::GetFloat(v, "depth", depth, "ground drawing");
  if (v.contains("topColor")) topColor = ColorOf(v["topColor"], topColor);
  topDepth = J::GetFloat(v, "topDepth", topDepth, "ground drawing");
  SetSortingLayer(J::GetString(v, "sortingLayer", "Default", "ground drawing"));
  SetSortingOrder(J::GetInt(v, "sortingOrder", 0, "ground drawing"));
  points.clear();
  if (auto* pts = J::GetArray(v, "points", "ground drawing"))
    for (auto& p : *pts)
      if (p.is_array() && p.size() == 2)
        points.push_back({static_cast<float>(J::AsDouble(p[0]).value_or(0)), static_cast<float>(J::AsDouble(p[1]).value_or(0))});
}

void GroundDrawable::Draw(engine::DrawContext& context) {
  std::vector<engine::Vector2> local = points;
  bool outline = false;
  if (local.empty()) {
    auto* chain = GetGameObject()->GetComponent<engine::ChainCollider2D>();
    if (!chain || chain->Points().size() < 2) return;
    local = chain->Points();
    outline = true;
  }
  std::vector<engine::Vector2> poly;
  poly.reserve(local.size() + 2);
  for (auto& p : local) poly.push_back(GetTransform().TransformPoint(p));
  const size_t surface = poly.size();
  if (outline) {
    // Close the outline below its lowest point so the ground reads as solid.
    float low = poly.front().y;
    for (auto& p : poly) low = std::min(low, p.y);
    poly.push_back({poly.back().x, low - depth});
    poly.push_back({poly.front().x, low - depth});
  }
  context.FillPolygon(poly, color);
  if (outline && topDepth > 0 && topColor.a > 0) {
    std::vector<engine::Vector2> band(poly.begin(), poly.begin() + static_cast<std::ptrdiff_t>(surface));
    for (size_t i = surface; i-- > 0;) band.push_back({poly[i].x, poly[i].y - topDepth});
    context.FillPolygon(band, topColor);
  }
}

}  // namespace Gameplay
