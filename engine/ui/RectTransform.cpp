/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a pose within the
 * parent's rectangle, and answers questions about the result in screen space. Place does the
 * layout step: it first takes over moves made through the Transform, then computes the rectangle
 * and writes the position back. The stored position version tells the two directions apart, so the
 * object's own write is not taken for an outside move.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace engine {

UiMatrix UiMatrix::Inverse() const {
  float det = a * d - b * c;
  // A scale of 0 leaves no inverse; the zero matrix is returned to avoid dividing by zero.
  if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
  float inv = 1.f / det;
  UiMatrix r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // The inverse offset is the old one sent through the inverted part and negated: scale 2 with
  // offset 10 gives 0.5 and -5, so 30 goes back to 10.
  r.tx = -(r.a * tx + r.b * ty);
  r.ty = -(r.c * tx + r.d * ty);
  return r;
}

// Scales first, then rotates, then moves. At 90 degrees and scale 1, (1, 0) turns to (0, 1) before
// the move.
UiMatrix UiMatrix::Pose(Vector2 p, float degrees, Vector2 s) {
  if (degrees == 0.f) return {s.x, 0, 0, s.y, p.x, p.y};
  float rad = degrees * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * s.x, -sn * s.y, sn * s.x, cs * s.y, p.x, p.y};
}

void RectTransform::Configure(const Json& v) {
  const json::Reader r(v, "RectTransform");
  anchorMin_ = r.Vec2("anchorMin", anchorMin_);
  anchorMax_ = r.Vec2("anchorMax", anchorMax_);
  pivot_ = r.Vec2("pivot", pivot_);
  anchoredPosition_ = r.Vec2("anchoredPosition", anchoredPosition_);
  // "size" is the fallback for "sizeDelta", which wins when both are given.
  sizeDelta_ = r.Vec2("sizeDelta", r.Vec2("size", sizeDelta_));
  // The offsets come last because their setters work from the pivot, size and position read above.
  if (r.Has("offsetMin")) SetOffsetMin(r.Vec2("offsetMin", {}));
  if (r.Has("offsetMax")) SetOffsetMax(r.Vec2("offsetMax", {}));
  // The anchored position is what a template means; a "position" on the object is not.
  syncedPose_ = GetTransform().PositionVersion();
  synced_ = true;
}

void RectTransform::Awake() {
  if (!synced_) {
    syncedPose_ = GetTransform().PositionVersion();
    synced_ = true;
  }
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  // Tracking starts here, so a Transform move between this call and the first Place is still
  // noticed.
  if (!synced_) {
    syncedPose_ = GetTransform().PositionVersion();
    synced_ = true;
  }
}

// Reverses the width formula in Place: with anchors 0 and 1 in a parent 300 wide, a size of 200
// needs a delta of -100.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  // The parent's size as of the last layout.
  if (axis == 0) sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * parentSize_.x;
  else sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * parentSize_.y;
}

Vector2 RectTransform::OffsetMin() const {
  return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::OffsetMax() const {
  return anchoredPosition_ + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}
// Moves the lower-left corner and holds the upper-right one, which must be read before the size
// changes. With size 100, pivot 0.5 and position 0, a minimum of -30 gives size 80 and position
// 10.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 omax = OffsetMax();
  sizeDelta_ = omax - v;
  anchoredPosition_ = v + Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 omin = OffsetMin();
  sizeDelta_ = v - omin;
  anchoredPosition_ = omin + Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}

// The point that the anchored position counts from: the pivot's fraction of the way between the
// anchors. Anchors 0.25 and 0.75 in a parent from -100 to 100 span -50 to 50, so pivot 0.5 gives
// 0.
Vector2 RectTransform::AnchorReference(const engine::Rect& pr) const {
  float minX = pr.x + anchorMin_.x * pr.width, maxX = pr.x + anchorMax_.x * pr.width;
  float minY = pr.y + anchorMin_.y * pr.height, maxY = pr.y + anchorMax_.y * pr.height;
  return {minX + (maxX - minX) * pivot_.x, minY + (maxY - minY) * pivot_.y};
}

void RectTransform::SyncFromTransform(const engine::Rect& parentRect) {
  Transform& t = GetTransform();
  // At first sight the current position is only a baseline, not a move.
  if (!synced_) {
    syncedPose_ = t.PositionVersion();
    synced_ = true;
    return;
  }
  if (t.PositionVersion() == syncedPose_) return;
  // Someone moved the object through its Transform (a tween, a re-parent): follow it.
  Vector3 lp = t.LocalPosition();
  anchoredPosition_ = Vector2{lp.x, lp.y} - AnchorReference(parentRect);
  syncedPose_ = t.PositionVersion();
}

UiMatrix RectTransform::Place(const engine::Rect& pr) {
  SyncFromTransform(pr);
  parentSize_ = {pr.width, pr.height};
  float spreadX = (anchorMax_.x - anchorMin_.x) * pr.width;
  float spreadY = (anchorMax_.y - anchorMin_.y) * pr.height;
  float w = spreadX + sizeDelta_.x, h = spreadY + sizeDelta_.y;
  Vector2 p = AnchorReference(pr) + anchoredPosition_;
  placedAnchoredPosition = anchoredPosition_;
  // The pivot is the origin of this rectangle: width 100 with pivot 0.25 runs from -25 to 75.
  rect_ = {-pivot_.x * w, -pivot_.y * h, w, h};
  Transform& t = GetTransform();
  Vector3 lp = t.LocalPosition();
  if (lp.x != p.x || lp.y != p.y) {
    t.SetLocalPosition({p.x, p.y, lp.z});
    // Records the version after the object's own write; otherwise the next Place would read it
    // back as an outside move.
    syncedPose_ = t.PositionVersion();
  }
  return UiMatrix::Pose(p, t.LocalRotation(), t.LocalScale());
}

// In local space the order is lower-left, upper-left, upper-right, lower-right.
std::array<Vector2, 4> RectTransform::WorldCorners() const {
  const auto& r = rect_;
  return {toScreen_.Apply({r.x, r.y}), toScreen_.Apply({r.x, r.YMax()}), toScreen_.Apply({r.XMax(), r.YMax()}),
          toScreen_.Apply({r.XMax(), r.y})};
}

// The upright box around all four corners, so for a rotated object it is larger than the object
// itself.
engine::Rect RectTransform::ScreenRect() const {
  auto c = WorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenCenter() const { return toScreen_.Apply(rect_.Center()); }

bool RectTransform::ContainsScreenPoint(Vector2 s) const {
  // The point is taken into local space, so a rotated rectangle is tested by its true shape and
  // not by its ScreenRect.
  Vector2 l = toScreen_.Inverse().Apply(s);
  return rect_.Contains(l);
}

}  // namespace engine
