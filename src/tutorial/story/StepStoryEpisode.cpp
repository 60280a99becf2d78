#include "tutorial/story/StepStoryEpisode.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "tutorial/parts/InteractiveService.h"
#include "tutorial/story/Dialogue.h"

namespace Menu::Story {

const Menu::WidgetTable StepStoryEpisode::kWidgets{"Menu::Story::StepStoryEpisode",
                                                   {{"episodeEvent", &StepStoryEpisode::episodeEvent}}};

void StepStoryEpisode::Configure(const engine::Json& v) {
  widgets_.Read(v);
  dialogs = ReadDialogs(v, "Menu::Story::StepStoryEpisode");
}

void StepStoryEpisode::Awake() { widgets_.Resolve(*this); }

Dialogue* StepStoryEpisode::Window() const {
  auto* s = interactiveService.Get();
  return s ? s->Dialogue() : nullptr;
}

void StepStoryEpisode::Init(Interactive::InteractiveService* service) {
  interactiveService = service;
  // Bound before the event subscribes, because a SkipEvent releases inside EventSubscribe and
  // shows the first line from there.
  if (auto* d = Window()) d->Init(engine::Action<>::Bind(this, &StepStoryEpisode::NextStep));
  else Logger::LogError("Dialogue step ", Name(), ": its part tutorial has no dialogue window; it ends when released");
  if (auto* e = episodeEvent.Get()) {
    e->Init(this);
    e->EventSubscribe();
  }
}

void StepStoryEpisode::Release() {
  step = 0;
  SetDialog();
}

void StepStoryEpisode::NextStep() {
  ++step;
  SetDialog();
}

void StepStoryEpisode::SetDialog() {
  auto* d = Window();
  if (!d) {
    Complete();
    return;
  }
  // With two lines, steps 0 and 1 show them and step 2 ends the episode; an empty list ends at
  // step 0.
  if (step < static_cast<int>(dialogs.size())) d->ShowDialogue(dialogs[static_cast<size_t>(step)]);
  else d->EpisodeComplete(engine::Action<>::Bind(this, &StepStoryEpisode::Complete));
}

void StepStoryEpisode::Complete() {
  // The trigger event, the window and a missing window can each lead here; only the first call
  // reaches the service.
  if (completed_) return;
  completed_ = true;
  if (auto* e = episodeEvent.Get()) e->EventUnsubscribe();
  if (auto* d = Window()) d->HideDialoge();
  if (auto* s = interactiveService.Get()) s->OnCompleteStep();
}

void StepStoryEpisode::OnDestroy() {
  if (auto* e = episodeEvent.Get()) e->EventUnsubscribe();
}

}  // namespace Menu::Story
