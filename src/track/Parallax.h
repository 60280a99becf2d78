#pragma once
// The background of a map type, hung under the race camera: its parallax controller gives the
// camera the map type's sky colour and connects each layer to the camera's move event. A layer
// shifts by a share of the camera's displacement and leap-frogs its two tiles, so far layers
// move slower on screen than the track.
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Gameplay {

/// What a background asks of the race camera it hangs under.
class IParallaxCamera {
 public:
  virtual ~IParallaxCamera() = default;
  /// The colour behind everything the camera shows.
  virtual void SetBgColor(engine::Color color) = 0;
  /// Raised after each frame in which the camera moved, with its last position less its new one.
  engine::Event<engine::Vector2> actionCameraMove;
};

}  // namespace Gameplay

class ParallaxLayer : public engine::Component {
 public:
  /// {"parallaxFactorX", "parallaxFactorY", "trTiles": ["path", "path"], "minLimit", "maxLimit"}
  void Configure(const engine::Json& values) override;

  float parallaxFactorX = 0, parallaxFactorY = 0;
  std::vector<engine::Ref<engine::GameObject>> trTiles;
  int idTile = -1;
  float minLimit = -30, maxLimit = 30;
  int coeffIteration = 1;

  /// Follows the camera's move event.
  void Init(Gameplay::IParallaxCamera* camera);
  /// Shifts by the share of delta and moves at most one tile on.
  void Move(engine::Vector2 delta);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PlaceTile(float x);
  std::vector<std::string> tilePaths_;
  Gameplay::IParallaxCamera* cam_ = nullptr;
  engine::Ref<engine::Component> camAlive_;
};

class ParallaxController : public engine::Component {
 public:
  /// {"bgCameraColor", "listParallaxLayers": ["path", ...]} (paths below the background's root)
  void Configure(const engine::Json& values) override;

  engine::Color bgCameraColor{0.55f, 0.75f, 0.95f, 1};
  std::vector<engine::Ref<ParallaxLayer>> listParallaxLayers;

  /// Called once the background hangs under the camera: the seasonal tint, the sky colour and
  /// the layers' connection to the camera.
  void Init();

 protected:
  void Awake() override;

 private:
  std::vector<std::string> layerPaths_;
};
