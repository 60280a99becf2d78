#pragma once
// The chest of the reward popups: its animator plays the fall and the opening (or, asked not
// to show the opening, goes straight to the opened chest), and the clip's events tell the popup
// when the chest has opened and when it has landed.
#include <functional>
#include <string>

#include "core/WidgetBinding.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Menu::Chests {

class Chest : public engine::Component, public engine::AnimationEventReceiver {
 public:
  /// Authored values: "animator" (path of the animator, "." by default) and "startState" (the
  /// state every opening starts from, "Start" by default).
  void Configure(const engine::Json& values) override;

  /// Starts the chest from its first state with the animator's bool "IsShowOpen" set to the
  /// flag; onChestOpen runs when the chest has opened, onChestFall when it has landed (each may
  /// be empty).
  void StartOpening(bool isShowOpenAnimation, std::function<void()> onChestOpen, std::function<void()> onChestFall);

  /// The clip's events: the chest has opened, the chest has landed.
  void OnStady1Finished();
  void OnChestFall();
  void OnAnimationEvent(const std::string& eventName) override;

  engine::Animator* GetAnimator() const { return animator.Get(); }

 private:
  std::function<void()> onChestOpen, onChestFall;
  engine::Ref<engine::Animator> animator;
  std::string startState_ = "Start";
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Chests
