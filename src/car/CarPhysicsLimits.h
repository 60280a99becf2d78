#pragma once
// The ranges within which the numbers of a car's settings file (assets/cars/<name>.json) and of
// its template (assets/templates/cars/<name>.json) keep the physics valid: finite, masses and
// sizes above 0, frictions, springs and dampers not below 0, offsets and sizes within a car's
// reach of its body, forces and speeds small enough that their products stay finite. A number
// outside its range never reaches the physics: a settings file's value takes the car template's
// where the template holds the same value, else the field's own default; a template's value
// takes the component's own default. Each such change is logged with the file and the key.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/JsonFwd.h"

namespace CarPhysicsLimits {

/// Which file a row's key is read from.
enum class File { Settings, Template };

/// What a row's key holds.
enum class Holds {
  Number,
  /// A list (a pair of base and range, a vector, a list of points): each number in it.
  Numbers,
  /// A curve: each key's value (its time and tangents finite and of a sane size).
  Curve,
};

struct Row {
  File file;
  /// Settings: a member path ("m_bodyMass"; "[]" after a list's name stands for each element:
  /// "m_motorCar.ml_motorDriver[].m_forse"). Template: "<component type>.<member>[.<member>]" of
  /// each node's components of that type ("Collider2D" stands for every collider type), or
  /// "node.<member>" of each node ("node.position").
  const char* key;
  Holds holds;
  float min, max;
  /// Settings: the template's place of the same value, "<part>:<component type>.<member>" with
  /// part "body", "rearWheel" or "frontWheel"; null when the template holds none.
  const char* templateKey = nullptr;
};

/// Every row, one per key.
const std::vector<Row>& Rows();

/// Whether the value is within the row's range (for a list, every number in it; for a curve,
/// every key). A value that holds no number at all (a text) is left to its reader.
bool InRange(const Row& row, const engine::Json& value);

/// Checks a settings file: a value out of range takes the car template's (when there is one and
/// it is in range) or is taken out, so that its field keeps its default (or, in a file made from
/// another car's, that car's value). carTemplate is asked only when a value is out of range;
/// file names the file in the log lines.
using TemplateSource = std::function<std::shared_ptr<const engine::Json>()>;
void CheckSettingsFile(std::string_view file, engine::Json& doc, const TemplateSource& carTemplate);
/// Checks a car template: a value out of range is taken out, so that its component keeps its
/// default.
void CheckTemplate(std::string_view file, engine::Json& doc);

/// The template of a settings file under "cars/" ("templates/cars/<name>.json"), read through
/// the template loader; null when there is none.
std::shared_ptr<const engine::Json> TemplateOf(std::string_view settingsFile);

/// The prefixes of the assets root under which the two kinds of files lie.
inline constexpr std::string_view kSettingsPrefix = "cars/";
inline constexpr std::string_view kTemplatePrefix = "templates/cars/";

}  // namespace CarPhysicsLimits
