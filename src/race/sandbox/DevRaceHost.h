#pragma once
// A small race around one car for developers and tests: loads a map, places the player's car on
// the start line and opponents on their tracks' first samples, starts at once, reads the arrow
// keys (or A/D) as the pedals when asked, and notes who passed the finish line when.
// The race scene proper has its own managers; this host only gives the car what it needs.
#include <memory>
#include <string>
#include <vector>

#include "car/CarSettingsUpgrade.h"
#include "car/RaceHooks.h"
#include "engine/core/Component.h"
#include "garage/CarDatabase.h"
#include "track/MapsManager.h"

class CarController;

namespace Gameplay {

class DevRaceHost : public engine::Component, public ICarRaceManager, public RaceUiEvents {
 public:
  /// {"map": "Map_Hills_01", "car": "Car_Hill01", "motor": 0.5, "keyboard": true,
  ///  "autoStart": true} — with autoStart the race is set up and started on the first frame.
  void Configure(const engine::Json& values) override;

  std::string mapName = "Map_Hills_01";
  std::string carName = "Car_Hill01";
  float motor = 0;
  bool keyboard = false;
  bool autoStart = false;

  /// Loads the catalogue (once) and the map; false when the map cannot be loaded.
  bool LoadMap(const std::string& name, int quality = 0);
  /// The player's car from its template on the start line (null when the car is unknown).
  CarController* SpawnPlayer(const std::string& carName, float motorProgress, bool record = true);
  /// A ghost replaying track on the car's template; null when the track has no samples.
  CarController* SpawnGhost(const std::string& carName, std::shared_ptr<BotRout> track);
  /// Raises the go event.
  void Go();
  void Stop();

  // ICarRaceManager
  void EventCarsState(int idCar, float frontX, const std::function<void()>& onFinish) override;
  void UserFuelEnd() override { fuelEnded = true; }
  RaceUiEvents* GetUiManager() override { return this; }
  MapsManager* GetMapsManager() override { return maps.Get(); }

  engine::Ref<MapsManager> maps;
  engine::Ref<CarController> player;
  std::vector<engine::Ref<CarController>> ghosts;
  /// The player's upgrade record: its botRout receives the recording.
  std::unique_ptr<CarSettingsUpgrade> playerUpgrade;
  std::vector<std::unique_ptr<CarSettingsUpgrade>> ghostUpgrades;
  bool raceStarted = false, fuelEnded = false;
  double goTime = 0;
  /// Race time of each finisher in whole milliseconds from the go signal, by car id.
  std::vector<std::pair<int, int>> finishTimes;
  /// The player's front end in the last frame.
  float playerFrontX = 0;
  /// A camera that follows the player's car (a child named "Camera" of the host, when present).
  engine::Ref<engine::GameObject> followCamera;

  static CarDatabase& Catalogue();

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool gas_ = false, brake_ = false;
};

}  // namespace Gameplay
