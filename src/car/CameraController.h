#pragma once
// The race camera: once bound to a car it follows it smoothly, moves out along z as the car
// gets faster (looking further ahead as it does) and, after each move, raises its displacement
// for the background's parallax layers. The camera stands at negative z looking along +z.
#include "core/CarCurve.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "track/Parallax.h"

class CarController;
namespace engine {
class Camera;
}

class CameraController : public engine::Component, public Gameplay::IParallaxCamera {
 public:
  /// {"offset": [x, y, z], "minZoom", "maxZoom", "zoom", "curveCameraZoom": [[speed, percent], ...]}
  void Configure(const engine::Json& values) override;

  engine::Ref<engine::GameObject> targetFollow;
  /// x and y added to the car's position; z is the camera's own z, changed by the zoom.
  engine::Vector3 offset{0, 0, -10};
  engine::Vector3 previousTargetPosition;
  engine::Vector2 lastPos, sendDelta;
  engine::Ref<engine::Camera> cam;
  engine::Ref<CarController> carController;
  /// Speed (km/h) to zoom percentage (0 to 100).
  CarCurve curveCameraZoom;
  /// The z offsets for zoom percentages 0 and 100; z stays between maxZoom and minZoom.
  float minZoom = 4.34f, maxZoom = 7;
  float zoom = 9;
  float spd = 0;
  float lastYPos = 0;
  float coeffYSpeed = 1;
  bool isInit = false;

  /// Follows a car until it finishes or its fuel ends.
  void Init(CarController* car);
  void SetBgColor(engine::Color color) override;
  /// (maxZoom - minZoom) x the curve's percentage at speed / 100.
  float GetZoom(float speed) const;
  void OnSpeedChange(float before, float after);
  void OnMoveStop();
  /// One frame of following (LateUpdate calls it with the frame time).
  void Follow(float dt);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Unbind();
};
