/*
 * Keeps out-of-range numbers in a car's settings and template files from being used, by editing
 * the parsed JSON in place. One table of rows gives each member's path, the shape of its value and
 * its range; both checks walk the document along those paths and test what they find with InRange.
 * A value that fails is logged and erased, except that some settings first try the matching value
 * of the car's template. Absent members and values of another type are left as they are, since
 * only ranges are judged.
 */
#include "car/CarPhysicsLimits.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"

namespace CarPhysicsLimits {
namespace {

using engine::Json;

// How far from its body a car's parts, offsets and centre of mass may lie, in metres: every
// shipped car is under 4 m long. Within it the inertia about the body's origin keeps its
// precision whatever the mass, and every shape stays well inside the physics' float range.
constexpr float kReach = 10;
// Masses in kilograms: the wheel joints stay solvable between the lightest part and the
// heaviest body.
constexpr float kLightest = 0.01f, kHeaviest = 1e5f;
// Forces, torques and speeds: large enough for any tuning, small enough that a product of two
// stays finite.
constexpr float kForce = 1e7f, kSpeed = 1e5f;
// A curve's keys: times and slopes of a sane size, so that what lies between keys stays near
// their values.
constexpr double kCurveTime = 1e6, kCurveSlope = 1e4;

// Keys are paths split at dots, and "[]" after a name means each element of that list. In template
// rows the first part is a component type, or "node" for the node's own members. The optional last
// column names a fallback in the template as part, component and member. The rows are built on the
// first call and kept, so references to them stay valid.
const std::vector<Row>& Table() {
  using F = File;
  using H = Holds;
  static const std::vector<Row> rows = {
      // The settings file: the body.
      {F::Settings, "m_bodyGravity", H::Number, -100, 100, "body:Rigidbody2D.gravityScale"},
      {F::Settings, "m_bodyMass", H::Number, kLightest, kHeaviest, "body:Rigidbody2D.mass"},
      {F::Settings, "m_centerMassX", H::Numbers, -kReach, kReach},
      {F::Settings, "mac_centerMassX", H::Curve, -kReach, kReach},
      {F::Settings, "m_centerMassY", H::Numbers, -kReach, kReach},
      {F::Settings, "mac_centerMassY", H::Curve, -kReach, kReach},
      {F::Settings, "bodyRotationInAir", H::Numbers, -kForce, kForce},
      {F::Settings, "mac_rotationInAir", H::Curve, -10, 10},
      {F::Settings, "maxAngularVelocity", H::Numbers, -kSpeed, kSpeed},
      {F::Settings, "mac_maxAngularVelocity", H::Curve, -10, 10},
      {F::Settings, "smoothLimitRotateReduceCurve", H::Curve, -kSpeed, kSpeed},
      // The start steps and the gears: motor torque, wheel speed in degrees per second, top
      // speed in km/h, the tyres' friction.
      {F::Settings, "m_motorCar.ml_motorStart[].m_forse", H::Numbers, 0, kForce},
      {F::Settings, "m_motorCar.ml_motorStart[].m_maxRpm", H::Numbers, 0, kSpeed},
      {F::Settings, "m_motorCar.ml_motorStart[].m_maxSpeed", H::Numbers, 0, 1e4f},
      {F::Settings, "m_motorCar.ml_motorStart[].m_frictionLeft", H::Numbers, 0, 1000},
      {F::Settings, "m_motorCar.ml_motorStart[].m_frictionRight", H::Numbers, 0, 1000},
      {F::Settings, "m_motorCar.ml_motorDriver[].m_forse", H::Numbers, 0, kForce},
      {F::Settings, "m_motorCar.ml_motorDriver[].m_maxRpm", H::Numbers, 0, kSpeed},
      {F::Settings, "m_motorCar.ml_motorDriver[].m_maxSpeed", H::Numbers, 0, 1e4f},
      {F::Settings, "m_motorCar.ml_motorDriver[].m_frictionLeft", H::Numbers, 0, 1000},
      {F::Settings, "m_motorCar.ml_motorDriver[].m_frictionRight", H::Numbers, 0, 1000},
      // The wheels: mass, and the shares by which the spring and the damper are raised.
      {F::Settings, "m_wheelLeft.m_massa", H::Number, kLightest, kHeaviest, "rearWheel:Rigidbody2D.mass"},
      {F::Settings, "m_wheelLeft.m_frequency", H::Numbers, 0, 100},
      {F::Settings, "m_wheelLeft.mac_frequency", H::Curve, 0, 10},
      {F::Settings, "m_wheelLeft.m_dampingRatio", H::Numbers, 0, 100},
      {F::Settings, "m_wheelLeft.mac_dampingRatio", H::Curve, 0, 10},
      {F::Settings, "m_wheelRight.m_massa", H::Number, kLightest, kHeaviest, "frontWheel:Rigidbody2D.mass"},
      {F::Settings, "m_wheelRight.m_frequency", H::Numbers, 0, 100},
      {F::Settings, "m_wheelRight.mac_frequency", H::Curve, 0, 10},
      {F::Settings, "m_wheelRight.m_dampingRatio", H::Numbers, 0, 100},
      {F::Settings, "m_wheelRight.mac_dampingRatio", H::Curve, 0, 10},

      // The template: where each part stands, its body, shapes and joints.
      {F::Template, "node.position", H::Numbers, -kReach, kReach},
      {F::Template, "node.rotation", H::Numbers, -36000, 36000},
      {F::Template, "node.scale", H::Numbers, 0.01f, 100},
      {F::Template, "Rigidbody2D.mass", H::Number, kLightest, kHeaviest},
      {F::Template, "Rigidbody2D.gravityScale", H::Number, -100, 100},
      {F::Template, "Rigidbody2D.drag", H::Number, 0, 1e4f},
      {F::Template, "Rigidbody2D.angularDrag", H::Number, 0, 1e4f},
      {F::Template, "Rigidbody2D.centerOfMass", H::Numbers, -kReach, kReach},
      {F::Template, "Collider2D.offset", H::Numbers, -kReach, kReach},
      {F::Template, "Collider2D.density", H::Number, 0, 1e6f},
      {F::Template, "Collider2D.points", H::Numbers, -kReach, kReach},
      {F::Template, "CircleCollider2D.radius", H::Number, kLightest, kReach},
      {F::Template, "BoxCollider2D.size", H::Numbers, kLightest, 2 * kReach},
      {F::Template, "WheelJoint2D.anchor", H::Numbers, -kReach, kReach},
      {F::Template, "WheelJoint2D.connectedAnchor", H::Numbers, -kReach, kReach},
      {F::Template, "WheelJoint2D.motor.motorSpeed", H::Number, -kSpeed, kSpeed},
      {F::Template, "WheelJoint2D.motor.maxMotorTorque", H::Number, 0, kForce},
      {F::Template, "WheelJoint2D.suspension.angle", H::Number, -36000, 36000},
      {F::Template, "WheelJoint2D.suspension.dampingRatio", H::Number, 0, 100},
      {F::Template, "WheelJoint2D.suspension.frequency", H::Number, 0, 1000},
      {F::Template, "WheelJoint2D.limits.min", H::Number, -kReach, kReach},
      {F::Template, "WheelJoint2D.limits.max", H::Number, -kReach, kReach},
      // The car's own components: what moves the centre of mass, pushes the wheels and the body,
      // and shapes the springs.
      {F::Template, "CarController.rectBodycar", H::Numbers, -kReach, kReach},
      {F::Template, "Engine.dynamicCenterOfMassX", H::Curve, -kReach, kReach},
      {F::Template, "Engine.dynamicCenterOfMassY", H::Curve, -kReach, kReach},
      {F::Template, "Engine.forceForce", H::Curve, -kForce, kForce},
      {F::Template, "Engine.forceJump", H::Curve, -kForce, kForce},
      {F::Template, "Engine.turboCurve", H::Curve, -100, 100},
      {F::Template, "Engine.turboRPMCoeff", H::Number, -100, 100},
      {F::Template, "Engine.turboForceCoeff", H::Number, -100, 100},
      {F::Template, "Engine.timeTurboUp", H::Number, 0.001f, 1e4f},
      {F::Template, "Engine.timeTurboDown", H::Number, 0.001f, 1e4f},
      {F::Template, "Engine.valToConnect", H::Number, -1e4f, 1e4f},
      {F::Template, "Engine.nonGazForceJump", H::Number, -kForce, kForce},
      {F::Template, "Engine.timerJump", H::Numbers, 0, 1e4f},
      {F::Template, "Engine.timerForceWheel", H::Number, 0.001f, 1e4f},
      {F::Template, "Wheel.springCurve", H::Curve, 0, 1000},
      {F::Template, "Wheel.dampingCurve", H::Curve, 0, 100},
  };
  return rows;
}

// Both ends are included. The finite test also rejects NaN and infinity whatever the range.
bool Within(double v, double min, double max) { return std::isfinite(v) && v >= min && v <= max; }

// Every number in a value, lists taken apart at any depth.
bool EveryNumberWithin(const Json& v, double min, double max, int depth = 0) {
  if (v.is_number()) return Within(v.get<double>(), min, max);
  if (v.is_array() && depth < 8) {
    for (const auto& e : v)
      if (!EveryNumberWithin(e, min, max, depth + 1)) return false;
  }
  // What is neither a number nor a list passes, as this judges ranges and not types.
  return true;
}

// The range is symmetric, from -bound to bound. A null pointer stands for an absent member and
// passes, so optional key members need no test by the caller.
bool FiniteWithin(const Json* v, double bound) {
  return !v || !v->is_number() || Within(v->get<double>(), -bound, bound);
}

// Accepts a key in two forms, a list or an object, and applies the row's range to the curve value
// only; times and slopes have their own fixed bounds.
bool CurveKeyWithin(const Json& key, double min, double max) {
  if (key.is_array()) {
    for (size_t i = 0; i < key.size(); ++i) {
      if (!key[i].is_number()) continue;
      const double d = key[i].get<double>();
      // The position decides the bound: time first, then value, then slopes. With a range of 0 to
      // 10 the key [0.5, 12] passes at index 0 and fails at index 1.
      const bool ok = i == 0   ? Within(d, -kCurveTime, kCurveTime)
                      : i == 1 ? Within(d, min, max)
                               : Within(d, -kCurveSlope, kCurveSlope);
      if (!ok) return false;
    }
    return true;
  }
  if (key.is_object()) {
    auto at = [&](const char* k) { return engine::json::Find(key, k); };
    const Json* value = at("value");
    return FiniteWithin(at("time"), kCurveTime) &&
           (!value || !value->is_number() || Within(value->get<double>(), min, max)) &&
           FiniteWithin(at("inTangent"), kCurveSlope) && FiniteWithin(at("outTangent"), kCurveSlope);
  }
  return true;
}

// A curve may be a single number, a list of keys, or an object with such a list under "keys". One
// key out of range fails the whole curve, so the caller drops the curve as a unit and never leaves
// it with a key missing.
bool CurveWithin(const Json& v, double min, double max) {
  if (v.is_number()) return Within(v.get<double>(), min, max);
  const Json* keys = v.is_array() ? &v : v.is_object() ? engine::json::Find(v, "keys") : nullptr;
  if (!keys || !keys->is_array()) return true;
  for (const auto& k : *keys)
    if (!CurveKeyWithin(k, min, max)) return false;
  return true;
}

// Text for log messages only. Numbers use the stream's default six significant digits, so
// 100.00001 shows as 100; other values are cut after 80 characters to keep a long curve from
// flooding the log.
std::string Shown(const Json& v) {
  if (v.is_number()) {
    std::ostringstream s;
    s << v.get<double>();
    return s.str();
  }
  std::string text = v.dump();
  return text.size() > 80 ? text.substr(0, 80) + "..." : text;
}

std::string RangeText(const Row& row) {
  std::ostringstream s;
  s << row.min << " to " << row.max;
  return s.str();
}

// "m_wheelLeft.m_massa" gives "m_wheelLeft" and "m_massa". Any "[]" stays on its part for
// EachPlace to read. The result has at least one part, as a path without a dot comes back whole.
std::vector<std::string> Split(std::string_view path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    out.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return out;
    start = dot + 1;
  }
}

// Calls visit(parent, member, place) for each place of a member path below node.
template <class Visit>
void EachPlace(Json& node, const std::vector<std::string>& path, size_t i, const std::string& place, Visit& visit) {
  if (!node.is_object()) return;
  std::string name = path[i];
  // Only a name with something before the "[]" counts as a list; the marker is then cut off so
  // that the member can be looked up.
  const bool each = name.size() > 2 && name.ends_with("[]");
  if (each) name.resize(name.size() - 2);
  auto it = node.find(name);
  if (it == node.end()) return;
  const std::string here = place.empty() ? name : place + "." + name;
  // The visitor gets the parent and the member's name instead of the value, so that it can erase
  // the member. The iterator may be invalid after that, hence the immediate return.
  if (i + 1 == path.size()) {
    visit(node, name, here);
    return;
  }
  if (!each) return EachPlace(*it, path, i + 1, here, visit);
  if (!it->is_array()) return;
  // The index goes into the place shown in the log, as in "m_motorCar.ml_motorStart[1].m_forse".
  // Visitors erase members inside an element and not the element itself, so the list keeps its
  // length during the loop.
  for (size_t n = 0; n < it->size(); ++n) EachPlace((*it)[n], path, i + 1, here + "[" + std::to_string(n) + "]", visit);
}

bool TypeMatches(std::string_view wanted, const Json& component) {
  const Json* t = engine::json::Find(component, "type");
  if (!t || !t->is_string()) return false;
  const std::string& type = t->get_ref<const std::string&>();
  // Rows for "Collider2D" hold for every collider type by suffix, so a CircleCollider2D is checked
  // against both these rows and its own radius row.
  if (wanted == "Collider2D") return type.ends_with("Collider2D");
  return type == wanted;
}

std::string NodeName(const Json& node) {
  const Json* n = engine::json::Find(node, "name");
  return n && n->is_string() ? n->get<std::string>() : std::string("(unnamed)");
}

// The template's root as it is built: a root made from another template ("template") takes that
// template's components where it names none of its own.
const Json* Resolved(const Json& root, std::shared_ptr<const Json>& keep, int depth = 0) {
  // A root with its own components ends the search. The depth limit ends it too when templates
  // refer to each other in a circle.
  if (root.contains("components") || depth > 8) return &root;
  const Json* ref = engine::json::Find(root, "template");
  if (!ref || !ref->is_string()) return &root;
  keep = engine::Templates::LoadJson("templates/" + ref->get<std::string>() + ".json");
  if (!keep || !keep->is_object()) return &root;
  std::shared_ptr<const Json> inner;
  const Json* r = Resolved(*keep, inner, depth + 1);
  if (inner) keep = inner;
  return r;
}

// The first component of a matching type wins; null when the node has no component list or no
// match.
const Json* ComponentOf(const Json& node, std::string_view type) {
  const Json* list = engine::json::Find(node, "components");
  if (!list || !list->is_array()) return nullptr;
  for (const auto& c : *list)
    if (TypeMatches(type, c)) return &c;
  return nullptr;
}

// The template's value at "<part>:<type>.<member>", or null.
const Json* TemplateValue(const Json& carTemplate, std::string_view where, std::shared_ptr<const Json>& keep) {
  // For "rearWheel:Rigidbody2D.mass" the part is "rearWheel", the type "Rigidbody2D" and the
  // member "mass". Without a colon the search for the dot starts at npos and finds nothing, so the
  // test below covers both.
  const size_t colon = where.find(':');
  const size_t dot = where.find('.', colon);
  if (colon == std::string_view::npos || dot == std::string_view::npos) return nullptr;
  const std::string_view part = where.substr(0, colon);
  const std::string type(where.substr(colon + 1, dot - colon - 1));
  const std::string member(where.substr(dot + 1));
  const Json* root = Resolved(carTemplate, keep);
  const Json* node = root;
  if (part != "body") {
    // A wheel is the child that the car's controller names as that wheel.
    const Json* controller = ComponentOf(*root, "CarController");
    const Json* name = controller ? engine::json::Find(*controller, std::string(part)) : nullptr;
    // Cleared so that a wheel that can't be found yields null. Leaving the root here would hand
    // the body's mass to the wheel.
    node = nullptr;
    const Json* children = engine::json::Find(*root, "children");
    if (name && name->is_string() && children && children->is_array())
      for (const auto& child : *children)
        if (child.is_object() && NodeName(child) == name->get_ref<const std::string&>()) node = &child;
  }
  // Only the root's direct children are searched above, so a wheel nested deeper is not found and
  // the result is null.
  const Json* component = node ? ComponentOf(*node, type) : nullptr;
  return component ? engine::json::Find(*component, member) : nullptr;
}

template <class Visit>
void EachTemplateNode(Json& node, Visit& visit, int depth = 0) {
  // A node is visited before its children, and the depth limit bounds the recursion.
  if (!node.is_object() || depth > 64) return;
  visit(node);
  auto it = node.find("children");
  if (it == node.end() || !it->is_array()) return;
  for (auto& child : *it) EachTemplateNode(child, visit, depth + 1);
}

}  // namespace

const std::vector<Row>& Rows() { return Table(); }

// Picks the test by the shape the row expects. A value of another shape, such as a string where a
// number belongs, counts as in range and is left for the reader of the file.
bool InRange(const Row& row, const Json& value) {
  switch (row.holds) {
    case Holds::Number:
      return !value.is_number() || Within(value.get<double>(), row.min, row.max);
    case Holds::Numbers:
      return EveryNumberWithin(value, row.min, row.max);
    case Holds::Curve:
      return CurveWithin(value, row.min, row.max);
  }
  return true;
}

// Tests each settings row and repairs the document in place. For example, an m_bodyMass of 0 lies
// below 0.01: if the template's body has a mass of 1200, that replaces it; if the template has no
// usable mass, m_bodyMass is erased.
void CheckSettingsFile(std::string_view file, Json& doc, const TemplateSource& carTemplate) {
  if (!doc.is_object()) return;
  std::shared_ptr<const Json> tmpl;
  // Kept apart from tmpl because the callback may return null; without it a failed load would be
  // tried again for each bad value.
  bool asked = false;
  const bool hasBase = doc.contains("base");
  for (const Row& row : Table()) {
    if (row.file != File::Settings) continue;
    auto visit = [&](Json& parent, const std::string& member, const std::string& place) {
      // EachPlace calls this only for members that exist, so the [] operator can't add a new one.
      Json& value = parent[member];
      if (InRange(row, value)) return;
      const std::string what = "\"" + place + "\" is " + Shown(value) + ", outside " + RangeText(row);
      if (row.templateKey) {
        if (!asked) {
          asked = true;
          if (carTemplate) tmpl = carTemplate();
        }
        // Owns a template that TemplateValue may load on the way. It has to live as long as
        // fallback, which can point into it.
        std::shared_ptr<const Json> keep;
        const Json* fallback = tmpl ? TemplateValue(*tmpl, row.templateKey, keep) : nullptr;
        // The fallback must pass the same row, or one bad number would be swapped for another.
        // Requiring a number matters because InRange lets other types through.
        if (fallback && fallback->is_number() && InRange(row, *fallback)) {
          engine::Log::Warning(file, ": ", what, "; the car template's ", Shown(*fallback), " is used");
          // Assigns a copy, so the settings don't depend on the template staying loaded.
          value = *fallback;
          return;
        }
      }
      engine::Log::Warning(
          file, ": ", what,
          hasBase ? "; left out, so the car it is made from decides it" : "; left out, so the field keeps its default");
      // Erasing ends the life of the value that the reference above names, so this comes last,
      // after the message has been written.
      parent.erase(member);
    };
    EachPlace(doc, Split(row.key), 0, "", visit);
  }
}

// Applies every template row to every node of the tree, the root included. There is no fallback
// here: a value out of range is erased, and the rest of its component stays.
void CheckTemplate(std::string_view file, Json& doc) {
  auto visitNode = [&](Json& node) {
    const std::string nodeName = NodeName(node);
    for (const Row& row : Table()) {
      if (row.file != File::Template) continue;
      const std::vector<std::string> path = Split(row.key);
      // The first part selects the component, so a key needs at least one more part to name a
      // member.
      if (path.size() < 2) continue;
      auto out = [&](Json& parent, const std::string& member, const std::string& place) {
        if (InRange(row, parent[member])) return;
        engine::Log::Warning(file, ": \"", place, "\" of ", nodeName, " is ", Shown(parent[member]), ", outside ",
                             RangeText(row), "; left out, so the component keeps its default");
        parent.erase(member);
      };
      // What remains after the first part is the path inside the node or component:
      // "WheelJoint2D.motor.maxMotorTorque" leaves "motor" and "maxMotorTorque".
      const std::vector<std::string> members(path.begin() + 1, path.end());
      // These rows read the node itself, such as its position, and must not go on to the component
      // search, where no type is meant.
      if (path[0] == "node") {
        EachPlace(node, members, 0, "", out);
        continue;
      }
      auto list = node.find("components");
      if (list == node.end() || !list->is_array()) continue;
      // All matching components are checked, not just the first, since a node can carry several
      // colliders. The row's type starts the place in the log, so a box's bad offset is reported
      // as "Collider2D.offset".
      for (auto& component : *list)
        if (TypeMatches(path[0], component)) EachPlace(component, members, 0, path[0], out);
    }
  };
  EachTemplateNode(doc, visitNode);
}

// Swaps the settings prefix for the template prefix and keeps the rest, ".json" included, so a
// car's two files must share the same name after their prefixes. A path of any other form gives
// null, and the settings check then works without a fallback.
std::shared_ptr<const Json> TemplateOf(std::string_view settingsFile) {
  if (!settingsFile.starts_with(kSettingsPrefix) || !settingsFile.ends_with(".json")) return nullptr;
  return engine::Templates::LoadJson(std::string(kTemplatePrefix) +
                                     std::string(settingsFile.substr(kSettingsPrefix.size())));
}

}  // namespace CarPhysicsLimits
