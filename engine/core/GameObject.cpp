/*
 * Builds, activates, searches and tears down the object tree. An object is owned by one list, its
 * parent's children or its scene's roots, and activeInHierarchy_ caches its own flag combined with
 * its ancestors'. A change of that cache flows down the tree and reaches components through
 * RefreshState, which decides on the callbacks. Destruction works in passes over the whole
 * subtree: marking, disabling, OnDestroy, ending lives, and freeing last.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Runtime* rt = Runtime::Current();
  assert(rt && "GameObject::Create needs a running engine::Runtime");
  std::unique_ptr<GameObject> g(new GameObject(std::move(name)));
  GameObject* raw = g.get();
  Scene& scene = parent ? *parent->GetGameObject()->scene_ : rt->Scenes().ActiveScene();
  raw->scene_ = &scene;
  if (parent) {
    raw->parent_ = parent->GetGameObject();
    raw->parent_->children_.push_back(std::move(g));
    // A child made under an inactive parent starts inactive. It has no components yet, so there is
    // nothing to refresh.
    raw->activeInHierarchy_ = raw->parent_->activeInHierarchy_;
  } else {
    scene.roots_.push_back(std::move(g));
    raw->activeInHierarchy_ = true;
  }
  rt->NoteCreated(raw);
  return raw;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("GameObject::SetLayer: layer ", layer, " of '", name_, "' is outside 0..31");
    return;
  }
  layer_ = layer;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() {
  return parent_ ? parent_->children_ : scene_->roots_;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // RefreshState does nothing without an owner, so this comes first. Awake and OnEnable may run
  // inside that call, before AddComponent returns.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  Runtime::Current()->RegisterComponent(raw);
  raw->RefreshState();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = activeSelf_ && parentActive && !destroying_;
  // Stopping here also spares the subtree. Turning on a child of an inactive parent gives true &&
  // false = false, so only activeSelf_ changes until the parent is turned on.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  RefreshComponents();
  // Passes the member rather than now, since a component callback may have switched this object
  // again; the indexed loop tolerates children added meanwhile.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::RefreshComponents() {
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshState();
}

namespace {
void CollectTree(GameObject* g, std::vector<GameObject*>& order) {
  order.push_back(g);
  for (int i = 0; i < g->GetTransform().ChildCount(); ++i)
    CollectTree(g->GetTransform().GetChild(i)->GetGameObject(), order);
}
}  // namespace

void GameObject::DestroyImmediate(GameObject* g) {
  if (!g || g->destroying_) return;
  Runtime* rt = Runtime::Current();
  // Collect the subtree, parents first, and mark it so nothing below is woken again.
  std::vector<GameObject*> order;
  CollectTree(g, order);
  for (GameObject* o : order) o->destroying_ = true;
  // OnDisable for everything that was running, then OnDestroy for everything that woke.
  for (GameObject* o : order) {
    // With this flag off no component can wake here, and RefreshState turns a running one off even
    // while Awake is deferred, because destroying_ is set.
    o->activeInHierarchy_ = false;
    for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RefreshState();
  }
  for (GameObject* o : order) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // Already being destroyed, for example by Component::DestroyImmediate, which calls OnDestroy
      // itself.
      if (c->destroying_) continue;
      c->destroying_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  }
  // Lives end only after the OnDestroy pass has finished, and before the subtree's memory is
  // freed.
  for (GameObject* o : order) {
    for (auto& c : o->components_) {
      if (rt) rt->UnregisterComponent(c.get());
      c->EndLife();
    }
    o->EndLife();
  }
  // Free the subtree: it is owned by the sibling list it sits in.
  auto& list = g->SiblingList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == g) {
      std::unique_ptr<GameObject> owned = std::move(list[i]);
      list.erase(list.begin() + i);
      break;  // owned goes out of scope here, and the whole subtree with it
    }
}

void GameObject::Destroy(GameObject* g) {
  if (!g || g->destroyQueued_ || g->destroying_) return;
  g->destroyQueued_ = true;
  Runtime::Current()->QueueDestroy(g);
}

void GameObject::DontDestroyOnLoad(GameObject* g) {
  if (!g) return;
  GameObject* root = g->GetTransform().Root()->GetGameObject();
  Scene& persistent = Runtime::Current()->Scenes().PersistentScene();
  if (root->scene_ == &persistent) return;
  auto& list = root->scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == root) {
      persistent.roots_.push_back(std::move(list[i]));
      list.erase(list.begin() + i);
      break;
    }
  // Moving the root moves ownership of the whole tree, but each object has its own scene_, which
  // Create reads for new children, so all are updated.
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = &persistent;
    for (auto& ch : o->children_) stack.push_back(ch.get());
  }
}

namespace {
// Visits parents before children and skips everything below an inactive object.
template <class Visit>
void Walk(GameObject* g, Visit& visit) {
  if (!g->ActiveInHierarchy()) return;
  visit(g);
  for (int i = 0; i < g->GetTransform().ChildCount(); ++i) Walk(g->GetTransform().GetChild(i)->GetGameObject(), visit);
}
template <class Visit>
void WalkAll(Visit& visit) {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  // The active scene comes first, so its object wins when the persistent scene holds one with the
  // same name or tag.
  for (Scene* s : {&rt->Scenes().ActiveScene(), &rt->Scenes().PersistentScene()})
    for (GameObject* g : s->RootObjects()) Walk(g, visit);
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  auto visit = [&](GameObject* g) {
    // The walk cannot stop early; the test on found keeps the first match.
    if (!found && g->Name() == name) found = g;
  };
  WalkAll(visit);
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  auto visit = [&](GameObject* g) {
    if (!found && g->CompareTag(tag)) found = g;
  };
  WalkAll(visit);
  return found;
}

std::vector<GameObject*> GameObject::FindObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  auto visit = [&](GameObject* g) {
    if (g->CompareTag(tag)) out.push_back(g);
  };
  WalkAll(visit);
  return out;
}

}  // namespace engine
