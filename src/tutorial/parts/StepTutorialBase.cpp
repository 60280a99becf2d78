/*
 * Runs one pointer step from its trigger to its completion. Init subscribes the events, Release
 * starts the delay, Waiter then shows the activator, and Complete unsubscribes and hands control
 * back to the InteractiveService. The flags waiting_, shown_ and completed_ record how far the
 * step has come, so it can be hidden and shown again midway.
 */
#include "tutorial/parts/StepTutorialBase.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"
#include "tutorial/parts/InteractiveService.h"

namespace Menu::PartTutorial {

const Menu::WidgetTable StepTutorialBase::kWidgets{"Menu::PartTutorial::StepTutorialBase",
                                                   {{"activator", &StepTutorialBase::activator},
                                                    {"episodeEvent", &StepTutorialBase::episodeEvent},
                                                    {"triggerEvent", &StepTutorialBase::triggerEvent}}};

void StepTutorialBase::Configure(const engine::Json& v) {
  widgets_.Read(v);
  timeShow = engine::json::GetFloat(v, "timeShow", timeShow, "Menu::PartTutorial::StepTutorialBase");
  if (timeShow < 0) {
    Logger::LogError("Menu::PartTutorial::StepTutorialBase: timeShow below 0; shown at once");
    timeShow = 0;
  }
}

void StepTutorialBase::Awake() { widgets_.Resolve(*this); }

void StepTutorialBase::Init(Interactive::InteractiveService* service) {
  interactiveService = service;
  for (auto* e : {episodeEvent.Get(), triggerEvent.Get()}) {
    if (!e) continue;
    // The event learns its step before it is subscribed, so it cannot fire without one.
    e->Init(this);
    e->EventSubscribe();
  }
  ShowSkip(false);
  // Drawn beneath the rest of the canvas (the dialogue window, the skip button).
  GetGameObject()->GetTransform().SetAsFirstSibling();
}

// A repeated release starts the delay over: with timeShow 1, releases at 0 s and 0.4 s show the
// activator at 1.4 s.
void StepTutorialBase::Release() {
  auto* a = activator.Get();
  if (!a || completed_) return;
  a->SetActive(false);
  if (waiter_.Valid()) StopRoutine(waiter_);
  shown_ = false;
  waiting_ = true;
  waiter_ = StartRoutine(Waiter());
}

void StepTutorialBase::OnEnable() {
  // waiting_ is still true only if the delay was cut short; the new wait runs its full length.
  if (waiting_ && !completed_ && activator) waiter_ = StartRoutine(Waiter());
}

// An override has to clear waiting_ and set shown_ too, or OnEnable waits again and
// IsShowingGraphics stays false.
engine::Routine StepTutorialBase::Waiter() {
  co_await engine::WaitSeconds{timeShow};
  waiting_ = false;
  shown_ = true;
  if (auto* a = activator.Get()) a->SetActive(true);
  ShowSkip(true);
}

bool StepTutorialBase::IsShowingGraphics() const {
  auto* a = activator.Get();
  return shown_ && !completed_ && a && a->ActiveInHierarchy();
}

void StepTutorialBase::Complete() {
  // An event that stays subscribed can fire again before the step is gone at the end of the
  // frame: the step counts once.
  if (completed_) return;
  completed_ = true;
  Unsubscribe();
  ShowSkip(false);
  // Comes last, because it removes this step and may already initialise the next one.
  if (auto* s = interactiveService.Get()) s->OnCompleteStep();
}

void StepTutorialBase::ShowSkip(bool show) {
  auto* s = interactiveService.Get();
  if (auto* b = s ? s->SkipBtn() : nullptr) b->SetActive(show);
}

// Runs from Complete and again from OnDestroy, so EventUnsubscribe has to accept a second call.
void StepTutorialBase::Unsubscribe() {
  for (auto* e : {episodeEvent.Get(), triggerEvent.Get()})
    if (e) e->EventUnsubscribe();
}

void StepTutorialBase::OnDestroy() { Unsubscribe(); }

}  // namespace Menu::PartTutorial
