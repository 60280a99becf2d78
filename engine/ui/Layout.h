#pragma once
// Automatic layout: horizontal, vertical and grid groups place their children; a LayoutElement
// overrides a child's sizes; a ContentSizeFitter sizes its object to its content. The UI system
// runs them top-down in each layout pass, before the children's rectangles are computed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

/// Minimum, preferred and flexible size of a layout child along one axis.
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

class LayoutElement : public Component {
 public:
  /// Values below 0 are unset.
  float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1, flexibleWidth = -1,
        flexibleHeight = -1;
  /// The parent group leaves this child alone.
  bool ignoreLayout = false;
  void Configure(const Json& values) override;
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  /// Sizes of this group along an axis (0 x, 1 y) from its children.
  virtual LayoutSizes Sizes(RectTransform& self, int axis) = 0;
  /// Places the children inside self's rectangle (already computed).
  virtual void Arrange(RectTransform& self) = 0;
  void Configure(const Json& values) override;

  /// The children that take part: active, with a rectangle, not ignoring layout.
  static std::vector<RectTransform*> LayoutChildren(RectTransform& self);
  /// Sizes of any element along an axis: LayoutElement over layout group over graphic.
  static LayoutSizes ElementSizes(RectTransform& rt, int axis);
  /// Puts a child at (x, y) from self's upper-left corner (y down), with an optional size.
  static void PlaceChild(RectTransform& child, int axis, float pos, float size, bool setSize);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true, childControlHeight = true;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool reverseArrangement = false;
  LayoutSizes Sizes(RectTransform& self, int axis) override;
  void Arrange(RectTransform& self) override;
  void Configure(const Json& values) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  LayoutSizes ChildSizes(RectTransform& child, int axis) const;
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  LayoutSizes Sizes(RectTransform& self, int axis) override;
  void Arrange(RectTransform& self) override;
  void Configure(const Json& values) override;

 private:
  void Grid(RectTransform& self, int count, int& cols, int& rows) const;
};

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  /// Sets self's size from its content (before self's rectangle is computed).
  void Fit(RectTransform& self);
  void Configure(const Json& values) override;
};

}  // namespace engine
