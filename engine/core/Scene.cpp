/*
 * Keeps an active scene that loads replace and a persistent scene that they leave alone. An
 * asynchronous load only records an index and a progress handle; ProcessPending later carries it
 * out through DoLoad, while LoadSceneImmediate calls DoLoad at once. DoLoad empties the old scene,
 * installs a new one and fills it from a registered builder or, failing that, from
 * Templates::BuildScene.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

namespace engine {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>(-1, "Untitled")), persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
  for (auto& b : builders_)
    if (b.first == name) {
      b.second = std::move(builder);
      return;
    }
  builders_.emplace_back(name, std::move(builder));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("SceneManager: no scene with build index ", buildIndex);
    op->isDone = true;
    return op;
  }
  if (pendingOp_) pendingOp_->isDone = true;  // superseded by this load
  pendingOp_ = op;
  pendingIndex_ = buildIndex;
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return LoadSceneAsync(static_cast<int>(i));
  Log::Error("SceneManager: no scene named '", name, "' in the build list");
  auto op = std::make_shared<AsyncOperation>();
  op->isDone = true;
  return op;
}

void SceneManager::LoadSceneImmediate(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("SceneManager: no scene with build index ", buildIndex);
    return;
  }
  DoLoad(buildIndex);
}

void SceneManager::ProcessPending() {
  if (!pendingOp_) return;
  auto op = pendingOp_;
  // A load held back by its handle gets here on each call: progress stays at 0.9 and the flag is
  // read again.
  if (op->progress < 0.9f) op->progress = 0.9f;
  if (!op->allowSceneActivation) return;
  // Cleared before the load, so that a LoadSceneAsync called by a builder or a sceneLoaded handler
  // stays pending instead of being wiped when this load ends.
  pendingOp_.reset();
  DoLoad(pendingIndex_);
  op->progress = 1.f;
  op->isDone = true;
}

void SceneManager::DoLoad(int buildIndex) {
  Runtime* rt = Runtime::Current();
  rt->NotifySceneUnloading();
  // Every object of the scene goes, except those kept across loads.
  while (!active_->roots_.empty()) GameObject::DestroyImmediate(active_->roots_.back().get());
  const std::string& name = buildList_[buildIndex];
  // Must be in place before the builder runs, because new objects go to the active scene.
  active_ = std::make_unique<Scene>(buildIndex, name);
  // A scale left by the old scene, such as 0 from a pause, must not carry over. Resetting it
  // before the build lets the builder set its own.
  Time::SetTimeScale(1.f);
  bool built = false;
  for (auto& b : builders_)
    if (b.first == name) {
      rt->BeginAwakeDeferral();
      b.second();
      rt->EndAwakeDeferral();
      built = true;
      break;
    }
  if (!built) Templates::BuildScene(name);
  Log::Info("Scene ", buildIndex, " '", name, "' loaded");
  // Comes after the deferral has ended, and also when BuildScene found nothing to build and the
  // scene is empty.
  sceneLoaded.Invoke(buildIndex);
}

void SceneManager::DestroyAll() {
  while (!active_->roots_.empty()) GameObject::DestroyImmediate(active_->roots_.back().get());
  while (!persistent_->roots_.empty()) GameObject::DestroyImmediate(persistent_->roots_.back().get());
}

}  // namespace engine
