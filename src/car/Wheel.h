#pragma once
// Ground contact, suspension feed and decorative parts of one wheel body; and its brake.
#include <functional>

#include "core/CarCurve.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CarController;
class Engine;
namespace engine {
class CircleCollider2D;
class Rigidbody2D;
}  // namespace engine

class Wheel : public engine::Component {
 public:
  /// {"idWheel": 0|1, "springLimit": "path from the car body", "springCurve", "dampingCurve",
  ///  "isBackWheel", "trTire", "trBackWheel", "trBackWheelTire" (optional decorative parts that
  ///  follow the wheel; paths from the car body, parts that share the wheel's parent)}
  void Configure(const engine::Json& values) override;

  int idWheel = 0;  ///< 0 rear, 1 front
  engine::Ref<engine::GameObject> springLimit;
  /// Decorative parts: each keeps the offset it has to the wheel when the wheel is initialised
  /// and turns with it.
  engine::Ref<engine::GameObject> trTire, trBackWheel, trBackWheelTire;
  bool isTire = false, isBackWheelTire = false;
  engine::Vector2 tireYDelta{}, backWheelYDelta{}, backWheeTirelYDelta{};
  CarCurve springCurve, dampingCurve;
  bool isBackWheel = false;

  engine::Ref<CarController> carController;
  engine::Ref<Engine> engine;
  engine::Ref<engine::CircleCollider2D> circleCollider;
  engine::Ref<engine::Rigidbody2D> rd2d;
  bool isAir = true;
  bool isTestAir = false;
  float timerCollisionDetect = 0;
  engine::Vector2 dirCircle{0, -1};
  float radiusWheel = 0;
  bool isMine = false;
  float distSpring = 0;

  void Init(CarController* controller, Engine* engine);
  engine::Vector2 GetDetectPointCollisionWithGround() const;
  engine::Vector2 GetHideWheelWithGroundOffset() const {
    return isBackWheel ? engine::Vector2{0, 0.2f} : engine::Vector2{};
  }
  CarController* GetCarController() const { return carController.Get(); }

  void OnCollisionStay2D(const engine::Collision2D& collision) override;

 protected:
  void Update() override;

 private:
  void FollowDecorations();
  std::string springLimitPath_, trTirePath_, trBackWheelPath_, trBackWheelTirePath_;
  bool isBackWheelPart_ = false;
};

class Brake : public engine::Component {
 public:
  /// The authored modes and their tuning (see the member list).
  void Configure(const engine::Json& values) override;

  bool isFullStopFree = false, isFullStopFreez = false, isFullStopSmooth = true;
  float fssSpeed = 1;
  bool isBreakForseBack = true;
  float bfbSpeed = 3;
  bool isBreakFreez = false;
  float bfTrigger = 5;
  bool bfIsDrive = false, bfIsNonDrive = false;
  bool isBreakSmooth = false;
  float bsSpeed = 1, bsTrigger = 5;
  bool bsIsDrive = false, bsIsNonDrive = false;
  float absSpeed = 0.03f;
  bool isWork = false;

  bool fssActive = false, bfbActive = false, bfActive = false, bsActive = false, bsBodyActive = false;
  bool isAirBreakSmooth = false, isAifForceBack = false;
  bool isImDrive = false;
  float lastPosX = 0;
  bool isMine = false;

  void Init(Engine* engine, engine::Event<bool>& actionOnDriveChange);
  void ActivateBack(std::function<void()> callback);
  void ActivateFullStop();
  void ResetBrakes();
  void Braking();
  void UnBraking();
  void OnDriveChange(bool isDrive) { isImDrive = isDrive; }

 protected:
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  bool DriveCondition(bool isDrive, bool isNonDrive) const { return isImDrive == isDrive || isImDrive != isNonDrive; }
  engine::Ref<Engine> engine_;
  engine::Ref<Wheel> wheel_;
  engine::Ref<engine::Rigidbody2D> rd2_, rdBody_;
  std::function<void()> callbackBackDrive_;
  engine::Event<bool>* driveEvent_ = nullptr;
};
