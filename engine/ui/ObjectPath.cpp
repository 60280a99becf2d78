#include "engine/ui/ObjectPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject* FindByPath(std::string_view path) {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view root = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Scene* s : {&rt->Scenes().ActiveScene(), &rt->Scenes().PersistentScene()})
    for (GameObject* g : s->RootObjects()) {
      if (g->Name() != root) continue;
      if (rest.empty()) return g;
      if (Transform* t = g->GetTransform().Find(rest)) return t->GetGameObject();
    }
  return nullptr;
}

GameObject* FindRelative(GameObject& from, std::string_view path) {
  if (path.empty()) return nullptr;
  for (Transform* t = &from.GetTransform(); t; t = t->Parent())
    if (Transform* found = t->Find(path)) return found->GetGameObject();
  return nullptr;
}

std::string PathOf(const GameObject& g) {
  std::string path = g.Name();
  for (Transform* t = g.GetTransform().Parent(); t; t = t->Parent()) path = t->GetGameObject()->Name() + "/" + path;
  return path;
}

}  // namespace engine
