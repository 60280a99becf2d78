#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ConfigValues.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Configure(const Json& v) {
  sortingLayerName_ = config::String(v, "sortingLayer", config::String(v, "sortingLayerName", sortingLayerName_));
  sortingOrder_ = config::Int(v, "sortingOrder", sortingOrder_);
  overrideSorting_ = config::Bool(v, "overrideSorting", overrideSorting_);
  renderMode_ = static_cast<RenderMode>(
      config::Enum(v, "renderMode", {"ScreenSpaceOverlay", "ScreenSpaceCamera"}, static_cast<int>(renderMode_)));
}

void Canvas::OnEnable() { UiSystem::Ensure().AddCanvas(this); }
void Canvas::OnDisable() {
  if (auto* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}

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
    if (c && c->Enabled()) root = c;
  }
  return root;
}

void CanvasScaler::Configure(const Json& v) {
  mode_ = static_cast<ScaleMode>(
      config::Enum(v, "uiScaleMode", {"ConstantPixelSize", "ScaleWithScreenSize"}, static_cast<int>(mode_)));
  reference_ = config::Vec2(v, "referenceResolution", reference_);
  if (reference_.x <= 0 || reference_.y <= 0) reference_ = {1280, 720};
  match_ = Mathf::Clamp01(config::Float(v, "matchWidthOrHeight", match_));
  SetScaleFactor(config::Float(v, "scaleFactor", constantScale_));
}

float CanvasScaler::ScaleFor(float w, float h) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_;
  if (w <= 0 || h <= 0) return 1;
  float lw = std::log2(w / reference_.x), lh = std::log2(h / reference_.y);
  return std::pow(2.f, Mathf::LerpUnclamped(lw, lh, match_));
}

void CanvasGroup::Configure(const Json& v) {
  SetAlpha(config::Float(v, "alpha", alpha_));
  interactable_ = config::Bool(v, "interactable", interactable_);
  blocksRaycasts_ = config::Bool(v, "blocksRaycasts", blocksRaycasts_);
  ignoreParentGroups_ = config::Bool(v, "ignoreParentGroups", ignoreParentGroups_);
}

GroupState EffectiveGroupState(const GameObject& g) {
  GroupState s;
  for (const Transform* t = &g.GetTransform(); t; t = t->Parent()) {
    auto* cg = t->GetGameObject()->GetComponent<CanvasGroup>();
    if (!cg || !cg->Enabled()) continue;
    s.alpha *= cg->Alpha();
    s.interactable = s.interactable && cg->Interactable();
    s.blocksRaycasts = s.blocksRaycasts && cg->BlocksRaycasts();
    if (cg->IgnoreParentGroups()) break;
  }
  return s;
}

}  // namespace engine
