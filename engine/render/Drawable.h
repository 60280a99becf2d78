#pragma once
// What world objects draw with: a component derives from WorldDrawable and issues primitives in
// world units to the DrawContext that the renderer hands it, in sorting-layer and order sequence.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class DrawContext {
 public:
  virtual ~DrawContext() = default;
  /// A filled convex or concave simple polygon, points in world units.
  virtual void FillPolygon(const std::vector<Vector2>& points, Color color) = 0;
  virtual void FillCircle(Vector2 center, float radius, Color color) = 0;
  /// width in world units.
  virtual void Line(Vector2 a, Vector2 b, float width, Color color) = 0;
  /// An image from assets/ (path without extension resolved by the renderer); a missing image
  /// draws as a tinted rectangle. size in world units, rotation in degrees.
  virtual void Sprite(const std::string& image, Vector2 center, Vector2 size, float rotationDegrees, Color tint) = 0;
};

class WorldDrawable : public Component {
 public:
  /// Sorting layer by name ("Background", "Default", "Cars", "Foreground", ...).
  const std::string& SortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(std::string name) { sortingLayer_ = std::move(name); }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// The tint a drawable multiplies its picture with (white leaves it as drawn); drawables
  /// without one read white and ignore a new one.
  virtual Color GetColor() const { return Color::White(); }
  virtual void SetColor(Color) {}
  virtual void Draw(DrawContext& context) = 0;

 private:
  std::string sortingLayer_ = "Default";
  int sortingOrder_ = 0;
};

}  // namespace engine
