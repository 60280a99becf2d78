/*
 * Counts down to the start in real time and passes each moment on as a callback. TrafficLight owns
 * a StartCounter, which runs its routine on the light component; the counter's callbacks go
 * through the light's forwarders to whatever onStart, onStepChange and onComplete hold at that
 * moment. Init builds the counter and has to come before StartTrafficLight. A new count cancels
 * the earlier one through a flag, and destroying the counter stops its routines.
 */
#include "race/hud/TrafficLight.h"

#include "core/Logger.h"
#include "core/RaceSound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/hud/UIGameplayManager.h"

// ---------------------------------------------------------------- counter

StartCounter::StartCounter(std::function<Gameplay::ISoundEmitter*()> sound, engine::Component* helper)
    : soundEmitter(std::move(sound)), behHelper(helper) {}

StartCounter::~StartCounter() {
  Cancel();
  // The routine refers to this counter: it must not run on without it.
  if (auto* owner = behHelper.Get())
    for (auto& r : routines_) owner->StopRoutine(r);
}

void StartCounter::Cancel() {
  if (cts) *cts = true;
}

Gameplay::ISoundEmitter* StartCounter::Sound() const { return soundEmitter ? soundEmitter() : nullptr; }

void StartCounter::StartTrafficLightIterate(int steps, float stepSeconds, bool isSound) {
  maxStep = steps;
  timeStep = stepSeconds;
  isSoundActive = isSound;
  Cancel();
  // Each count gets a flag of its own. Setting the old one back to false would bring the cancelled
  // count to life again.
  cts = std::make_shared<bool>(false);
  auto* owner = behHelper.Get();
  if (!owner) {
    Logger::LogError("Start light counter without its component; the count does not run");
    return;
  }
  // A cancelled count may still be in its first wait; both refer to this counter.
  if (auto* rt = engine::Runtime::Current())
    std::erase_if(routines_, [rt](const engine::RoutineHandle& r) { return !rt->IsRunning(r); });
  // The handle is kept so that the destructor can stop the routine.
  routines_.push_back(owner->StartRoutine(CountdownToGo(cts)));
}

// The flag comes by value, so the routine keeps its own even after cts points to a newer one. With
// 3 steps of 1 s, the numbers 3, 2 and 1 go out 1, 2 and 3 s after the start, and onComplete
// follows at 4 s.
engine::Routine StartCounter::CountdownToGo(std::shared_ptr<bool> cancelled) {
  if (isSoundActive) {
    if (auto* s = Sound()) s->OnTimerStart();
  }
  cntdown = 0;
  co_await engine::WaitSecondsRealtime{1.0};
  // The first beep and number come even when the count was cancelled meanwhile; the count ends
  // after that step's wait.
  if (isSoundActive) {
    if (auto* s = Sound()) s->PlaySound(Gameplay::SoundType::TrafficLightOne);
  }
  if (onStart) onStart();
  // Cuts the step to whole milliseconds: the float 0.7 is slightly below 0.7, so it becomes 0.699
  // s.
  const double stepWait = static_cast<double>(static_cast<int64_t>(static_cast<double>(timeStep) * 1000.0)) / 1000.0;
  while (true) {
    if (onStepChange) onStepChange(maxStep - cntdown);
    co_await engine::WaitSecondsRealtime{stepWait};
    // A cancelled count leaves here, without the finish sound or onComplete.
    if (*cancelled) co_return;
    // The test is for equality, so a count needs at least one step.
    if (++cntdown == maxStep) break;
  }
  if (isSoundActive) {
    if (auto* s = Sound()) s->PlaySound(Gameplay::SoundType::TrafficLightFinish);
  }
  if (onComplete) onComplete();
}

// ---------------------------------------------------------------- light

const Menu::WidgetTable TrafficLight::kWidgets{"TrafficLight",
                                               {
                                                   {"number", &TrafficLight::number, "Number"},
                                                   {"numberText", &TrafficLight::numberText, "Number/Value", Menu::WidgetFlags::Required},
                                               }};

void TrafficLight::Configure(const engine::Json& v) { widgets_.Read(v); }

void TrafficLight::Init(Gameplay::GameplayManagerBase* gm, Gameplay::UIGameplayManagerBase* ui) {
  gameplayManager = gm;
  uIGameplayManager = ui;
  engine::Ref<Gameplay::GameplayManagerBase> manager(gm);
  // A second Init destroys the former counter and so stops its count. The emitter is asked for at
  // each sound, because the manager may be gone by then.
  startCounter = std::make_unique<StartCounter>(
      [manager]() -> Gameplay::ISoundEmitter* { return manager ? manager->GetSoundEmitter() : nullptr; }, this);
  // Forwarders: the light's own callbacks can be replaced while a count runs.
  startCounter->onStart = engine::WhileAlive(this, &TrafficLight::OnStartTrafficLightCount);
  startCounter->onStepChange = engine::WhileAlive(this, &TrafficLight::OnStepChangeTrafficLight);
  startCounter->onComplete = engine::WhileAlive(this, &TrafficLight::OnFinishTrafficLight);
  widgets_.Resolve(*this);
}

void TrafficLight::StartTrafficLight(int maxStep, float timeStep, bool isSound) {
  if (!startCounter) {
    Logger::LogError("The start light was started before Init; nothing counts");
    return;
  }
  startCounter->StartTrafficLightIterate(maxStep, timeStep, isSound);
}

engine::Text* TrafficLight::NumberText() const { return numberText.Get(); }

void TrafficLight::ActiveNumState(bool active) {
  if (auto* g = number.Get()) g->SetActive(active);
}

void TrafficLight::SetNum(int num) {
  if (auto* t = NumberText()) t->SetText(std::to_string(num));
}

// Without a counter, before Init or after OnDestroy, the light counts as completed, so a caller
// waiting for it is not held up.
bool TrafficLight::IsCompleted() const { return !startCounter || startCounter->IsCompleted(); }

void TrafficLight::OnDestroy() {
  // The routine goes with this component; the counter must not outlive it either.
  startCounter.reset();
}

void TrafficLight::OnStartTrafficLightCount() {
  if (onStart) onStart();
}
void TrafficLight::OnStepChangeTrafficLight(int step) {
  if (onStepChange) onStepChange(step);
}
void TrafficLight::OnFinishTrafficLight() {
  if (onComplete) onComplete();
}
