#include "core/Guides.h"

#include "core/GameCore.h"
#include "core/TutorialBase.h"
#include "engine/core/Hook.h"

namespace Menu::Tutorial {

std::set<const void*> Guides::partTutorials_, Guides::hints_, Guides::delayedArrows_;

bool Guides::StoryLineOnScreen() {
  auto* core = GameCore::Instance();
  auto* story = core ? core->Story() : nullptr;
  return story && engine::Hook<IStoryHost>::Get().IsLineOnScreen(*story);
}

bool Guides::PartTutorialOnScreen() { return !partTutorials_.empty(); }

bool Guides::FirstRunTutorialRunning() {
  auto* core = GameCore::Instance();
  auto* t = core ? core->GetTutorial() : nullptr;
  return t && !t->IsTutorialComplete();
}

bool Guides::FirstRunTutorialGraphics() {
  auto* core = GameCore::Instance();
  auto* t = core ? core->GetTutorial() : nullptr;
  return t && !t->IsTutorialComplete() && t->IsShowGraphic();
}

bool Guides::HintOnScreen() { return !hints_.empty(); }

}  // namespace Menu::Tutorial
