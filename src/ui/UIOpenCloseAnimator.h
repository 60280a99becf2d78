#pragma once
// A view's open/close animation on the view's own object, and its one implementation: a fade of
// the object's canvas group along the UI manager's two shared curves.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/io/Curve.h"
#include "engine/ui/Canvas.h"

class BaseView;

namespace Menu {

class UIManager;

class UIOpenCloseAnimatorBase : public engine::Component {
 public:
  /// Stores the manager and the view (BaseView::Init calls it once).
  virtual void Init(UIManager* uiManager, BaseView* view);
  virtual void OpenAnimationStart() = 0;
  virtual void CloseAnimationStart() = 0;
  /// Calls the view's OpenAnimationCallback (an implementation calls it when its animation ends).
  void OpenAnimationFinish();
  /// Calls the view's CloseAnimationCallback.
  void CloseAnimationFinish();

 protected:
  engine::Ref<UIManager> uIManager;
  engine::Ref<BaseView> baseView;
};

class OpenCloseFaderAnimation : public UIOpenCloseAnimatorBase {
 public:
  /// Looks up the canvas group of its object, then the base Init.
  void Init(UIManager* uiManager, BaseView* view) override;
  /// Alpha 0.1, touches blocked, then the open curve; ends in OpenAnimationFinish.
  void OpenAnimationStart() override;
  /// Alpha 1, touches pass through at once, then the close curve; ends in CloseAnimationFinish.
  void CloseAnimationStart() override;

  engine::CanvasGroup* Group() const { return canvasGroup.Get(); }
  bool IsFading() const { return fade_.Valid(); }

  /// Alpha at the start of an open fade, before the curve takes over.
  static constexpr float kOpenStartAlpha = 0.1f;

 private:
  engine::Routine FadeRoutine(engine::AnimationCurve curve, bool opening);
  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool lastAnimBreak = false;
  engine::RoutineHandle fade_;
};

}  // namespace Menu
