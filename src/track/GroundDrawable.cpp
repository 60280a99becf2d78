/*
 * Turns a local outline into world points and fills it as a polygon. Authored points are taken as
 * a finished shape, while a chain collider gives only the surface line, which is closed below and
 * may get a band along its top.
 */
#include "track/GroundDrawable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Collider2D.h"

namespace Gameplay {

void GroundDrawable::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "GroundDrawable");
  r.Read("color", color).Read("depth", depth).Read("topColor", topColor).Read("topDepth", topDepth);
  SetSortingLayer(r.String("sortingLayer", "Default"));
  SetSortingOrder(r.Int("sortingOrder", 0));
  // Emptied first so that no earlier points remain; with none, Draw turns to the chain collider.
  points.clear();
  r.Points("points", points);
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
    // A lowest point at y = 2 with depth 20 puts both bottom corners at -18.
    poly.push_back({poly.front().x, low - depth});
  }
  context.FillPolygon(poly, color);
  if (outline && topDepth > 0 && topColor.a > 0) {
    std::vector<engine::Vector2> band(poly.begin(), poly.begin() + static_cast<std::ptrdiff_t>(surface));
    // Goes back along the surface, leaving out the two closing corners, so the band's edge does
    // not cross itself.
    for (size_t i = surface; i-- > 0;) band.push_back({poly[i].x, poly[i].y - topDepth});
    context.FillPolygon(band, topColor);
  }
}

}  // namespace Gameplay
