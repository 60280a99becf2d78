/*
 * Runs timed boosts: a click on the race display applies an effect at once, then a coroutine waits
 * and takes it back. Init finds the parts a skill acts on and calls Bind, which subscribes
 * SkillClick to the display's event. Clicks go through Restart, so a skill has one timed wait at a
 * time, held in routine_. References are tested again after a wait because the car or its parts
 * may be gone by then.
 */
#include "car/Skills.h"

#include "car/CarController.h"
#include "car/Engine.h"
#include "car/ICarVisualize.h"
#include "car/Rotate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

void SkillBase::Bind(Gameplay::ICarRaceManager* manager, CarController* car, bool campaignOnly) {
  // Leaving the old display first keeps a second Bind from subscribing twice, which would run
  // SkillClick twice per click.
  if (auto* old = ui_.Get()) old->onSkillClick.Remove(engine::Action<>::Bind(this, &SkillBase::SkillClick));
  gameplayManager = manager;
  carController = car;
  Gameplay::RaceUiEvents* ui = manager ? manager->GetUiManager() : nullptr;
  // Dropping ui here leaves the skill tied to its car but deaf to clicks on a display outside the
  // campaign.
  if (ui && campaignOnly && !ui->IsCampaignUi()) ui = nullptr;
  ui_ = ui;
  if (ui) ui->onSkillClick.Add(engine::Action<>::Bind(this, &SkillBase::SkillClick));
}

void SkillBase::Restart(engine::Routine routine) {
  // A stopped wait never reaches its closing steps, so the new routine has to end the effect
  // itself. A click 1.5 s into a 2 s speed-up thus ends it 3.5 s after the first click.
  StopRoutine(routine_);
  routine_ = StartRoutine(std::move(routine));
}

void SkillBase::OnDestroy() {
  if (auto* ui = ui_.Get()) ui->onSkillClick.Remove(engine::Action<>::Bind(this, &SkillBase::SkillClick));
}

// --- speed-up

void SpeedUpSkill::Init(Gameplay::ICarRaceManager* manager, CarController* car, int tier) {
  carTier = tier;
  engine = car ? car->engine : nullptr;
  Bind(manager, car, false);
}

void SpeedUpSkill::SkillClick() {
  // Tier 2 adds 2 * 30 + 140 = 200 to the motor speed and 2 * 18 + 80 = 116 to the torque.
  if (engine) engine->SetSpeedupSkill(RpmAddition(carTier), TorqueAddition(carTier));
  Restart(SkillWait());
}

engine::Routine SpeedUpSkill::SkillWait() {
  if (carController && carController->carVisualize) carController->carVisualize->PlayBoostFX(true);
  co_await engine::WaitSeconds{kDuration};
  if (engine) engine->SetSpeedupSkill(0, 0);
  if (carController && carController->carVisualize) carController->carVisualize->PlayBoostFX(false);
}

// --- hop

void JumpSkill::Init(Gameplay::ICarRaceManager* manager, CarController* car) {
  rotate = car ? car->GetGameObject()->GetComponent<Rotate>() : nullptr;
  Bind(manager, car, true);
}

void JumpSkill::SkillClick() {
  // Air rotation is off during the hop so that pedal torque doesn't add to it; SkillWait turns it
  // back on.
  if (rotate) rotate->SetEnabled(false);
  if (carController) {
    if (auto* rear = carController->RearWheelBody()) rear->AddForce({0, 800}, engine::ForceMode2D::Impulse);
    if (auto* front = carController->FrontWheelBody()) front->AddForce({0, 100}, engine::ForceMode2D::Impulse);
  }
  Restart(SkillWait());
}

engine::Routine JumpSkill::SkillWait() {
  co_await engine::WaitSeconds{0.85};
  // Spin gathered in the hop is cleared before Rotate takes over again, so the pedals start from a
  // body that isn't turning.
  if (carController && carController->rdBody) carController->rdBody->SetAngularVelocity(0);
  if (rotate) rotate->SetEnabled(true);
}

// --- big front wheel

void WheelBigSkill::Init(Gameplay::ICarRaceManager* manager, CarController* car) {
  engine = car ? car->engine : nullptr;
  Bind(manager, car, true);
}

void WheelBigSkill::SkillClick() {
  if (engine) engine->SetSpeedupSkill(0, 60);
  Restart(SkillWait());
}

engine::Routine WheelBigSkill::SkillWait() {
  // Growth runs as its own routine, so the 2.5 s count starts at once and not after the wheel has
  // grown.
  StartRoutine(Scale());
  if (carController && carController->carVisualize) carController->carVisualize->PlayBoostFX(true);
  co_await engine::WaitSeconds{2.5};
  if (engine) engine->SetSpeedupSkill(0, 0);
  if (carController && carController->carVisualize) carController->carVisualize->PlayBoostFX(false);
  StartRoutine(ScaleDown());
}

engine::Routine WheelBigSkill::Scale() {
  auto* front = carController ? carController->FrontWheelBody() : nullptr;
  if (!front) co_return;
  engine::Ref<engine::GameObject> wheel(front->GetGameObject());
  const engine::Vector2 start = front->GetTransform().LocalScale();
  // Lerp covers a share of the remaining gap per frame and would creep towards 1.6 times the start
  // with no clear end, so the loop stops at 1.39 times. From scale 1 with 0.02 s frames the share
  // is 0.1, giving 1.06, then 1.114.
  while (wheel && wheel->GetTransform().LocalScale().x < 1.39f * start.x) {
    engine::Transform& t = wheel->GetTransform();
    t.SetLocalScale(engine::Vector2::Lerp(t.LocalScale(), start * 1.6f, engine::Time::DeltaTime() * 5));
    co_await engine::NextFrame{};
  }
  engine::Log::Debug("end");
}

engine::Routine WheelBigSkill::ScaleDown() {
  auto* front = carController ? carController->FrontWheelBody() : nullptr;
  if (!front) co_return;
  engine::Ref<engine::GameObject> wheel(front->GetGameObject());
  // The same approach towards 1 at twice the rate: 1.4 becomes 1.32 in a 0.02 s frame. The null
  // test ends the loop if the wheel is destroyed between frames.
  while (wheel && wheel->GetTransform().LocalScale().x > 1.01f) {
    engine::Transform& t = wheel->GetTransform();
    t.SetLocalScale(engine::Vector2::Lerp(t.LocalScale(), {1, 1}, engine::Time::DeltaTime() * 10));
    co_await engine::NextFrame{};
  }
  engine::Log::Debug("end down");
}
