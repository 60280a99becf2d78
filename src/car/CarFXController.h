#pragma once
// Decides, every frame, when the player's car shows each effect: ground dust and traces per
// wheel, the burst of a wheel touching down with its speed changed sharply, the landing burst
// after a jump, exhaust smoke while a pedal is held, the boost flame of the start boost and the
// puff of every upshift; and keeps the effects at the wheels' contact points.
#include "car/RaceHooks.h"
#include "core/CarCurve.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class CarController;
class Wheel;
namespace engine {
class Rigidbody2D;
class WheelJoint2D;
}  // namespace engine

class CarFXController : public engine::Component {
 public:
  engine::Ref<CarController> carController;
  engine::Ref<engine::WheelJoint2D> wheelJointF, wheelJointR;
  engine::Ref<Wheel> wheelF, wheelR;
  engine::Ref<engine::Rigidbody2D> rdBody;
  int timerSyncWheelPos = 0;
  bool isGazPress = false, isBreakPress = false;
  bool isTraceFXDetect = false, isTFXPlayR = false, isTFXPlayF = false;
  bool isLandingFXDetect = false;
  /// Seconds exactly one wheel has been in the air; seconds both have.
  float timerSecondWheel = 0, timerInAirLanding = 0;
  CarCurve curveLandingPover;
  bool isGraundFXDetect = false;
  /// Wheel joint speed (degrees per second) above which ground dust shows.
  int triggerGrountFX = 200;
  bool isGFXPlayR = false, isGFXPlayF = false;
  int dirR = 1, dirF = 1, lastDirR = 1, lastDirF = 1;
  bool isBreakFXDetect = false, isLastAirWheelR = false, isLastAirWheelF = false;
  /// Degrees per second.
  float lastVelocityR = 0, lastVelocityF = 0;
  CarCurve curveBreakPover;
  bool isSmokeFXDetect = false, isSFXPlay = false;
  /// Seconds of smoke left while a pedal is held.
  float sfxTimer = 4;
  bool isBoostFXDetect = false, isBFXPlay = false;
  bool isTransmissionFXDetect = false;
  int currTrans = 0;

  void Init(CarController* carController, Gameplay::RaceUiEvents* uIGameplayManager);
  void GazPress(bool pressed) { isGazPress = pressed; }
  void BreakPress(bool pressed) { isBreakPress = pressed; }
  bool IsForceWheel() const { return isGazPress || isBreakPress; }
  /// What one frame sees of a wheel: ground contact, joint speed in degrees per second, the
  /// contact point in the car body's space and the wheel's world position.
  struct WheelFrame {
    bool ground = false;
    float speed = 0;
    engine::Vector2 contact, position;
  };
  /// One frame of the decisions (Update reads the wheels and calls it with the frame time).
  void Step(float dt, const WheelFrame& rear, const WheelFrame& front);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<Gameplay::RaceUiEvents> uIGameplayManager_;
  bool init_ = false;
};
