#pragma once
// The root of the persistent managers: loads scenes by index through the loading screen and
// holds the running tutorial and the story.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ScreenLoader.h"
#include "core/TutorialBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Menu::Story {
class Story;
}

class GameCore;

/// What the game core's creation asks of the server data layer: the data-model registry goes on
/// the core's object, right before the analytics chain starts (engine::Hook<IGameCoreData>).
class IGameCoreData {
 public:
  virtual ~IGameCoreData() = default;
  /// Adds and starts the registry (a bare core has none).
  virtual void InitDataManager(GameCore& core) { (void)core; }
};

/// How the story object is found on the story template's root and started
/// (engine::Hook<IStoryHost>; without the story, none is found).
class IStoryHost {
 public:
  virtual ~IStoryHost() = default;
  virtual engine::Component* Find(engine::GameObject& root) {
    (void)root;
    return nullptr;
  }
  /// The story's campaign number, for its start event.
  virtual int Campaign(engine::Component& story) {
    (void)story;
    return 0;
  }
  virtual void Init(engine::Component& story) { (void)story; }
  /// Whether the story's window shows a line now.
  virtual bool IsLineOnScreen(engine::Component& story) {
    (void)story;
    return false;
  }
};

class GameCore : public engine::Component {
 public:
  static GameCore* Instance() { return instance_.Get(); }

  /// Index of the scene the next change loads.
  int idChangeScene = 1;

  /// Arms the loading screen; the scene loads when the screen calls back.
  void LoadScene(int idScene, ScreenLoader::SLType type, ScreenLoader::ScreenVariantType variant);
  void InjectAnotherLoadScene(int idScene) { idChangeScene = idScene; }
  /// Starts (or restarts) the scene-load routine.
  void ChangeScene();

  /// Starts the first-run tutorial unless the hard tutorial is complete.
  void InitTutorial(int tutorialIndex);
  /// Makes the story object and starts it.
  void InitStory(int storyIndex);
  /// Advances the tutorial when stage and step match (-1 matches any). A report on the way into
  /// a race does not complete a step that waits for a race's result.
  /// A report with a name belongs to the step of its stage that names it: made ahead of that
  /// step it moves the tutorial on past it; made after it, it changes nothing. A step that names
  /// its reports is completed by those only (or by a report for any stage); in a stage that names
  /// none the name is not looked at.
  void NextStepTutorial(TutorialBase::TutorType type, int stage, int step,
                        TutorialReport report = TutorialReport::Action, std::string_view name = {});

  TutorialBase* Tutorial() const { return tutorial.Get(); }
  TutorialBase* GetTutorial() const { return tutorial.Get(); }
  engine::Component* Story() const { return story.Get(); }

  static const std::vector<std::string>& TutorialTemplates();
  static const std::vector<std::string>& StoryTemplates();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine SceneAsyncProgress();
  static engine::Ref<GameCore> instance_;
  engine::Ref<TutorialBase> tutorial;
  engine::Ref<engine::Component> story;
  engine::RoutineHandle sceneLoad_;
};
