#pragma once
// Simple drawings of a car: the body as a box and each wheel as a tyre with a spoke, so the
// wheel's turning shows.
#include "engine/render/Drawable.h"

class CarBodyDrawable : public engine::WorldDrawable {
 public:
  /// {"size": [w, h], "offset": [x, y], "color": [r, g, b, a], "sortingLayer", "sortingOrder"}
  void Configure(const engine::Json& values) override;
  void Draw(engine::DrawContext& context) override;
  engine::Vector2 size{2.6f, 0.8f}, offset;
  engine::Color color{0.8f, 0.15f, 0.1f, 1};
};

class WheelDrawable : public engine::WorldDrawable {
 public:
  /// {"radius", "color": [r, g, b, a], "sortingLayer", "sortingOrder"}
  void Configure(const engine::Json& values) override;
  void Draw(engine::DrawContext& context) override;
  float radius = 0.45f;
  engine::Color color{0.12f, 0.12f, 0.12f, 1};
};
