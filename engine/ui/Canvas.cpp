/*
 * Reads canvas, scaler and group settings from JSON, with current values as fallbacks, and works
 * out state that depends on the hierarchy. A canvas joins the UI system when enabled and leaves it
 * when disabled. Root lookup and group state walk the parent transforms on each call, so no cached
 * result goes stale when an object is reparented.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Configure(const Json& v) {
  const json::Reader r(v, "Canvas");
  // The inner read is the outer one's fallback, so sortingLayer wins when both keys are given.
  sortingLayerName_ = r.String("sortingLayer", r.String("sortingLayerName", sortingLayerName_));
  sortingOrder_ = r.Int("sortingOrder", sortingOrder_);
  overrideSorting_ = r.Bool("overrideSorting", overrideSorting_);
  renderMode_ = static_cast<RenderMode>(
      r.Enum("renderMode", {"ScreenSpaceOverlay", "ScreenSpaceCamera"}, static_cast<int>(renderMode_)));
}

void Canvas::OnEnable() { UiSystem::Ensure().AddCanvas(this); }
void Canvas::OnDisable() {
  if (auto* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}

// Disabled canvases above are skipped, so a nested canvas counts as a root while they are off.
bool Canvas::IsRootCanvas() const {
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    auto* c = t->GetGameObject()->GetComponent<Canvas>();
    if (c && c->Enabled()) return false;
  }
  return true;
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    auto* c = t->GetGameObject()->GetComponent<Canvas>();
    // No early exit: a later hit lies higher up and replaces the earlier one.
    if (c && c->Enabled()) root = c;
  }
  return root;
}

void CanvasScaler::Configure(const Json& v) {
  const json::Reader r(v, "CanvasScaler");
  mode_ = static_cast<ScaleMode>(
      r.Enum("uiScaleMode", {"ConstantPixelSize", "ScaleWithScreenSize"}, static_cast<int>(mode_)));
  reference_ = r.Vec2("referenceResolution", reference_);
  // ScaleFor divides by both sides, so one bad side resets the pair.
  if (reference_.x <= 0 || reference_.y <= 0) reference_ = {1280, 720};
  match_ = Mathf::Clamp01(r.Float("matchWidthOrHeight", match_));
  SetScaleFactor(r.Float("scaleFactor", constantScale_));
}

float CanvasScaler::ScaleFor(float w, float h) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_;
  if (w <= 0 || h <= 0) return 1;
  // A 2560x720 screen against 1280x720 with match 0.5 has logs 1 and 0, blended to 0.5, giving
  // 2^0.5 or about 1.41.
  float lw = std::log2(w / reference_.x), lh = std::log2(h / reference_.y);
  return std::pow(2.f, Mathf::LerpUnclamped(lw, lh, match_));
}

void CanvasGroup::Configure(const Json& v) {
  const json::Reader r(v, "CanvasGroup");
  SetAlpha(r.Float("alpha", alpha_));
  interactable_ = r.Bool("interactable", interactable_);
  blocksRaycasts_ = r.Bool("blocksRaycasts", blocksRaycasts_);
  ignoreParentGroups_ = r.Bool("ignoreParentGroups", ignoreParentGroups_);
}

GroupState EffectiveGroupState(const GameObject& g) {
  GroupState s;
  for (const Transform* t = &g.GetTransform(); t; t = t->Parent()) {
    auto* cg = t->GetGameObject()->GetComponent<CanvasGroup>();
    if (!cg || !cg->Enabled()) continue;
    s.alpha *= cg->Alpha();
    s.interactable = s.interactable && cg->Interactable();
    s.blocksRaycasts = s.blocksRaycasts && cg->BlocksRaycasts();
    // Leaves only after this group's own values are applied; a disabled group never gets here.
    if (cg->IgnoreParentGroups()) break;
  }
  return s;
}

}  // namespace engine
