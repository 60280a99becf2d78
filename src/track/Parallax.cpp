/*
 * Moves background layers against the camera and shifts their tiles along as the layers drift.
 * Configure only stores paths; Awake turns them into object references, so it has to run after
 * Configure. The controller's Init then looks for the camera on its parent, so the background must
 * already hang there, and passes it to each layer. From then on the camera's move event drives
 * Move directly, without the controller.
 */
#include "track/Parallax.h"

#include "core/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/render/Drawable.h"
#include "track/TrackAssets.h"

namespace {
constexpr std::string_view kCtx = "parallax";
// How far a layer travels between two tile moves, and where the moved tile goes.
constexpr float kLimitStep = 30;
constexpr float kTileStepForward = 30.7f;
constexpr float kTileStepBack = 30.5f;
}  // namespace

// --- ParallaxLayer

void ParallaxLayer::Configure(const engine::Json& v) {
  namespace J = engine::json;
  parallaxFactorX = J::GetFloat(v, "parallaxFactorX", parallaxFactorX, kCtx);
  parallaxFactorY = J::GetFloat(v, "parallaxFactorY", parallaxFactorY, kCtx);
  minLimit = J::GetFloat(v, "minLimit", minLimit, kCtx);
  maxLimit = J::GetFloat(v, "maxLimit", maxLimit, kCtx);
  tilePaths_ = Gameplay::StringList(v, "trTiles", kCtx);
}

void ParallaxLayer::Awake() {
  trTiles.clear();
  for (auto& p : tilePaths_) {
    auto* t = GetTransform().Find(p);
    if (!t) engine::Log::Warning("parallax layer ", GetGameObject()->Name(), " has no tile ", p);
    // A tile that was not found keeps its slot as null, so idTile still matches the order of the
    // configured paths; PlaceTile skips it.
    trTiles.emplace_back(t ? t->GetGameObject() : nullptr);
  }
}

void ParallaxLayer::Init(Gameplay::IParallaxCamera* camera) {
  // A second Init first drops the old subscription, or each camera move would shift the layer
  // twice. camAlive_ guards the raw cam_ pointer, which may outlive the camera.
  if (cam_ && camAlive_)
    cam_->actionCameraMove.Remove(engine::Action<engine::Vector2>::Bind(this, &ParallaxLayer::Move));
  cam_ = camera;
  camAlive_ = dynamic_cast<engine::Component*>(camera);
  if (cam_) cam_->actionCameraMove.Add(engine::Action<engine::Vector2>::Bind(this, &ParallaxLayer::Move));
}

void ParallaxLayer::OnDestroy() {
  // The event must not keep a binding to a destroyed layer.
  if (cam_ && camAlive_)
    cam_->actionCameraMove.Remove(engine::Action<engine::Vector2>::Bind(this, &ParallaxLayer::Move));
  cam_ = nullptr;
}

void ParallaxLayer::PlaceTile(float x) {
  // idTile is -1 until the first limit is crossed.
  if (idTile < 0 || idTile >= static_cast<int>(trTiles.size()) || !trTiles[static_cast<size_t>(idTile)]) return;
  engine::Transform& t = trTiles[static_cast<size_t>(idTile)]->GetTransform();
  engine::Vector3 p = t.LocalPosition();
  t.SetLocalPosition({x, p.y, p.z});
}

void ParallaxLayer::Move(engine::Vector2 delta) {
  engine::Transform& t = GetTransform();
  engine::Vector3 p = t.LocalPosition();
  p.x += delta.x * parallaxFactorX;
  p.y += delta.y * parallaxFactorY;
  t.SetLocalPosition(p);
  // The layer drifts to negative x as the camera moves right. With the defaults, passing -30
  // selects tile 0, moves the limits to -60 and 0, raises coeffIteration to 2 and puts the tile at
  // 2 * 30.7 = 61.4. One call takes one step, so a larger jump is caught up over later moves.
  if (p.x < minLimit) {
    idTile = idTile + 1 == 2 ? 0 : idTile + 1;
    minLimit -= kLimitStep;
    maxLimit -= kLimitStep;
    ++coeffIteration;
    PlaceTile(static_cast<float>(coeffIteration) * kTileStepForward);
  } else if (p.x > maxLimit) {
    idTile = std::max(idTile - 1, 0);
    minLimit += kLimitStep;
    maxLimit += kLimitStep;
    --coeffIteration;
    PlaceTile(static_cast<float>(coeffIteration) * kTileStepBack);
  }
}

// --- ParallaxController

void ParallaxController::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "ParallaxController");
  bgCameraColor = r.Colour("bgCameraColor", bgCameraColor);
  layerPaths_ = Gameplay::StringList(v, "listParallaxLayers", kCtx);
}

void ParallaxController::Awake() {
  listParallaxLayers.clear();
  for (auto& p : layerPaths_) {
    auto* t = GetTransform().Find(p);
    auto* layer = t ? t->GetGameObject()->GetComponent<ParallaxLayer>() : nullptr;
    if (!layer) engine::Log::Warning("background ", GetGameObject()->Name(), " has no parallax layer ", p);
    else listParallaxLayers.emplace_back(layer);
  }
}

void ParallaxController::Init() {
  // Any stored value but 1 replaces the drawables' authored colours with white; this happens even
  // if no camera is found below.
  if (engine::Prefs::GetInt(kHalloweenEnableKey, 1) != 1)
    for (auto* d : GetGameObject()->GetComponentsInChildren<engine::WorldDrawable>())
      d->SetColor(engine::Color::White());
  Gameplay::IParallaxCamera* camera = nullptr;
  if (auto* parent = GetTransform().Parent())
    for (auto& c : parent->GetGameObject()->Components())
      if ((camera = dynamic_cast<Gameplay::IParallaxCamera*>(c.get()))) break;
  if (!camera) {
    engine::Log::Warning("Parallax controller is not found in camera");
    return;
  }
  camera->SetBgColor(bgCameraColor);
  for (auto& layer : listParallaxLayers)
    if (layer) layer->Init(camera);
}
