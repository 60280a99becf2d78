/*
 * Turns the state of the wheels, pedals and gearbox into start, stop and burst calls on the car's
 * visuals. Update samples both wheels into frames and passes them to Step, which works through the
 * effects in a fixed order. Step compares each frame with the speeds and air flags saved from the
 * one before, so those are overwritten after the effects that need them. Lasting effects keep a
 * playing flag, which prevents a repeated start or stop call while nothing changes. Init must come
 * first, once the car has its wheels and joints.
 */
#include "car/CarFXController.h"

#include <cmath>

#include "car/CarController.h"
#include "car/CarData.h"
#include "car/Engine.h"
#include "car/ICarVisualize.h"
#include "car/Wheel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace {
// A touch-down after at least this much air time shows a landing burst (seconds).
constexpr float kLandingAirTime = 0.5f;
// A wheel alone in the air for longer than this lands without the jump's power (seconds).
constexpr float kSecondWheelLimit = 2.f;
// A joint speed jump above this on touch-down bursts (degrees per second).
constexpr float kBreakSpeedJump = 100.f;
// Traces show above this joint speed (degrees per second).
constexpr float kTraceSpeed = 10.f;
// Longest smoke run for one press of a pedal (seconds).
constexpr float kSmokeSeconds = 4.f;
}  // namespace

void CarFXController::Init(CarController* car, Gameplay::RaceUiEvents* ui) {
  carController = car;
  uIGameplayManager_ = ui;
  wheelJointF = car->frontWheel;
  wheelJointR = car->rearWheel;
  wheelF = car->wheelF;
  wheelR = car->wheelR;
  rdBody = car->FrontWheelBody();
  if (car->carVisualize) {
    engine::Vector2 rear = wheelR ? wheelR->GetHideWheelWithGroundOffset() : engine::Vector2{};
    engine::Vector2 front = wheelF ? wheelF->GetHideWheelWithGroundOffset() : engine::Vector2{};
    car->carVisualize->SetWheelsHideOffset(rear, front);
  }
  // The curves are copied; when the race supplies none, the member keeps the curve it already had.
  if (auto* c = car->GetCurvePowerFXBreak()) curveBreakPover = *c;
  if (auto* c = car->GetCurveFXLandingPower()) curveLandingPover = *c;
  if (ui) {
    ui->gazActionPress.Add(engine::Action<bool>::Bind(this, &CarFXController::GazPress));
    ui->breakActionPress.Add(engine::Action<bool>::Bind(this, &CarFXController::BreakPress));
  }
  isTraceFXDetect = isLandingFXDetect = isGraundFXDetect = isBreakFXDetect = true;
  isSmokeFXDetect = isBoostFXDetect = isTransmissionFXDetect = true;
  // Starts from the gear already engaged, so the first Step does not take it for an upshift.
  if (car->carData) currTrans = car->carData->numTransmission.Current();
  init_ = true;
}

void CarFXController::OnDestroy() {
  // The handlers are bound to this object, so they must come off before it goes; otherwise a later
  // pedal event would call into a destroyed component.
  if (auto* ui = uIGameplayManager_.Get()) {
    ui->gazActionPress.Remove(engine::Action<bool>::Bind(this, &CarFXController::GazPress));
    ui->breakActionPress.Remove(engine::Action<bool>::Bind(this, &CarFXController::BreakPress));
  }
}

void CarFXController::Update() {
  // Without both wheels and both joints the frame is skipped whole, which leaves playing effects
  // as they are.
  if (!wheelR || !wheelF || !wheelJointR || !wheelJointF) return;
  auto frame = [](Wheel& w, engine::WheelJoint2D& j) {
    return WheelFrame{!w.isAir, j.JointSpeed(), w.GetDetectPointCollisionWithGround(),
                      w.GetTransform().Position().XY()};
  };
  Step(engine::Time::DeltaTime(), frame(*wheelR, *wheelJointR), frame(*wheelF, *wheelJointF));
}

void CarFXController::Step(float dt, const WheelFrame& rear, const WheelFrame& front) {
  CarController* car = carController.Get();
  ICarVisualize* vis = car ? car->carVisualize : nullptr;
  if (!init_ || !car || !vis) return;
  const float speedR = rear.speed, speedF = front.speed;
  const bool groundR = rear.ground, groundF = front.ground;
  const engine::Vector2 contactR = rear.contact, contactF = front.contact;
  const engine::Vector2 posR = rear.position, posF = front.position;
  // Read once, so dust and smoke act on the same pedal state within a frame.
  const bool pedal = IsForceWheel();

  // 1. Effect anchors, every third frame.
  if (timerSyncWheelPos++ == 2) {
    // The test sees the count before its increment: from 0, the third call finds 2 and syncs, and
    // this reset replaces the 3.
    timerSyncWheelPos = 0;
    vis->SyncWheelDetect(contactR, 0);
    vis->SyncWheelDetect(contactF, 1);
  }

  // 2. Traces.
  auto traces = [&](bool ground, float speed, bool& playing, engine::Vector2 contact, engine::Vector2 pos, int id) {
    // Start and stop are sent on a change only. A grounded wheel at 12 degrees per second leaves a
    // trace; at exactly 10, or in the air, it stops.
    if (ground && std::fabs(speed) > kTraceSpeed) {
      if (!playing) vis->PlayTraceFX(contact, id, true);
      playing = true;
    } else if (playing) {
      vis->PlayTraceFX(pos, id, false);
      playing = false;
    }
  };
  if (isTraceFXDetect) {
    traces(groundR, speedR, isTFXPlayR, contactR, posR, 0);
    traces(groundF, speedF, isTFXPlayF, contactF, posF, 1);
  }

  // 3. Ground dust, only with a pedal held.
  auto dust = [&](bool ground, float speed, bool& playing, int& dir, int& lastDir, engine::Vector2 contact,
                  engine::Vector2 pos, int id) {
    // A standing wheel counts as direction 1. If the wheel reverses while still fast enough, dust
    // is started again with the new direction, without a stop call in between.
    dir = speed < 0 ? -1 : 1;
    if (std::fabs(speed) > static_cast<float>(triggerGrountFX) && pedal && ground) {
      if (!playing || dir != lastDir) {
        lastDir = dir;
        vis->PlayGroundFX(contact, dir, id, true);
        playing = true;
      }
    } else if (playing) {
      vis->PlayGroundFX(pos, dir, id, false);
      playing = false;
    }
  };
  if (isGraundFXDetect) {
    dust(groundR, speedR, isGFXPlayR, dirR, lastDirR, contactR, posR, 0);
    dust(groundF, speedF, isGFXPlayF, dirF, lastDirF, contactF, posF, 1);
  }

  // 4. Wheel break: a touch-down with a sharp change of wheel speed.
  if (isBreakFXDetect) {
    auto burst = [&](bool ground, bool wasAir, float speed, float last, engine::Vector2 contact, int id) {
      // The speed change across the touch-down frame: a wheel going from 900 to 760 gives 140,
      // which exceeds 100 and bursts with the curve's value at 140. Direction does not matter.
      const float jump = std::fabs(speed - last);
      if (ground && wasAir && jump > kBreakSpeedJump) vis->PlayBreakFX(curveBreakPover.Evaluate(jump), contact, id);
    };
    burst(groundR, isLastAirWheelR, speedR, lastVelocityR, contactR, 0);
    burst(groundF, isLastAirWheelF, speedF, lastVelocityF, contactF, 1);
  }
  // Saved after the bursts; any earlier and the jump would come out as 0.
  lastVelocityR = speedR;
  lastVelocityF = speedF;

  // 5. Landing after a jump.
  const bool airR = !groundR, airF = !groundF;
  if (isLandingFXDetect) {
    if (airR && airF) {
      // Restarts on the first frame with both wheels up. Once one wheel lands the count stops but
      // is kept, so the second wheel's landing can use it too.
      if (!(isLastAirWheelR && isLastAirWheelF)) timerInAirLanding = 0;
      timerInAirLanding += dt;
    }
    // Counts while last frame's flags differ, that is, while one wheel was up and the other down.
    if (isLastAirWheelR != isLastAirWheelF) timerSecondWheel += dt;
    else timerSecondWheel = 0;
    auto land = [&](bool ground, bool wasAir, bool otherWasAir, engine::Vector2 contact, int id) {
      // Example: both wheels are up for 0.8 s, then the rear lands and bursts with the curve at
      // 0.8. If the front follows 0.3 s later it also uses 0.8; after more than 2 s it would use
      // the curve's value at 0.
      if (!ground || !wasAir || timerInAirLanding <= kLandingAirTime) return;
      // One wheel held up for long after the other landed: that is no jump's landing.
      if (!otherWasAir && timerSecondWheel > kSecondWheelLimit) timerInAirLanding = 0;
      vis->PlayLandingFX(curveLandingPover.Evaluate(timerInAirLanding), contact, id);
    };
    land(groundF, isLastAirWheelF, isLastAirWheelR, contactF, 1);
    land(groundR, isLastAirWheelR, isLastAirWheelF, contactR, 0);
    // Tests the previous frame's flags, so the air time survives the frame in which the last wheel
    // lands.
    if (!isLastAirWheelR && !isLastAirWheelF) timerInAirLanding = 0;
  }
  // Updated last because the break and landing steps need to know who was in the air a frame ago.
  isLastAirWheelR = airR;
  isLastAirWheelF = airF;

  // 6. Exhaust smoke for the first seconds of holding a pedal.
  if (isSmokeFXDetect) {
    sfxTimer -= dt;
    if (!pedal) {
      // Letting go refills the time. Holding on runs it out, and smoke then stays off until the
      // pedal is released and pressed again.
      sfxTimer = kSmokeSeconds;
      if (isSFXPlay) vis->PlaySmokeFX(false);
      isSFXPlay = false;
    } else if (sfxTimer > 0) {
      if (!isSFXPlay) vis->PlaySmokeFX(true);
      isSFXPlay = true;
    } else if (isSFXPlay) {
      vis->PlaySmokeFX(false);
      isSFXPlay = false;
    }
  }

  // 7. Boost flame while the start gear runs.
  if (isBoostFXDetect && car->engine) {
    // The flame follows the engine's own start-boost state, so it goes out as soon as the engine
    // reports the boost over.
    const bool boost = car->engine->IsBoostStart();
    if (isBFXPlay && !boost) {
      vis->PlayBoostFX(false);
      isBFXPlay = false;
    } else if (!isBFXPlay && boost) {
      vis->PlayBoostFX(true);
      isBFXPlay = true;
    }
  }

  // 8. A puff on every upshift.
  if (isTransmissionFXDetect && car->carData) {
    const int gear = car->carData->numTransmission.Current();
    // A downshift just updates the remembered gear, so going 3, 2, 3 puffs once, on the way up; a
    // jump from 1 to 3 within a frame is also one puff.
    if (gear > currTrans) vis->PlayTransmissionFX();
    currTrans = gear;
  }
}
