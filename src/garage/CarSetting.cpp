/*
 * Turns a car's JSON asset into a CarSetting and works out its tunable values from upgrade
 * progress. LoadAsset fetches the document, lays a variant over its base, passes the result to
 * FromJson and caches the object by name. SetMode then hands the progress, or the separate test
 * factors, to the motor and wheels; before that call the progress is 0. Getters compute base +
 * range * factor on each read, some passing the factor through a curve first. Callers asking for
 * the same name share one object, so a SetMode on it shows for all of them.
 */
#include "garage/CarSetting.h"

#include <cmath>
#include <map>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"

namespace {
constexpr std::string_view kCtx = "car settings";

// Takes [base, range] or a bare number, which gets range 0 and so ignores progress: [100, 20] at
// factor 0.5 gives 110, while 100 stays 100. An absent key gives the default pair without a log
// line.
engine::Vector2 Pair(const engine::Json& j, std::string_view key) {
  if (!j.is_object() || !j.contains(key)) return {};
  const auto& v = j[std::string(key)];
  if (v.is_array() && v.size() == 2) {
    auto a = engine::json::AsDouble(v[0]);
    auto b = engine::json::AsDouble(v[1]);
    if (a && b) return {static_cast<float>(*a), static_cast<float>(*b)};
  }
  if (auto a = engine::json::AsDouble(v)) return {static_cast<float>(*a), 0};
  engine::Log::Warning("car settings: ", key, " is not a pair (base, range)");
  return {};
}
CarCurve Curve(const engine::Json& j, std::string_view key) {
  if (!j.is_object() || !j.contains(key)) return {};
  return CarCurve::FromJson(j[std::string(key)]);
}
float F(const engine::Json& j, std::string_view key, float def) { return engine::json::GetFloat(j, key, def, kCtx); }
}  // namespace

// Stores factors, not results: a force pair of (200, 100) reads 250 after a force factor of 0.5.
void MotorStep::SetProgress(float forse, float rpm, float speed, float frictionLeft, float frictionRight) {
  m_progressForse = forse;
  m_progressRpm = rpm;
  m_progressSpeed = speed;
  m_progressmFrictionLeft = frictionLeft;
  m_progressFrictionRight = frictionRight;
}

MotorStep MotorStep::FromJson(const engine::Json& j) {
  MotorStep s;
  s.m_forse = Pair(j, "m_forse");
  s.m_maxRpm = Pair(j, "m_maxRpm");
  s.m_maxSpeed = Pair(j, "m_maxSpeed");
  s.m_frictionLeft = Pair(j, "m_frictionLeft");
  s.m_frictionRight = Pair(j, "m_frictionRight");
  return s;
}

// Returns the chosen dial maximum cut to a whole number, not a flag. With the switch at 0.5 and
// maxima (200, 300), progress 0.4 gives 200 and 0.5 gives 300.
int MotorCar::_speedometerIsTwo() const {
  float v = m_speedometerIsTwo > m_speedometerIsTwoProgress ? m_speedometerValueMax.x : m_speedometerValueMax.y;
  return static_cast<int>(std::trunc(v));
}

// The speedometer switch follows progress in both modes; testing replaces only the five factors
// given to the steps.
void MotorCar::SetMode(bool isCarTesting, float progress) {
  m_speedometerIsTwoProgress = progress;
  float f = isCarTesting ? m_forseTM : progress;
  float r = isCarTesting ? m_rpmTM : progress;
  float s = isCarTesting ? m_speedTM : progress;
  float fl = isCarTesting ? m_progressmFrictionLeftTM : progress;
  float fr = isCarTesting ? m_progressmFrictionRightTM : progress;
  for (auto& step : ml_motorStart) step.SetProgress(f, r, s, fl, fr);
  for (auto& step : ml_motorDriver) step.SetProgress(f, r, s, fl, fr);
}

void WheelSetting::SetMode(bool isCarTesting, float progress) {
  _frequencyTM = isCarTesting ? m_frequencyTM : progress;
  _dampingRatioTM = isCarTesting ? m_dampingRatioTM : progress;
}

// This object's own getters pick their factor through TestOr at each read, but the motor steps and
// wheels keep copies. Progress therefore has to change through this call, as writing m_progress
// alone would leave those copies stale.
void CarSetting::SetMode(bool isCarTesting, float progress) {
  m_isCarTesting = isCarTesting;
  m_progress = progress;
  m_motorCar.SetMode(isCarTesting, progress);
  m_wheelLeft.SetMode(isCarTesting, progress);
  m_wheelRight.SetMode(isCarTesting, progress);
}

// The curve reshapes the factor before the range is applied: pair (100, 50) with a curve result of
// 0.4 gives 120.
float CarSetting::_bodyRotationInAir() const {
  return bodyRotationInAir.x + bodyRotationInAir.y * mac_rotationInAir.Evaluate(TestOr(m_rotationInAir_TM));
}
float CarSetting::_fuel() const { return m_fuel.x + m_fuel.y * TestOr(m_fuelTM); }
float CarSetting::_centerMassX() const {
  return m_centerMassX.x + m_centerMassX.y * mac_centerMassX.Evaluate(TestOr(m_centerMassX_TM));
}
float CarSetting::_centerMassY() const {
  return m_centerMassY.x + m_centerMassY.y * mac_centerMassY.Evaluate(TestOr(m_centerMassY_TM));
}
float CarSetting::_maxAngularVelocity() const {
  return maxAngularVelocity.x + maxAngularVelocity.y * mac_maxAngularVelocity.Evaluate(TestOr(m_maxAngularVelocity_TM));
}

std::optional<CarParameterValue> CarSetting::GetPartParameterValue(int n) const {
  const auto& gears = m_motorCar.ml_motorDriver;
  // With five gears this picks index 3. Fewer than two give null, and the bar then ends at the
  // nullopt below.
  auto secondToLast = [&]() -> const MotorStep* { return gears.size() >= 2 ? &gears[gears.size() - 2] : nullptr; };
  switch (n) {
    case 1:
      if (auto* g = secondToLast()) return CarParameterValue{g->_speedMin(), g->_speedUpgradeMax()};
      break;
    case 2:
      if (!gears.empty()) return CarParameterValue{gears[0]._forseMin(), gears[0]._forseUpgradeMax()};
      break;
    case 3:
      if (auto* g = secondToLast()) return CarParameterValue{g->_maxRpmMin() / 10, g->_maxRpmUpgradeMax() / 10};
      break;
    case 4:
      if (auto* g = secondToLast()) {
        // A left base of exactly 0 switches the bar to the right friction. Either way the values
        // are scaled by 100, so base 0.5 with range 0.25 shows 50 to 75.
        if (g->_frictionLeftMin() == 0)
          return CarParameterValue{g->_frictionRightMin() * 100, g->_frictionRightUpgradeMax() * 100};
        return CarParameterValue{g->_frictionLeftMin() * 100, g->_frictionLeftUpgradeMax() * 100};
      }
      break;
    case 5:
      return CarParameterValue{m_fuel.x, m_fuel.x + m_fuel.y};
    case 6: {
      // Bars 1 to 5 span base to base + range whatever the progress; this one starts from the
      // current value, so it moves with SetMode. A value of 500 gives 0.5 to 0.9.
      float v = _bodyRotationInAir();
      return CarParameterValue{v / 1000, (v + v * 0.8f) / 1000};
    }
    default:
      break;
  }
  return std::nullopt;
}

std::shared_ptr<CarSetting> CarSetting::FromJson(const engine::Json& j, std::string name) {
  auto s = std::make_shared<CarSetting>();
  s->name = std::move(name);
  if (!j.is_object()) {
    engine::Log::Error("car settings ", s->name, " is not an object; using defaults");
    return s;
  }
  s->m_id = engine::json::GetInt(j, "m_id", 0, kCtx);
  // The fallbacks here repeat the member initialisers in the header, so a missing key and an
  // untouched object agree; change both together.
  s->m_bodyGravity = F(j, "m_bodyGravity", 1);
  s->m_bodyMass = F(j, "m_bodyMass", 1);
  s->m_tahometrGreenStart = F(j, "m_tahometrGreenStart", 0.6f);
  s->m_tahometrGreenEnd = F(j, "m_tahometrGreenEnd", 0.8f);
  s->m_tahometerTimeToMaxFillUp = F(j, "m_tahometerTimeToMaxFillUp", 1);
  s->m_tahometerTimeToMaxFillDown = F(j, "m_tahometerTimeToMaxFillDown", 1);
  s->mac_tahometrUp = Curve(j, "mac_tahometrUp");
  s->mac_tahometrDown = Curve(j, "mac_tahometrDown");
  s->shakeTahometerNetral = Curve(j, "shakeTahometerNetral");
  s->m_fuel = Pair(j, "m_fuel");
  s->m_fuelTM = F(j, "m_fuelTM", 0);
  s->m_centerMassX = Pair(j, "m_centerMassX");
  s->mac_centerMassX = Curve(j, "mac_centerMassX");
  s->m_centerMassY = Pair(j, "m_centerMassY");
  s->mac_centerMassY = Curve(j, "mac_centerMassY");
  s->bodyRotationInAir = Pair(j, "bodyRotationInAir");
  s->mac_rotationInAir = Curve(j, "mac_rotationInAir");
  s->maxAngularVelocity = Pair(j, "maxAngularVelocity");
  s->mac_maxAngularVelocity = Curve(j, "mac_maxAngularVelocity");
  s->smoothLimitRotateReduceCurve = Curve(j, "smoothLimitRotateReduceCurve");
  if (auto* m = engine::json::GetObject(j, "m_motorCar", kCtx)) {
    s->m_motorCar.m_speedometerValueMax = Pair(*m, "m_speedometerValueMax");
    s->m_motorCar.m_speedometerIsTwo = F(*m, "m_speedometerIsTwo", 0);
    if (auto* a = engine::json::GetArray(*m, "ml_motorStart", kCtx))
      for (auto& st : *a) s->m_motorCar.ml_motorStart.push_back(MotorStep::FromJson(st));
    if (auto* a = engine::json::GetArray(*m, "ml_motorDriver", kCtx))
      for (auto& st : *a) s->m_motorCar.ml_motorDriver.push_back(MotorStep::FromJson(st));
  }
  auto wheel = [&](std::string_view key, WheelSetting& w) {
    const engine::Json* o = engine::json::GetObject(j, key, kCtx);
    if (!o) return;
    w.m_massa = F(*o, "m_massa", 1);
    w.m_frequency = Pair(*o, "m_frequency");
    w.mac_frequency = Curve(*o, "mac_frequency");
    w.m_dampingRatio = Pair(*o, "m_dampingRatio");
    w.mac_dampingRatio = Curve(*o, "mac_dampingRatio");
  };
  wheel("m_wheelLeft", s->m_wheelLeft);
  wheel("m_wheelRight", s->m_wheelRight);
  // The race indexes three start steps and needs two driving gears; pad a short asset so a
  // bad file drives slowly instead of reading past the lists.
  auto& st = s->m_motorCar.ml_motorStart;
  auto& dr = s->m_motorCar.ml_motorDriver;
  // Gears are padded before start steps because an empty start list is filled from the first gear.
  // One gear and no start steps end up as two equal gears and three start steps copied from that
  // gear.
  if (dr.size() < 2 || st.size() < 3)
    engine::Log::Error("car settings ", s->name, " has fewer than 3 start steps or 2 gears; padded");
  while (dr.size() < 2) dr.push_back(dr.empty() ? MotorStep{} : dr.back());
  while (st.size() < 3) st.push_back(st.empty() ? dr.front() : st.back());
  return s;
}

std::shared_ptr<CarSetting> CarSetting::LoadAsset(std::string_view name) {
  static std::map<std::string, std::shared_ptr<CarSetting>, std::less<>> cache;
  // Only loaded assets enter the cache, so a missing one is looked for again at the next call.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto doc = engine::Templates::LoadJson(std::string("cars/") + std::string(name) + ".json");
  if (!doc) {
    engine::Log::Error("car settings asset ", name, " is missing");
    return nullptr;
  }
  // A variant names the car it is made from ("base") and overrides some of its values.
  engine::Json values = *doc;
  // Only one level is resolved: a base's own "base" is not followed. If the base cannot be used,
  // the variant is read alone and its absent values take defaults.
  if (auto b = doc->find("base"); b != doc->end() && b->is_string()) {
    auto base = engine::Templates::LoadJson("cars/" + b->get<std::string>() + ".json");
    if (base && base->is_object() && b->get<std::string>() != name) {
      values = *base;
      // Objects merge key by key, but arrays are replaced whole and a null removes the key. A
      // variant changing one gear must therefore list all its gears, and one without m_id keeps
      // the base's id.
      values.merge_patch(*doc);
      values.erase("base");
    } else {
      engine::Log::Error("car settings asset ", name, " names a missing base ", b->get<std::string>());
    }
  }
  auto s = FromJson(values, std::string(name));
  cache.emplace(std::string(name), s);
  return s;
}
