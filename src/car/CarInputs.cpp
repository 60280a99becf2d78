/*
 * Drives a car from either the player's pedals or a recorded track. UIInput keeps the state of
 * both pedals and hands the pair to the CarController at each press or release until the fuel runs
 * out. BotInput applies no force: in LateUpdate it moves the body and wheels straight toward the
 * current sample, with speeds that SpeedCalc derives when a new sample is taken. Init must run
 * first, since it finds the wheels and rewinds both iterators.
 */
#include "car/CarInputs.h"

#include <cmath>

#include "car/CarController.h"
#include "car/CarData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

// --- UIInput

void UIInput::Init(CarController* car, Gameplay::RaceUiEvents* uiManager) {
  carController = car;
  uIGameplayManager = uiManager;
  if (uiManager) {
    uiManager->gazActionPress.Add(engine::Action<bool>::Bind(this, &UIInput::GazPress));
    uiManager->breakActionPress.Add(engine::Action<bool>::Bind(this, &UIInput::BreakPress));
  }
  car->onUserFuelEnd.Add(engine::Action<>::Bind(this, &UIInput::FuelEnd));
  isFuelEnd = false;
}

void UIInput::GazPress(bool pressed) {
  uiInputData.forceDirForward = pressed;
  SendInputData();
}

void UIInput::BreakPress(bool pressed) {
  uiInputData.forceDirBack = pressed;
  SendInputData();
}

void UIInput::SendInputData() {
  // Pedal flags are still stored while the fuel is out, but nothing is sent to the car until
  // isFuelEnd is cleared.
  if (isFuelEnd || !carController) return;
  carController->ControlEvent(uiInputData);
}

void UIInput::SetInputActive(bool active) {
  InputBase::SetInputActive(active);
  // A pedal already held at activation is sent here without needing a new press.
  if (active) SendInputData();
}

void UIInput::FuelEnd() {
  // Both releases must go out before isFuelEnd is set: SendInputData returns early once it is, and
  // the car would be left with the last pedals it was sent.
  GazPress(false);
  BreakPress(false);
  isFuelEnd = true;
}

void UIInput::Restart() {
  SetInputActive(false);
  isFuelEnd = false;
  uiInputData.forceDirForward = false;
  uiInputData.forceDirBack = false;
}

void UIInput::OnDestroy() {
  if (carController) carController->onUserFuelEnd.Remove(engine::Action<>::Bind(this, &UIInput::FuelEnd));
  if (auto* ui = uIGameplayManager.Get()) {
    ui->gazActionPress.Remove(engine::Action<bool>::Bind(this, &UIInput::GazPress));
    ui->breakActionPress.Remove(engine::Action<bool>::Bind(this, &UIInput::BreakPress));
  }
}

// --- BotInput

namespace {
// Samples and Controls return references, so the case without recorded data needs objects that
// outlive the call.
const std::vector<CarStampBehaviur> kNoSamples;
const std::vector<CarStampControl> kNoControls;
}  // namespace

const std::vector<CarStampBehaviur>& BotInput::Samples() const {
  auto* c = carController.Get();
  return c && c->carData && c->carData->listCarStampBehaviurs ? *c->carData->listCarStampBehaviurs : kNoSamples;
}
const std::vector<CarStampControl>& BotInput::Controls() const {
  auto* c = carController.Get();
  return c && c->carData && c->carData->listCarStampControls ? *c->carData->listCarStampControls : kNoControls;
}

void BotInput::Init(CarController* car, Gameplay::RaceUiEvents*) {
  carController = car;
  if (auto* f = car->FrontWheelBody()) {
    front_ = f->GetGameObject();
    // Samples record only a wheel's height, so its x target stays at the local x found here.
    trgwf.x = f->GetTransform().LocalPosition().x;
  }
  if (auto* r = car->RearWheelBody()) {
    rear_ = r->GetGameObject();
    trgwr.x = r->GetTransform().LocalPosition().x;
  }
  isActiveBehaviurs = !Samples().empty();
  isActiveControls = !Controls().empty();
  controlsIterator = behaviursIterator = 0;
  botTimer = 0;
  SetInputActive(false);
}

void BotInput::SetInputActive(bool active) {
  InputBase::SetInputActive(active);
  // Once started, the ghost plays its track to the end, also after the race deactivates it.
  if (active) isBotGo = true;
}

bool BotInput::SpeedCalc() {
  const auto& samples = Samples();
  ++behaviursIterator;
  if (behaviursIterator >= samples.size()) return false;
  const CarStampBehaviur& next = samples[behaviursIterator];
  float dt = std::fabs(botTimer - next.t);
  // Avoids a division by zero. Otherwise a sample 2 units away and 0.5 s ahead gives a speedMove
  // of 4.
  if (dt == 0) dt = 0.117f;
  speedMove = engine::Vector2::Distance(bodyTmp, next.GetVector2()) / dt;
  float frontY = front_ ? front_->GetTransform().LocalPosition().y : 0.f;
  float rearY = rear_ ? rear_->GetTransform().LocalPosition().y : 0.f;
  speedSuspendFront = std::fabs((next.fWS - frontY) / dt);
  speedSuspendRear = std::fabs((next.rWS - rearY) / dt);
  targetTmp = next.GetVector2();
  return true;
}

void BotInput::LateUpdate() {
  if (!isBotGo || !carController) return;
  const float dt = engine::Time::DeltaTime();
  const auto& controls = Controls();
  // Takes every control that is due, so after a long frame the latest one wins.
  while (isActiveControls && controlsIterator < controls.size() &&
         controls[controlsIterator].timeActor <= static_cast<float>(engine::Time::GameTime())) {
    uiInputData.forceDirForward = controls[controlsIterator].forceDirForward;
    uiInputData.forceDirBack = controls[controlsIterator].forceDirBack;
    ++controlsIterator;
  }
  if (controlsIterator >= controls.size()) isActiveControls = false;

  const auto& samples = Samples();
  if (!isActiveBehaviurs || behaviursIterator >= samples.size()) {
    isActiveBehaviurs = false;
    return;
  }
  engine::Transform& tr = GetTransform();
  targetTmp = samples[behaviursIterator].GetVector2();
  bodyTmp = tr.Position().XY();
  // A sample counts as reached 0.03 s early: at botTimer 1.0 one with t = 1.02 is passed and
  // SpeedCalc selects the next. SpeedCalc measures from bodyTmp, which must therefore be set
  // first.
  if (samples[behaviursIterator].t - botTimer <= 0.03f) {
    if (!SpeedCalc()) {
      isActiveBehaviurs = false;
      return;
    }
  }
  const CarStampBehaviur& s = samples[behaviursIterator];
  nextPointPos = (targetTmp - bodyTmp).Normalized();
  engine::Vector2 moved = bodyTmp + nextPointPos * speedMove * dt;
  tr.SetPosition({moved.x, moved.y, tr.Position().z});
  TrackQuaternion now = TrackQuaternion::FromZDegrees(tr.Rotation());
  // The blend share grows with the speed: a 0.02 s frame at 10 units per second gives 0.2.
  tr.SetRotation(TrackQuaternion::Slerp(now, s.GetQuaterion(), dt * speedMove).ZDegrees());
  trgwf.y = s.fWS;
  trgwr.y = s.rWS;
  auto moveWheel = [&](engine::GameObject* w, engine::Vector2 target, float speed, float spin) {
    if (!w) return;
    engine::Transform& wt = w->GetTransform();
    engine::Vector3 lp = wt.LocalPosition();
    engine::Vector2 p = lp.XY();
    engine::Vector2 d = target - p;
    float m = d.Magnitude();
    float step = dt * speed;
    // Lands on the target when it is within this step, which prevents overshoot and a division by
    // a near-zero distance.
    p = m <= step || m < 1e-6f ? target : p + d * (step / m);
    wt.SetLocalPosition({p.x, p.y, lp.z});
    wt.SetLocalRotation(wt.LocalRotation() + spin * dt);
  };
  moveWheel(front_.Get(), trgwf, speedSuspendFront, s.fWV);
  moveWheel(rear_.Get(), trgwr, speedSuspendRear, s.rWV);
  botTimer += dt;
}
