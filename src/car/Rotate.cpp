#include "car/Rotate.h"

#include <cmath>

#include "car/CarController.h"
#include "car/CarData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

void Rotate::Init(CarController* controller) {
  auto* data = controller->carData.Get();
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
  if (ui->forceDirForward || ui->forceDirBack)
    currRotateDir = (ui->forceDirForward ? 1 : 0) - (ui->forceDirBack ? 1 : 0);
  else
    currRotateDir = -2;
}

void Rotate::FixedUpdate() {
  if (!isMine || !rb2D || currRotateDir == -2) return;
  if (carController && !carController->IsCarInAir()) return;
  const float dt = engine::Time::DeltaTime();
  float v = rb2D->AngularVelocity();
  deltCoeff = 1;
  const float dir = static_cast<float>(currRotateDir);
  if ((currRotateDir == 1 && v > maxAngularVelocity) || (currRotateDir == -1 && v < -maxAngularVelocity)) {
    deltCoeff = 0;
    float excess = std::fabs(v) - maxAngularVelocity;
    speedReduceAngLimit = smoothLimitRotateReduceCurve.Evaluate(excess);
    rb2D->SetAngularVelocity(v - dt * speedReduceAngLimit * dir);
  }
  rb2D->AddTorque(rotationSpeed * deltCoeff * dt * dir);
}
