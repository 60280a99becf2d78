/*
 * Looks up templates by path and builds objects from them. A Template carries only the path, so
 * nothing is built before Instantiate, and an empty path marks a failed lookup.
 */
#include "core/ResourceController.h"

#include "core/Logger.h"
#include "engine/core/Templates.h"

engine::GameObject* ResourceController::Template::Instantiate(engine::Transform* parent) const {
  if (path.empty()) return nullptr;
  return engine::Templates::Instantiate(path, parent);
}

ResourceController::Template ResourceController::LoadObj(const std::string& path) {
  if (!engine::Templates::Exists(path)) {
    Logger::LogError("objCachLoded isn't find ", path);
    return {};
  }
  return {path};
}

ResourceController::Template ResourceController::LoadCar(const std::string& name) {
  std::string path = "cars/" + name;
  if (!engine::Templates::Exists(path)) {
    Logger::LogError("Car isn't find ", name);
    return {};
  }
  return {path};
}

// A missing template passes through as an empty one, so callers must be ready for null.
engine::GameObject* ResourceController::Instantiate(const std::string& path, engine::Transform* parent) {
  return LoadObj(path).Instantiate(parent);
}
