#pragma once
// Finds a widget by its path under a component's object (null when the path or widget is missing).
#include <string>

#include "engine/core/GameObject.h"

namespace Menu {

template <class T>
T* FindWidget(const engine::Component& owner, const std::string& path) {
  if (path.empty()) return nullptr;
  auto* t = owner.GetTransform().Find(path);
  return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
}

}  // namespace Menu
