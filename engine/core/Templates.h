#pragma once
// Templates: object trees described as data (assets/templates/<path>.json), built into scene
// objects, like authored prefabs. A tree is
//   {"name": "Car", "tag": "Player", "layer": 8, "active": true,
//    "position": [x, y, z], "rotation": degrees, "scale": [x, y],
//    "components": [{"type": "Rigidbody2D", ...values}, ...],
//    "children": [ ...trees... ],
//    "template": "cars/wheel"}      // optional: start from another template, then apply the rest
// Components are created by their registered type name and receive their values through
// Component::Configure; the tree is built whole before any Awake runs.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFwd.h"

namespace engine {

class Templates {
 public:
  using ComponentFactory = std::function<Component*(GameObject&)>;
  /// Generates a tree in code; returns its root (created under parent).
  using Builder = std::function<GameObject*(Transform* parent)>;

  static void SetAssetsRoot(std::filesystem::path root);
  static const std::filesystem::path& AssetsRoot();
  /// A path under the assets root; empty when the relative path is unsafe (absolute, "..",
  /// or characters outside letters, digits, space and "_-./()").
  static std::filesystem::path AssetPath(std::string_view relative);
  /// Reads and parses a JSON file under the assets root (cached); null and a log line if it is
  /// missing or malformed.
  static std::shared_ptr<const Json> LoadJson(std::string_view relative);

  /// A check of the JSON files under a prefix of the assets root ("cars/"), run on each file as
  /// it is first read and before anything uses it; it may change the document (a value it finds
  /// unusable taken out or replaced). A later check of the same prefix takes the earlier's place.
  using FileCheck = std::function<void(std::string_view relative, Json& doc)>;
  static void RegisterFileCheck(const std::string& prefix, FileCheck check);

  static void RegisterComponent(const std::string& type, ComponentFactory factory);
  template <class T>
  static void RegisterComponent(const std::string& type) {
    RegisterComponent(type, [](GameObject& g) -> Component* { return g.AddComponent<T>(); });
  }
  static bool HasComponentType(std::string_view type);
  /// Adds a component by registered type name and configures it (null for an unknown type).
  static Component* AddComponent(GameObject& g, const Json& values);

  static void RegisterBuilder(const std::string& path, Builder builder);
  static bool Exists(std::string_view path);

  /// Builds the template at path; the root is named like the template plus "(Clone)".
  /// A missing template is logged and gives null.
  static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  /// Builds a copy of an object that came from a template tree (with its current active flag
  /// and local pose); an object made in code cannot be copied and gives null.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  /// Builds a tree given as data. The root keeps the tree's name.
  static GameObject* Build(const Json& tree, Transform* parent = nullptr);
  /// Builds the objects of assets/scenes/<name>.json ({"objects": [trees]}) into the active scene.
  static bool BuildScene(const std::string& name);

  static void ClearCache();

 private:
  static GameObject* BuildNode(const Json& tree, Transform* parent, const std::shared_ptr<const Json>& doc,
                               const std::string& path, int depth);
};

/// Registers the engine's own component types (physics, UI, rendering, audio, animation).
void RegisterEngineComponents();

}  // namespace engine
