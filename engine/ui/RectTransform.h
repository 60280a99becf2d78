#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors, pivot, anchored position
// and size. It sits beside the object's Transform, which keeps the hierarchy, the sibling order,
// the rotation and the scale; the UI system writes the computed local position back into the
// Transform each layout, and a position set through the Transform moves the anchored position.
//
// Units are canvas units (screen pixels divided by the canvas scale factor); y points up.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class LayoutGroup;
class Mask;
class Graphic;

/// The UI components of one object, found once and kept while its component list is unchanged.
struct UiParts {
  std::vector<const Component*> seen;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  ContentSizeFitter* fitter = nullptr;
  LayoutGroup* layout = nullptr;
  Mask* mask = nullptr;
  std::vector<Graphic*> graphics;
};

/// An affine map from a UI object's local space to screen pixels (origin lower-left, y up).
struct UiMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  UiMatrix operator*(const UiMatrix& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
  }
  UiMatrix Inverse() const;
  /// Pixels per local unit along x (for font sizes and line widths).
  float ScaleX() const { return std::sqrt(a * a + c * c); }
  float ScaleY() const { return std::sqrt(b * b + d * d); }
  static UiMatrix Pose(Vector2 position, float degrees, Vector2 scale);
};

class RectTransform : public Component {
 public:
  /// Anchors as fractions of the parent's rectangle, 0..1 (lower-left is 0, 0).
  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  /// Pivot as a fraction of this rectangle (0.5, 0.5 is the centre).
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  /// Position of the pivot relative to the anchor reference point, in canvas units.
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v);
  /// Size minus the anchors' spread, in canvas units (the size itself when both anchors meet).
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
  /// Sets the size along x (0) or y (1) keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Lower-left and upper-right corner offsets from the anchors, in canvas units.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  /// The rectangle in local space (x, y is its lower-left corner relative to the pivot), as of
  /// the last layout.
  engine::Rect Rect() const { return rect_; }
  /// The four corners in screen pixels (lower-left, upper-left, upper-right, lower-right).
  std::array<Vector2, 4> WorldCorners() const;
  /// The bounding box of the corners in screen pixels.
  engine::Rect ScreenRect() const;
  /// Centre of the rectangle in screen pixels.
  Vector2 ScreenCenter() const;
  /// Whether a screen point lies inside the (possibly rotated) rectangle.
  bool ContainsScreenPoint(Vector2 screen) const;
  /// Local space to screen pixels.
  const UiMatrix& ToScreen() const { return toScreen_; }

  void Configure(const Json& values) override;

  // --- used by the UI system's layout pass
  /// Computes this rectangle inside the parent's local rectangle; returns the local pose matrix.
  UiMatrix Place(const engine::Rect& parentRect);
  void SetLayoutResult(const engine::Rect& rect, const UiMatrix& toScreen) {
    rect_ = rect;
    toScreen_ = toScreen;
  }
  uint64_t layoutFrame = 0;  // last layout that placed it
  UiParts parts;
  /// The anchored position that the last layout used.
  Vector2 placedAnchoredPosition;
  float preferredCache[2] = {0, 0};
  float minCache[2] = {0, 0};
  float flexibleCache[2] = {0, 0};
  uint64_t preferredFrame = 0;

 protected:
  void Awake() override;

 private:
  void SyncFromTransform(const engine::Rect& parentRect);
  Vector2 AnchorReference(const engine::Rect& parentRect) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
  engine::Rect rect_{-50, -50, 100, 100};
  UiMatrix toScreen_;
  Vector2 parentSize_{0, 0};
  uint64_t syncedPose_ = 0;
  bool synced_ = false;
};

}  // namespace engine
