/*
 * Tracks one wheel's ground contact, feeds the suspension from it, and slows or locks the wheel
 * when braking. Wheel::Update reports landings and take-offs to the car and passes spring and
 * damping values to the engine. Brake keeps a set of mode flags: ActivateFullStop and ActivateBack
 * raise them, FixedUpdate works them off step by step, and ResetBrakes clears them and frees the
 * wheel. Brake reads isAir from the Wheel on the same object to put off ground braking until the
 * wheel lands.
 */
#include "car/Wheel.h"

#include <cmath>

#include "car/CarController.h"
#include "car/CarData.h"
#include "car/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Json.h"

namespace {
constexpr std::string_view kCtx = "wheel";
// A layer mask with bit 8 alone set (256), so contacts on other layers don't count as ground.
constexpr int32_t kGroundMask = 1 << 8;
}  // namespace

void Wheel::Configure(const engine::Json& v) {
  namespace J = engine::json;
  idWheel = J::GetInt(v, "idWheel", idWheel, kCtx);
  springLimitPath_ = J::GetString(v, "springLimit", {}, kCtx);
  if (v.contains("springCurve")) springCurve = CarCurve::FromJson(v["springCurve"]);
  if (v.contains("dampingCurve")) dampingCurve = CarCurve::FromJson(v["dampingCurve"]);
  isBackWheel = J::GetBool(v, "isBackWheel", isBackWheel, kCtx);
}

void Wheel::Init(CarController* controller, Engine* eng) {
  carController = controller;
  engine = eng;
  circleCollider = GetGameObject()->GetComponent<engine::CircleCollider2D>();
  rd2d = GetGameObject()->GetComponent<engine::Rigidbody2D>();
  // Slightly less than the scaled collider: radius 0.5 at scale 1 gives 0.45.
  // GetDetectPointCollisionWithGround adds 0.1, so its point lies at 0.55, just outside the rim.
  if (circleCollider) radiusWheel = circleCollider->Radius() * GetTransform().LocalScale().x - 0.05f;
  if (auto* data = controller->carData.Get()) {
    float up = idWheel != 0 ? data->freqFrontUp.Base() : data->freqRearUp.Base();
    // An up value of 0.2 multiplies the spring curve by 1.2. The member itself is scaled, so a
    // further Init without a fresh Configure would multiply it again.
    springCurve.ScaleValues(1 + up);
  }
  springLimit = nullptr;
  if (!springLimitPath_.empty())
    if (auto* t = controller->GetTransform().Find(springLimitPath_)) springLimit = t->GetGameObject();
  isMine = true;
}

void Wheel::Update() {
  timerCollisionDetect -= engine::Time::DeltaTime();
  if (!isMine || !carController) return;
  bool onGround = circleCollider && circleCollider->IsTouchingLayers(kGroundMask);
  isTestAir = onGround;
  // Events go out on a change of state, not per frame: 1 for touching down, 0 for leaving. Since
  // isAir starts true, the first ground contact is reported as a landing.
  if (isAir && onGround) {
    isAir = false;
    carController->WheelCollisionEvent(idWheel, 1);
  } else if (!isAir && !onGround) {
    isAir = true;
    carController->WheelCollisionEvent(idWheel, 0);
  }
  if (springLimit && onGround && engine) {
    // Both positions are local, so the distance has meaning only while the wheel and the limit
    // share a parent.
    distSpring = engine::Vector2::Distance(GetTransform().LocalPosition().XY(),
                                           springLimit->GetTransform().LocalPosition().XY());
    engine->AddSuspendCoeff(springCurve.Evaluate(distSpring), dampingCurve.Evaluate(distSpring), idWheel);
  }
}

void Wheel::OnCollisionStay2D(const engine::Collision2D& collision) {
  if (timerCollisionDetect > 0) return;
  // The timer restarts before the tests below, so the contact direction is looked at no more than
  // about five times a second, whatever was hit.
  timerCollisionDetect = 0.2f;
  auto* other = collision.GetGameObject();
  if (!other || !other->CompareTag("Map") || !carController || collision.ContactCount() == 0) return;
  // The contact point is brought into car space because the wheel's local position is subtracted
  // from it; this relies on the wheel sitting directly under the car.
  engine::Vector2 p = carController->GetTransform().InverseTransformPoint(collision.GetContact(0).point);
  dirCircle = (p - GetTransform().LocalPosition().XY()).Normalized();
}

engine::Vector2 Wheel::GetDetectPointCollisionWithGround() const {
  return GetTransform().LocalPosition().XY() + dirCircle * (radiusWheel + 0.1f);
}

// --- Brake

void Brake::Configure(const engine::Json& v) {
  namespace J = engine::json;
  constexpr std::string_view c = "brake";
  isFullStopFree = J::GetBool(v, "isFullStopFree", isFullStopFree, c);
  isFullStopFreez = J::GetBool(v, "isFullStopFreez", isFullStopFreez, c);
  isFullStopSmooth = J::GetBool(v, "isFullStopSmooth", isFullStopSmooth, c);
  fssSpeed = J::GetFloat(v, "fssSpeed", fssSpeed, c);
  isBreakForseBack = J::GetBool(v, "isBreakForseBack", isBreakForseBack, c);
  bfbSpeed = J::GetFloat(v, "bfbSpeed", bfbSpeed, c);
  isBreakFreez = J::GetBool(v, "isBreakFreez", isBreakFreez, c);
  bfTrigger = J::GetFloat(v, "bfTrigger", bfTrigger, c);
  bfIsDrive = J::GetBool(v, "bfIsDrive", bfIsDrive, c);
  bfIsNonDrive = J::GetBool(v, "bfIsNonDrive", bfIsNonDrive, c);
  isBreakSmooth = J::GetBool(v, "isBreakSmooth", isBreakSmooth, c);
  bsSpeed = J::GetFloat(v, "bsSpeed", bsSpeed, c);
  bsTrigger = J::GetFloat(v, "bsTrigger", bsTrigger, c);
  bsIsDrive = J::GetBool(v, "bsIsDrive", bsIsDrive, c);
  bsIsNonDrive = J::GetBool(v, "bsIsNonDrive", bsIsNonDrive, c);
  absSpeed = J::GetFloat(v, "absSpeed", absSpeed, c);
}

void Brake::Init(Engine* eng, engine::Event<bool>& actionOnDriveChange) {
  // A repeated Init leaves the former event first, so OnDriveChange is not subscribed twice.
  if (driveEvent_) driveEvent_->Remove(engine::Action<bool>::Bind(this, &Brake::OnDriveChange));
  driveEvent_ = &actionOnDriveChange;
  actionOnDriveChange.Add(engine::Action<bool>::Bind(this, &Brake::OnDriveChange));
  engine_ = eng;
  wheel_ = GetGameObject()->GetComponent<Wheel>();
  rd2_ = GetGameObject()->GetComponent<engine::Rigidbody2D>();
  rdBody_ = eng->GetGameObject()->GetComponent<engine::Rigidbody2D>();
  // Gives ActivateBack a real starting position to compare with before the first physics step.
  if (rdBody_) lastPosX = rdBody_->Position().x;
  isMine = true;
}

void Brake::OnDestroy() {
  // The engine lives on the car body, which outlives its wheels only while the car exists.
  if (driveEvent_ && engine_) driveEvent_->Remove(engine::Action<bool>::Bind(this, &Brake::OnDriveChange));
  driveEvent_ = nullptr;
}

void Brake::Braking() {
  if (rd2_) rd2_->SetFreezeRotation(true);
}
void Brake::UnBraking() {
  // Lifts every constraint on the wheel body, not just the rotation lock that Braking sets.
  if (rd2_) rd2_->SetConstraints(engine::RigidbodyConstraints2D::None);
}

// The stored callback is left in place on purpose of order: FixedUpdate resets first and then
// hands it to ActivateBack again on landing.
void Brake::ResetBrakes() {
  isWork = false;
  UnBraking();
  fssActive = bfbActive = bfActive = bsActive = bsBodyActive = isAirBreakSmooth = false;
  isAifForceBack = false;
}

void Brake::ActivateFullStop() {
  isWork = true;
  // The free mode wins over the other two: isWork is set, but the wheel rolls on unbraked.
  if (isFullStopFree) return;
  if (isFullStopFreez) Braking();
  if (isFullStopSmooth) fssActive = true;
}

void Brake::ActivateBack(std::function<void()> callback) {
  float x = rdBody_ ? rdBody_->Position().x : 0.f;
  // No forward progress since the last physics step means there is nothing to brake, so the
  // callback runs at once. With lastPosX 10.2 and x 10.0 the difference is -0.2 and reverse may
  // start directly.
  if (x - lastPosX <= 0) {
    if (callback) callback();
    return;
  }
  callbackBackDrive_ = std::move(callback);
  // In the air the ground modes are not started; FixedUpdate calls this method again once the
  // wheel has landed.
  if (wheel_ && wheel_->isAir) {
    isAirBreakSmooth = true;
    isAifForceBack = true;
    isWork = true;
    return;
  }
  if (isBreakForseBack) {
    bfbActive = true;
    isWork = true;
  }
  // DriveCondition passes for a driven wheel if the first flag alone is set, for an undriven one
  // if the second alone is set, and for both kinds if the flags are equal.
  if (isBreakFreez && DriveCondition(bfIsDrive, bfIsNonDrive)) {
    Braking();
    bfActive = true;
    isWork = true;
  }
  if (isBreakSmooth && DriveCondition(bsIsDrive, bsIsNonDrive)) {
    bsActive = true;
    bsBodyActive = true;
    isWork = true;
  }
}

void Brake::FixedUpdate() {
  if (!isMine || !rd2_ || !rdBody_) return;
  auto call = [this] {  // called within this step only
    // Calling a copy keeps the function alive even if it replaces callbackBackDrive_ while it
    // runs.
    auto cb = callbackBackDrive_;
    if (cb) cb();
  };
  float w = rd2_->AngularVelocity();
  if (fssActive) {
    // Torque against the spin, in proportion to it: w 500 with fssSpeed 1 gives -500. It weakens
    // as the wheel slows, so below 200 the rotation lock finishes the stop.
    rd2_->AddTorque(-w * fssSpeed);
    if (std::fabs(w) < 200) {
      Braking();
      fssActive = false;
    }
  }
  // This mode works on driven wheels only and releases the wheel below 300 instead of locking it.
  // ResetBrakes clears the other flags too, so the modes below are skipped in the same step.
  if (bfbActive) {
    if (isImDrive) {
      rd2_->AddTorque(-w * bfbSpeed);
      if (std::fabs(w) < 300) {
        call();
        ResetBrakes();
      }
    } else {
      ResetBrakes();
    }
  }
  // Squared speed saves a root, so the triggers are squares as well: 5 stands for a speed of about
  // 2.24.
  float bodySpeed2 = rdBody_->Velocity().SqrMagnitude();
  if (bfActive) {
    if (DriveCondition(bfIsDrive, bfIsNonDrive)) {
      if (bodySpeed2 < bfTrigger) {
        call();
        ResetBrakes();
      }
    } else {
      ResetBrakes();
    }
  }
  if (bsActive) {
    if (DriveCondition(bsIsDrive, bsIsNonDrive)) {
      // Two stages: torque slows the wheel until it can be locked, then the locked wheel waits for
      // the body to fall below bsTrigger. Only a driven wheel reports back, but either kind is
      // released.
      if (bsBodyActive) {
        rd2_->AddTorque(-w * bsSpeed);
        if (std::fabs(w) < 200) {
          Braking();
          bsBodyActive = false;
        }
      }
      if (bodySpeed2 < bsTrigger) {
        if (isImDrive) call();
        ResetBrakes();
      }
    } else {
      ResetBrakes();
    }
  }
  if (isAirBreakSmooth) {
    if (isAifForceBack) {
      rd2_->AddTorque(-w * absSpeed);
      // The lock comes only for w between -200 and 0; at -150 the wheel is frozen until it lands.
      if (w > -200 && w < 0) {
        isAifForceBack = false;
        Braking();
      }
    }
    if (wheel_ && !wheel_->isAir) {
      ResetBrakes();
      ActivateBack(callbackBackDrive_);
    }
  }
  // Stored last, so a later ActivateBack measures movement since this step.
  lastPosX = rdBody_->Position().x;
}
