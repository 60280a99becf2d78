/*
 * Teaches balance in the tutorial race by switching between normal play and a slowed, stiffened
 * world. Init subscribes to the pedals and to the car's end events and leaves the coach stopped
 * until OnStartRace. Update then compares the tilt with its limits and enters or leaves the
 * freeze, while FixedUpdate turns the body from the pedal states that GazPress and BreakPress
 * store. Time scale and physics step are global, so Stop and OnDestroy also go through
 * UnFreezWorld to give them back.
 */
#include "race/managers/BalancingTutorial.h"

#include <cmath>

#include "car/CarController.h"
#include "core/Analytics.h"
#include "core/Logger.h"
#include "core/ResourceController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "race/hud/Dashboard.h"
#include "race/hud/UIGameplayManager.h"

namespace Gameplay {

namespace {
// Both pedals use the same template, so each gets a hidden copy of its own. A null result is fine,
// as SetHint ignores it.
engine::GameObject* HintUnder(const std::string& path, engine::RectTransform* parent) {
  if (!parent) return nullptr;
  auto* obj = ResourceController::Instantiate(path, &parent->GetTransform());
  if (obj) obj->SetActive(false);
  return obj;
}

// Takes the suspension by value, so the saved one keeps its real frequency for UnFreezWorld.
engine::JointSuspension2D Stiff(engine::JointSuspension2D saved) {
  saved.frequency = BalancingTutorial::kFrozenFrequency;
  return saved;
}
}  // namespace

void BalancingTutorial::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Gameplay::BalancingTutorial").Read("pressGazInstance", pressGazInstance);
}

void BalancingTutorial::Init(CarController& car, UIManagerTutorial* ui) {
  // Must come before the fields are overwritten, since it removes the handlers from the car and
  // display they still point to.
  Unsubscribe();
  userCarController = &car;
  rd2D = car.rdBody.Get();
  wheelJ2Dr = car.rearWheel.Get();
  wheelJ2Df = car.frontWheel.Get();
  uITutirManager = ui;
  bottomPanel = ui ? dynamic_cast<BottomPanel*>(ui->DashboardBase()) : nullptr;
  if (auto* panel = bottomPanel.Get()) {
    uiGazEffect = HintUnder(pressGazInstance, panel->GetGazTransform());
    uiBreackEffect = HintUnder(pressGazInstance, panel->GetBreakTransform());
  } else {
    Logger::LogError("The tutorial race has no pedal panel; the balancing coach shows no hints");
  }
  if (ui) {
    ui->gazActionPress.Add(engine::Action<bool>::Bind(this, &BalancingTutorial::GazPress));
    ui->breakActionPress.Add(engine::Action<bool>::Bind(this, &BalancingTutorial::BreakPress));
  }
  car.onCarFinished.Add(engine::Action<>::Bind(this, &BalancingTutorial::Stop));
  car.onUserFuelEnd.Add(engine::Action<>::Bind(this, &BalancingTutorial::Stop));
  subscribed_ = true;
  // Read while the world runs at normal speed; both the slowed step and the restored one are
  // derived from it.
  defaultFixeddeltaTime = engine::Time::FixedDeltaTime();
  isStop = true;
}

void BalancingTutorial::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (auto* ui = uITutirManager.Get()) {
    ui->gazActionPress.Remove(engine::Action<bool>::Bind(this, &BalancingTutorial::GazPress));
    ui->breakActionPress.Remove(engine::Action<bool>::Bind(this, &BalancingTutorial::BreakPress));
  }
  if (auto* car = userCarController.Get()) {
    car->onCarFinished.Remove(engine::Action<>::Bind(this, &BalancingTutorial::Stop));
    car->onUserFuelEnd.Remove(engine::Action<>::Bind(this, &BalancingTutorial::Stop));
  }
}

void BalancingTutorial::OnPrepareStart() { SetHint(uiGazEffect, true); }

void BalancingTutorial::OnStartRace() { isStop = false; }

// Update does nothing once stopped, so a freeze in progress has to be undone here.
void BalancingTutorial::Stop() {
  isStop = true;
  if (isFreeze) UnFreezWorld();
}

float BalancingTutorial::Tilt() const {
  auto* body = rd2D.Get();
  if (!body) return 0.f;
  // Brings any number of turns into the range above -180 up to 180: a rotation of 450 gives 90,
  // 270 gives -90 and -200 gives 160.
  float a = std::fmod(body->Rotation(), 360.f);
  if (a > 180.f) a -= 360.f;
  if (a <= -180.f) a += 360.f;
  return a;
}

void BalancingTutorial::Update() {
  if (isStop) return;
  auto* car = userCarController.Get();
  if (!car || !rd2D) return;
  const float tilt = Tilt();
  const bool inAir = car->IsCarInAir();
  // Set for as long as a freeze lasts. A second FreezWorld would save the stiff springs as the
  // ones to give back.
  const bool pedalSet = isRightNeedPress || isLeftNeedPress;
  if (inAir && tilt > kFreezeTilt && !pedalSet) {
    Menu::Analytics::Send("loader6_hardtutor_showhelper");
    FreezWorld(false);
  } else if (inAir && tilt < -kFreezeTilt && !pedalSet) {
    Menu::Analytics::Send("loader6_hardtutor_showhelper");
    FreezWorld(true);
  }
  // The gap between 60 and 20 degrees keeps the help from flickering at one limit. Release does
  // not ask for the car to be airborne, so landing nearly level ends it too.
  if (isFreeze && tilt > -kReleaseTilt && tilt < kReleaseTilt) {
    Menu::Analytics::Send("loader6_hardtutor_hidehelper");
    UnFreezWorld();
  }
}

void BalancingTutorial::FreezWorld(bool gas) {
  isFreeze = true;
  // Stops the present spin, so that from here the pedals turn the body.
  if (auto* body = rd2D.Get()) body->SetAngularVelocity(0.f);
  if (auto* car = userCarController.Get()) car->ActivePhysicsSubElements(false);
  if (auto* f = wheelJ2Df.Get()) {
    // Saved before it is stiffened; HoldStiff and UnFreezWorld both work from this copy.
    defSuspendingF = f->Suspension();
    f->SetSuspension(Stiff(defSuspendingF));
  }
  if (auto* r = wheelJ2Dr.Get()) {
    defSuspendingR = r->Suspension();
    r->SetSuspension(Stiff(defSuspendingR));
  }
  engine::Time::SetTimeScale(kTimeScale);
  isSlowTutorRotation = true;
  isRightNeedPress = gas;
  isLeftNeedPress = !gas;
  SetHint(uiGazEffect, gas);
  SetHint(uiBreackEffect, !gas);
  if (auto* ui = uITutirManager.Get())
    if (ui->MapProgress() < kPreviewBelowProgress)
      if (auto* preview = ui->balancingPreview.Get()) preview->SetActive(true);
  // Follows SetTimeScale because it reads the new scale. A step of 0.02 becomes 0.002, which keeps
  // the number of physics steps per real second and so the smooth motion.
  engine::Time::SetFixedDeltaTime(defaultFixeddeltaTime * engine::Time::TimeScale());
}

void BalancingTutorial::UnFreezWorld() {
  isFreeze = false;
  if (auto* f = wheelJ2Df.Get()) f->SetSuspension(defSuspendingF);
  if (auto* r = wheelJ2Dr.Get()) r->SetSuspension(defSuspendingR);
  if (auto* car = userCarController.Get()) car->ActivePhysicsSubElements(true);
  engine::Time::SetTimeScale(1.f);
  isSlowTutorRotation = false;
  isRightNeedPress = isLeftNeedPress = false;
  SetHint(uiGazEffect, false);
  SetHint(uiBreackEffect, false);
  engine::Time::SetFixedDeltaTime(defaultFixeddeltaTime);
}

void BalancingTutorial::FixedUpdate() {
  if (isFreeze) HoldStiff();
  if (!isSlowTutorRotation) return;
  auto* body = rd2D.Get();
  if (!body) return;
  const float input = isGazPress ? 1.f : (isBackPress ? -1.f : 0.f);
  // Gas turns the body counter-clockwise and wins when both pedals are down. With a step of 0.002
  // each one turns 0.8 degrees, so going from 60 to 20 takes 50 steps, about one real second at a
  // tenth of the speed.
  body->SetRotation(body->Rotation() + input * engine::Time::FixedDeltaTime() * kTurnDegreesPerSecond);
}

void BalancingTutorial::HoldStiff() {
  // A wheel on the ground sets its joint's spring from the car's curves every frame; while the
  // world is slowed the coach keeps both springs stiff, as the freeze set them.
  if (auto* f = wheelJ2Df.Get()) f->SetSuspension(Stiff(defSuspendingF));
  if (auto* r = wheelJ2Dr.Get()) r->SetSuspension(Stiff(defSuspendingR));
}

void BalancingTutorial::GazPress(bool pressed) {
  // A press before the start leaves the hint up; the first one after it hides the hint for good.
  // The pedal state itself is stored either way.
  if (!isUserGazPressAfterGameStart && !isStop) {
    isUserGazPressAfterGameStart = true;
    SetHint(uiGazEffect, false);
  }
  isGazPress = pressed;
}

void BalancingTutorial::BreakPress(bool pressed) { isBackPress = pressed; }

void BalancingTutorial::SetHint(const engine::Ref<engine::GameObject>& hint, bool show) {
  if (auto* h = hint.Get()) h->SetActive(show);
}

bool BalancingTutorial::IsGasHintShown() const { return uiGazEffect && uiGazEffect->ActiveSelf(); }
bool BalancingTutorial::IsBrakeHintShown() const { return uiBreackEffect && uiBreackEffect->ActiveSelf(); }

void BalancingTutorial::OnDestroy() {
  // Leaving the race while the world is slowed must not leave the next scene slowed.
  if (isFreeze) UnFreezWorld();
  Unsubscribe();
}

}  // namespace Gameplay
