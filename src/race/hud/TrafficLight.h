#pragma once
// The start light and its counter: one second after a count starts the light shows maxStep,
// ..., 1, one step apart, and then completes. The counter waits in real time, so the same light
// counts a paused race back in while the game stands still.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
namespace Gameplay {
class GameplayManagerBase;
class ISoundEmitter;
class UIGameplayManagerBase;
}  // namespace Gameplay

/// Counts the light's steps in a routine of the component that made it; the routine ends with
/// that component, so a count whose scene is gone stops without another callback.
class StartCounter {
 public:
  /// soundEmitter: where the race's sounds are played (null while the race has none).
  StartCounter(std::function<Gameplay::ISoundEmitter*()> soundEmitter, engine::Component* behHelper);
  ~StartCounter();
  StartCounter(const StartCounter&) = delete;
  StartCounter& operator=(const StartCounter&) = delete;

  std::function<void()> onComplete, onStart;
  /// The number to show.
  std::function<void(int)> onStepChange;

  /// Starts a count of maxStep steps, timeStep seconds apart (real time); a running count is
  /// cancelled first.
  void StartTrafficLightIterate(int maxStep, float timeStep, bool isSound);
  /// True before the first count and once a count has completed.
  bool IsCompleted() const { return cntdown == maxStep; }
  /// The running count ends at its next step, without further callbacks.
  void Cancel();

  int MaxStep() const { return maxStep; }
  int Countdown() const { return cntdown; }

 private:
  engine::Routine CountdownToGo(std::shared_ptr<bool> cancelled);
  Gameplay::ISoundEmitter* Sound() const;

  std::function<Gameplay::ISoundEmitter*()> soundEmitter;
  int maxStep = 0;
  /// Seconds a step.
  float timeStep = 1;
  int cntdown = 0;
  bool isSoundActive = false;
  engine::Ref<engine::Component> behHelper;
  /// The cancellation flag of the running count.
  std::shared_ptr<bool> cts;
  /// The counts started, a cancelled one included until it ends.
  std::vector<engine::RoutineHandle> routines_;
};

/// The light on the race screen ("ScreenItems/TrafficLight"): its number and three replaceable
/// callbacks that the race manager binds for the start and the pause window for the resume.
class TrafficLight : public engine::Component {
 public:
  /// {"number": the number's object, "numberText": its text}, paths below this object.
  void Configure(const engine::Json& values) override;

  void Init(Gameplay::GameplayManagerBase* gameplayManager, Gameplay::UIGameplayManagerBase* uIGameplayManager);
  /// Starts a count: (3, 1, true) for the start, (3, 1, false) for the resume after a pause.
  void StartTrafficLight(int maxStep, float timeStep, bool isSound);
  /// Shows or hides the number.
  void ActiveNumState(bool active);
  /// The number's object (a disc with the digit), shown while the light counts.
  engine::GameObject* NumberObject() const { return number.Get(); }
  /// Writes the number as decimal text.
  void SetNum(int num);
  /// True while no count runs (also before the first one).
  bool IsCompleted() const;

  /// Each a single callback: assigning one replaces the previous one.
  std::function<void()> onStart, onComplete;
  std::function<void(int)> onStepChange;

  StartCounter* Counter() const { return startCounter.get(); }
  engine::Text* NumberText() const;

 protected:
  void OnDestroy() override;

 private:
  void OnStartTrafficLightCount();
  void OnStepChangeTrafficLight(int step);
  void OnFinishTrafficLight();

  engine::Ref<engine::GameObject> number;
  engine::Ref<engine::Text> numberText;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<Gameplay::GameplayManagerBase> gameplayManager;
  engine::Ref<Gameplay::UIGameplayManagerBase> uIGameplayManager;
  std::unique_ptr<StartCounter> startCounter;
};
