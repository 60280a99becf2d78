/*
 * Loads a track and prepares it for a race. MapsManager reads the settings tables, instantiates
 * the map, places the background and then lets each MapController initialise itself before it
 * copies the start and finish positions. The controller resolves its authored paths in Awake, and
 * InitController picks the finish for the wanted quality, starts props and zones and creates the
 * finish effects. Later calls for effects, settings and decorations go to the first map that still
 * exists. A separate group of controller methods edits the map's object tree for authoring.
 */
#include "track/MapsManager.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/VectorSprite.h"
#include "engine/render/WorldShapes.h"
#include "track/InteractionItems.h"
#include "track/Parallax.h"
#include "track/Props.h"
#include "track/TrackAssets.h"

namespace Gameplay {

namespace {
constexpr std::string_view kCtx = "map";
// Checked before the cast, so -1 or 7 becomes SimpleMap instead of a value outside the enum.
MapType MapTypeFromInt(int v) { return v >= 0 && v <= 6 ? static_cast<MapType>(v) : MapType::SimpleMap; }
}  // namespace

// The first row of a type wins over later duplicates. The pointer leads into levelSettings and is
// good only until the next Load.
const LevelSettings* LevelSettingsDatabase::GetLevelSettingsAtID(MapType mapType) const {
  for (auto& row : levelSettings)
    if (row.mapType == mapType) return &row;
  return nullptr;
}

bool LevelSettingsDatabase::Load(const std::string& path) {
  // Emptied before reading, so a failed load leaves no rows rather than the old ones.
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
    engine::json::Reader(r, kCtx)
        .Read("pathBackground", row.pathBackground)
        .Read("pathFXMapGround", row.pathFXMapGround)
        .Read("pathFXMapLanding", row.pathFXMapLanding)
        .Read("pathFXMapTraces", row.pathFXMapTraces);
    levelSettings.push_back(std::move(row));
  }
  return true;
}

// --- MapController

void MapController::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "MapController");
  // The fallback here is 1, whereas a settings row without a type falls back to 3.
  mapType = MapTypeFromInt(r.Int("mapType", 1));
  startJoint = r.Float("startJoint", 0);
  endJoint = r.Float("endJoint", 0);
  startPath_ = r.String("startRoadPoint", {});
  finishPaths_.clear();
  r.Read("listQualityFinishPoint", finishPaths_);
  interactivePaths_.clear();
  r.Read("interactiveProps", interactivePaths_);
  coinPaths_.clear();
  r.Read("coins", coinPaths_);
  skinPaths_.clear();
  r.Read("skins", skinPaths_);
  interactiveGroupPath_ = r.String("interactiveGroup", {});
}

void MapController::Awake() { Bind(); }

// Each list is emptied before it is filled, so binding again does not double the entries.
void MapController::Bind() {
  auto find = [&](const std::string& p) -> engine::GameObject* {
    if (p.empty()) return nullptr;
    auto* t = GetTransform().Find(p);
    if (!t) engine::Log::Warning("map ", GetGameObject()->Name(), " has no object ", p);
    return t ? t->GetGameObject() : nullptr;
  };
  startRoadPoint = find(startPath_);
  // The index in this list is the map quality. A path that is not found is skipped, which moves
  // the later finish points down by one.
  listQualityFinishPoint.clear();
  for (auto& p : finishPaths_)
    if (auto* g = find(p)) listQualityFinishPoint.emplace_back(g);
  auto objects = [&](const std::vector<std::string>& paths, std::vector<engine::Ref<engine::GameObject>>& out) {
    out.clear();
    for (auto& p : paths)
      if (auto* g = find(p)) out.emplace_back(g);
  };
  objects(coinPaths_, coins);
  objects(skinPaths_, skins);
  interactiveGroup = find(interactiveGroupPath_);
  interactiveProps.clear();
  for (auto& p : interactivePaths_)
    if (auto* g = find(p)) {
      // Asking for the base type accepts both the dropping and the bursting kind.
      if (auto* item = g->GetComponent<ItemInteractionBase>()) interactiveProps.emplace_back(item);
      else engine::Log::Warning("map object ", p, " is not an interactive decoration");
    }
}

void MapController::InitController(MapsManager* mapsManager, bool) {
  if (listQualityFinishPoint.empty()) engine::Log::Error("Finish point is not assigne ", GetGameObject()->Name());
  int quality = mapsManager->qualityMap;
  if (quality < 0 || quality >= static_cast<int>(listQualityFinishPoint.size())) {
    // Written back so the manager holds the quality really used: with three finish points, -1 and
    // 3 both become 0. An empty list also gives 0, and then finishRoadPoint is null.
    mapsManager->qualityMap = 0;
    quality = 0;
  }
  finishRoadPoint =
      listQualityFinishPoint.empty() ? nullptr : listQualityFinishPoint[static_cast<size_t>(quality)].Get();
  listProps.clear();
  listZones.clear();
  propsAlive_.clear();
  for (auto& c : GetGameObject()->GetComponentsInChildren<engine::Component>()) {
    if (auto* prop = dynamic_cast<IProps*>(c)) {
      // listProps holds plain pointers that cannot tell when a prop is destroyed. propsAlive_
      // keeps a reference at the same index for that check, so the two must grow and be cleared
      // together.
      listProps.push_back(prop);
      propsAlive_.emplace_back(c);
    }
  }
  // Runs over the finished list, so props that an Init call creates are not picked up here.
  for (auto* prop : listProps) prop->Init();
  for (auto* zone : GetGameObject()->GetComponentsInChildren<IZone>()) listZones.push_back(zone);
  for (auto* zone : listZones) zone->Init(mapsManager->zoneDatabase);
  engine::Vector3 p = GetTransform().Position();
  // Moves the map left by its start joint. The start position must be read after this, or the wall
  // would stand startJoint too far to the right.
  GetTransform().SetPosition({p.x - startJoint, p.y, p.z});
  if (startRoadPoint) {
    engine::Vector3 s = startRoadPoint->GetTransform().Position();
    auto* wall = engine::GameObject::Create("BackMapWall");
    // A start point at x = 10 puts the wall at x = 5, behind the car.
    wall->GetTransform().SetPosition({s.x - 5, s.y, 0});
    wall->SetLayer(8);
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({1, 6});
    backMapWall = wall;
  }
  if (finishRoadPoint) {
    // Attached to the chosen finish point, so the effects appear at the finish for this quality.
    fxWin = LoadFx(mapsManager->winFX, &finishRoadPoint->GetTransform());
    fxPlayerFinish = LoadFx(mapsManager->playerFinishFX, &finishRoadPoint->GetTransform());
  }
  // Comes last because it restarts the props, which must have been through Init.
  StartMap();
}

// --- authoring

engine::Transform* MapController::GroundsTop() const {
  // The constness is cast away because callers add and remove children through the returned
  // transform.
  auto& t = const_cast<MapController*>(this)->GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i)
    if (t.GetChild(i)->GetGameObject()->Name().find("Grounds_TOP") != std::string::npos) return t.GetChild(i);
  engine::Log::Warning("map ", const_cast<MapController*>(this)->GetGameObject()->Name(), " has no Grounds_TOP");
  return nullptr;
}

// Builds three lower copies of each ground piece. Copies from an earlier run are children too and
// would be copied in turn, so ClearSubLevel has to come first when the layers are rebuilt.
void MapController::GenerateSubLevel() {
  auto* top = GroundsTop();
  if (!top) return;
  std::vector<engine::GameObject*> pieces;
  // The pieces are listed before any copying, since each copy becomes another child of the same
  // parent.
  for (int i = 0; i < top->ChildCount(); ++i) pieces.push_back(top->GetChild(i)->GetGameObject());
  // For a piece at world y 4 and local y 1, the copies go to world y 3 and to local y -1 and -2.
  // The world flag also selects the Foreground sorting layer.
  struct Layer {
    float drop;
    bool world;
    const char* suffix;
    int order;
  };
  // The middle layer goes by the piece's world position, the two bottom ones by its local one.
  constexpr Layer kLayers[] = {
      {1, true, "[GEN]_Middle", 3}, {2, false, "[GEN]_Bottom", 2}, {3, false, "[GEN]_Bottom", 1}};
  for (auto* piece : pieces)
    for (const Layer& layer : kLayers) {
      auto* copy = engine::Templates::Instantiate(piece, top);
      if (!copy) {
        engine::Log::Warning("ground piece ", piece->Name(), " cannot be copied");
        // Gives up the remaining layers of this piece only; the next piece is still tried.
        break;
      }
      // ClearSubLevel finds the copies by this marker, not by their names.
      copy->AddComponent<ClearMarker>();
      // Edge and chain colliders are removed so the lowered copies add no second driving surface;
      // other kinds of collider stay.
      for (auto* edge : copy->GetComponents<engine::Collider2D>())
        if (dynamic_cast<engine::EdgeCollider2D*>(edge) || dynamic_cast<engine::ChainCollider2D*>(edge))
          engine::Component::DestroyImmediate(edge);
      copy->SetName(piece->Name() + layer.suffix);
      auto& t = copy->GetTransform();
      if (layer.world) {
        const engine::Vector3 p = piece->GetTransform().Position();
        t.SetPosition({p.x, p.y - layer.drop, p.z});
      } else {
        const engine::Vector3 p = piece->GetTransform().LocalPosition();
        t.SetLocalPosition({p.x, p.y - layer.drop, p.z});
      }
      for (auto* drawable : copy->GetComponents<engine::WorldDrawable>()) {
        if (layer.world) drawable->SetSortingLayer("Foreground");
        drawable->SetSortingOrder(layer.order);
      }
    }
}

// Removes what GenerateSubLevel made. Pieces without a marker stay, and the parent itself is
// spared even if it carries one.
void MapController::ClearSubLevel() {
  auto* top = GroundsTop();
  if (!top) return;
  for (auto* marker : top->GetGameObject()->GetComponentsInChildren<ClearMarker>())
    if (marker->GetGameObject() != top->GetGameObject()) engine::GameObject::DestroyImmediate(marker->GetGameObject());
}

// Collects the interactive decorations of the whole map and leaves the finish points alone. They
// are appended to what Bind has already put in the list.
void MapController::LinkFinishPoints() {
  const auto items = GetGameObject()->GetComponentsInChildren<ItemInteractionBase>();
  engine::Log::Info("interaction items: ", items.size());
  for (auto* item : items) interactiveProps.emplace_back(item);
}

// Names the pictures directly under ElseProps after their image and sorts them into a Background
// and a Foreground group by sorting layer. Children on other layers keep their name and place.
void MapController::RenameTMP() {
  auto& t = GetTransform();
  engine::Transform* props = nullptr;
  for (int i = 0; i < t.ChildCount(); ++i)
    if (t.GetChild(i)->GetGameObject()->Name() == "ElseProps") props = t.GetChild(i);
  if (!props) {
    engine::Log::Warning("map ", GetGameObject()->Name(), " has no ElseProps");
    return;
  }
  // Returns the picture's name and passes its sorting layer out through the parameter. A sprite
  // path such as "props/tree" gives "tree", and one without a slash is used whole. An object with
  // neither renderer gives an empty name and leaves the layer untouched.
  auto pictureOf = [](engine::GameObject* g, std::string& layer) -> std::string {
    if (auto* s = g->GetComponent<engine::SpriteRenderer>()) {
      layer = s->SortingLayer();
      const std::string& path = s->Sprite();
      return path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    }
    if (auto* v = g->GetComponent<engine::VectorSprite>()) {
      layer = v->SortingLayer();
      return v->Picture();
    }
    return {};
  };
  std::vector<engine::GameObject*> children;
  // Listed beforehand because moving children into the groups changes the child list. The two new
  // groups are created later and so are never moved into themselves.
  for (int i = 0; i < props->ChildCount(); ++i) children.push_back(props->GetChild(i)->GetGameObject());
  for (auto* child : children) {
    // Groups that already exist keep their names.
    if (child->Name() == "Background" || child->Name() == "Foreground") continue;
    std::string layer;
    const std::string picture = pictureOf(child, layer);
    if ((layer == "Background" || layer == "Foreground") && !picture.empty()) child->SetName(picture);
  }
  auto* background = engine::GameObject::Create("Background");
  background->GetTransform().SetParent(props, false);
  auto* foreground = engine::GameObject::Create("Foreground");
  foreground->GetTransform().SetParent(props, false);
  for (auto* child : children) {
    std::string layer;
    pictureOf(child, layer);
    if (layer == "Background") child->GetTransform().SetParent(&background->GetTransform(), true);
    else if (layer == "Foreground") child->GetTransform().SetParent(&foreground->GetTransform(), true);
  }
}

// Restarts the props that still exist; a destroyed one leaves its slot in the list and is passed
// over.
void MapController::StartMap() {
  for (size_t i = 0; i < listProps.size(); ++i)
    if (i < propsAlive_.size() && propsAlive_[i]) listProps[i]->Restart();
}

// Gives -1 when there is no start point.
float MapController::GetStartLine() const {
  return startRoadPoint ? startRoadPoint->GetTransform().Position().x : -1.f;
}
engine::Vector2 MapController::GetStartPoint() const {
  if (!startRoadPoint) return {};
  engine::Vector3 p = startRoadPoint->GetTransform().Position();
  // Raised by 0.3 above the authored point; without a start point the result is the origin.
  return {p.x, p.y + 0.3f};
}
// The -1 for a missing finish could also be a real position, so ask HasFinishLine when the
// difference matters.
float MapController::GetFinishLine() const {
  return finishRoadPoint ? finishRoadPoint->GetTransform().Position().x : -1.f;
}
void MapController::EmitWinFx() {
  if (fxWin) fxWin->Play(true);
}
void MapController::EmitPlayerFinishFx() {
  if (fxPlayerFinish) fxPlayerFinish->Play(true);
}

// --- MapsManager

void MapsManager::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "MapsManager");
  r.Read("levelSettings", settingsPath_).Read("zoneDatabase", zonesPath_);
  // Emptied first so that an effect absent from the new values does not keep its earlier path.
  for (std::string* path :
       {&pathFXBreakWheels, &pathFXSmoke, &pathFXDie, &pathFXBoost, &pathFXTransmissionChange, &winFX, &playerFinishFX})
    path->clear();
  r.Read("pathFXBreakWheels", pathFXBreakWheels)
      .Read("pathFXSmoke", pathFXSmoke)
      .Read("pathFXDie", pathFXDie)
      .Read("pathFXBoost", pathFXBoost)
      .Read("pathFXTransmissionChange", pathFXTransmissionChange)
      .Read("winFX", winFX)
      .Read("playerFinishFX", playerFinishFX);
  // A curve that is absent keeps its current value.
  if (auto* c = r.Find("curveBeakFXLimit")) curveBeakFXLimit = CarCurve::FromJson(*c);
  if (auto* c = r.Find("curveLandingFXLimit")) curveLandingFXLimit = CarCurve::FromJson(*c);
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
    // A template without a controller is removed at once, so a failed try leaves no object behind
    // when InitManager tries another name.
    if (map) engine::GameObject::DestroyImmediate(map);
    return false;
  }
  // Added to the list without clearing it. References to destroyed maps stay in it, which is why
  // the loops and FirstMap test each entry.
  listMapControllers.emplace_back(controller);
  return true;
}

bool MapsManager::InitManager(MapsManagerParams params) {
  // The tables are read once per manager. The flag is set even if a read failed, so a later call
  // does not try again.
  if (!settingsLoaded_) {
    levelSettingsDatabase.Load(settingsPath_);
    zoneDatabase.Load(zonesPath_);
    settingsLoaded_ = true;
  }
  mapsManagerParams = std::move(params);
  qualityMap = mapsManagerParams.mapQuality;
  if (!LoadMap(mapsManagerParams.mapName)) {
    std::string shortName = mapsManagerParams.mapName;
    // The second try drops the suffix, whose length is the 7 erased: "hills_AB_S_2" becomes
    // "hills". The shorter name is stored, so the parameters name the map that was loaded.
    for (size_t at; (at = shortName.find("_AB_S_2")) != std::string::npos;) shortName.erase(at, 7);
    mapsManagerParams.mapName = shortName;
    if (!LoadMap(shortName)) {
      engine::Log::Error("Map isn't init ", shortName);
      return false;
    }
  }
  // Needs the loaded map, whose type selects the settings row. Without a row or a path there is
  // simply no background.
  if (const LevelSettings* row = FirstSettings(); row && !row->pathBackground.empty())
    PlaceBackground(row->pathBackground);
  for (auto& mc : listMapControllers) {
    if (!mc) continue;
    // Must precede the three reads below, because it shifts the map and chooses the finish point.
    // With several maps the last one still alive sets the values.
    mc->InitController(this, false);
    lineStart = mc->GetStartLine();
    lineStartPoint = mc->GetStartPoint();
    lineFinish = mc->GetFinishLine();
  }
  return true;
}

void MapsManager::PlaceBackground(const std::string& path) {
  engine::GameObject* root = cameraRoot.Get();
  if (!root)
    if (auto* cam = engine::Camera::Main()) root = cam->GetGameObject();
  // As a child of the camera the background follows the view; with no camera root and no main
  // camera it is created without a parent.
  engine::Transform* parent = root ? &root->GetTransform() : nullptr;
  auto* bg = engine::Templates::Exists(path) ? engine::Templates::Instantiate(path, parent) : nullptr;
  if (!bg) {
    engine::Log::Warning("Bg isn't find ", path);
    return;
  }
  background = bg;
  // The background stands 30 in front of the camera, so the track passes in front of it.
  bg->GetTransform().SetLocalPosition({-26.8f, 1.76f, 30});
  bg->GetTransform().SetLocalScale({3.3f, 3.3f});
  if (auto* parallax = bg->GetComponent<ParallaxController>()) parallax->Init();
  else engine::Log::Warning("background ", path, " has no parallax controller");
}

std::vector<engine::Ref<ItemInteractionBase>> MapsManager::GetInteractionItems() const {
  if (auto* m = FirstMap()) return m->GetInteractionItems();
  return {};
}

// Restarts props only. The map is not initialised again, so the start joint shift is not applied
// twice.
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

// Skips maps that have been destroyed; null means none is left.
MapController* MapsManager::FirstMap() const {
  for (auto& mc : listMapControllers)
    if (mc) return mc.Get();
  return nullptr;
}

std::optional<MapType> MapsManager::LoadedMapType() const {
  if (auto* m = FirstMap()) return m->mapType;
  return std::nullopt;
}

// Null can mean either that no map is alive or that its type has no settings row.
const LevelSettings* MapsManager::FirstSettings() const {
  auto* m = FirstMap();
  return m ? levelSettingsDatabase.GetLevelSettingsAtID(m->mapType) : nullptr;
}

// The warning covers a missing map only; a map whose type has no row gives null silently. The
// returned pointer leads into the settings table and ends with its next Load.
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
