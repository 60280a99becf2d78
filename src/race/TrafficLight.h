#pragma once
// The start light: after one second it shows maxStep, ..., 1, timeStep seconds apart, then the
// race goes. Its waits run in real time, so it also counts a paused race back in.
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace Gameplay {

class GameplayManagerBase;
class UIGameplayManagerBase;

class TrafficLight : public engine::Component {
 public:
  /// {"number": path of the number's object, "numberText": path of its text}
  void Configure(const engine::Json& values) override;

  /// Single replaceable callbacks: assigning one replaces the previous one.
  engine::Action<> onStart, onComplete;
  engine::Action<int> onStepChange;

  void Init(GameplayManagerBase* manager, UIGameplayManagerBase* display);
  /// Starts a count (a running one is cancelled first).
  void StartTrafficLight(int maxStep, float timeStep, bool isSound);
  /// Shows or hides the number.
  void ActiveNumState(bool active);
  void SetNum(int number);
  /// True before the first count and once a count has completed.
  bool IsCompleted() const { return cntdown_ == maxStep_; }

 protected:
  void Awake() override;

 private:
  engine::Routine CountdownToGo(int maxStep, float timeStep);

  std::string numberPath_ = "Number", numberTextPath_ = "Number/Value";
  engine::Ref<engine::GameObject> number_;
  engine::Ref<engine::Text> numberState;
  engine::Ref<GameplayManagerBase> gameplayManager;
  engine::Ref<UIGameplayManagerBase> uIGameplayManager;
  int maxStep_ = 0, cntdown_ = 0;
  engine::RoutineHandle count_;
};

}  // namespace Gameplay
