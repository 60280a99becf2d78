#pragma once
// The dashboard's feed on the player's car: every frame it drives the dashboard from the car
// (tachometer, gear, speed, fuel), and before the go signal it runs the simulated tachometer
// that the gas pedal revs, whose position the start boost reads.
#include <memory>

#include "car/RaceHooks.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "race/hud/DashboardMeters.h"

class CarController;
class CarData;

namespace Gameplay {
class BottomPanel;
class UIGameplayManagerBase;
}  // namespace Gameplay

class UIParamsUpdater : public engine::Component, public Gameplay::IDashboardFeed {
 public:
  void Init(CarController* car, Gameplay::UIGameplayManagerBase* display);
  /// Drives the dashboard from a car that replays a recorded run (the playback's watched car):
  /// its speed from how far it moves each frame, the gear its car data would use at that speed,
  /// the rev counter from its rear wheel's turn; the fuel stays full.
  void InitWatched(CarController* car, Gameplay::UIGameplayManagerBase* display);

  float GetRPMSimulateCurrentPos() const override;
  float GetRPMCurrentPos() const override;
  /// Subscribed to the display's pedal events.
  void GazPress(bool pressed);
  /// The brake does not rev the simulated engine: with the brake alone the needle falls, and
  /// letting go of the brake while the gas is held keeps the gas held.
  void BreakPress(bool pressed);
  /// Puts the race tachometer into its lost state.
  void OnCarDie();
  bool IsGazPress() const { return isGazPress; }

  /// The fuel used above this many tenths of the capacity shows the low-fuel icon (compared in
  /// tenths, so exactly nine tenths stays below).
  static constexpr float kLowFuelTenths = 9.f;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<Gameplay::BottomPanel> bottomPanel;
  engine::Ref<CarData> carData;
  engine::Ref<CarController> carController;
  engine::Ref<Gameplay::UIGameplayManagerBase> uiGameplayManager;
  bool isGazPress = false;
  /// Watching a replayed car: what it did last frame.
  void UpdateWatched(CarData& data, float dt);
  bool isWatched_ = false;
  engine::Vector2 lastBodyPos_{};
  float lastWheelTurn_ = 0;
  bool hasLast_ = false;
  std::unique_ptr<SimulateTahometr> carTahometrSimulate;
  std::unique_ptr<RaceTahometer> carTahometrRace;
  std::unique_ptr<RaceSpeedometer> carSpeedometerRace;
  std::unique_ptr<RaceFuelometer> carFuelometerRace;
  engine::Action<bool> gasHandler_, brakeHandler_;
};
