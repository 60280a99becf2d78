/*
 * Moves a content rectangle behind a viewport by changing its anchored position, from drags, from
 * per-frame motion or from a normalized position. Pointer handlers record where a drag began and
 * place the content relative to that, while LateUpdate measures the drag speed and, after release,
 * spends it on gliding or springing back. Both paths ask CalculateOffset how far the content would
 * leave a gap and write through SetContentPosition. Bounds are compared in the viewport's local
 * space and include moves made since the last layout, so several moves in one frame add up
 * correctly.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/ObjectPath.h"

namespace engine {
namespace {
// Turns an overshoot into a smaller one that grows ever more slowly and stays below viewSize,
// keeping the sign. With a view of 200, an overshoot of 100 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}
// Moves current towards target like a critically damped spring, carrying the speed between calls
// in velocity. The polynomial approximates the exponential decay, which keeps large time steps
// stable.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // A step that reaches or passes the target ends exactly on it with no speed left, so the spring
  // does not swing to the other side.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}
}  // namespace

void ScrollRect::Configure(const Json& v) {
  const json::Reader r(v, "ScrollRect");
  contentPath_ = r.String("content", contentPath_);
  viewportPath_ = r.String("viewport", viewportPath_);
  horizontal_ = r.Bool("horizontal", horizontal_);
  vertical_ = r.Bool("vertical", vertical_);
  movement_ = static_cast<MovementType>(
      r.Enum("movementType", {"Unrestricted", "Elastic", "Clamped"}, static_cast<int>(movement_)));
  elasticity_ = r.Float("elasticity", elasticity_);
  inertia_ = r.Bool("inertia", inertia_);
  // Goes through the setter so that a configured rate is clamped to 0..1 as well.
  SetDecelerationRate(r.Float("decelerationRate", deceleration_));
}

void ScrollRect::Awake() {
  auto bind = [&](const std::string& path) -> RectTransform* {
    if (path.empty()) return nullptr;
    GameObject* g = FindRelative(*GetGameObject(), path);
    auto* rt = g ? g->GetComponent<RectTransform>() : nullptr;
    if (!rt) Log::Warning("Scroll view '", PathOf(*GetGameObject()), "': '", path, "' has no rectangle");
    return rt;
  };
  // References set before Awake win over the configured paths. An empty path is silently left
  // unbound.
  if (!content_) content_ = bind(contentPath_);
  if (!viewport_) viewport_ = bind(viewportPath_);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

RectTransform* ScrollRect::Viewport() const {
  if (viewport_) return viewport_.Get();
  return GetGameObject()->GetComponent<RectTransform>();
}

// Measures the pointer in viewport space, which stays put while the content moves, so drag
// distances are not disturbed by the scrolling itself.
Vector2 ScrollRect::LocalCursor(Vector2 screen) const {
  RectTransform* vp = Viewport();
  return vp ? vp->ToScreen().Inverse().Apply(screen) : screen;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* vp = Viewport();
  if (!vp) return {};
  Rect r = vp->Rect();
  return {{r.x, r.y}, {r.XMax(), r.YMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = content_.Get();
  RectTransform* vp = Viewport();
  if (!c || !vp) return {};
  UiMatrix toView = vp->ToScreen().Inverse() * c->ToScreen();
  Rect r = c->Rect();
  Bounds b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  // All four corners are mapped because rotation or a negative scale can make any of them the
  // extreme one.
  for (Vector2 p : {Vector2{r.x, r.y}, Vector2{r.x, r.YMax()}, Vector2{r.XMax(), r.y}, Vector2{r.XMax(), r.YMax()}}) {
    Vector2 q = toView.Apply(p);
    b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
    b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
  }
  // Moves since the last layout have not been laid out yet.
  Vector2 moved = c->AnchoredPosition() - c->placedAnchoredPosition;
  b.min += moved;
  b.max += moved;
  // Content smaller than the view is treated as view-sized around its pivot.
  Bounds view = ViewBounds();
  // The padding is split by the pivot: content 60 high in a view of 100 with pivot y 1 grows by 40
  // at the bottom and stays against the top.
  Vector2 pivot = c->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float size = axis == 0 ? b.Size().x : b.Size().y;
    float viewSize = axis == 0 ? view.Size().x : view.Size().y;
    float diff = viewSize - size;
    if (diff > 0) {
      float p = axis == 0 ? pivot.x : pivot.y;
      if (axis == 0) {
        b.min.x -= diff * p;
        b.max.x += diff * (1 - p);
      } else {
        b.min.y -= diff * p;
        b.max.y += diff * (1 - p);
      }
    }
  }
  return b;
}

// Returns the correction that would close a gap between content and view if the content first
// moved by delta; zero means no gap. With a view of 0..100 and content at 20..220, minOffset is
// -20, so the content has to go 20 to the left. Axes that cannot scroll report zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movement_ == MovementType::Unrestricted) return offset;
  Bounds view = ViewBounds(), content = ContentBounds();
  content.min += delta;
  content.max += delta;
  if (horizontal_) {
    float maxOffset = view.max.x - content.max.x, minOffset = view.min.x - content.min.x;
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical_) {
    float maxOffset = view.max.y - content.max.y, minOffset = view.min.y - content.min.y;
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
  RectTransform* c = content_.Get();
  if (!c) return;
  Vector2 cur = c->AnchoredPosition();
  // A locked axis keeps its present coordinate, so callers may pass a full position without
  // checking the flags.
  if (!horizontal_) p.x = cur.x;
  if (!vertical_) p.y = cur.y;
  if (p == cur) return;
  c->SetAnchoredPosition(p);
  onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  // The first pointer owns the drag; another one is ignored until that drag ends.
  if (!IsActiveAndEnabled() || !content_ || dragging_) return;
  dragging_ = true;
  dragPointer_ = e.pointerId;
  pointerStart_ = LocalCursor(e.position);
  contentStart_ = content_->AnchoredPosition();
  onBeginDrag.Invoke(e.position);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.pointerId != dragPointer_ || !content_ || !IsActiveAndEnabled()) return;
  Vector2 delta = LocalCursor(e.position) - pointerStart_;
  // The position is rebuilt from the drag's start on each event, so rubber-band damping is not
  // applied on top of earlier damping.
  Vector2 position = contentStart_ + delta;
  Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
  position += offset;
  if (movement_ == MovementType::Elastic) {
    Bounds view = ViewBounds();
    // Adding the offset has put the content at the edge. The offset points back inside, so
    // subtracting its damped form lets the content overshoot: an offset of -100 in a view of 200
    // leaves it about 43 past the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.Size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.Size().y);
  }
  SetContentPosition(position);
  onDrag.Invoke(e.position);
}

// Leaves velocity_ alone, since LateUpdate uses it for the glide.
void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (!dragging_ || e.pointerId != dragPointer_) return;
  dragging_ = false;
  onEndDrag.Invoke(e.position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.Get();
  if (!c) return;
  // Unscaled time keeps the view moving when game time is slowed or paused. A zero step is
  // rejected because the drag speed below is divided by dt.
  float dt = Time::UnscaledDeltaTime();
  if (dt <= 0) return;
  Vector2 offset = CalculateOffset({});
  Vector2 position = c->AnchoredPosition();
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    for (int axis = 0; axis < 2; ++axis) {
      float& pos = axis == 0 ? position.x : position.y;
      float& vel = axis == 0 ? velocity_.x : velocity_.y;
      float off = axis == 0 ? offset.x : offset.y;
      // The spring is tested before inertia, so elastic content returns to its bounds even with
      // inertia off.
      if (movement_ == MovementType::Elastic && off != 0) {
        pos = SmoothDamp(pos, pos + off, vel, elasticity_, dt);
        if (std::fabs(vel) < 1) vel = 0;
      } else if (inertia_) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, two steps
        // of half a second keep about 0.367 each, together 0.135.
        vel *= std::pow(deceleration_, dt);
        if (std::fabs(vel) < 1) vel = 0;
        pos += vel * dt;
      } else {
        vel = 0;
      }
    }
    if (movement_ == MovementType::Clamped) {
      // Checks the new position before it is applied, and stops only the axis that hit its edge.
      Vector2 clamp = CalculateOffset(position - c->AnchoredPosition());
      position += clamp;
      if (clamp.x != 0) velocity_.x = 0;
      if (clamp.y != 0) velocity_.y = 0;
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia_ && hasPrev_) {
    Vector2 now = c->AnchoredPosition();
    Vector2 v = (now - prevPosition_) / dt;
    // Blends in about 16% of the newest speed at a 16 ms frame, which evens out jitter and lets
    // the speed fade when the pointer rests before release.
    velocity_ = Vector2::Lerp(velocity_, v, dt * 10);
  }
  // Recorded on frames without a drag too, so the first speed sample of a drag spans one frame.
  prevPosition_ = c->AnchoredPosition();
  hasPrev_ = true;
}

Vector2 ScrollRect::NormalizedPosition() const {
  Bounds view = ViewBounds(), content = ContentBounds();
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float cs = axis == 0 ? content.Size().x : content.Size().y;
    float vs = axis == 0 ? view.Size().x : view.Size().y;
    float cmin = axis == 0 ? content.min.x : content.min.y;
    float vmin = axis == 0 ? view.min.x : view.min.y;
    float v;
    // Nothing is hidden here, and dividing by the difference would be dividing by about zero.
    if (cs <= vs + 0.001f) v = (vmin > cmin) ? 1.f : 0.f;
    else v = (vmin - cmin) / (cs - vs);
    (axis == 0 ? out.x : out.y) = v;
  }
  return out;
}

// The axes are applied one after the other, so onValueChanged can be raised twice.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalized(0, p.x);
  SetNormalized(1, p.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* c = content_.Get();
  if (!c) return;
  Bounds view = ViewBounds(), content = ContentBounds();
  float cs = axis == 0 ? content.Size().x : content.Size().y;
  float vs = axis == 0 ? view.Size().x : view.Size().y;
  float hidden = cs - vs;
  float cmin = axis == 0 ? content.min.x : content.min.y;
  float vmin = axis == 0 ? view.min.x : view.min.y;
  // The inverse of NormalizedPosition: with the view starting at 0 and 200 units hidden, a value
  // of 0.25 puts the content's lower edge at -50. The value is not clamped, and the scroll flags
  // are not consulted.
  float target = vmin - value * hidden;
  float shift = target - cmin;
  if (std::fabs(shift) < 0.01f) return;
  Vector2 ap = c->AnchoredPosition();
  if (axis == 0) ap.x += shift;
  else ap.y += shift;
  c->SetAnchoredPosition(ap);
  velocity_ = {};
  onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace engine
