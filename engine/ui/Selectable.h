#pragma once
// Controls: Selectable (interactable flag and colour transition), Button, Toggle with its
// ToggleGroup, and Slider.
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v);
  /// Interactable, active and not switched off by a canvas group above.
  bool IsInteractable() const;
  /// The graphic tinted by the transition (the object's own graphic unless set).
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
  /// Whether a pointer is held down on it.
  bool IsPressed() const { return pressed_; }

  Color NormalColor() const { return normal_; }
  Color PressedColor() const { return pressedColor_; }
  Color DisabledColor() const { return disabled_; }
  void SetColors(Color normal, Color pressed, Color disabled) {
    normal_ = normal;
    pressedColor_ = pressed;
    disabled_ = disabled;
  }

  uint32_t HandledPointerEvents() const override { return Down | Up | Click; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void Configure(const Json& values) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void UpdateTint();

  bool interactable_ = true;
  bool pressed_ = false;
  std::string targetPath_;
  Ref<Graphic> targetGraphic_;
  Color normal_ = Color::White();
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
  Color disabled_{0.78f, 0.78f, 0.78f, 0.5f};
  bool transition_ = true;
};

class Button : public Selectable {
 public:
  /// Raised on a click while interactable.
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  /// What a click does, without a pointer (tests, scripts, keyboard).
  void Press();
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  bool IsOn() const { return isOn_; }
  /// Sets the state and raises onValueChanged when it changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* Group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* g);
  /// The check mark shown while on.
  Graphic* Checkmark() const { return graphic_.Get(); }
  void SetCheckmark(Graphic* g) { graphic_ = g; }
  Event<bool> onValueChanged;
  void OnPointerClick(PointerEventData& e) override;
  void Configure(const Json& values) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Set(bool on, bool notify);
  void ShowState();
  bool isOn_ = false;
  std::string groupPath_, graphicPath_;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
};

class ToggleGroup : public Component {
 public:
  /// Whether every toggle may be off.
  bool AllowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
  bool AnyTogglesOn() const;
  void SetAllTogglesOff();
  std::vector<Toggle*> ActiveToggles() const;
  void Configure(const Json& values) override;

  // --- used by Toggle
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyOn(Toggle* t);

 private:
  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  void SetRange(float min, float max);
  void SetMinValue(float v) { SetRange(v, max_); }
  void SetMaxValue(float v) { SetRange(min_, v); }
  /// Values snap to whole numbers.
  bool WholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool v);
  float Value() const { return value_; }
  /// Clamps (and rounds with whole numbers); raises onValueChanged when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// Position of the value in the range, 0..1.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction d) { direction_ = d; }
  Event<float> onValueChanged;

  uint32_t HandledPointerEvents() const override { return Down | Up | Click | InitializePotentialDrag | Drag; }
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void Configure(const Json& values) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  float Clean(float v) const;
  void Set(float v, bool notify);
  void FromPointer(Vector2 screen);
  void UpdateVisuals();
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  Direction direction_ = Direction::LeftToRight;
  std::string fillPath_, handlePath_;
  Ref<RectTransform> fill_, handle_;
};

}  // namespace engine
