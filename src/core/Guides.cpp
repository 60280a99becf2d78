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

bool Guides::OneAheadOf(Guide guide) {
  if (guide > Guide::Story && StoryLineOnScreen()) return true;
  if (guide > Guide::PartTutorial && PartTutorialOnScreen()) return true;
  if (guide == Guide::Hint ? FirstRunTutorialRunning() : guide > Guide::FirstRun && FirstRunTutorialGraphics())
    return true;
  return guide > Guide::DelayedArrow && DelayedArrowOnScreen();
}

bool Guides::StoryLineOnScreen() {
  auto* core = GameCore::Instance();
  auto* story = core ? core->Story() : nullptr;
  return story && engine::Hook<IStoryHost>::Get().IsLineOnScreen(*story);
}

bool Guides::PartTutorialOnScreen() { return !partTutorials_.empty(); }

namespace {
// The first-run tutorial while it runs; null once finished (or before the game core exists).
TutorialBase* RunningTutorial() {
  auto* core = GameCore::Instance();
  auto* t = core ? core->GetTutorial() : nullptr;
  return t && !t->IsTutorialComplete() ? t : nullptr;
}
}  // namespace

bool Guides::FirstRunTutorialRunning() { return RunningTutorial() != nullptr; }

bool Guides::FirstRunTutorialGraphics() {
  auto* t = RunningTutorial();
  return t && t->IsShowGraphic();
}

bool Guides::HintOnScreen() { return !hints_.empty(); }

}  // namespace Menu::Tutorial
