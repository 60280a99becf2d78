#pragma once
// Ready-made world drawables: a sprite (a picture or a coloured shape), a filled polygon and a
// line strip, each at its object's pose.
#include <string>
#include <vector>

#include "engine/render/Drawable.h"

namespace engine {

/// Reads the sorting layer and order of any world drawable from template values.
void ConfigureDrawable(WorldDrawable& d, const Json& values);

class SpriteRenderer : public WorldDrawable {
 public:
  enum class Shape { Rectangle = 0, Circle = 1 };
  /// Asset path of the picture without extension; empty draws the shape in the colour.
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string s) { sprite_ = std::move(s); }
  Color GetColor() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }
  /// Size in world units before the object's scale.
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 s) { size_ = s; }
  Shape GetShape() const { return shape_; }
  void SetShape(Shape s) { shape_ = s; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool v) { flipX_ = v; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool v) { flipY_ = v; }
  void Draw(DrawContext& context) override;
  void Configure(const Json& values) override;

 private:
  std::string sprite_;
  Color color_ = Color::White();
  Vector2 size_{1, 1};
  Shape shape_ = Shape::Rectangle;
  bool flipX_ = false, flipY_ = false;
};

class PolygonRenderer : public WorldDrawable {
 public:
  /// Points in the object's local space (world units).
  std::vector<Vector2> points;
  Color color = Color::White();
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  void Draw(DrawContext& context) override;
  void Configure(const Json& values) override;
};

class LineRenderer : public WorldDrawable {
 public:
  /// Points in the object's local space (world units).
  std::vector<Vector2> points;
  /// Width in world units.
  float width = 0.1f;
  Color color = Color::White();
  /// Joins the last point back to the first.
  bool loop = false;
  void Draw(DrawContext& context) override;
  void Configure(const Json& values) override;
};

}  // namespace engine
