#pragma once
// Typed reads of template values for the engine's UI and render components. A missing or
// mistyped value gives the fallback and, when present but wrong, a log line; nothing throws.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine::config {

float Float(const Json& j, const char* key, float fallback);
int Int(const Json& j, const char* key, int fallback);
bool Bool(const Json& j, const char* key, bool fallback);
std::string String(const Json& j, const char* key, std::string fallback);
/// [x, y]
Vector2 Vec2(const Json& j, const char* key, Vector2 fallback);
/// [r, g, b] or [r, g, b, a] with channels 0..1, or "#RRGGBB" / "#RRGGBBAA", or a colour name.
Color Colour(const Json& j, const char* key, Color fallback);
/// An enumeration by name (case-sensitive) or by its index in names.
int Enum(const Json& j, const char* key, std::initializer_list<const char*> names, int fallback);
bool Has(const Json& j, const char* key);

/// "#RGB", "#RRGGBB", "#RRGGBBAA" or a name (white, black, red, green, blue, yellow, cyan,
/// magenta, grey, gray, orange, clear); hex digits and names in any case.
bool ParseColour(std::string_view text, Color& out);

}  // namespace engine::config
