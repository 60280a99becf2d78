#pragma once
// Finds a widget by its path under a component's object (null when the path or widget is missing).
#include <string>

#include "engine/core/GameObject.h"

namespace Menu {

/// The object at path below owner's object ("." is owner's own object); null when the path is
/// empty or missing.
inline engine::GameObject* FindObject(const engine::Component& owner, const std::string& path) {
  if (path.empty()) return nullptr;
  if (path == ".") return owner.GetGameObject();
  auto* t = owner.GetTransform().Find(path);
  return t ? t->GetGameObject() : nullptr;
}

template <class T>
T* FindWidget(const engine::Component& owner, const std::string& path) {
  auto* g = FindObject(owner, path);
  return g ? g->GetComponent<T>() : nullptr;
}

}  // namespace Menu
