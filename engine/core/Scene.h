#pragma once
// Scenes: a list of root objects, loaded by build index or name. Loading replaces every object
// except those kept with DontDestroyOnLoad.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(int buildIndex, std::string name);
  ~Scene();
  /// Build index; -1 for the scene that holds the objects kept across loads.
  int BuildIndex() const { return buildIndex_; }
  const std::string& Name() const { return name_; }
  std::vector<GameObject*> RootObjects() const;
  int RootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Runtime;
  friend class SceneManager;
  int buildIndex_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

/// The progress of a scene load. Progress stops at 0.9 while activation is held back.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  /// When false, the load waits at 0.9 until it is set.
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  /// The scenes by build index; a name without a builder is read from assets/scenes/<name>.json.
  void SetBuildList(std::vector<std::string> names);
  const std::vector<std::string>& BuildList() const { return buildList_; }
  /// Builds the named scene in code (objects created by the builder land in the new scene).
  void RegisterBuilder(const std::string& name, Builder builder);

  /// Loads at the start of the next frame. An unknown index or name is logged and ignored.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// Loads now: replaces the objects of the active scene before it returns.
  void LoadSceneImmediate(int buildIndex);

  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }
  int ActiveSceneIndex() const { return active_->BuildIndex(); }
  bool LoadPending() const { return static_cast<bool>(pendingOp_); }
  /// Raised after a scene has been loaded, with its build index.
  Event<int> sceneLoaded;

  SceneManager();
  ~SceneManager();

 private:
  friend class Runtime;
  void ProcessPending();
  void DoLoad(int buildIndex);
  void DestroyAll();

  std::vector<std::string> buildList_;
  std::vector<std::pair<std::string, Builder>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::shared_ptr<AsyncOperation> pendingOp_;
  int pendingIndex_ = -1;
};

}  // namespace engine
