#pragma once
// A scene object: name, tag, layer, active flag, a Transform, child objects and components.
// Objects are owned by their parent (or their scene when at the root) and created with
// GameObject::Create; hold them through Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Runtime;
struct TemplateSource;

class GameObject : public Object {
 public:
  /// Creates an active object at the root of the active scene, or under parent.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene* GetScene() const { return scene_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    static_cast<Component*>(raw)->physicsCallbacks_ = Component::PhysicsCallbacksOf<T>();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth-first over this object and its descendants; skips inactive ones unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Deferred: the object and its children go at the end of the frame.
  static void Destroy(GameObject* obj);
  /// At once, with OnDisable and OnDestroy of every component below.
  static void DestroyImmediate(GameObject* obj);
  /// Keeps a root object (or the root of this object) alive across scene loads.
  static void DontDestroyOnLoad(GameObject* obj);
  bool IsDestroyQueued() const { return destroyQueued_; }

  /// The first active object with this name anywhere in the loaded scenes.
  static GameObject* Find(std::string_view name);
  /// The first active object with this tag.
  static GameObject* FindWithTag(std::string_view tag);
  /// Every active object with this tag, in hierarchy order.
  static std::vector<GameObject*> FindObjectsWithTag(std::string_view tag);

  /// The template tree this object was built from (null for objects made in code).
  const std::shared_ptr<const TemplateSource>& Source() const { return source_; }
  void SetSource(std::shared_ptr<const TemplateSource> s) { source_ = std::move(s); }

 private:
  friend class Transform;
  friend class Scene;
  friend class Runtime;
  friend class Component;
  explicit GameObject(std::string name);

  void Attach(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy(bool parentActive);
  void RefreshComponents();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  std::vector<std::unique_ptr<GameObject>>& SiblingList();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  bool destroying_ = false;
  Transform transform_{*this};
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<const TemplateSource> source_;
};

/// The tree a template object came from, kept so that the object can be instantiated again.
struct TemplateSource {
  std::shared_ptr<const Json> document;  // keeps tree alive
  const Json* tree = nullptr;
  std::string path;
};

}  // namespace engine
