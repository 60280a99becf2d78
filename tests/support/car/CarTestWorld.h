#pragma once
// A race world for car tests: a runtime on the virtual clock, the game's assets, the car and
// track components registered, and a developer race host with a map loaded.
#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "car/CarController.h"
#include "car/CarData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "race/sandbox/DevRaceHost.h"

namespace cartest {

inline constexpr double kFrame = 1.0 / 60.0;

struct World {
  std::unique_ptr<engine::Runtime> rt;
  Gameplay::DevRaceHost* host = nullptr;

  explicit World(const std::string& map = "Map_Hills_01") {
    static bool registered = [] {
      RegisterGameComponents();
      return true;
    }();
    (void)registered;
    engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
    rt = std::make_unique<engine::Runtime>();
    host = engine::GameObject::Create("RaceHost")->AddComponent<Gameplay::DevRaceHost>();
    if (!map.empty()) host->LoadMap(map);
  }
  void Frames(int n) { rt->RunFrames(n, kFrame); }
  /// Runs until pred holds or seconds of game time pass; whether pred held.
  template <class P>
  bool Until(P pred, double seconds) {
    return rt->RunUntil(pred, static_cast<int>(seconds / kFrame) + 1, kFrame);
  }
};

/// A run of the player's car on the gas from the go, recorded for seconds of game time.
inline std::shared_ptr<Gameplay::BotRout> RecordedTrack(double seconds, const std::string& car = "Car_Hill01") {
  World w;
  w.host->SpawnPlayer(car, 0.5f);
  w.Frames(30);
  w.host->gazActionPress.Invoke(true);
  w.host->Go();
  w.Frames(static_cast<int>(seconds * 60));
  auto& r = w.host->playerUpgrade->botRout;
  auto copy = std::make_shared<Gameplay::BotRout>();
  *copy->carBehaviur = *r.carBehaviur;
  *copy->carControl = *r.carControl;
  return copy;
}

}  // namespace cartest
