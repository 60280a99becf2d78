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
  if (outline) {
    // Close the outline below its lowest point so the ground reads as solid.
    float low = poly.front().y;
    for (auto& p : poly) low = std::min(low, p.y);
    poly.push_back({poly.back().x, low - depth});
    poly.push_back({poly.front().x, low - depth});
  }
  context.FillPolygon(poly, color);
}

}  // namespace Gameplay
