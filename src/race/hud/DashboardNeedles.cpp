/*
 * Shows dashboard readings by turning scene objects; every angle set here goes through Turn, which
 * skips a missing object. Init has to come before the values, because it supplies the angles or
 * the span that later calls scale. The start-boost part runs in two phases: StartAnimate shows the
 * markers and lets Update move them, then SetShadowPos hides them and the same Update fades the
 * shadow. Both phases depend on isActivate, which the end of the fade clears.
 */
#include "race/hud/DashboardNeedles.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"

namespace {
constexpr std::string_view kCtx = "dashboard needle";

void Turn(engine::GameObject* g, float degrees) {
  if (g) g->GetTransform().SetLocalRotation(degrees);
}

// A missing key yields a default-built curve, so configuring again without the key drops the
// earlier curve.
CarCurve CurveAt(const engine::json::Reader& r, std::string_view key) {
  const engine::Json* j = r.Find(key);
  return j ? CarCurve::FromJson(*j) : CarCurve();
}
}  // namespace

// ---------------------------------------------------------------- needle

// The needle turns its own object unless the template names another.
const Menu::WidgetTable RPMRotateUi::kWidgets{std::string(kCtx), {{"image", &RPMRotateUi::image, "."}}};

void RPMRotateUi::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, kCtx);
  r.Read("startFinishDegreeRotation", startFinishDegreeRotation);
  widgets_.Read(v);
}

void RPMRotateUi::Awake() { widgets_.Resolve(*this); }

void RPMRotateUi::Init() {
  // Taken once from the configured angles, so Init must follow Configure. Angles 120 and -120 give
  // a span of -240.
  deltaDegree = startFinishDegreeRotation.y - startFinishDegreeRotation.x;
  SetValue(0);
}

void RPMRotateUi::SetValue(float v) {
  // A value that is not a number leaves the needle where it stands rather than spinning it.
  if (!std::isfinite(v)) return;
  // The value is not clamped, so 1.1 goes past the end angle. With start 120 and span -240, 0.25
  // gives 120 - 60 = 60 degrees.
  currDegree = startFinishDegreeRotation.x + deltaDegree * v;
  Turn(image.Get(), currDegree);
}

// ---------------------------------------------------------------- start-boost decoration

void RPMBoostAnimation::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, kCtx);
  widgets_.Read(v);
  markersCurveAnim = CurveAt(r, "markersCurveAnim");
  shadowCurveAnim = CurveAt(r, "shadowCurveAnim");
}

// A marker that is not found keeps its place, so the markers stay in their authored order.
const Menu::WidgetTable RPMBoostAnimation::kWidgets{
    std::string(kCtx),
    {
        {"markers", &RPMBoostAnimation::markers, "", Menu::WidgetFlags::KeepSlots},
        {"arrowShadow", &RPMBoostAnimation::arrowShadow},
        {"arrowShadowImage", &RPMBoostAnimation::arrowShadowImage},
    }};

void RPMBoostAnimation::Awake() { widgets_.Resolve(*this); }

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
  // Stored before the hiding call, so that the zone is hidden along with the markers.
  greenZone = zone;
  ShowMarkersAndZone(false);
  // These two calls count on markerSetIterator being 0: marker 0 then takes the zone's start and
  // marker 1 its end.
  SetMarkerPos(startPosZone);
  SetMarkerPos(endPosZone);
}

void RPMBoostAnimation::SetMarkerPos(float rotation) {
  if (markerSetIterator < markers.size()) Turn(markers[markerSetIterator].Get(), rotation);
  // A missing marker still uses up its turn, so the next angle goes to the next slot.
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
  // The fade also needs an earlier StartAnimate, as Update returns at once while isActivate is
  // false.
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
  // The fade clock runs at a fifth of the frame time: 5 s move the shadow curve's input by 1.
  shadowAnimTimer += dt * 0.2f;
  const float k = markersCurveAnim.Evaluate(animTimer);
  // As k goes from 0 to 1, marker 0 travels from posMin and marker 1 from posMax to the zone's
  // edges. With a dial of 0 to 100 and a zone of 60 to 80, k = 0.5 puts them at 30 and 90.
  if (!markers.empty()) Turn(markers[0].Get(), posMin + (startPosZone - posMin) * k);
  if (markers.size() > 1) Turn(markers[1].Get(), endPosZone + (posMax - endPosZone) * (1 - k));
  if (!isShadowActivate) return;
  // Fading a copy leaves shadowColorDef with its full alpha for the next frame.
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
  widgets_.Read(v);
  const engine::Vector2 range = r.Vec2("startFinishDegreeRotation", {});
  startDegree = static_cast<int>(range.x);
  endDegree = static_cast<int>(range.y);
}

const Menu::WidgetTable FuelRotateUi::kWidgets{std::string(kCtx), {{"image", &FuelRotateUi::image, "."}}};

void FuelRotateUi::Awake() { widgets_.Resolve(*this); }

void FuelRotateUi::Init(float max) {
  maxParams = max;
  deltaDegree = endDegree - startDegree;
  SetValue(0);
}

void FuelRotateUi::SetValue(float v) {
  // Without a maximum the needle stands at its start rather than at NaN degrees.
  const float share = maxParams != 0 && std::isfinite(v) ? v / maxParams : 0.f;
  // With 30 to 150 degrees and a maximum of 10, a value of 5 gives -(0.5 * 120 + 30) = -90.
  const float degrees = -(share * static_cast<float>(deltaDegree) + static_cast<float>(startDegree));
  Turn(image.Get(), degrees);
  lastDegree = static_cast<int>(degrees);
}
