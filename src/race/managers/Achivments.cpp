/*
 * Shows pop-ups for the feats of the player's car during a race. Init fetches the two pop-up slots
 * from the race display and makes four watchers that share them; three poll the car each frame
 * through their routine, while the tip-over one listens to a car event. A watcher that fires takes
 * a free slot, writes its texts and leaves the closing to a timed routine. When the car tips over,
 * finishes or runs dry, OnFinish puts every watcher into its stopped state.
 */
#include "race/managers/Achivments.h"

#include "car/CarController.h"
#include "core/Logger.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Text.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/hud/UIGameplayManager.h"

namespace Gameplay {

// ---------------------------------------------------------------- slot

void AchiveTitle::Configure(const engine::Json& v) {
  // closeState must be the state name the animator reports at its end, since OnStateEnd compares
  // the two; with another name the slot would stay busy after closing.
  engine::json::Reader(v, "AchiveTitle").Read("openState", openState_).Read("closeState", closeState_);
  widgets_.Read(v);
}

// The animator is the slot's own unless the template names another.
const Menu::WidgetTable AchiveTitle::kWidgets{"AchiveTitle",
                                              {
                                                  {"title", &AchiveTitle::title, "", Menu::WidgetFlags::Required},
                                                  {"count", &AchiveTitle::count, "", Menu::WidgetFlags::Required},
                                                  {"anim", &AchiveTitle::anim, ".", Menu::WidgetFlags::IfPresent},
                                              }};

void AchiveTitle::Awake() { Bind(); }

// Reached from Awake, Active and both setters, whichever comes first. The early return keeps the
// state-end handler from being added twice.
void AchiveTitle::Bind() {
  // The slots are authored hidden, so a watcher can fill one before it has ever woken.
  if (widgets_.Resolved()) return;
  widgets_.Resolve(*this);
  if (anim) {
    stateEndHandler_ = engine::Action<const std::string&>::Bind(this, &AchiveTitle::OnStateEnd);
    anim->onStateEnd.Add(stateEndHandler_);
  }
}

void AchiveTitle::OnDestroy() {
  if (anim) anim->onStateEnd.Remove(stateEndHandler_);
}

// Hears the end of other animator states too, such as the opening one, and ignores them.
void AchiveTitle::OnStateEnd(const std::string& state) {
  // The close animation frees the slot at its end.
  if (state == closeState_ && isActive) OrderDie();
}

void AchiveTitle::Active() {
  Bind();
  isActive = true;
  GetGameObject()->SetActive(true);
  if (anim) {
    // A Close trigger left from an earlier use could otherwise close the slot right after it
    // opens.
    anim->ResetTrigger("Close");
    anim->Play(openState_);
  }
}

void AchiveTitle::Deactivt() {
  // Without a close animation nothing would ever free the slot: it is freed at once.
  if (!anim || !GetGameObject()->ActiveInHierarchy()) {
    Off();
    return;
  }
  // isActive stays true here, so TakeSlot passes over the slot while it is still closing;
  // OnStateEnd frees it.
  anim->SetTrigger("Close");
}

void AchiveTitle::Off() {
  isActive = false;
  GetGameObject()->SetActive(false);
}

// TakeSlot sets the title before it calls Active, so the widgets may not be bound yet on a slot's
// first use.
void AchiveTitle::SetTitle(const std::string& text) {
  Bind();
  if (title) title->SetText(text);
}
void AchiveTitle::SetCount(const std::string& text) {
  Bind();
  if (count) count->SetText(text);
}
std::string AchiveTitle::Title() const { return title ? title->GetText() : std::string(); }
std::string AchiveTitle::Count() const { return count ? count->GetText() : std::string(); }

// ---------------------------------------------------------------- watcher base

AchiveBase::AchiveBase(const AchiveSlots* slots, CarController* car, Starter start, Stopper stop,
                       std::function<void()> finish)
    : achivesTitle(slots), carController(car), finishCallback(std::move(finish)), start_(std::move(start)),
      stop_(std::move(stop)) {}

void AchiveBase::StartWorker() { worker_ = Start(Worker()); }


// Die does not end this loop. UpdateFrame goes on being called, and a watcher that must stay
// silent tests isDie in its Execute.
engine::Routine AchiveBase::Worker() {
  // For as long as the car exists (the routine stops with the component on it).
  while (carController) {
    UpdateFrame();
    co_await engine::NextFrame{};
  }
}

// Three car events lead here, so it can run more than once in a race. isDie is set first, so a
// finish callback already finds the watcher stopped.
void AchiveBase::Die() {
  isDie = true;
  Finish();
}

// Null slots are skipped like busy ones, so a race without pop-ups just gets false. With "Air!" in
// the first slot, a one-wheel ride takes the second, and a third feat shows nothing. The count
// text is left to the caller.
bool AchiveBase::TakeSlot(const std::string& titleText) {
  if (!achivesTitle) return false;
  for (const auto& slot : *achivesTitle) {
    if (!slot || slot->IsBusy()) continue;
    achTitleSelected = slot;
    slot->SetTitle(titleText);
    slot->Active();
    Logger::Log("Race feat shown: ", titleText, " in ", slot->GetGameObject()->Name());
    return true;
  }
  return false;
}

// The slot is forgotten while it may still be closing, so a later Finish cannot close it again
// once another watcher has taken it.
void AchiveBase::ClosePopup() {
  if (auto* slot = achTitleSelected.Get()) slot->Deactivt();
  achTitleSelected = nullptr;
}

// Clearing the handle lets callers stop the same routine repeatedly without naming one that has
// already gone.
void AchiveBase::Stop(engine::RoutineHandle& h) {
  if (stop_) stop_(h);
  h = {};
}

float AchiveBase::FrameTime() { return engine::Time::DeltaTime(); }

// ---------------------------------------------------------------- start boost

void StartBoostAchive::UpdateFrame() {
  if (isStartBoostAchive || !carController || !carController->IsBoostZone()) return;
  Execute();
  // Set even when both slots were busy, so a missed pop-up is not tried again later in the race.
  isStartBoostAchive = true;
}

void StartBoostAchive::Execute() {
  // Shown even after the watchers were stopped: a boost is never a stunt that a reset undoes.
  if (!TakeSlot("Boost success!")) return;
  achTitleSelected->SetCount("+1");
  Stop(dieTime_);
  dieTime_ = Start(DieTime());
}

engine::Routine StartBoostAchive::DieTime() {
  co_await engine::WaitSeconds{kShowSeconds};
  // The routine is about to end by itself, so its handle is dropped before anything else can try
  // to stop it.
  dieTime_ = {};
  ClosePopup();
}

// Cuts the pop-up's second short. The timer goes first so it does not close the slot a second
// time.
void StartBoostAchive::Finish() {
  Stop(dieTime_);
  if (HasPopup()) ClosePopup();
}

// ---------------------------------------------------------------- tip-over

DieAchive::DieAchive(const AchiveSlots* slots, CarController* car, Starter start, Stopper stop,
                     std::function<void()> finish)
    : AchiveBase(slots, car, std::move(start), std::move(stop), std::move(finish)) {
  if (!car) return;
  // A plain object: the handler holds its life token, so a car that outlives it calls nothing.
  std::weak_ptr<bool> life = life_;
  dieHandler_ = engine::Action<>([this, life] {
    if (life.lock()) OnCarDie();
  });
  car->onUserCarDie.Add(dieHandler_);
}

void DieAchive::OnCarDie() {
  // The car's reset reaches this watcher after every watcher was stopped, so no pop-up shows.
  if (isDie) return;
  ++dieCounter;
  Execute();
}

void DieAchive::Execute() {
  if (isDie || !TakeSlot("Super die!")) return;
  achTitleSelected->SetCount("+" + std::to_string(dieCounter));
  Stop(dieTime_);
  dieTime_ = Start(DieTime());
}

engine::Routine DieAchive::DieTime() {
  co_await engine::WaitSeconds{1.0};
  dieTime_ = {};
  if (finishCallback) finishCallback();
  ClosePopup();
}

void DieAchive::Destroy() {
  if (auto* car = carController.Get()) car->onUserCarDie.Remove(dieHandler_);
}

// ---------------------------------------------------------------- jump and one wheel

TimedAirAchive::TimedAirAchive(const AchiveSlots* slots, CarController* car, Starter start, Stopper stop,
                               std::function<void()> finish, std::string title, float countPerSecond)
    : AchiveBase(slots, car, std::move(start), std::move(stop), std::move(finish)),
      title_(std::move(title)),
      countPerSecond_(countPerSecond) {}

void TimedAirAchive::UpdateFrame() {
  // A break in the feat sets the timer back to 0, so two hops of 0.6 s never add up. With frames
  // of 0.25 s the timer reads exactly 1.0 on the fourth, which is not enough, and the feat fires
  // on the fifth at 1.25.
  if (isAirStart || !IsFeat()) {
    airTimer = 0;
    return;
  }
  airTimer += FrameTime();
  if (airTimer > kFireAfter) {
    Execute();
    // Set even when nothing showed (both slots busy, or stopped): this watcher stays silent.
    isAirStart = true;
  }
}

void TimedAirAchive::Execute() {
  if (isDie || !TakeSlot(title_)) return;
  Stop(checker_);
  checker_ = Start(AirChecker());
}

engine::Routine TimedAirAchive::AirChecker() {
  // The first frame keeps the slot's previous count; it is written from the second on.
  float counter = 1;
  co_await engine::NextFrame{};
  while (IsFeat()) {
    // The cast below drops the fraction. At 4 a second the count starts from 1 and reads "+3"
    // after half a second of counting; at 2 a second it reads "+2".
    counter += FrameTime() * countPerSecond_;
    if (auto* slot = achTitleSelected.Get()) slot->SetCount("+" + std::to_string(static_cast<int>(counter)));
    co_await engine::NextFrame{};
  }
  checker_ = {};
  Stop(dieTime_);
  dieTime_ = Start(DieTime());
}

engine::Routine TimedAirAchive::DieTime() {
  co_await engine::WaitSeconds{kCloseAfter};
  dieTime_ = {};
  if (finishCallback) finishCallback();
  ClosePopup();
  // UpdateFrame held airTimer at 0 until now, so the next feat needs more than a full second of
  // its own.
  isAirStart = false;
}

// Stopping a running count also keeps it from starting DieTime, so isAirStart stays set and the
// watcher does not time another feat.
void TimedAirAchive::Finish() {
  Stop(checker_);
  if (finishCallback) finishCallback();
  if (HasPopup()) ClosePopup();
}

AirAchive::AirAchive(const AchiveSlots* slots, CarController* car, Starter start, Stopper stop,
                     std::function<void()> finish)
    : TimedAirAchive(slots, car, std::move(start), std::move(stop), std::move(finish), "Air!", 4.f) {}
bool AirAchive::IsFeat() const { return carController && carController->IsCarInAir(); }

OneWheelAirAchive::OneWheelAirAchive(const AchiveSlots* slots, CarController* car, Starter start, Stopper stop,
                                     std::function<void()> finish)
    : TimedAirAchive(slots, car, std::move(start), std::move(stop), std::move(finish), "Wow one wheel!", 2.f) {}
bool OneWheelAirAchive::IsFeat() const { return carController && carController->IsOneWheelInAir(); }

// ---------------------------------------------------------------- the component

void Achivments::Init(GameplayManagerBase* manager, CarController* car) {
  carController = car;
  gameplayManager = manager;
  if (car) {
    finishHandler_ = engine::Action<>::Bind(this, &Achivments::OnFinish);
    // Added before the watchers exist, because DieAchive adds its own handler to this event in its
    // constructor and has to hear it after OnFinish.
    car->onUserCarDie.Add(finishHandler_);
    car->onCarFinished.Add(finishHandler_);
    car->onUserFuelEnd.Add(finishHandler_);
  }
  achives.clear();
  UIGameplayManagerBase* display = manager ? manager->UIManagerBase() : nullptr;
  engine::GameObject* item = display ? display->InstanceUiResource("Achive", true) : nullptr;
  if (!item) Logger::LogWarning("The race has no feat pop-ups (no race display or no \"Achive\" screen item)");
  for (const char* name : {"AchiveTitle", "AchiveTitle2"}) {
    engine::Transform* t = item ? item->GetTransform().Find(name) : nullptr;
    // An entry is added even when the item or its component is missing; TakeSlot skips the null
    // ones and the race runs without pop-ups.
    achives.emplace_back(t ? t->GetGameObject()->GetComponent<AchiveTitle>() : nullptr);
  }
  // The starter and stopper hold a Ref, so once the component is gone they do nothing and Start
  // returns an empty handle.
  engine::Ref<Achivments> self(this);
  AchiveBase::Starter start = [self](engine::Routine r) {
    return self ? self->StartRoutine(std::move(r)) : engine::RoutineHandle{};
  };
  AchiveBase::Stopper stop = [self](engine::RoutineHandle h) {
    if (self) self->StopRoutine(h);
  };
  achiveBase.clear();
  // The watchers keep the address of the achives member, not a copy, so the list has to outlive
  // them.
  achiveBase.push_back(std::make_unique<StartBoostAchive>(&achives, car, start, stop));
  achiveBase.push_back(std::make_unique<DieAchive>(&achives, car, start, stop));
  achiveBase.push_back(std::make_unique<AirAchive>(&achives, car, start, stop));
  achiveBase.push_back(std::make_unique<OneWheelAirAchive>(&achives, car, start, stop));
  for (auto& w : achiveBase) w->StartWorker();
}

void Achivments::OnFinish() {
  for (auto& w : achiveBase) w->Die();
}

void Achivments::OnDestroy() {
  // The routines run inside the watchers' own methods, so they are stopped before the rest is
  // taken apart.
  StopAllRoutines();
  if (auto* car = carController.Get()) {
    car->onUserCarDie.Remove(finishHandler_);
    car->onCarFinished.Remove(finishHandler_);
    car->onUserFuelEnd.Remove(finishHandler_);
  }
  // The tip-over watcher's own subscription goes with it.
  for (auto& w : achiveBase) w->Destroy();
}

}  // namespace Gameplay
