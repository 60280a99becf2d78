/*
 * Works out sizes and positions of UI children one axis at a time, 0 for x and 1 for y. Sizes
 * reports what a group needs and Arrange places its children; both take their children from
 * LayoutChildren, so they agree on which ones count. ElementSizes asks a nested group for its
 * Sizes, which makes measuring recursive, and ContentSizeFitter measures its own object the same
 * way. Arrange writes anchors, position and size through PlaceChild but computes no child
 * rectangle, so a nested group can be arranged only once its own rectangle has been computed.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace engine {
namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float RectSize(const RectTransform& rt, int axis) { return axis == 0 ? rt.Rect().width : rt.Rect().height; }
float PaddingSum(const Padding& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }
// Treats the anchor as an index into three rows of three and returns 0, 0.5 or 1 per axis.
// MiddleRight is 5: 5 % 3 = 2 gives 1 across, 5 / 3 = 1 gives 0.5 down.
float AlignFactor(TextAnchor a, int axis) {
  int i = static_cast<int>(a);
  return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f;  // y measured from the top
}
// Accepts an array of four in the order left, right, top, bottom, an object with named sides, or
// one number for all four sides. Anything else, such as an array of another length, keeps the
// padding passed in.
Padding ReadPadding(const Json& v, Padding p) {
  if (!v.is_object()) return p;
  auto it = v.find("padding");
  if (it == v.end()) return p;
  if (it->is_array() && it->size() == 4) {
    float f[4] = {};
    // An entry that is not a number counts as 0 and does not keep the old side.
    for (int i = 0; i < 4; ++i) f[i] = (*it)[i].is_number() ? (*it)[i].get<float>() : 0.f;
    return {f[0], f[1], f[2], f[3]};
  }
  if (it->is_object())
    return {json::Reader(*it, "Layout").Float("left", p.left), json::Reader(*it, "Layout").Float("right", p.right),
            json::Reader(*it, "Layout").Float("top", p.top), json::Reader(*it, "Layout").Float("bottom", p.bottom)};
  if (it->is_number()) {
    float f = it->get<float>();
    return {f, f, f, f};
  }
  return p;
}
}  // namespace

void LayoutElement::Configure(const Json& v) {
  const json::Reader r(v, "LayoutElement");
  minWidth = r.Float("minWidth", minWidth);
  minHeight = r.Float("minHeight", minHeight);
  preferredWidth = r.Float("preferredWidth", preferredWidth);
  preferredHeight = r.Float("preferredHeight", preferredHeight);
  flexibleWidth = r.Float("flexibleWidth", flexibleWidth);
  flexibleHeight = r.Float("flexibleHeight", flexibleHeight);
  ignoreLayout = r.Bool("ignoreLayout", ignoreLayout);
}

void LayoutGroup::Configure(const Json& v) {
  const json::Reader r(v, "LayoutGroup");
  padding = ReadPadding(v, padding);
  // The position of a name in this list becomes the enum value, and AlignFactor relies on that
  // order too.
  childAlignment =
      static_cast<TextAnchor>(r.Enum("childAlignment",
                                     {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"},
                                     static_cast<int>(childAlignment)));
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren(RectTransform& self) {
  std::vector<RectTransform*> out;
  Transform& t = self.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    GameObject* g = t.GetChild(i)->GetGameObject();
    // Looks at the child's own flag, so the result does not depend on whether the group or an
    // ancestor is active.
    if (!g->ActiveSelf()) continue;
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) continue;
    auto* le = g->GetComponent<LayoutElement>();
    // A disabled LayoutElement cannot take its object out of the layout.
    if (le && le->Enabled() && le->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

LayoutSizes LayoutGroup::ElementSizes(RectTransform& rt, int axis) {
  GameObject& g = *rt.GetGameObject();
  LayoutSizes s;
  // An enabled group speaks for its object alone: a graphic beside it, such as a background, does
  // not add to the size.
  if (auto* group = g.GetComponent<LayoutGroup>(); group && group->Enabled()) {
    s = group->Sizes(rt, axis);
  } else {
    for (auto& c : g.Components())
      if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->Enabled()) {
        float p = gr->PreferredSize(axis);
        // A negative preferred size is passed over; among several graphics the largest one counts.
        if (p >= 0) s.preferred = std::max(s.preferred, p);
      }
  }
  if (auto* le = g.GetComponent<LayoutElement>(); le && le->Enabled()) {
    float mn = axis == 0 ? le->minWidth : le->minHeight;
    float pr = axis == 0 ? le->preferredWidth : le->preferredHeight;
    float fl = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    // Each value overrides on its own, and 0 is a real override because only negative values are
    // unset.
    if (mn >= 0) s.min = mn;
    if (pr >= 0) s.preferred = pr;
    if (fl >= 0) s.flexible = fl;
  }
  // Keeps preferred from falling below min (min 50 with preferred 30 gives 50), so Arrange can
  // interpolate upwards from one to the other.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

// Works on one axis and leaves the other untouched, so a full placement takes two calls. The
// position is the distance from the parent's left or top edge to the child's nearest edge.
void LayoutGroup::PlaceChild(RectTransform& child, int axis, float pos, float size, bool setSize) {
  // Children of a group hang from its upper-left corner.
  Vector2 amin = child.AnchorMin(), amax = child.AnchorMax();
  // With both anchors on the same edge the parent's size drops out, and the size delta is the
  // child's size itself.
  if (axis == 0) amin.x = amax.x = 0;
  else amin.y = amax.y = 1;
  child.SetAnchorMin(amin);
  child.SetAnchorMax(amax);
  Vector2 sd = child.SizeDelta();
  if (setSize) {
    if (axis == 0) sd.x = size;
    else sd.y = size;
    child.SetSizeDelta(sd);
  }
  float s = axis == 0 ? sd.x : sd.y;
  Vector2 ap = child.AnchoredPosition();
  Vector2 pivot = child.Pivot();
  // The anchored position refers to the pivot, not to the edge. At pos 10 with size 100 and pivot
  // 0.5, x becomes 60; y is negated because it points up while pos counts down.
  if (axis == 0) ap.x = pos + pivot.x * s;
  else ap.y = -(pos + (1 - pivot.y) * s);
  child.SetAnchoredPosition(ap);
}

// ------------------------------------------------------------------ horizontal and vertical

void HorizontalOrVerticalLayoutGroup::Configure(const Json& v) {
  const json::Reader r(v, "HorizontalOrVerticalLayoutGroup");
  LayoutGroup::Configure(v);
  spacing = r.Float("spacing", spacing);
  childControlWidth = r.Bool("childControlWidth", childControlWidth);
  childControlHeight = r.Bool("childControlHeight", childControlHeight);
  childForceExpandWidth = r.Bool("childForceExpandWidth", childForceExpandWidth);
  childForceExpandHeight = r.Bool("childForceExpandHeight", childForceExpandHeight);
  reverseArrangement = r.Bool("reverseArrangement", reverseArrangement);
}

// Gives the sizes that both Sizes and Arrange use for a child, so measuring and placing follow the
// same control and expand flags.
LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (control) {
    s = ElementSizes(child, axis);
  } else {
    float size = Axis(child.SizeDelta(), axis);
    // For a child with spread anchors the size delta is only the difference from the anchored
    // span, so its computed rectangle is used instead.
    bool stretched =
        axis == 0 ? child.AnchorMin().x != child.AnchorMax().x : child.AnchorMin().y != child.AnchorMax().y;
    if (stretched) size = RectSize(child, axis);
    // Min and preferred are equal, so a lack of space never shrinks a child whose size the group
    // does not control.
    s = {size, size, 0};
  }
  // Forced expansion gives a weight of at least 1; a child that already asks for 2 keeps 2.
  if (expand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::Sizes(RectTransform& self, int axis) {
  auto children = LayoutChildren(self);
  // True along the stacking direction: x for a horizontal group, y for a vertical one. Sizes add
  // up along it, while across it the largest child decides.
  bool main = (axis == 1) == vertical_;
  LayoutSizes total;
  float pad = PaddingSum(padding, axis);
  for (size_t i = 0; i < children.size(); ++i) {
    LayoutSizes c = ChildSizes(*children[i], axis);
    if (main) {
      total.min += c.min;
      total.preferred += c.preferred;
      total.flexible += c.flexible;
    } else {
      total.min = std::max(total.min, c.min);
      total.preferred = std::max(total.preferred, c.preferred);
      total.flexible = std::max(total.flexible, c.flexible);
    }
  }
  // Gaps lie only between children. Preferred sizes 30 and 40 with spacing 10 and padding 5 on
  // both sides make 30 + 40 + 10 + 10 = 90.
  if (main && children.size() > 1) {
    total.min += spacing * static_cast<float>(children.size() - 1);
    total.preferred += spacing * static_cast<float>(children.size() - 1);
  }
  total.min += pad;
  total.preferred += pad;
  return total;
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
  auto children = LayoutChildren(self);
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  for (int axis = 0; axis < 2; ++axis) {
    bool main = (axis == 1) == vertical_;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float start = axis == 0 ? padding.left : padding.top;
    float inner = RectSize(self, axis) - PaddingSum(padding, axis);
    float align = AlignFactor(childAlignment, axis);
    if (!main) {
      for (RectTransform* c : children) {
        LayoutSizes s = ChildSizes(*c, axis);
        // Across the stacking direction a controlled child with flexible size fills the space, and
        // another stops at its preferred size: with 80 inside, min 20 and preferred 50, that is 80
        // or 50. Taking the larger of inner and min keeps the upper bound from dropping below the
        // lower one when space is short.
        float size =
            control ? Mathf::Clamp(inner, s.min, s.flexible > 0 ? std::max(inner, s.min) : s.preferred) : s.preferred;
        // The free space is split by the alignment: 100 inside and a size of 40 leave 60, so
        // centring shifts the child by 30.
        PlaceChild(*c, axis, start + (inner - size) * align, size, control);
      }
      continue;
    }
    std::vector<LayoutSizes> sizes;
    float totalMin = 0, totalPref = 0, totalFlex = 0;
    for (RectTransform* c : children) {
      sizes.push_back(ChildSizes(*c, axis));
      totalMin += sizes.back().min;
      totalPref += sizes.back().preferred;
      totalFlex += sizes.back().flexible;
    }
    float gaps = children.size() > 1 ? spacing * static_cast<float>(children.size() - 1) : 0;
    float avail = inner - gaps;
    float t = 1, extra = 0;
    // When space is short, all children move from preferred towards min by the same fraction. Mins
    // 20 and 20, preferred 60 and 100 and 100 available give t = (100 - 40) / (160 - 40) = 0.5, so
    // sizes 40 and 60. Equal totals take 0 to avoid dividing by zero, and below the total min the
    // children keep min and overflow.
    if (avail < totalPref) t = totalPref > totalMin ? Mathf::Clamp01((avail - totalMin) / (totalPref - totalMin)) : 0;
    else extra = avail - totalPref;
    float used = 0;
    std::vector<float> out;
    for (auto& s : sizes) {
      float size = Mathf::LerpUnclamped(s.min, s.preferred, t);
      // Space beyond the preferred sizes is shared by weight: 60 extra with weights 1 and 2 adds
      // 20 and 40.
      if (extra > 0 && totalFlex > 0) size += extra * s.flexible / totalFlex;
      out.push_back(size);
      used += size;
    }
    float pos = start;
    // Alignment matters only when no flexible child has taken the extra space. Children that
    // overflow start at the padding edge, whatever the alignment.
    if (totalFlex <= 0 || extra <= 0) pos += std::max(0.f, inner - used - gaps) * align;
    for (size_t i = 0; i < children.size(); ++i) {
      // The slot size also moves the next position on. A child that is not controlled keeps its
      // own size at the near edge of its slot, so forced expansion then shows as space after it.
      PlaceChild(*children[i], axis, pos, out[i], control);
      pos += out[i] + spacing;
    }
  }
}

// ------------------------------------------------------------------ grid

void GridLayoutGroup::Configure(const Json& v) {
  const json::Reader r(v, "GridLayoutGroup");
  LayoutGroup::Configure(v);
  cellSize = r.Vec2("cellSize", cellSize);
  // One number sets the spacing on both axes; otherwise a vector is read.
  if (r.Has("spacing") && v["spacing"].is_number()) {
    float s = v["spacing"].get<float>();
    spacing = {s, s};
  } else {
    spacing = r.Vec2("spacing", spacing);
  }
  startCorner = static_cast<Corner>(
      r.Enum("startCorner", {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"}, static_cast<int>(startCorner)));
  startAxis = static_cast<Axis>(r.Enum("startAxis", {"Horizontal", "Vertical"}, static_cast<int>(startAxis)));
  constraint = static_cast<Constraint>(
      r.Enum("constraint", {"Flexible", "FixedColumnCount", "FixedRowCount"}, static_cast<int>(constraint)));
  // Grid and Sizes divide by this count, so a configured value below 1 is raised to 1.
  constraintCount = std::max(1, r.Int("constraintCount", constraintCount));
}

void GridLayoutGroup::Grid(RectTransform& self, int n, int& cols, int& rows) const {
  // An empty grid is measured as if it had one cell.
  n = std::max(n, 1);
  if (constraint == Constraint::FixedColumnCount) {
    cols = constraintCount;
    // Division rounded up: 7 children in 3 columns need (7 + 3 - 1) / 3 = 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = constraintCount;
    cols = (n + rows - 1) / rows;
  } else {
    float w = self.Rect().width - padding.left - padding.right;
    float h = self.Rect().height - padding.top - padding.bottom;
    if (startAxis == Axis::Horizontal) {
      // Columns take one gap fewer than their number, so one spacing is added to the width before
      // dividing: 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps
      // an exact fit from losing a column to rounding, and a grid narrower than one cell still
      // gets one column.
      cols = std::max(1, static_cast<int>(std::floor((w + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
      rows = (n + cols - 1) / cols;
    } else {
      rows = std::max(1, static_cast<int>(std::floor((h + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
      cols = (n + rows - 1) / rows;
    }
  }
}

LayoutSizes GridLayoutGroup::Sizes(RectTransform& self, int axis) {
  int n = static_cast<int>(LayoutChildren(self).size());
  int cols = 1, rows = 1;
  if (axis == 0) {
    // A flexible grid cannot take its columns from the width while the width is being asked for,
    // so it aims at a square: 7 children give a root of about 2.65, hence 3 columns.
    if (constraint == Constraint::FixedColumnCount) cols = constraintCount;
    else if (constraint == Constraint::FixedRowCount) cols = (std::max(n, 1) + constraintCount - 1) / constraintCount;
    else cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    float size = padding.left + padding.right + cols * cellSize.x + (cols - 1) * spacing.x;
    return {size, size, 0};
  }
  // The height, in contrast, may rest on the current rectangle: a flexible grid that fills rows
  // first takes its columns from the present width.
  Grid(self, n, cols, rows);
  float size = padding.top + padding.bottom + rows * cellSize.y + (rows - 1) * spacing.y;
  return {size, size, 0};
}

void GridLayoutGroup::Arrange(RectTransform& self) {
  auto children = LayoutChildren(self);
  int cols = 1, rows = 1;
  Grid(self, static_cast<int>(children.size()), cols, rows);
  int n = static_cast<int>(children.size());
  // Counts the columns and rows really filled, so alignment and mirroring work on the occupied
  // block: 2 children where 3 columns would fit make a block 2 wide.
  int actualCols = startAxis == Axis::Horizontal ? std::min(cols, std::max(n, 1))
                                                 : std::min(cols, (n + rows - 1) / std::max(rows, 1));
  int actualRows = startAxis == Axis::Horizontal ? std::min(rows, (n + cols - 1) / std::max(cols, 1))
                                                 : std::min(rows, std::max(n, 1));
  Vector2 required{actualCols * cellSize.x + (actualCols - 1) * spacing.x,
                   actualRows * cellSize.y + (actualRows - 1) * spacing.y};
  float innerW = self.Rect().width - padding.left - padding.right,
        innerH = self.Rect().height - padding.top - padding.bottom;
  float startX = padding.left + (innerW - required.x) * AlignFactor(childAlignment, 0);
  float startY = padding.top + (innerH - required.y) * AlignFactor(childAlignment, 1);
  bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    // Child 5 lands in column 2, row 1 when filling rows of 3 columns, and in column 1, row 2 when
    // filling columns of 3 rows.
    int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
    int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
    // Mirrors within the filled block: with 3 columns, column 0 becomes 2, and a last row that is
    // not full ends up at the right.
    if (right) col = actualCols - 1 - col;
    if (lower) row = actualRows - 1 - row;
    // The cell size replaces the child's own size on both axes, so its LayoutElement sizes play no
    // part in a grid.
    PlaceChild(*children[i], 0, startX + col * (cellSize.x + spacing.x), cellSize.x, true);
    PlaceChild(*children[i], 1, startY + row * (cellSize.y + spacing.y), cellSize.y, true);
  }
}

// ------------------------------------------------------------------ fitter

void ContentSizeFitter::Configure(const Json& v) {
  const json::Reader r(v, "ContentSizeFitter");
  horizontalFit = static_cast<FitMode>(
      r.Enum("horizontalFit", {"Unconstrained", "MinSize", "PreferredSize"}, static_cast<int>(horizontalFit)));
  verticalFit = static_cast<FitMode>(
      r.Enum("verticalFit", {"Unconstrained", "MinSize", "PreferredSize"}, static_cast<int>(verticalFit)));
}

void ContentSizeFitter::Fit(RectTransform& self) {
  for (int axis = 0; axis < 2; ++axis) {
    FitMode m = axis == 0 ? horizontalFit : verticalFit;
    if (m == FitMode::Unconstrained) continue;
    LayoutSizes s = LayoutGroup::ElementSizes(self, axis);
    // This changes the size delta and not the rectangle, so the second axis is still measured
    // against the rectangle from before the call.
    self.SetSizeWithCurrentAnchors(axis, m == FitMode::MinSize ? s.min : s.preferred);
  }
}

}  // namespace engine
