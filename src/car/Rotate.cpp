/*
 * Spins a car in the air by putting torque on the Rigidbody2D beside the component, and separately
 * keeps decorative parts aligned with the parts they follow. Init copies the tuning and opens the
 * isMine gate, Activate turns pedal input into currRotateDir, and the physics steps read that
 * direction, so it keeps acting until the next pedal record.
 */
#include "car/Rotate.h"

#include <cmath>

#include "car/CarController.h"
#include "car/CarData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Rigidbody2D.h"

void Rotate::Init(CarController* controller) {
  auto* data = controller->carData.Get();
  // Without data flagged isMine the actor's own flag stays false, and StepRotation then does
  // nothing.
  if (!data || !data->isMine) return;
  carController = controller;
  rotationSpeed = static_cast<float>(data->RotationSpeed.Base());
  maxAngularVelocity = static_cast<float>(data->maxAngularVelocity.Base());
  smoothLimitRotateReduceCurve = data->smoothLimitRotateReduceCurve;
  rb2D = GetGameObject()->GetComponent<engine::Rigidbody2D>();
  isMine = true;
}

void Rotate::Activate(const InputData& record) {
  auto* ui = dynamic_cast<const UiInputData*>(&record);
  if (!ui) return;
  // Both pedals give 1 - 1 = 0, which multiplies the torque to zero; -2 makes StepRotation return
  // early.
  if (ui->forceDirForward || ui->forceDirBack)
    currRotateDir = (ui->forceDirForward ? 1 : 0) - (ui->forceDirBack ? 1 : 0);
  else currRotateDir = -2;
}

void Rotate::FixedUpdate() { StepRotation(engine::Time::DeltaTime()); }

void Rotate::StepRotation(float dt) {
  if (!isMine || !rb2D || currRotateDir == -2) return;
  if (carController && !carController->IsCarInAir()) return;
  float v = rb2D->AngularVelocity();
  deltCoeff = 1;
  const float dir = static_cast<float>(currRotateDir);
  // The limit counts only for spin in the pressed direction, so the opposite pedal can still slow
  // a fast spin. At v 60, limit 55 and dir 1 the excess is 5; if the curve gives 20 there, a 0.02
  // s step lowers v to 59.6 and the added torque is zero.
  if ((currRotateDir == 1 && v > maxAngularVelocity) || (currRotateDir == -1 && v < -maxAngularVelocity)) {
    deltCoeff = 0;
    float excess = std::fabs(v) - maxAngularVelocity;
    speedReduceAngLimit = smoothLimitRotateReduceCurve.Evaluate(excess);
    rb2D->SetAngularVelocity(v - dt * speedReduceAngLimit * dir);
  }
  rb2D->AddTorque(rotationSpeed * deltCoeff * dt * dir);
}

void RotationWheelJoint::Configure(const engine::Json& v) {
  path_.clear();
  engine::json::Reader(v, "RotationWheelJoint").Read("jointToTransform", path_).Read("isRotate", isRotate);
}

void RotationWheelJoint::Awake() {
  auto* car = GetGameObject()->GetComponentInParent<CarController>();
  // The path is searched from the car, or from the direct parent when no car is above; if nothing
  // is found, LateUpdate leaves the part where it stands.
  engine::Transform* from = car ? &car->GetTransform() : GetTransform().Parent();
  auto* t = from && !path_.empty() ? from->Find(path_) : nullptr;
  jointToTransform = t ? t->GetGameObject() : nullptr;
}

void RotationWheelJoint::LateUpdate() {
  if (!jointToTransform) return;
  auto& followed = jointToTransform->GetTransform();
  GetTransform().SetLocalPosition(followed.LocalPosition());
  GetTransform().SetLocalRotation(isRotate ? followed.LocalRotation() : 0.f);
}
