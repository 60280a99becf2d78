/*
 * Resolves slash-separated paths of names to objects and builds such a path from an object.
 * FindByPath and FindShown search the roots of the active scene before those of the persistent
 * one, while FindRelative starts at an object and climbs. The searches return null when nothing
 * matches, and the two scene searches also when no runtime exists.
 */
#include "engine/ui/ObjectPath.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject* FindByPath(std::string_view path) {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view root = path.substr(0, slash);
  // "/Canvas/Panel/Ok" gives the root "Canvas" and the rest "Panel/Ok"; without a slash the rest
  // is empty and the root itself is the result.
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Scene* s : {&rt->Scenes().ActiveScene(), &rt->Scenes().PersistentScene()})
    for (GameObject* g : s->RootObjects()) {
      if (g->Name() != root) continue;
      if (rest.empty()) return g;
      // Roots may share a name, so a miss below this one goes on to the next.
      if (Transform* t = g->GetTransform().Find(rest)) return t->GetGameObject();
    }
  return nullptr;
}

namespace {

// Empty steps are dropped, so "/A//B/" gives A and B. The views point into the caller's
// characters, which must outlive them.
std::vector<std::string_view> Steps(std::string_view path) {
  std::vector<std::string_view> steps;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    if (!step.empty()) steps.push_back(step);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return steps;
}

// Below one object: the shown object that the remaining steps name.
GameObject* FindShownBelow(GameObject& from, const std::vector<std::string_view>& steps, size_t i) {
  // Checked before anything else, so an inactive object rules out its whole branch.
  if (!from.ActiveInHierarchy()) return nullptr;
  if (i == steps.size()) return &from;
  const Transform& t = from.GetTransform();
  for (int c = 0; c < t.ChildCount(); ++c) {
    GameObject* child = t.GetChild(c)->GetGameObject();
    if (steps[i] != "*" && child->Name() != steps[i]) continue;
    if (GameObject* found = FindShownBelow(*child, steps, i + 1)) return found;
  }
  return nullptr;
}

}  // namespace

GameObject* FindShown(std::string_view path) {
  Runtime* rt = Runtime::Current();
  const std::vector<std::string_view> steps = Steps(path);
  if (!rt || steps.empty()) return nullptr;
  for (Scene* s : {&rt->Scenes().ActiveScene(), &rt->Scenes().PersistentScene()})
    for (GameObject* root : s->RootObjects()) {
      if (steps[0] != "*" && root->Name() != steps[0]) continue;
      if (GameObject* found = FindShownBelow(*root, steps, 1)) return found;
    }
  return nullptr;
}

GameObject* FindRelative(GameObject& from, std::string_view path) {
  if (path.empty()) return nullptr;
  // The nearest level wins: an ancestor is tried only after everything below it has failed.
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
