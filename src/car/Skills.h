#pragma once
// Short power-ups fired from the race display's skill button. The race gives the player's car
// the speed-up: for 2 s extra motor speed and torque that grow with the car's tier, with the
// boost flame. The hop and the big front wheel have the same shape but no race adds them.
#include "car/RaceHooks.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CarController;
class Engine;
class Rotate;

/// What every skill keeps: the car, the race and the running timed routine.
class SkillBase : public engine::Component {
 public:
  engine::Ref<CarController> carController;
  engine::Ref<Gameplay::ICarRaceManager> gameplayManager;

  virtual void SkillClick() = 0;

 protected:
  /// Keeps the race and the car and follows the race display's skill event (when campaignOnly,
  /// only the campaign's display).
  void Bind(Gameplay::ICarRaceManager* manager, CarController* car, bool campaignOnly);
  /// Stops the running timed routine and starts this one.
  void Restart(engine::Routine routine);
  void OnDestroy() override;
  engine::RoutineHandle routine_;

 private:
  engine::Ref<Gameplay::RaceUiEvents> ui_;
};

class SpeedUpSkill : public SkillBase {
 public:
  engine::Ref<Engine> engine;
  int carTier = 1;
  /// Seconds the additions last after the last click.
  static constexpr double kDuration = 2.0;
  /// The additions of a tier: motor speed (degrees per second) and torque.
  static float RpmAddition(int tier) { return static_cast<float>(tier * 30 + 140); }
  static float TorqueAddition(int tier) { return static_cast<float>(tier * 18 + 80); }

  void Init(Gameplay::ICarRaceManager* manager, CarController* car, int carTier);
  void SkillClick() override;
  engine::Routine SkillWait();
};

class JumpSkill : public SkillBase {
 public:
  engine::Ref<Rotate> rotate;
  void Init(Gameplay::ICarRaceManager* manager, CarController* car);
  void SkillClick() override;
  engine::Routine SkillWait();
};

class WheelBigSkill : public SkillBase {
 public:
  engine::Ref<Engine> engine;
  void Init(Gameplay::ICarRaceManager* manager, CarController* car);
  void SkillClick() override;
  engine::Routine SkillWait();
  engine::Routine Scale();
  engine::Routine ScaleDown();
};
