/*
 * Turns template data into what track code uses: string lists out of JSON and particle effects out
 * of template paths. LoadFx checks the path and logs problems itself, so a caller only has to
 * handle a null result.
 */
#include "track/TrackAssets.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"

namespace Gameplay {

std::vector<std::string> StringList(const engine::Json& obj, std::string_view key, std::string_view context) {
  std::vector<std::string> out;
  engine::json::Reader(obj, context).Read(key, out);
  return out;
}

engine::ParticleEmitter* LoadFx(const std::string& path, engine::Transform* parent) {
  if (path.empty()) return nullptr;
  if (!engine::Templates::Exists(path)) {
    engine::Log::Warning("FX isn't find ", path);
    return nullptr;
  }
  auto* obj = engine::Templates::Instantiate(path, parent);
  auto* fx = obj ? obj->GetComponent<engine::ParticleEmitter>() : nullptr;
  if (!fx) {
    engine::Log::Warning("FX isn't find ", path);
    // The instance is already in the scene here, so without this it would stay behind with nobody
    // holding it.
    if (obj) engine::GameObject::DestroyImmediate(obj);
  }
  return fx;
}

}  // namespace Gameplay
