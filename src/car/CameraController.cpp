/*
 * Eases the camera towards a bound car once per frame and steers its z by the car's speed. Init
 * subscribes to the car's speed, finish and fuel events; the speed handler only stores the value,
 * and Follow turns it into a zoom target. The finish and fuel handlers clear isInit, which freezes
 * the camera where it stands. Unbind undoes the subscriptions before a new car is bound and on
 * destruction.
 */
#include "car/CameraController.h"

#include <algorithm>

#include "car/CarController.h"
#include "car/CarData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/render/Camera.h"

namespace {
constexpr std::string_view kCtx = "race camera";
}  // namespace

void CameraController::Configure(const engine::Json& v) {
  namespace J = engine::json;
  // An offset that is not exactly three elements long is ignored and the current one stays; an
  // element that is not a number counts as 0.
  if (auto* o = J::GetArray(v, "offset", kCtx); o && o->size() == 3) {
    auto f = [&](size_t i) { return static_cast<float>(J::AsDouble((*o)[i]).value_or(0)); };
    offset = {f(0), f(1), f(2)};
  }
  minZoom = J::GetFloat(v, "minZoom", minZoom, kCtx);
  maxZoom = J::GetFloat(v, "maxZoom", maxZoom, kCtx);
  zoom = J::GetFloat(v, "zoom", zoom, kCtx);
  if (v.contains("curveCameraZoom")) curveCameraZoom = CarCurve::FromJson(v["curveCameraZoom"]);
}

void CameraController::Awake() { cam = GetGameObject()->GetComponent<engine::Camera>(); }

void CameraController::Init(CarController* car) {
  // Dropping the old subscriptions first keeps a second Init from having each handler called
  // twice.
  Unbind();
  carController = car;
  if (!car) return;
  targetFollow = car->GetGameObject();
  previousTargetPosition = car->GetTransform().Position();
  if (car->carData)
    car->carData->speed.onChangeCorrent.Add(engine::Action<float, float>::Bind(this, &CameraController::OnSpeedChange));
  car->onCarFinished.Add(engine::Action<>::Bind(this, &CameraController::OnMoveStop));
  car->onUserFuelEnd.Add(engine::Action<>::Bind(this, &CameraController::OnMoveStop));
  isInit = true;
}

void CameraController::Unbind() {
  if (auto* car = carController.Get()) {
    if (car->carData)
      car->carData->speed.onChangeCorrent.Remove(
          engine::Action<float, float>::Bind(this, &CameraController::OnSpeedChange));
    car->onCarFinished.Remove(engine::Action<>::Bind(this, &CameraController::OnMoveStop));
    car->onUserFuelEnd.Remove(engine::Action<>::Bind(this, &CameraController::OnMoveStop));
  }
  carController.Reset();
}

void CameraController::OnDestroy() { Unbind(); }

void CameraController::SetBgColor(engine::Color color) {
  if (cam) cam->SetBackgroundColor(color);
}

float CameraController::GetZoom(float speed) const {
  return (maxZoom - minZoom) * curveCameraZoom.Evaluate(speed) / 100.f;
}

void CameraController::OnSpeedChange(float, float after) { spd = after; }

void CameraController::OnMoveStop() { isInit = false; }

void CameraController::LateUpdate() { Follow(engine::Time::DeltaTime()); }

void CameraController::Follow(float dt) {
  if (!isInit || !targetFollow) return;
  engine::Transform& t = GetTransform();
  const engine::Vector3 target = targetFollow->GetTransform().Position();
  const engine::Vector3 here = t.Position();
  // The factor is capped at 1, so a frame longer than 1/7 s lands on the target instead of passing
  // it.
  const float x = engine::Mathf::Lerp(here.x, target.x + offset.x, std::min(dt * 7.f, 1.f));
  const float y = engine::Mathf::Lerp(here.y, target.y + offset.y, std::min(dt * coeffYSpeed, 1.f));
  t.SetPosition({x, y, offset.z});
  // Downward moves are followed faster than upward ones.
  coeffYSpeed = y < lastYPos ? 3.5f : 1.5f;
  lastYPos = y;

  // The clamp expects minZoom to be the larger number, as with negative z. With minZoom -10,
  // maxZoom -14 and a curve value of 50, GetZoom gives -2 and the target is -12.
  zoom = std::min(std::max(minZoom + GetZoom(spd), maxZoom), minZoom);
  float a = (offset.z - zoom) * dt;
  // A step that would leave the range is dropped whole, not shortened, so x and z keep changing in
  // proportion. From z -10 to target -12 with dt 0.02, a is 0.04: z becomes -10.04 and x grows by
  // 0.02. The new offset shows in the next frame, since the position is already set.
  if (offset.z - a < maxZoom || offset.z - a > minZoom) a = 0;
  offset.z -= a;
  offset.x += a * 0.5f;

  const engine::Vector2 now{x, y};
  if (now == lastPos) {
    lastPos = now;
    return;
  }
  // Old minus new: a camera moving right sends a negative x.
  sendDelta = lastPos - now;
  if (!actionCameraMove.Empty()) actionCameraMove.Invoke(sendDelta);
  lastPos = now;
}
