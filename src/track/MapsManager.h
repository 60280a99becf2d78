#pragma once
// The track of a race: the map manager of the race scene loads a map template by name, prepares
// it (finish point by quality, wall behind the start, effects at the finish) and publishes the
// start point, start line and finish line; each map template has a MapController at its root.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/CarCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "track/ZoneDatabase.h"

class IProps;
class ItemInteractionBase;
namespace engine {
class ParticleEmitter;
}

namespace Gameplay {

enum class MapType : int32_t {
  SandMap = 0,
  SimpleMap = 1,
  SwampMap = 2,
  HillMap = 3,
  SnowMap = 4,
  SportMap = 5,
  RamMap = 6
};

struct LevelSettings {
  MapType mapType = MapType::HillMap;
  /// Template path of this map type's background; empty: none.
  std::string pathBackground;
  std::vector<std::string> pathFXMapGround, pathFXMapLanding, pathFXMapTraces;
};

class LevelSettingsDatabase {
 public:
  std::vector<LevelSettings> levelSettings;
  /// The first row of the type, or null.
  const LevelSettings* GetLevelSettingsAtID(MapType mapType) const;
  /// Reads assets/<path> ({"levelSettings": [...]}); a bad file gives no rows and a log line.
  bool Load(const std::string& path = "maps/level_settings.json");
};

class MapsManager;

/// Marks the ground copies GenerateSubLevel adds, so that ClearSubLevel finds them again.
class ClearMarker : public engine::Component {};

class MapController : public engine::Component {
 public:
  /// {"mapType", "startJoint", "endJoint", "startRoadPoint": "path", "listQualityFinishPoint":
  ///  ["path", ...], "interactiveProps": ["path", ...], "coins": ["path", ...], "skins": ["path",
  ///  ...], "interactiveGroup": "path"} (paths below the map's root)
  void Configure(const engine::Json& values) override;

  MapType mapType = MapType::SimpleMap;
  float startJoint = 0;  ///< x offset the map is shifted left by at init
  float endJoint = 0;
  engine::Ref<engine::GameObject> startRoadPoint, finishRoadPoint;
  std::vector<engine::Ref<engine::GameObject>> listQualityFinishPoint;
  /// The interactive decorations of the map (authored, or linked by LinkFinishPoints).
  std::vector<engine::Ref<ItemInteractionBase>> interactiveProps;
  /// The coins and skins lying on the track and the parent of the decorations: kept for the
  /// authoring tools; the race does not read them.
  std::vector<engine::Ref<engine::GameObject>> coins, skins;
  engine::Ref<engine::GameObject> interactiveGroup;
  /// Every prop and zone found under the map when it was prepared, in hierarchy order.
  std::vector<IProps*> listProps;
  std::vector<IZone*> listZones;
  engine::Ref<engine::ParticleEmitter> fxWin, fxPlayerFinish;
  engine::Ref<engine::GameObject> backMapWall;

  void InitController(MapsManager* mapsManager, bool isSkinActive);
  /// Puts every prop back at its start (the map's start and every restart).
  void StartMap();
  const std::vector<engine::Ref<ItemInteractionBase>>& GetInteractionItems() const { return interactiveProps; }
  /// x of the start road point, -1 without one.
  float GetStartLine() const;
  /// The start road point raised by 0.3; (0, 0) without one.
  engine::Vector2 GetStartPoint() const;
  /// x of the finish point in use, -1 without one.
  float GetFinishLine() const;
  void EmitWinFx();
  void EmitPlayerFinishFx();

  // Authoring operations, run by hand on a map template (never in a race).
  /// Under the first child whose name holds "Grounds_TOP", three marked copies of each ground
  /// piece without its edge collider, each lower and further back: the ground drawn three layers
  /// deep below its outline.
  void GenerateSubLevel();
  /// Destroys the marked copies GenerateSubLevel added.
  void ClearSubLevel();
  /// Appends every interactive decoration under the map to interactiveProps.
  void LinkFinishPoints();
  /// Sorts the children of "ElseProps" into new "Background" and "Foreground" children by their
  /// drawing's sorting layer, naming each after its picture.
  void RenameTMP();

 protected:
  void Awake() override;

 private:
  void Bind();
  engine::Transform* GroundsTop() const;
  std::string startPath_, interactiveGroupPath_;
  std::vector<std::string> finishPaths_, interactivePaths_, coinPaths_, skinPaths_;
  /// The props and zones stay valid while their components live (they die with the map).
  std::vector<engine::Ref<engine::Component>> propsAlive_;
};

class MapsManager : public engine::Component {
 public:
  struct MapsManagerParams {
    std::string mapName;
    int mapQuality = 0;
    bool isSkinEnabled = false;
  };

  /// {"levelSettings": "maps/level_settings.json", "zoneDatabase": "maps/zone_database.json",
  ///  "pathFXBreakWheels", "curveBeakFXLimit", "curveLandingFXLimit", "pathFXSmoke", "pathFXDie",
  ///  "pathFXBoost", "pathFXTransmissionChange", "winFX", "playerFinishFX"}
  void Configure(const engine::Json& values) override;

  LevelSettingsDatabase levelSettingsDatabase;
  ZoneDatabase zoneDatabase;
  std::string pathFXBreakWheels;
  CarCurve curveBeakFXLimit, curveLandingFXLimit;
  std::string pathFXSmoke, pathFXDie, pathFXBoost, pathFXTransmissionChange;
  /// Effect templates made at the finish point of each map.
  std::string winFX, playerFinishFX;
  int qualityMap = 0;
  std::vector<engine::Ref<MapController>> listMapControllers;
  engine::Vector2 lineStartPoint;
  float lineStart = 0, lineFinish = 0;
  MapsManagerParams mapsManagerParams;
  /// Where backgrounds are parented (null: the main camera's object).
  engine::Ref<engine::GameObject> cameraRoot;
  /// The background made for the loaded map (none without one).
  engine::Ref<engine::GameObject> background;

  /// Loads and prepares the map of the parameters; false (and a log line) when it cannot.
  bool InitManager(MapsManagerParams params);
  void Restart();
  void PlayWinFx();
  void PlayPlayerFinishFx();
  float GetLineStart() const { return lineStart; }
  engine::Vector2 GetLineStartPont() const { return lineStartPoint; }
  float GetLineFinish() const { return lineFinish; }
  /// The interactive decorations of the first loaded map (none without a map).
  std::vector<engine::Ref<ItemInteractionBase>> GetInteractionItems() const;
  /// Whether a map is loaded and has a finish point (without one no car could ever finish).
  bool HasFinishLine() const;
  const std::vector<std::string>* GetPathFXGround() const;
  const std::vector<std::string>* GetPathFXLanding() const;
  const std::vector<std::string>* GetPathFXTraces() const;
  /// The first loaded map's type, if a map is loaded.
  std::optional<MapType> LoadedMapType() const;
  MapController* FirstMap() const;

 private:
  bool LoadMap(const std::string& name);
  const LevelSettings* FirstSettings() const;
  void PlaceBackground(const std::string& path);
  bool settingsLoaded_ = false;
  std::string settingsPath_ = "maps/level_settings.json";
  std::string zonesPath_ = "maps/zone_database.json";
};

}  // namespace Gameplay
