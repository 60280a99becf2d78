/*
 * Converts between world units and screen pixels and keeps the list of enabled cameras from which
 * Main picks one. PixelsPerUnit holds the whole projection: the point conversions and ViewRect
 * take their scale from it and add only the camera's position and half the screen. A scale of 0
 * marks a depth in front of the near clip, so code that divides by the scale must test it first.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/platform/Application.h"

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
  orthographic_ = r.Bool("orthographic", orthographic_);
  SetFieldOfView(r.Float("fieldOfView", fieldOfView_));
  // The lower limit keeps the distance that PixelsPerUnit divides by above zero.
  nearClip_ = std::max(1e-3f, r.Float("nearClip", nearClip_));
  background_ = r.Colour("backgroundColor", background_);
  depth_ = r.Float("depth", depth_);
}

void Camera::OnEnable() { Cameras().emplace_back(this); }
void Camera::OnDisable() {
  // References whose camera is gone are dropped in the same pass.
  std::erase_if(Cameras(), [&](const Ref<Camera>& r) { return !r || r.Get() == this; });
}

Camera* Camera::Main() {
  Camera* best = nullptr;
  for (auto& r : Cameras()) {
    Camera* c = r.Get();
    // Strictly greater, so the earlier list entry wins a tie; the list is in order of enabling.
    if (c && c->IsActiveAndEnabled() && (!best || c->depth_ > best->depth_)) best = c;
  }
  return best;
}

// At 0 degrees the tangent in PixelsPerUnit would be 0, and towards 180 it grows without bound.
void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.f, 179.f); }

float Camera::PixelsPerUnit(float z) const {
  const float height = static_cast<float>(Screen::Height());
  // With size 5 and a screen 720 pixels high: 720 / 10 = 72 pixels per unit.
  if (orthographic_) return height / (2 * orthographicSize_);
  float distance = z - GetTransform().Position().z;
  if (distance < nearClip_) return 0;
  // With 90 degrees, distance 10 and 720 pixels: 720 / (2 * 10 * 1) = 36.
  return height / (2 * distance * std::tan(fieldOfView_ * Mathf::Deg2Rad / 2));
}

Vector2 Camera::WorldToScreenPoint(Vector2 w, float z) const {
  Vector3 p = GetTransform().Position();
  float k = PixelsPerUnit(z);
  return {(w.x - p.x) * k + Screen::Width() / 2.f, (w.y - p.y) * k + Screen::Height() / 2.f};
}

Vector2 Camera::ScreenToWorldPoint(Vector2 s, float z) const {
  Vector3 p = GetTransform().Position();
  float k = PixelsPerUnit(z);
  // No inverse exists here, so the camera's own position is returned.
  if (k <= 0) return p.XY();
  return {(s.x - Screen::Width() / 2.f) / k + p.x, (s.y - Screen::Height() / 2.f) / k + p.y};
}

Rect Camera::ViewRect(float z) const {
  Vector3 p = GetTransform().Position();
  float k = PixelsPerUnit(z);
  if (k <= 0) return {p.x, p.y, 0, 0};
  float h = static_cast<float>(Screen::Height()) / k, w = static_cast<float>(Screen::Width()) / k;
  return {p.x - w / 2, p.y - h / 2, w, h};
}

}  // namespace engine
