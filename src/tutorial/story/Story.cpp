/*
 * Runs the story as a chain of episode templates, with one episode loaded at a time. Init restores
 * the saved season and episode number, LoadEpisode instantiates the template and subscribes its
 * trigger event, and the event's release sends the episode's lines to the story's window. Clicks
 * come back through Story::NextStep to the episode, which asks for completion after its last line;
 * the story then destroys it and loads the next. Some events release while they are still
 * subscribing, so targets, counters and the window's state must be set before that call.
 */
#include "tutorial/story/Story.h"

#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/Logger.h"
#include "core/ResourceController.h"
#include "core/ScreenLoader.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/ObjectPath.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/RaceRequests.h"
#include "race/missions/RaduderaGPM.h"
#include "tutorial/story/StoryEvents.h"

namespace Menu::Story {

// ---------------------------------------------------------------- trigger events

void EpisodeEventBase::OnRelease() {
  if (episode) episode->Release();
}
void EpisodeEventBase::OnComplete() {
  if (episode) episode->Complete();
}
void EpisodeEventBase::OnDestroy() { EventUnsubscribe(); }

namespace {
// Subscribing and unsubscribing both build their handler through this helper, so the one removed
// matches the one added.
engine::Action<> LobbyOpened(LobbyLoadedEvent* e) {
  return engine::Action<>::Bind(e, &LobbyLoadedEvent::OnLobbyOpened);
}
engine::Action<> GameLoaded(LobbyLoadedEvent* e) { return engine::Action<>::Bind(e, &LobbyLoadedEvent::OnGameLoaded); }
ScreenEventRef LobbyOpenedEvent() {
  return engine::Hook<StoryScreens>::Get().Find(ViewType::Lobby, ScreenEvent::LobbyOpened);
}
}  // namespace

void LobbyLoadedEvent::EventSubscribe() {
  // Both flags start over, so an opening or a load from before this subscription does not count.
  isLobbyOpened = false;
  isGameLoaded = false;
  if (auto ref = LobbyOpenedEvent()) ref.Add(LobbyOpened(this));
  if (auto* sl = ScreenLoader::Instance()) sl->onGameLoaded.Subscribe(GameLoaded(this));
  HookFastRace();
}

void LobbyLoadedEvent::HookFastRace() {
  // Only while a race record is pending, and only when its mission is the tutorial's fast race:
  // its return to the menu counts as the game's loading.
  auto* record = CrossSceneData::GetCrossGameplayData();
  auto* fast = record ? dynamic_cast<Tutorial::Radudera::RaduderaGPM*>(record->GetGPM()) : nullptr;
  if (!fast) return;
  // The race keeps one callback: this one runs the earlier one first, and the token lets an
  // unsubscribed (or destroyed, or subscribed again) event ignore it.
  if (fastRaceToken_) *fastRaceToken_ = false;
  // The callback below holds the token only weakly, so dropping this pointer is enough to silence
  // a callback that is still stored in the race.
  fastRaceToken_ = std::make_shared<bool>(true);
  std::weak_ptr<bool> token = fastRaceToken_;
  engine::Ref<LobbyLoadedEvent> self(this);
  // The capture moves the old callback out before the new one is assigned, so callbacks hooked
  // earlier form a chain and none is lost.
  fast->callbackToMenu = [before = std::move(fast->callbackToMenu), token, self] {
    if (before) before();
    // Checked after the earlier callback has run, since that one may have unsubscribed or
    // destroyed this event.
    auto live = token.lock();
    if (live && *live && self) self->OnGameLoaded();
  };
}

void LobbyLoadedEvent::EventUnsubscribe() {
  if (auto ref = LobbyOpenedEvent()) ref.Remove(LobbyOpened(this));
  if (auto* sl = ScreenLoader::Instance()) sl->onGameLoaded.Unsubscribe(GameLoaded(this));
  // The race keeps the callback after this; it still runs the earlier one but no longer reaches
  // OnGameLoaded.
  if (fastRaceToken_) *fastRaceToken_ = false;
  fastRaceToken_.reset();
}
void LobbyLoadedEvent::OnLobbyOpened() {
  isLobbyOpened = true;
  if (isGameLoaded) OnRelease();
}
void LobbyLoadedEvent::OnGameLoaded() {
  isGameLoaded = true;
  if (isLobbyOpened) OnRelease();
}

namespace {
DataRaceFinish* RaceFinishModel() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataRaceFinish>() : nullptr;
}
}  // namespace

void OnRaceFinishEvent::EventSubscribe() {
  isGameplayLoaded = false;
  isWinFinished = false;
  if (auto* sl = ScreenLoader::Instance())
    sl->onFromGameplayLoaded.Subscribe(engine::Action<bool>::Bind(this, &OnRaceFinishEvent::OnFromGameplayLoaded));
  if (auto* m = RaceFinishModel())
    m->onRaceFinishResult.Add(engine::Action<bool>::Bind(this, &OnRaceFinishEvent::OnRaceFinishResult));
}
void OnRaceFinishEvent::EventUnsubscribe() {
  if (auto* sl = ScreenLoader::Instance())
    sl->onFromGameplayLoaded.Unsubscribe(engine::Action<bool>::Bind(this, &OnRaceFinishEvent::OnFromGameplayLoaded));
  if (auto* m = RaceFinishModel())
    m->onRaceFinishResult.Remove(engine::Action<bool>::Bind(this, &OnRaceFinishEvent::OnRaceFinishResult));
}
// Whichever half arrives second releases. A win followed by the load releases here; a load
// followed by the win is remembered in isGameplayLoaded and releases in OnRaceFinishResult.
void OnRaceFinishEvent::OnFromGameplayLoaded(bool fromRace) {
  if (!fromRace) {
    isGameplayLoaded = false;
    return;
  }
  if (isWinFinished) OnRelease();
  else isGameplayLoaded = true;
}
void OnRaceFinishEvent::OnRaceFinishResult(bool win) {
  // A win stays remembered until a losing result or a new subscription clears it.
  isWinFinished = win;
  if (!win) {
    isGameplayLoaded = false;
    return;
  }
  if (isGameplayLoaded) OnRelease();
}

// ---------------------------------------------------------------- episode

void Episode::Configure(const engine::Json& v) {
  dialogs = ReadDialogs(v, "Menu::Story::Episode");
  // The default "." stands for the episode's own object; another path is looked up relative to it
  // in Init.
  eventPath_ = engine::json::GetString(v, "episodeEvent", ".", "Menu::Story::Episode");
}

void Episode::Init(Story* story) {
  storyBase = story;
  engine::GameObject* at = eventPath_ == "." ? GetGameObject() : engine::FindRelative(*GetGameObject(), eventPath_);
  episodeEvent = at ? at->GetComponent<EpisodeEventBase>() : nullptr;
  if (!episodeEvent) {
    Logger::LogError("Episode ", Name(), " has no trigger event; it never plays");
    return;
  }
  // The target is set before subscribing: a SkipEvent calls Release within EventSubscribe, and
  // without a target that release would be lost.
  episodeEvent->Init(this);
  episodeEvent->EventSubscribe();
}

void Episode::Release() {
  step = 0;
  SetDialog();
}

void Episode::NextStep() {
  ++step;
  SetDialog();
}

void Episode::SetDialog() {
  auto* s = storyBase.Get();
  if (!s) return;
  // With three lines, steps 0 to 2 show them and step 3 completes the episode; an episode without
  // lines completes as soon as it is released.
  if (step < static_cast<int>(dialogs.size())) s->ShowDialog(dialogs[static_cast<size_t>(step)]);
  else s->EpisodeComplete();
}

// ---------------------------------------------------------------- story

namespace {
// The story's template folder, which the game core loads the story itself from.
constexpr const char* kEpisodeFolder = "story/";
}  // namespace

const Menu::WidgetTable Story::kWidgets{
    "Menu::Story::Story",
    {{"dialogue", &Story::dialogue}, {"animationGO", &Story::animationGO}, {"clickZoneGO", &Story::clickZoneGO}}};

void Story::Configure(const engine::Json& v) {
  widgets_.Read(v);
  // These values hold only until Init, where LoadSaves replaces both with the stored progress or
  // its defaults.
  engine::json::Reader(v, "Menu::Story::Story").Read("campaign", campaign).Read("episodeStage", episodeStage);
}
void Story::Awake() { widgets_.Resolve(*this); }

void Story::SetIsActiveDialogue(bool active) {
  isActiveDialogue = active;
  if (auto* z = clickZoneGO.Get()) z->SetActive(active);
  if (auto* a = animationGO.Get()) a->SetActive(active);
}

void Story::Init() {
  // The window starts closed before the first episode loads: an event that releases at its
  // subscription (a skip) shows its line during the load, and that line must stay up.
  SetIsActiveDialogue(false);
  // The window gets its callback before LoadEpisode, which may already show a line.
  if (dialogue) dialogue->Init(engine::Action<>::Bind(this, &Story::NextStep));
  LoadSaves();
  LoadEpisode(false);
}

// An empty store gives season 1, episode 0. If either number is out of range both are reset:
// season 0 with episode 3 becomes season 1, episode 0.
void Story::LoadSaves() {
  campaign = engine::Prefs::GetInt(kStoryCampaignKey, 1);
  episodeStage = engine::Prefs::GetInt(kStoryEpisodeKey, 0);
  if (campaign < 1 || episodeStage < 0) {
    Logger::LogError("Story: saved season ", campaign, " episode ", episodeStage,
                     " are out of range; the story starts over");
    campaign = 1;
    episodeStage = 0;
  }
}

// Season 2 gives "Story2Episodes". Season 1 gives "Story1Episodes", or "Story1Episodes_1" for
// players in the "17_01" test group; later seasons ignore the group.
std::string Story::EpisodeFolder() const {
  std::string folder = "Story" + std::to_string(campaign) + "Episodes";
  auto* dm = DataManager::Instance();
  auto* init = dm ? dm->GetDataModel<DataPlayerInit>() : nullptr;
  if (campaign == 1 && init && init->ABTestId() == "17_01") folder += "_1";
  return folder;
}

void Story::LoadEpisode(bool isNextSeason) {
  // Seasons are a loop, not recursion: a missing episode moves on to the next season once.
  for (;;) {
    // For season 1 and stage 0 outside that group, the template is
    // "story/Story1Episodes/Episode_0".
    std::string path = EpisodeFolder() + "/Episode_" + std::to_string(episodeStage);
    auto tmpl = ResourceController::LoadObj(kEpisodeFolder + path);
    if (tmpl) {
      engine::GameObject* obj = tmpl.Instantiate(&GetTransform());
      auto* ep = obj ? obj->GetComponent<Episode>() : nullptr;
      // Set before the episode's Init, so that a completion during its subscription finds the
      // episode to destroy.
      episode = ep;
      // Past this episode before its event subscribes: one that releases at once saves the
      // number of the next episode, as every other does.
      ++episodeStage;
      if (ep) ep->Init(this);
      return;
    }
    Logger::Log("Story end ", path);
    // The flag means the previous pass has already moved to a new season, so a second miss in a
    // row ends the story.
    if (isNextSeason) {
      Logger::LogAlert("Season ", campaign, " not found");
      FinishStory();
      return;
    }
    // If season 1 has episodes 0 to 2, the miss on Episode_3 leads to season 2, episode 0. The new
    // position is stored before its template is known to exist.
    ++campaign;
    episodeStage = 0;
    SaveEpisodeStage();
    isNextSeason = true;
  }
}

void Story::SaveEpisodeStage() {
  engine::Prefs::SetInt(kStoryCampaignKey, campaign);
  engine::Prefs::SetInt(kStoryEpisodeKey, episodeStage);
}

void Story::ShowTutorialGraphic(bool show) {
  auto* core = GameCore::Instance();
  if (auto* t = core ? core->GetTutorial() : nullptr) t->ShowGraphic(show);
}

void Story::ShowDialog(const Dialog& line) {
  // The stage already points past the current episode: the first line of Episode_4 stores 5, so a
  // restart in mid-episode goes on with Episode_5. While Episode_4 still waits for its event the
  // store holds 4, and a restart loads it again.
  SaveEpisodeStage();
  ShowTutorialGraphic(false);
  if (auto* d = dialogue.Get()) d->ShowDialogue(line);
  SetIsActiveDialogue(true);
}

void Story::NextStep() {
  if (auto* e = episode.Get()) e->NextStep();
}

void Story::EpisodeComplete() {
  // The window calls OnEpisodeComplete when it is done; without a window the story moves on at
  // once.
  if (auto* d = dialogue.Get()) d->EpisodeComplete(engine::Action<>::Bind(this, &Story::OnEpisodeComplete));
  else OnEpisodeComplete();
}

void Story::OnEpisodeComplete() {
  // The episode never unsubscribes its event itself; the event does that in its own OnDestroy.
  if (auto* e = episode.Get()) engine::GameObject::Destroy(e->GetGameObject());
  episode.Reset();
  // Closed before the next episode loads, for the same reason as in Init: one that releases at
  // once keeps its line up and the tutorial's graphics hidden.
  SetIsActiveDialogue(false);
  ShowTutorialGraphic(true);
  LoadEpisode(false);
}

engine::Json Story::StateReport() {
  auto* core = GameCore::Instance();
  auto* s = core ? dynamic_cast<Story*>(core->Story()) : nullptr;
  engine::Json j = {{"present", s != nullptr}, {"complete", GameSettings::gameSettingSaves.IsHardStoryComplete()}};
  if (!s) return j;
  j["campaign"] = s->campaign;
  j["episodeStage"] = s->episodeStage;
  j["isActiveDialogue"] = s->isActiveDialogue;
  // An episode is loaded but no line is up, so the story is waiting for its trigger event.
  j["waiting"] = s->episode && !s->isActiveDialogue;
  if (auto* d = s->dialogue.Get()) {
    j["message"] = d->Message();
    j["typing"] = d->IsTyping();
  }
  return j;
}

// The completion flag is saved first, then the story's own object goes. LoadEpisode returns right
// after this call and must not touch the story again.
void Story::FinishStory() {
  GameSettings::gameSettingSaves.SetIsHardStoryComplete(true);
  engine::GameObject::Destroy(GetGameObject());
}

}  // namespace Menu::Story
