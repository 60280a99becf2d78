#pragma once
// The actor that turns the car with the pedals while it is in the air.
#include <string>

#include "car/Actors.h"
#include "core/CarCurve.h"

namespace engine {
class Rigidbody2D;
}

class Rotate : public ActorBase {
 public:
  float maxAngularVelocity = 55;  ///< degrees per second
  float rotationSpeed = 15;
  CarCurve smoothLimitRotateReduceCurve;
  int currRotateDir = -2;  ///< 1 gas, -1 brake, 0 both, -2 none
  float deltCoeff = 1;
  float speedReduceAngLimit = 0;
  engine::Ref<engine::Rigidbody2D> rb2D;
  engine::Ref<CarController> carController;
  bool isMine = false;

  void Init(CarController* controller) override;
  void Activate(const InputData& record) override;
  void Restart() override {}
  /// One physics step of the air rotation (dt in seconds).
  void StepRotation(float dt);

 protected:
  void FixedUpdate() override;
};

/// Keeps a decorative part on a followed part of the car (position, and rotation when asked).
class RotationWheelJoint : public engine::Component {
 public:
  /// {"jointToTransform": "path from the car body", "isRotate": bool}
  void Configure(const engine::Json& values) override;
  engine::Ref<engine::GameObject> jointToTransform;
  bool isRotate = true;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  std::string path_;
};
