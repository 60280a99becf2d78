/*
 * Connects story triggers to menu screens through the StoryScreens hook. A trigger looks its event
 * up on subscribing and again on unsubscribing, and keeps no reference in between, so a screen
 * that is absent simply yields an empty reference. When the event fires, the trigger releases or
 * completes its target through EpisodeEventBase.
 */
#include "tutorial/story/StoryEvents.h"

#include "core/Logger.h"
#include "data/DataManager.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "modes/DataMarathon.h"

namespace Menu::Story {

void ScreenEventRef::Add(const engine::Action<>& handler) const {
  // The safe list takes precedence when both are set. For the plain event the duplicate check is
  // made here, so subscribing twice still gives one call per event.
  if (safe) safe->Subscribe(handler);
  else if (event && !event->Contains(handler)) event->Add(handler);
}
void ScreenEventRef::Remove(const engine::Action<>& handler) const {
  if (safe) safe->Unsubscribe(handler);
  else if (event) event->Remove(handler);
}

ScreenEventRef StoryScreens::Find(ViewType view, ScreenEvent) {
  Logger::LogWarning("Story: the screens are not wired; a trigger on ", ToString(view), " never fires");
  // An empty reference tests false, so callers neither add nor remove a handler.
  return {};
}
bool StoryScreens::NewContentShowsHeroic() {
  Logger::LogWarning("Story: there is no new-content popup; its trigger never fires");
  return false;
}

// ---------------------------------------------------------------- screen triggers

void ScreenEventTrigger::EventSubscribe() {
  if (auto ref = engine::Hook<StoryScreens>::Get().Find(view_, event_)) ref.Add(Handler());
}
void ScreenEventTrigger::EventUnsubscribe() {
  if (auto ref = engine::Hook<StoryScreens>::Get().Find(view_, event_)) ref.Remove(Handler());
}

void ScreenEventTrigger::OnScreenEvent() {
  switch (effect_) {
    case TriggerEffect::Release:
      OnRelease();
      break;
    case TriggerEffect::Complete:
      OnComplete();
      break;
    case TriggerEffect::CompleteOnce:
      // Unsubscribed first, so an event raised again while the target completes cannot complete it
      // twice.
      EventUnsubscribe();
      OnComplete();
      break;
  }
}

void ClickTakeBtnQuestEvent::Configure(const engine::Json& v) {
  const engine::Json* type = engine::json::Find(v, "viewType");
  // Without the key the view from the template argument stays. A name or an integer replaces it,
  // and this must happen before subscribing, because unsubscribing finds the event by the same
  // view.
  if (!type) return;
  std::optional<ViewType> read;
  if (type->is_string()) read = ViewTypeFromString(type->get<std::string>());
  else if (type->is_number_integer()) read = static_cast<ViewType>(type->get<int>());
  if (read) view_ = *read;
  else Logger::LogError("Menu::Story::ClickTakeBtnQuestEvent: viewType is not a view; the quests view is used");
}

// ---------------------------------------------------------------- marathon after a win

namespace {
engine::Action<> WinTaken(MarathoneAfterWinEvent* e) {
  return engine::Action<>::Bind(e, &MarathoneAfterWinEvent::OnWinRewardTaken);
}
}  // namespace

void MarathoneAfterWinEvent::EventSubscribe() {
  if (auto ref = engine::Hook<StoryScreens>::Get().Find(ViewType::WinReward, ScreenEvent::WinRewardTaken))
    ref.Add(WinTaken(this));
}
void MarathoneAfterWinEvent::EventUnsubscribe() {
  if (auto ref = engine::Hook<StoryScreens>::Get().Find(ViewType::WinReward, ScreenEvent::WinRewardTaken))
    ref.Remove(WinTaken(this));
}

void MarathoneAfterWinEvent::OnWinRewardTaken() {
  isWinWindowClose = true;
  auto* dm = DataManager::Instance();
  auto* marathon = dm ? dm->GetDataModel<DataMarathon>() : nullptr;
  // A missing model counts as no completed mission. With a count of 0 nothing is released, but the
  // handler stays, so a later reward taken at count 1 releases.
  isLevelComplete = marathon && marathon->missionCompleteCount > 0;
  if (isWinWindowClose && isLevelComplete) OnRelease();
}

void NewHeroOpenedEvent::EventSubscribe() {
  // Asked only once, at subscription; a popup shown later does not release the target.
  if (engine::Hook<StoryScreens>::Get().NewContentShowsHeroic()) OnRelease();
}

}  // namespace Menu::Story
