/*
 * Sets up and runs a minimal race: the map comes first because the player's start position and the
 * finish line are read from it, then the cars, then Go, which sets the zero point for finish
 * times. Update can run that sequence once by itself and afterwards turns key changes into pedal
 * events. Each spawned car is given this host as its race manager, and reports passed to
 * EventCarsState are checked against the finish line.
 */
#include "race/sandbox/DevRaceHost.h"

#include <cmath>

#include "car/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/JsonAccess.h"
#include "garage/CarSetting.h"

namespace Gameplay {

CarDatabase& DevRaceHost::Catalogue() {
  static CarDatabase db;
  static bool loaded = false;
  if (!loaded) {
    // A failed load leaves the flag false, so the next call tries again. The catalogue becomes the
    // current one just when none is set, so one installed earlier keeps its place.
    loaded = db.Load();
    if (!CarDatabase::Current()) CarDatabase::SetCurrent(&db);
  }
  return db;
}

void DevRaceHost::Configure(const engine::Json& v) {
  engine::json::Reader(v, "DevRaceHost")
      .Read("map", mapName)
      .Read("car", carName)
      .Read("motor", motor)
      .Read("keyboard", keyboard)
      .Read("autoStart", autoStart);
}

bool DevRaceHost::LoadMap(const std::string& name, int quality) {
  Catalogue();
  if (!maps) {
    maps = GetGameObject()->GetComponent<MapsManager>();
    if (!maps) maps = GetGameObject()->AddComponent<MapsManager>();
  }
  return maps->InitManager({name, quality, false});
}

CarController* DevRaceHost::SpawnPlayer(const std::string& name, float motorProgress, bool record) {
  auto setting = CarSetting::LoadAsset(name);
  if (!setting) return nullptr;
  auto* obj = engine::Templates::Instantiate("cars/" + name);
  auto* car = obj ? obj->GetComponent<CarController>() : nullptr;
  if (!car) {
    engine::Log::Error("car template ", name, " has no car controller");
    if (obj) engine::GameObject::DestroyImmediate(obj);
    return nullptr;
  }
  // Without a map the car starts from the origin, so its body is placed at height 0.9.
  engine::Vector2 start = maps ? maps->GetLineStartPont() : engine::Vector2{};
  // Wheels below the body: lift the body so the tyres stand on the start line.
  car->GetTransform().SetPosition({start.x, start.y + 0.9f, 0});
  playerUpgrade = std::make_unique<CarSettingsUpgrade>();
  playerUpgrade->isUser = true;
  playerUpgrade->motor = motorProgress;
  playerUpgrade->name = "Player";
  car->InitController(*setting, *playerUpgrade, this, record);
  player = car;
  return car;
}

CarController* DevRaceHost::SpawnGhost(const std::string& name, std::shared_ptr<BotRout> track) {
  // The track's sample list is dereferenced unchecked, so a non-null track must carry one, even if
  // empty.
  if (!track || track->carBehaviur->empty()) {
    engine::Log::Warning("an opponent's track has no samples; the opponent is left out");
    return nullptr;
  }
  auto setting = CarSetting::LoadAsset(name);
  if (!setting) return nullptr;
  auto* obj = engine::Templates::Instantiate("cars/" + name);
  auto* car = obj ? obj->GetComponent<CarController>() : nullptr;
  if (!car) {
    if (obj) engine::GameObject::DestroyImmediate(obj);
    return nullptr;
  }
  auto up = std::make_unique<CarSettingsUpgrade>();
  up->isUser = false;
  // Numbered from 1 in spawn order: the count is taken before this ghost is added, so the first
  // gets 1 and the second 2.
  up->levelOrder = static_cast<int>(ghosts.size()) + 1;
  up->botRout = *track;
  const CarStampBehaviur& first = track->carBehaviur->front();
  engine::Vector2 p = first.GetVector2();
  car->GetTransform().SetPosition({p.x, p.y, 0});
  car->GetTransform().SetRotation(first.GetQuaterion().ZDegrees());
  car->InitController(*setting, *up, this, false);
  // Moving the pointer leaves the record at the same heap address, so a reference taken during
  // InitController stays valid as long as the vector keeps the entry.
  ghostUpgrades.push_back(std::move(up));
  ghosts.emplace_back(car);
  return car;
}

void DevRaceHost::Go() {
  raceStarted = true;
  goTime = engine::Time::GameTime();
  onGo.Invoke();
}

void DevRaceHost::Stop() { onFinishGame.Invoke(); }

void DevRaceHost::EventCarsState(int idCar, float frontX, const std::function<void()>& onFinish) {
  if (player && idCar == player->idCar) playerFrontX = frontX;
  if (!maps || frontX < maps->GetLineFinish()) return;
  for (auto& [id, ms] : finishTimes)
    if (id == idCar) return;  // a second finish is ignored
  // Rounded to the nearest millisecond: go at 2.0 s and a finish at 14.3456 s store 12346. The
  // entry is added before onFinish runs, so a repeated report for the same car returns above and
  // never calls it twice.
  finishTimes.emplace_back(idCar, static_cast<int>(std::lround((engine::Time::GameTime() - goTime) * 1000.0)));
  if (onFinish) onFinish();
}

void DevRaceHost::Awake() {
  if (auto* cam = GetTransform().Find("Camera")) followCamera = cam->GetGameObject();
}

void DevRaceHost::LateUpdate() {
  if (!followCamera || !player) return;
  // Keep the car left of centre so the road ahead shows.
  engine::Vector3 p = player->GetTransform().Position();
  followCamera->GetTransform().SetPosition({p.x + 4.f, p.y + 1.f, -10.f});
}

void DevRaceHost::Update() {
  if (autoStart && !raceStarted) {
    // Cleared before the attempt, so a map or car that fails to load is not tried again every
    // frame.
    autoStart = false;
    if (LoadMap(mapName) && SpawnPlayer(carName, motor)) Go();
  }
  if (!keyboard) return;
  using engine::Input;
  using engine::KeyCode;
  bool gas = Input::GetKey(KeyCode::Right) || Input::GetKey(KeyCode::D);
  bool brake = Input::GetKey(KeyCode::Left) || Input::GetKey(KeyCode::A);
  // The events fire on a change of key state, not on every frame a key is held. The assignment
  // inside the call stores the new state and passes it on.
  if (gas != gas_) gazActionPress.Invoke(gas_ = gas);
  if (brake != brake_) breakActionPress.Invoke(brake_ = brake);
}

}  // namespace Gameplay
