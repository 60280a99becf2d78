#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/io/JsonAccess.h"
#include "engine/core/Json.h"

namespace engine {
namespace {
std::vector<Ref<Camera>>& Cameras() {
  static std::vector<Ref<Camera>> list;
  return list;
}
}  // namespace

void Camera::Configure(const Json& v) {
  const json::Reader r(v, "Camera");
  SetOrthographicSize(r.Float("orthographicSize", orthographicSize_));
  background_ = r.Colour("backgroundColor", background_);
  depth_ = r.Float("depth", depth_);
}

void Camera::OnEnable() { Cameras().emplace_back(this); }
void Camera::OnDisable() {
  std::erase_if(Cameras(), [&](const Ref<Camera>& r) { return !r || r.Get() == this; });
}

Camera* Camera::Main() {
  Camera* best = nullptr;
  for (auto& r : Cameras()) {
    Camera* c = r.Get();
    if (c && c->IsActiveAndEnabled() && (!best || c->depth_ > best->depth_)) best = c;
  }
  return best;
}

float Camera::PixelsPerUnit() const { return static_cast<float>(Screen::Height()) / (2 * orthographicSize_); }

Vector2 Camera::WorldToScreenPoint(Vector2 w) const {
  Vector3 p = GetTransform().Position();
  float k = PixelsPerUnit();
  return {(w.x - p.x) * k + Screen::Width() / 2.f, (w.y - p.y) * k + Screen::Height() / 2.f};
}

Vector2 Camera::ScreenToWorldPoint(Vector2 s) const {
  Vector3 p = GetTransform().Position();
  float k = PixelsPerUnit();
  return {(s.x - Screen::Width() / 2.f) / k + p.x, (s.y - Screen::Height() / 2.f) / k + p.y};
}

Rect Camera::ViewRect() const {
  Vector3 p = GetTransform().Position();
  float h = orthographicSize_ * 2, w = h * static_cast<float>(Screen::Width()) / static_cast<float>(std::max(1, Screen::Height()));
  return {p.x - w / 2, p.y - h / 2, w, h};
}

}  // namespace engine
