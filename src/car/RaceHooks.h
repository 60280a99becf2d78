#pragma once
// What a car needs of the race around it: the race manager's events and callbacks and the race
// display's pedal events. The race scene's managers provide them; a developer launcher or a test
// can provide them too.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Component.h"

namespace Gameplay {

class MapsManager;
class ISoundEmitter;

/// The race display's pedal and skill events (true on press, false on release).
class RaceUiEvents {
 public:
  virtual ~RaceUiEvents() = default;
  engine::Event<bool> gazActionPress;
  engine::Event<bool> breakActionPress;
  engine::Event<> onSkillClick;
  /// Whether this is the campaign's race display (the hop and big-wheel skills follow only it).
  virtual bool IsCampaignUi() const { return false; }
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
  /// Race stages: preparation, countdown, go, end of the race.
  engine::Event<> onStage1, onStage2, onGo, onFinishGame;
};

}  // namespace Gameplay
