#include "core/Guides.h"

#include "core/GameCore.h"
#include "core/TutorialBase.h"
#include "engine/core/Hook.h"
#include "engine/core/Statics.h"

namespace Menu::Tutorial {

std::set<const void*> Guides::partTutorials_, Guides::hints_, Guides::delayedArrows_;

namespace {
// A fresh start of the game (a test case) forgets every guide that was on screen.
[[maybe_unused]] const bool kReset = engine::Statics::OnReset([] { Guides::Forget(); });
}  // namespace

void Guides::Forget() {
  partTutorials_.clear();
  hints_.clear();
  delayedArrows_.clear();
}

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
