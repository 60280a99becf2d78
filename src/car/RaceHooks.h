#pragma once
// What a car needs of the race around it: the race manager's events and callbacks and the race
// display's pedal events. The race scene's managers provide them; a developer launcher or a test
// can provide them too.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Component.h"

class CarController;

namespace Gameplay {

class MapsManager;
class ISoundEmitter;
class ICarRaceManager;

/// The dashboard's feed on the player's car: the two tachometer needles the car reads.
class IDashboardFeed {
 public:
  virtual ~IDashboardFeed() = default;
  /// The simulated pre-start needle, 0..1: the start boost compares it with the green zone.
  virtual float GetRPMSimulateCurrentPos() const = 0;
  /// The race needle, 0..1.
  virtual float GetRPMCurrentPos() const = 0;
};

/// The title floating over a car: the driver's nickname and flag.
class ICarTitle {
 public:
  virtual ~ICarTitle() = default;
  /// country: the flag picture's path.
  virtual void Init(CarController& car, ICarRaceManager& manager, const std::string& name,
                    const std::string& country) = 0;
  /// 0 transparent, 1 opaque.
  virtual void SetAlpha(float alpha) = 0;
  /// World position.
  virtual void SetPosition(float x, float y) = 0;
  /// Fades with the distance to that car (by its race id) from now on.
  virtual void StartWatchedTarget(int targetCarId) = 0;
};

/// The race display's pedal and skill events (true on press, false on release).
class RaceUiEvents {
 public:
  virtual ~RaceUiEvents() = default;
  engine::Event<bool> gazActionPress;
  engine::Event<bool> breakActionPress;
  engine::Event<> onSkillClick;
  /// Whether this is the campaign's race display (the hop and big-wheel skills follow only it).
  virtual bool IsCampaignUi() const { return false; }
  /// Puts the dashboard's feed on the player's car (none without a dashboard).
  virtual IDashboardFeed* AddParamsUpdater(CarController& car) {
    (void)car;
    return nullptr;
  }
};

/// The race manager as the car sees it.
class ICarRaceManager {
 public:
  virtual ~ICarRaceManager() = default;
  /// Every frame: the car's front end x; onFinish is called once when it passes the finish line.
  virtual void EventCarsState(int idCar, float frontX, const std::function<void()>& onFinish) = 0;
  /// The player's car ran out of fuel.
  virtual void UserFuelEnd() = 0;
  virtual RaceUiEvents* GetUiManager() = 0;
  /// The loaded track (null without one).
  virtual MapsManager* GetMapsManager() = 0;
  /// The race's sound player (none while the race has none).
  virtual ISoundEmitter* GetSoundEmitter() { return nullptr; }
  /// A new title for a car (none when the race shows no titles).
  virtual ICarTitle* GetInstCarTitle() { return nullptr; }
  /// The player's car's race id (0 when the race has no player car).
  virtual int UserCarId() const { return 0; }
  /// Puts the race's feat pop-ups on the player's car (none without a race display).
  virtual void AddAchivments(CarController& car) { (void)car; }
  /// Race stages: preparation, countdown, go, end of the race.
  engine::Event<> onStage1, onStage2, onGo, onFinishGame;
};

}  // namespace Gameplay
