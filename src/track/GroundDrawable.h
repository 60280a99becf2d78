#pragma once
// Draws a piece of ground: the chain collider's outline on its object, filled down to a depth;
// or a plain background band (a polygon in local units) when no chain is present.
#include <vector>

#include "engine/render/Drawable.h"

namespace Gameplay {

class GroundDrawable : public engine::WorldDrawable {
 public:
  /// {"color": [r, g, b, a], "depth": metres below the lowest point, "points": [[x, y], ...]
  ///  (optional; default: the object's chain collider), "sortingLayer", "sortingOrder",
  ///  "topColor", "topDepth": metres (a surface band along the outline: grass, snow)}
  void Configure(const engine::Json& values) override;
  void Draw(engine::DrawContext& context) override;

  engine::Color color{0.55f, 0.42f, 0.25f, 1};
  float depth = 20;
  engine::Color topColor{0, 0, 0, 0};
  float topDepth = 0;
  std::vector<engine::Vector2> points;
};

}  // namespace Gameplay
