#include "track/MapsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Collider2D.h"

namespace Gameplay {

namespace {
constexpr std::string_view kCtx = "map";
std::vector<std::string> Strings(const engine::Json& o, std::string_view key) {
  std::vector<std::string> out;
  if (auto* a = engine::json::GetArray(o, key, kCtx))
    for (auto& s : *a)
      if (s.is_string()) out.push_back(s.get<std::string>());
  return out;
}
MapType MapTypeFromInt(int v) { return v >= 0 && v <= 6 ? static_cast<MapType>(v) : MapType::SimpleMap; }
}  // namespace

const LevelSettings* LevelSettingsDatabase::GetLevelSettingsAtID(MapType mapType) const {
  for (auto& row : levelSettings)
    if (row.mapType == mapType) return &row;
  return nullptr;
}

bool LevelSettingsDatabase::Load(const std::string& path) {
  levelSettings.clear();
  auto doc = engine::Templates::LoadJson(path);
  const engine::Json* rows = doc ? engine::json::GetArray(*doc, "levelSettings", kCtx) : nullptr;
  if (!rows) {
    engine::Log::Error("level settings ", path, " could not be read");
    return false;
  }
  for (auto& r : *rows) {
    LevelSettings row;
    row.mapType = MapTypeFromInt(engine::json::GetInt(r, "mapType", 3, kCtx));
    row.pathBackground = engine::json::GetString(r, "pathBackground", {}, kCtx);
    row.pathFXMapGround = Strings(r, "pathFXMapGround");
    row.pathFXMapLanding = Strings(r, "pathFXMapLanding");
    row.pathFXMapTraces = Strings(r, "pathFXMapTraces");
    levelSettings.push_back(std::move(row));
  }
  return true;
}

// --- MapController

void MapController::Configure(const engine::Json& v) {
  namespace J = engine::json;
  mapType = MapTypeFromInt(J::GetInt(v, "mapType", 1, kCtx));
  startJoint = J::GetFloat(v, "startJoint", 0, kCtx);
  endJoint = J::GetFloat(v, "endJoint", 0, kCtx);
  startPath_ = J::GetString(v, "startRoadPoint", {}, kCtx);
  finishPaths_ = Strings(v, "listQualityFinishPoint");
}

void MapController::Awake() { Bind(); }

void MapController::Bind() {
  auto find = [&](const std::string& p) -> engine::GameObject* {
    if (p.empty()) return nullptr;
    auto* t = GetTransform().Find(p);
    if (!t) engine::Log::Warning("map ", GetGameObject()->Name(), " has no object ", p);
    return t ? t->GetGameObject() : nullptr;
  };
  startRoadPoint = find(startPath_);
  listQualityFinishPoint.clear();
  for (auto& p : finishPaths_)
    if (auto* g = find(p)) listQualityFinishPoint.emplace_back(g);
}

void MapController::InitController(MapsManager* mapsManager, bool) {
  if (listQualityFinishPoint.empty()) engine::Log::Error("Finish point is not assigne ", GetGameObject()->Name());
  int quality = mapsManager->qualityMap;
  if (quality < 0 || quality >= static_cast<int>(listQualityFinishPoint.size())) {
    mapsManager->qualityMap = 0;
    quality = 0;
  }
  finishRoadPoint = listQualityFinishPoint.empty() ? nullptr : listQualityFinishPoint[static_cast<size_t>(quality)].Get();
  engine::Vector3 p = GetTransform().Position();
  GetTransform().SetPosition({p.x - startJoint, p.y, p.z});
  if (startRoadPoint) {
    engine::Vector3 s = startRoadPoint->GetTransform().Position();
    auto* wall = engine::GameObject::Create("BackMapWall");
    wall->GetTransform().SetPosition({s.x - 5, s.y, 0});
    wall->SetLayer(8);
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({1, 6});
    backMapWall = wall;
  }
  auto fx = [&](const std::string& path) -> engine::GameObject* {
    if (path.empty() || !finishRoadPoint) return nullptr;
    return engine::Templates::Instantiate(path, &finishRoadPoint->GetTransform());
  };
  fxWin = fx(mapsManager->winFX);
  fxPlayerFinish = fx(mapsManager->playerFinishFX);
  StartMap();
}

float MapController::GetStartLine() const { return startRoadPoint ? startRoadPoint->GetTransform().Position().x : -1.f; }
engine::Vector2 MapController::GetStartPoint() const {
  if (!startRoadPoint) return {};
  engine::Vector3 p = startRoadPoint->GetTransform().Position();
  return {p.x, p.y + 0.3f};
}
float MapController::GetFinishLine() const { return finishRoadPoint ? finishRoadPoint->GetTransform().Position().x : -1.f; }
void MapController::EmitWinFx() {
  if (fxWin) fxWin->SetActive(true);
}
void MapController::EmitPlayerFinishFx() {
  if (fxPlayerFinish) fxPlayerFinish->SetActive(true);
}

// --- MapsManager

void MapsManager::Configure(const engine::Json& v) {
  namespace J = engine::json;
  settingsPath_ = J::GetString(v, "levelSettings", settingsPath_, kCtx);
  pathFXBreakWheels = J::GetString(v, "pathFXBreakWheels", {}, kCtx);
  pathFXSmoke = J::GetString(v, "pathFXSmoke", {}, kCtx);
  pathFXDie = J::GetString(v, "pathFXDie", {}, kCtx);
  pathFXBoost = J::GetString(v, "pathFXBoost", {}, kCtx);
  pathFXTransmissionChange = J::GetString(v, "pathFXTransmissionChange", {}, kCtx);
  winFX = J::GetString(v, "winFX", {}, kCtx);
  playerFinishFX = J::GetString(v, "playerFinishFX", {}, kCtx);
  if (v.contains("curveBeakFXLimit")) curveBeakFXLimit = CarCurve::FromJson(v["curveBeakFXLimit"]);
  if (v.contains("curveLandingFXLimit")) curveLandingFXLimit = CarCurve::FromJson(v["curveLandingFXLimit"]);
}

bool MapsManager::LoadMap(const std::string& name) {
  engine::Log::Debug("load map ", name);
  std::string path = "maps/" + name;
  if (!engine::Templates::Exists(path)) {
    engine::Log::Warning("Map isn't find ", name);
    engine::Log::Warning("MapController isn't find in object ", name);
    return false;
  }
  auto* map = engine::Templates::Instantiate(path);
  auto* controller = map ? map->GetComponent<MapController>() : nullptr;
  if (!controller) {
    engine::Log::Warning("MapController isn't find in object ", name);
    if (map) engine::GameObject::DestroyImmediate(map);
    return false;
  }
  listMapControllers.emplace_back(controller);
  return true;
}

bool MapsManager::InitManager(MapsManagerParams params) {
  if (!settingsLoaded_) {
    levelSettingsDatabase.Load(settingsPath_);
    settingsLoaded_ = true;
  }
  mapsManagerParams = std::move(params);
  qualityMap = mapsManagerParams.mapQuality;
  if (!LoadMap(mapsManagerParams.mapName)) {
    std::string shortName = mapsManagerParams.mapName;
    for (size_t at; (at = shortName.find("_AB_S_2")) != std::string::npos;) shortName.erase(at, 7);
    mapsManagerParams.mapName = shortName;
    if (!LoadMap(shortName)) {
      engine::Log::Error("Map isn't init ", shortName);
      return false;
    }
  }
  if (const LevelSettings* row = FirstSettings(); row && !row->pathBackground.empty()) {
    engine::Transform* parent = cameraRoot ? &cameraRoot->GetTransform() : nullptr;
    auto* bg = engine::Templates::Instantiate(row->pathBackground, parent);
    if (!bg) {
      engine::Log::Warning("Bg isn't find ", row->pathBackground);
    } else if (parent) {
      bg->GetTransform().SetLocalPosition({-26.8f, 1.76f, 30});
      bg->GetTransform().SetLocalScale({3.3f, 3.3f});
    }
  }
  for (auto& mc : listMapControllers) {
    if (!mc) continue;
    mc->InitController(this, false);
    lineStart = mc->GetStartLine();
    lineStartPoint = mc->GetStartPoint();
    lineFinish = mc->GetFinishLine();
  }
  return true;
}

void MapsManager::Restart() {
  for (auto& mc : listMapControllers)
    if (mc) mc->StartMap();
}
void MapsManager::PlayWinFx() {
  if (auto* m = FirstMap()) m->EmitWinFx();
}
void MapsManager::PlayPlayerFinishFx() {
  if (auto* m = FirstMap()) m->EmitPlayerFinishFx();
}

bool MapsManager::HasFinishLine() const {
  auto* m = FirstMap();
  return m && m->finishRoadPoint;
}

MapController* MapsManager::FirstMap() const {
  for (auto& mc : listMapControllers)
    if (mc) return mc.Get();
  return nullptr;
}

std::optional<MapType> MapsManager::LoadedMapType() const {
  if (auto* m = FirstMap()) return m->mapType;
  return std::nullopt;
}

const LevelSettings* MapsManager::FirstSettings() const {
  auto* m = FirstMap();
  return m ? levelSettingsDatabase.GetLevelSettingsAtID(m->mapType) : nullptr;
}

const std::vector<std::string>* MapsManager::GetPathFXGround() const {
  auto* row = FirstSettings();
  if (!FirstMap()) engine::Log::Warning("FX map graund is not assigne");
  return row ? &row->pathFXMapGround : nullptr;
}
const std::vector<std::string>* MapsManager::GetPathFXLanding() const {
  auto* row = FirstSettings();
  if (!FirstMap()) engine::Log::Warning("FX map landing is not assigne");
  return row ? &row->pathFXMapLanding : nullptr;
}
const std::vector<std::string>* MapsManager::GetPathFXTraces() const {
  auto* row = FirstSettings();
  if (!FirstMap()) engine::Log::Warning("FX map traces is not assigne");
  return row ? &row->pathFXMapTraces : nullptr;
}

}  // namespace Gameplay
