#pragma once
// A picture drawn from coloured shapes (polygons, circles, lines) in the object's local space,
// tinted as a picture would be: every shape's colour is multiplied by the tint. It stands in for
// an image wherever simple vector art is enough.
#include <string>
#include <vector>

#include "engine/render/Drawable.h"

namespace engine {

class VectorSprite : public WorldDrawable {
 public:
  struct Shape {
    enum class Kind { Polygon = 0, Circle = 1, Line = 2 } kind = Kind::Polygon;
    /// Polygon or line points in local units.
    std::vector<Vector2> points;
    Vector2 center;
    /// Circle radius, or line width, in local units.
    float size = 0.1f;
    Color color = Color::White();
  };

  /// {"shapes": [{"points": [[x, y], ...], "color"} | {"circle": [x, y], "radius", "color"} |
  ///  {"line": [[x, y], ...], "width", "color"}, ...] (drawn in order), or "picture": "name" (the
  ///  shapes of assets/pictures/<name>.json), "color" (the tint), "flipX", "sortingLayer",
  ///  "sortingOrder"}
  void Configure(const Json& values) override;
  /// Takes the shapes of a shared picture; an unknown name is logged and leaves the shapes.
  void SetPicture(const std::string& name);
  const std::string& Picture() const { return picture_; }
  /// Reads a list of shapes (see Configure); malformed shapes are logged and skipped.
  static std::vector<Shape> ParseShapes(const Json& list);
  void Draw(DrawContext& context) override;

  Color GetColor() const override { return tint_; }
  void SetColor(Color c) override { tint_ = c; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; }

  std::vector<Shape> shapes;

 private:
  std::string picture_;
  Color tint_ = Color::White();
  bool flipX_ = false;
  std::vector<Vector2> scratch_;
};

}  // namespace engine
