/*
 * Implements the controls that react to pointers: a tinted base, a button, a toggle with its
 * exclusive group, and a slider. Configure only stores values and paths; Awake resolves the paths
 * to components, so it has to run after it. State changes pass through one Set method per control,
 * which updates the visuals before raising the event. Toggles and their group call each other, and
 * that exchange depends on a toggle being marked on before the group is told.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ObjectPath.h"

namespace engine {
namespace {
// Finds a component by path relative to an object. An empty path means that nothing was asked for
// and gives null quietly; a missing object or component gives null with a warning.
template <class T>
T* Bind(GameObject& from, const std::string& path, const char* what) {
  if (path.empty()) return nullptr;
  GameObject* g = FindRelative(from, path);
  T* c = g ? g->GetComponent<T>() : nullptr;
  if (!c) Log::Warning("'", PathOf(from), "': ", what, " '", path, "' not found");
  return c;
}
}  // namespace

// ------------------------------------------------------------------ Selectable

void Selectable::Configure(const Json& v) {
  const json::Reader r(v, "Selectable");
  interactable_ = r.Bool("interactable", interactable_);
  targetPath_ = r.String("targetGraphic", targetPath_);
  // A missing transition counts as ColorTint; any other string turns tinting off.
  transition_ = r.String("transition", "ColorTint") == "ColorTint";
  normal_ = r.Colour("normalColor", normal_);
  pressedColor_ = r.Colour("pressedColor", pressedColor_);
  disabled_ = r.Colour("disabledColor", disabled_);
}

void Selectable::Awake() {
  if (!targetPath_.empty()) targetGraphic_ = Bind<Graphic>(*GetGameObject(), targetPath_, "target graphic");
  UpdateTint();
}

void Selectable::SetInteractable(bool v) {
  interactable_ = v;
  UpdateTint();
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && EffectiveGroupState(*GetGameObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
  if (targetGraphic_) return targetGraphic_.Get();
  // A configured path that found nothing yields null, instead of tinting the object's own graphic
  // by mistake.
  if (!targetPath_.empty()) return nullptr;
  return GetGameObject()->GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
}

// Clears the press without asking whether the control is interactable, so one that was switched
// off while held does not stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  UpdateTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  UpdateTint();
}

// Canvas group state can change without a call to this control, so the tint is worked out again
// each frame.
void Selectable::LateUpdate() { UpdateTint(); }

void Selectable::UpdateTint() {
  if (!transition_) return;
  Graphic* g = TargetGraphic();
  if (!g) return;
  // Looks at the flag and the groups but not at the active state, unlike IsInteractable. The
  // disabled colour wins over the pressed one.
  bool can = interactable_ && (!GetGameObject() || EffectiveGroupState(*GetGameObject()).interactable);
  g->SetStateTint(!can ? disabled_ : pressed_ ? pressedColor_ : normal_);
}

// ------------------------------------------------------------------ Button

void Button::OnPointerClick(PointerEventData&) { Press(); }

// The interactable check sits here so that calls from code obey it just as clicks do.
void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

// ------------------------------------------------------------------ Toggle

void Toggle::Configure(const Json& v) {
  const json::Reader r(v, "Toggle");
  Selectable::Configure(v);
  isOn_ = r.Bool("isOn", isOn_);
  groupPath_ = r.String("group", groupPath_);
  graphicPath_ = r.String("graphic", graphicPath_);
}

void Toggle::Awake() {
  Selectable::Awake();
  if (!graphicPath_.empty()) graphic_ = Bind<Graphic>(*GetGameObject(), graphicPath_, "check mark");
  // A group set before Awake is kept. Joining while on switches the other members off, so of
  // several toggles configured on, the last to join stays on.
  if (!groupPath_.empty() && !group_) SetGroup(Bind<ToggleGroup>(*GetGameObject(), groupPath_, "toggle group"));
  ShowState();
}

void Toggle::OnEnable() { ShowState(); }

void Toggle::OnDestroy() {
  if (group_) group_->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (group_) group_->Unregister(this);
  group_ = g;
  if (g) {
    g->Register(this);
    if (isOn_) g->NotifyOn(this);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  // A group that may not be empty keeps its last toggle on.
  if (!on && group_ && !group_->AllowSwitchOff() && group_->ActiveToggles().size() <= 1 && isOn_) {
    bool others = false;
    // The single active toggle may be a different one if this toggle is not in the group's list;
    // switching off is then allowed.
    for (Toggle* t : group_->ActiveToggles()) others = others || t != this;
    if (!others) return;
  }
  // The state must be set before NotifyOn. When B is switched on while A is on, A sees two active
  // toggles and agrees to go off; were B not yet marked, A would count as the last one and refuse.
  isOn_ = on;
  if (on && group_) group_->NotifyOn(this);
  ShowState();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowState() {
  if (Graphic* g = graphic_.Get()) {
    Color c = g->StateTint();
    // Only the alpha changes, so the mark keeps its colour and its object stays active.
    c.a = isOn_ ? 1.f : 0.f;
    g->SetStateTint(c);
  }
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::Configure(const Json& v) {
  const json::Reader r(v, "ToggleGroup");
  allowSwitchOff_ = r.Bool("allowSwitchOff", allowSwitchOff_);
}

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also sweeps out references whose toggle is gone.
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyOn(Toggle* on) {
  // Switching a toggle off raises its event, and a handler may change toggles_. An index checked
  // against the current size stays valid where an iterator might not.
  for (size_t i = 0; i < toggles_.size(); ++i) {
    Toggle* t = toggles_[i].Get();
    if (t && t != on && t->IsOn()) t->SetIsOn(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r && r->IsOn()) out.push_back(r.Get());
  return out;
}

void ToggleGroup::SetAllTogglesOff() {
  bool keep = allowSwitchOff_;
  // Without this the last toggle would refuse to go off. Handlers raised by the loop see the flag
  // as true until it is restored.
  allowSwitchOff_ = true;
  for (auto& r : toggles_)
    if (r) r->SetIsOn(false);
  allowSwitchOff_ = keep;
}

// ------------------------------------------------------------------ Slider

void Slider::Configure(const Json& v) {
  const json::Reader r(v, "Slider");
  Selectable::Configure(v);
  min_ = r.Float("minValue", min_);
  max_ = r.Float("maxValue", max_);
  whole_ = r.Bool("wholeNumbers", whole_);
  direction_ = static_cast<Direction>(
      r.Enum("direction", {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}, static_cast<int>(direction_)));
  fillPath_ = r.String("fillRect", fillPath_);
  handlePath_ = r.String("handleRect", handlePath_);
  // Read last because Clean needs the range and rounding flag: with maxValue 10, a value of 7
  // would be cut to 1 under the default range.
  value_ = Clean(r.Float("value", value_));
}

void Slider::Awake() {
  Selectable::Awake();
  fill_ = Bind<RectTransform>(*GetGameObject(), fillPath_, "fill");
  handle_ = Bind<RectTransform>(*GetGameObject(), handlePath_, "handle");
  UpdateVisuals();
}

void Slider::SetRange(float mn, float mx) {
  min_ = mn;
  max_ = mx;
  // Fits the old value into the new range and raises the event if it had to change: 8 becomes 5
  // when the range shrinks to 0..5.
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
  whole_ = v;
  Set(value_, true);
}

float Slider::Clean(float v) const {
  // Sorting the ends lets min_ be larger than max_.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = Mathf::Clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  v = Clean(v);
  if (v == value_) {
    // An unchanged value can still need redrawing: 2 sits halfway in 0..4 but at a quarter in
    // 0..8.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

// A range of zero length reports 0 and avoids a division by zero.
float Slider::NormalizedValue() const { return min_ == max_ ? 0.f : Mathf::InverseLerp(min_, max_, value_); }
void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(min_, max_, t)); }

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // Pressing anywhere on the slider moves the value there at once, before any drag.
  if (IsInteractable()) FromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FromPointer(e.position);
}

void Slider::FromPointer(Vector2 screen) {
  auto* rt = GetGameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->Rect();
  Vector2 l = rt->ToScreen().Inverse().Apply(screen);
  bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
  // The fraction runs from the left or bottom edge: local x 0 in a rectangle from -50 with width
  // 200 gives 0.25, and RightToLeft turns it into 0.75. A rectangle without extent gives 0 before
  // that reversal.
  float t = horizontal ? (r.width > 0 ? (l.x - r.x) / r.width : 0) : (r.height > 0 ? (l.y - r.y) / r.height : 0);
  if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1 - t;
  // Dragging beyond the rectangle holds the value at the nearer end.
  SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // Picks up changes that do not redraw by themselves, such as SetDirection.
  UpdateVisuals();
}

// Shows the value through anchors along the slide axis and leaves the other axis as it was. At
// 0.25 the fill spans 0..0.25 with the handle at 0.25; reversed, it spans 0.75..1 with the handle
// at 0.75.
void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
  bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  int axis = horizontal ? 0 : 1;
  auto setAxis = [&](Vector2 v, float value) {
    if (axis == 0) v.x = value;
    else v.y = value;
    return v;
  };
  if (RectTransform* f = fill_.Get()) {
    f->SetAnchorMin(setAxis(f->AnchorMin(), reverse ? 1 - t : 0));
    f->SetAnchorMax(setAxis(f->AnchorMax(), reverse ? 1 : t));
  }
  if (RectTransform* h = handle_.Get()) {
    float p = reverse ? 1 - t : t;
    h->SetAnchorMin(setAxis(h->AnchorMin(), p));
    h->SetAnchorMax(setAxis(h->AnchorMax(), p));
  }
}

}  // namespace engine
