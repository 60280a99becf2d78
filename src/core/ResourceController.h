#pragma once
// Loads object templates supplied with the package by path, for every subsystem.
#include <string>

#include "engine/core/GameObject.h"

class ResourceController {
 public:
  /// A template found under assets/templates; empty when it is missing.
  struct Template {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    /// Builds the template (its root named like the template plus "(Clone)"); null when empty.
    engine::GameObject* Instantiate(engine::Transform* parent = nullptr) const;
  };

  /// The template at path; a missing one is logged ("objCachLoded isn't find ...") and empty.
  static Template LoadObj(const std::string& path);
  /// The car template of a car-setting name (under "cars/"); a missing one is logged.
  static Template LoadCar(const std::string& name);
  /// Templates are data read on demand; there is nothing to release.
  static void UnloadAllResource() {}
  /// Loads and builds in one step; null (and a log line) when the template is missing.
  static engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent = nullptr);
};
