#pragma once
// A scroll view: dragging moves the content inside the viewport; released, it glides on and
// slows down (inertia), and springs back inside the bounds (elastic) or stops at them (clamped).
#include "engine/core/Action.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public PointerHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* c) { content_ = c; }
  /// The visible area (this object's rectangle unless set).
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* v) { viewport_ = v; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  MovementType GetMovementType() const { return movement_; }
  void SetMovementType(MovementType m) { movement_ = m; }
  /// Seconds the elastic spring takes to bring the content back, about.
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float e) { elasticity_ = e; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  /// Share of the speed kept after one second of gliding, 0..1.
  float DecelerationRate() const { return deceleration_; }
  void SetDecelerationRate(float r) { deceleration_ = Mathf::Clamp01(r); }
  /// Speed of the content in canvas units per second.
  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  bool IsDragging() const { return dragging_; }

  /// 0 shows the left (bottom) end of the content, 1 the right (top) end.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
  void StopMovement() { velocity_ = {}; }

  /// Raised when the content moved, with the normalized position.
  Event<Vector2> onValueChanged;
  /// Raised with the pointer's screen position at drag begin, each drag step and drag end.
  Event<Vector2> onBeginDrag, onDrag, onEndDrag;

  uint32_t HandledPointerEvents() const override { return InitializePotentialDrag | BeginDrag | Drag | EndDrag; }
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void Configure(const Json& values) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 p);
  void SetNormalized(int axis, float value);
  Vector2 LocalCursor(Vector2 screen) const;

  Ref<RectTransform> content_, viewport_;
  std::string contentPath_, viewportPath_;
  bool horizontal_ = true, vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  Vector2 velocity_;
  bool dragging_ = false;
  int dragPointer_ = 0;
  Vector2 pointerStart_, contentStart_, prevPosition_;
  bool hasPrev_ = false;
};

}  // namespace engine
