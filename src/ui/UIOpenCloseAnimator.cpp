/*
 * Fades a view's canvas group along the manager's curves and tells the view when the fade is over.
 * Init must come first, as it looks up the group and stores the manager and view. Starting a fade
 * stops the running one; the new routine ends in the view's open or close callback, which comes at
 * once where no fade can run.
 */
#include "ui/UIOpenCloseAnimator.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace Menu {

void UIOpenCloseAnimatorBase::Init(UIManager* manager, BaseView* view) {
  uIManager = manager;
  baseView = view;
}

void UIOpenCloseAnimatorBase::OpenAnimationFinish() {
  if (auto* v = baseView.Get()) v->OpenAnimationCallback();
}

void UIOpenCloseAnimatorBase::CloseAnimationFinish() {
  if (auto* v = baseView.Get()) v->CloseAnimationCallback();
}

void OpenCloseFaderAnimation::Init(UIManager* manager, BaseView* view) {
  canvasGroup = GetGameObject()->GetComponent<engine::CanvasGroup>();
  if (!canvasGroup)
    Logger::LogWarning(GetGameObject()->Name(), " fades without a canvas group: it shows and hides at once");
  UIOpenCloseAnimatorBase::Init(manager, view);
}

void OpenCloseFaderAnimation::OpenAnimationStart() {
  auto* group = canvasGroup.Get();
  if (!group) {
    // Nothing to fade: the view is simply shown.
    OpenAnimationFinish();
    return;
  }
  group->SetAlpha(kOpenStartAlpha);
  group->SetBlocksRaycasts(true);
  // A stopped fade never reaches its finish callback, so a close cut short by reopening does not
  // report itself closed.
  StopAllRoutines();
  fade_ = {};
  lastAnimBreak = true;
  auto* m = uIManager.Get();
  engine::AnimationCurve curve = m ? m->windowOpenAnimationCurve : engine::AnimationCurve::Constant(1);
  fade_ = StartRoutine(FadeRoutine(std::move(curve), true));
  if (!fade_.Valid() && !IsActiveAndEnabled()) {
    // An animator that cannot run (disabled) must not leave the view half shown.
    group->SetAlpha(1);
    OpenAnimationFinish();
  }
}

void OpenCloseFaderAnimation::CloseAnimationStart() {
  auto* group = canvasGroup.Get();
  if (!group) {
    // Without a group nothing would ever hide the view: hide it now.
    CloseAnimationFinish();
    return;
  }
  group->SetAlpha(1);
  group->SetBlocksRaycasts(false);
  StopAllRoutines();
  fade_ = {};
  lastAnimBreak = true;
  // An inactive object runs no routine, so the view is told directly.
  if (!GetGameObject()->ActiveInHierarchy() || !IsActiveAndEnabled()) {
    CloseAnimationFinish();
    return;
  }
  auto* m = uIManager.Get();
  engine::AnimationCurve curve = m ? m->windowCloseAnimationCurve : engine::AnimationCurve::Constant(0);
  fade_ = StartRoutine(FadeRoutine(std::move(curve), false));
}

engine::Routine OpenCloseFaderAnimation::FadeRoutine(engine::AnimationCurve curve, bool opening) {
  float endTime = curve.LastKeyTime();
  float currentTime = 0;
  lastAnimBreak = false;
  // Time advances before the curve is read, so an unbroken fade takes its last alpha past the
  // final key: with an end of 0.15 and frames of 0.1 it reads at 0.1 and 0.2, then stops.
  while (!lastAnimBreak && endTime >= currentTime) {
    currentTime += engine::Time::DeltaTime();
    if (auto* g = canvasGroup.Get()) g->SetAlpha(curve.Evaluate(currentTime));
    co_await engine::NextFrame{};
  }
  fade_ = {};
  if (opening) OpenAnimationFinish();
  else CloseAnimationFinish();
}

}  // namespace Menu
