#pragma once
// Small readers the track's parts share: string lists from template values, and effect
// templates made by path.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace engine {
class ParticleEmitter;
class Transform;
}  // namespace engine

namespace Gameplay {

/// The strings of an array member, read by the one JSON reader (a mistyped entry is left out
/// with a log line); empty when missing.
std::vector<std::string> StringList(const engine::Json& obj, std::string_view key, std::string_view context);

/// An instance of the effect template at path (under parent, else at the scene root) and its
/// particle effect. An empty path gives none; a missing template or one without a particle
/// effect logs "FX isn't find " with the path and gives none.
engine::ParticleEmitter* LoadFx(const std::string& path, engine::Transform* parent = nullptr);

}  // namespace Gameplay
