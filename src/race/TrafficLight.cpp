/*
 * Counts down to a race's start in a routine and tells its listeners about each step through
 * callbacks. Awake finds the number's object and text by path, and StartTrafficLight resets the
 * counters and launches the routine. The routine doesn't touch the number itself: whoever handles
 * onStepChange has to call SetNum.
 */
#include "race/TrafficLight.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Text.h"
#include "race/GameplayManagerBase.h"
#include "race/UIGameplayManager.h"

namespace Gameplay {

void TrafficLight::Configure(const engine::Json& v) {
  engine::json::Reader(v, "TrafficLight").Read("number", numberPath_).Read("numberText", numberTextPath_);
}

void TrafficLight::Awake() {
  if (auto* t = GetTransform().Find(numberPath_)) number_ = t->GetGameObject();
  if (auto* t = GetTransform().Find(numberTextPath_)) numberState = t->GetGameObject()->GetComponent<engine::Text>();
  if (!numberState) Logger::LogWarning("The start light has no number text ", numberTextPath_);
}

void TrafficLight::Init(GameplayManagerBase* manager, UIGameplayManagerBase* display) {
  gameplayManager = manager;
  uIGameplayManager = display;
}

void TrafficLight::StartTrafficLight(int maxStep, float timeStep, bool) {
  StopRoutine(count_);
  maxStep_ = maxStep;
  // From here until the last step IsCompleted is false, the opening second included.
  cntdown_ = 0;
  count_ = StartRoutine(CountdownToGo(maxStep, timeStep));
}

engine::Routine TrafficLight::CountdownToGo(int maxStep, float timeStep) {
  co_await engine::WaitSecondsRealtime{1.0};
  onStart();
  while (true) {
    onStepChange(maxStep - cntdown_);
    // The step is cut down to whole milliseconds: 0.7505 s waits 0.75 s.
    co_await engine::WaitSecondsRealtime{static_cast<int>(timeStep * 1000.f) / 1000.0};
    if (++cntdown_ == maxStep) break;
  }
  onComplete();
}

void TrafficLight::ActiveNumState(bool active) {
  if (number_) number_->SetActive(active);
}

void TrafficLight::SetNum(int n) {
  if (numberState) numberState->SetText(std::to_string(n));
}

}  // namespace Gameplay
