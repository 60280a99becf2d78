#pragma once
// A pointer step of a part tutorial: its trigger events show it (after a short delay, so the
// screen has settled) and complete it.
#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "tutorial/story/Story.h"

namespace Menu::PartTutorial {

class StepTutorialBase : public engine::Component, public Interactive::IReleaseble {
 public:
  void Configure(const engine::Json& v) override;
  void Awake() override;
  void Init(Interactive::InteractiveService* service) override;
  void Release() override;
  void Complete() override;

  /// Whether the step's graphics are on screen (released, its delay over, not yet done).
  bool IsShowingGraphics() const;

  /// Delay in seconds before the activator and the skip button show.
  float timeShow = 1.f;
  engine::Ref<engine::GameObject> activator;
  engine::Ref<Menu::Story::EpisodeEventBase> episodeEvent, triggerEvent;
  engine::Ref<Interactive::InteractiveService> interactiveService;

 protected:
  virtual engine::Routine Waiter();
  /// Hidden during its wait (the level-up popup hides the part tutorial), the step waits again
  /// when it is shown, so that its pointer does come.
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ShowSkip(bool show);
  void Unsubscribe();

  bool completed_ = false, waiting_ = false, shown_ = false;
  engine::RoutineHandle waiter_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class SimpleTutorialStep : public StepTutorialBase {};

}  // namespace Menu::PartTutorial
