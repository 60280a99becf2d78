#pragma once
// Canvas: the root of a UI tree, drawn by sorting layer and sorting order. A canvas inside
// another draws with its parent unless it overrides sorting. CanvasScaler sizes a root canvas
// for the screen; CanvasGroup fades a subtree and controls whether it takes input.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class RenderMode {
  /// Drawn over the world in screen pixels (the default).
  ScreenSpaceOverlay = 0,
  /// Drawn in screen pixels but sorted together with the world's drawables by layer and order.
  ScreenSpaceCamera = 1,
};

class Canvas : public Component {
 public:
  const std::string& SortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// A nested canvas with override sorting draws on its own layer and order.
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool v) { overrideSorting_ = v; }
  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode m) { renderMode_ = m; }
  /// Screen pixels per canvas unit of the root canvas, as of the last layout.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s; }
  /// No canvas above it in the hierarchy.
  bool IsRootCanvas() const;
  /// The top-most canvas above (or this one).
  Canvas* RootCanvas();

  void Configure(const Json& values) override;
  uint64_t registrationSeq = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  float scaleFactor_ = 1;
};

/// Scales a root canvas with the screen.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  ScaleMode Mode() const { return mode_; }
  void SetMode(ScaleMode m) { mode_ = m; }
  /// Screen size the layout was authored for, in pixels.
  Vector2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 r) { reference_ = r; }
  /// 0 follows the width, 1 the height; in between blends them logarithmically.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = Mathf::Clamp01(m); }
  /// Scale of ConstantPixelSize.
  float ScaleFactor() const { return constantScale_; }
  void SetScaleFactor(float s) { constantScale_ = s > 0 ? s : 1; }
  /// The scale factor for a screen of this size.
  float ScaleFor(float screenWidth, float screenHeight) const;
  void Configure(const Json& values) override;

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  Vector2 reference_{1280, 720};
  float match_ = 0;
  float constantScale_ = 1;
};

class CanvasGroup : public Component {
 public:
  /// Opacity of everything below, 0..1, multiplied with groups above.
  float Alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
  /// False makes every control below ignore input (they still catch touches).
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  /// False lets touches pass through everything below to what lies underneath.
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  /// True stops the groups above from affecting this one.
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }
  void Configure(const Json& values) override;

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

/// The combined effect of the enabled canvas groups above an object (and on it).
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const GameObject& g);

}  // namespace engine
