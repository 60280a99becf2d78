#include "race/hud/DashboardNeedles.h"

#include <cmath>

#include "core/Logger.h"
#include "core/WidgetFind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"

namespace {
constexpr std::string_view kCtx = "dashboard needle";

/// The object at path below owner, or owner's own object for an empty path.
engine::GameObject* PartOrSelf(const engine::Component& owner, const std::string& path) {
  if (path.empty()) return owner.GetGameObject();
  auto* g = Menu::FindObject(owner, path);
  if (!g) Logger::LogWarning("The dashboard's dial has no ", path);
  return g;
}

void Turn(engine::GameObject* g, float degrees) {
  if (g) g->GetTransform().SetLocalRotation(degrees);
}

CarCurve CurveAt(const engine::json::Reader& r, std::string_view key) {
  const engine::Json* j = r.Find(key);
  return j ? CarCurve::FromJson(*j) : CarCurve();
}
}  // namespace

// ---------------------------------------------------------------- needle

void RPMRotateUi::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, kCtx);
  r.Read("image", imagePath_).Read("startFinishDegreeRotation", startFinishDegreeRotation);
}

void RPMRotateUi::Awake() { image = PartOrSelf(*this, imagePath_); }

void RPMRotateUi::Init() {
  deltaDegree = startFinishDegreeRotation.y - startFinishDegreeRotation.x;
  SetValue(0);
}

void RPMRotateUi::SetValue(float v) {
  // A value that is not a number leaves the needle where it stands rather than spinning it.
  if (!std::isfinite(v)) return;
  currDegree = startFinishDegreeRotation.x + deltaDegree * v;
  Turn(image.Get(), currDegree);
}

// ---------------------------------------------------------------- start-boost decoration

void RPMBoostAnimation::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, kCtx);
  markerPaths_.clear();
  r.Read("markers", markerPaths_).Read("arrowShadow", arrowShadowPath_).Read("arrowShadowImage", arrowShadowImagePath_);
  markersCurveAnim = CurveAt(r, "markersCurveAnim");
  shadowCurveAnim = CurveAt(r, "shadowCurveAnim");
}

void RPMBoostAnimation::Awake() {
  markers.clear();
  for (const auto& p : markerPaths_) markers.emplace_back(PartOrSelf(*this, p));
  if (!arrowShadowPath_.empty()) arrowShadow = PartOrSelf(*this, arrowShadowPath_);
  if (auto* g = arrowShadowImagePath_.empty() ? nullptr : PartOrSelf(*this, arrowShadowImagePath_))
    arrowShadowImage = g->GetComponent<engine::Image>();
}

void RPMBoostAnimation::ShowMarkersAndZone(bool show) {
  for (auto& m : markers)
    if (m) m->SetActive(show);
  if (greenZone) greenZone->GetGameObject()->SetActive(show);
}

void RPMBoostAnimation::Init(float min, float max, float zoneStart, float zoneEnd, engine::Image* zone) {
  posMin = min;
  posMax = max;
  startPosZone = zoneStart;
  endPosZone = zoneEnd;
  greenZone = zone;
  ShowMarkersAndZone(false);
  SetMarkerPos(startPosZone);
  SetMarkerPos(endPosZone);
}

void RPMBoostAnimation::SetMarkerPos(float rotation) {
  if (markerSetIterator < markers.size()) Turn(markers[markerSetIterator].Get(), rotation);
  ++markerSetIterator;
}

float RPMBoostAnimation::MarkerAngle(size_t index) const {
  return index < markers.size() && markers[index] ? markers[index]->GetTransform().LocalRotation() : 0.f;
}

void RPMBoostAnimation::StartAnimate() {
  animTimer = 0;
  shadowAnimTimer = 0;
  isActivate = true;
  ShowMarkersAndZone(true);
}

void RPMBoostAnimation::SetShadowPos(float angle, int mode) {
  Turn(arrowShadow.Get(), angle);
  animTimer = 0;
  shadowAnimTimer = 0;
  isShadowActivate = true;
  if (arrowShadow) arrowShadow->SetActive(true);
  if (arrowShadowImage) arrowShadowImage->GetGameObject()->SetActive(true);
  switch (mode) {
    case 2: shadowColorDef = {1.f, 235.f / 255.f, 4.f / 255.f, 1.f}; break;
    case 1: shadowColorDef = {0.f, 1.f, 0.f, 1.f}; break;
    case 0: shadowColorDef = {0.5f, 0.5f, 0.5f, 1.f}; break;
    default: break;  // an unknown verdict keeps the last colour
  }
  if (arrowShadowImage) arrowShadowImage->SetColor(shadowColorDef);
  ShowMarkersAndZone(false);
}

void RPMBoostAnimation::Update() {
  if (!isActivate) return;
  const float dt = engine::Time::DeltaTime();
  animTimer += dt;
  shadowAnimTimer += dt * 0.2f;
  const float k = markersCurveAnim.Evaluate(animTimer);
  if (!markers.empty()) Turn(markers[0].Get(), posMin + (startPosZone - posMin) * k);
  if (markers.size() > 1) Turn(markers[1].Get(), endPosZone + (posMax - endPosZone) * (1 - k));
  if (!isShadowActivate) return;
  engine::Color c = shadowColorDef;
  c.a = 1 - shadowCurveAnim.Evaluate(shadowAnimTimer);
  if (arrowShadowImage) arrowShadowImage->SetColor(c);
  if (c.a == 0) {
    isActivate = false;
    isShadowActivate = false;
  }
}

// ---------------------------------------------------------------- fuel needle (unused)

void FuelRotateUi::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, kCtx);
  r.Read("image", imagePath_);
  const engine::Vector2 range = r.Vec2("startFinishDegreeRotation", {});
  startDegree = static_cast<int>(range.x);
  endDegree = static_cast<int>(range.y);
}

void FuelRotateUi::Awake() { image = PartOrSelf(*this, imagePath_); }

void FuelRotateUi::Init(float max) {
  maxParams = max;
  deltaDegree = endDegree - startDegree;
  SetValue(0);
}

void FuelRotateUi::SetValue(float v) {
  // Without a maximum the needle stands at its start rather than at NaN degrees.
  const float share = maxParams != 0 && std::isfinite(v) ? v / maxParams : 0.f;
  const float degrees = -(share * static_cast<float>(deltaDegree) + static_cast<float>(startDegree));
  Turn(image.Get(), degrees);
  lastDegree = static_cast<int>(degrees);
}
