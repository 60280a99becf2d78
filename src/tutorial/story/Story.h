#pragma once
// The dialogue story: seasons of short episodes, each an object template with its lines and one
// trigger event. An episode waits for its event, plays its lines in the story's window, closes,
// and the next one is loaded. Progress lives in the device store; when the last season has no
// further episode the story is complete for good.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tutorial/story/Dialogue.h"

namespace Menu::Interactive {
class InteractiveService;

/// What a trigger event starts (Release) or completes (Complete): an episode or a part-tutorial
/// step.
class IReleaseble {
 public:
  virtual ~IReleaseble() = default;
  virtual void Init(InteractiveService* service) = 0;
  virtual void Release() = 0;
  virtual void Complete() = 0;
};
}  // namespace Menu::Interactive

namespace Menu::Story {

inline constexpr const char* kStoryCampaignKey = "story_campaign";
inline constexpr const char* kStoryEpisodeKey = "story_episode";

/// The trigger event on an episode or a step object: it subscribes to its screen's event and
/// releases or completes its target. Destroying it unsubscribes.
class EpisodeEventBase : public engine::Component {
 public:
  void Init(Interactive::IReleaseble* target) { episode = target; }
  virtual void EventSubscribe() = 0;
  virtual void EventUnsubscribe() = 0;
  void OnRelease();
  void OnComplete();

  Interactive::IReleaseble* episode = nullptr;

 protected:
  void OnDestroy() override;
};

/// Releases its target as soon as it subscribes.
class SkipEvent : public EpisodeEventBase {
 public:
  void EventSubscribe() override { OnRelease(); }
  void EventUnsubscribe() override {}
};

/// Releases its target as soon as it subscribes (the tournament screen's first opening).
class TournamentFirstOpenEvent : public SkipEvent {};

/// Waits for a shop tab that no screen reports yet: it never fires.
class ShopTabOpenedEvent : public EpisodeEventBase {
 public:
  void EventSubscribe() override {}
  void EventUnsubscribe() override {}
};

/// Releases once the lobby has opened and the game has loaded since subscribing, in either
/// order; every later one of the two releases again.
class LobbyLoadedEvent : public EpisodeEventBase {
 public:
  void EventSubscribe() override;
  void EventUnsubscribe() override;
  void OnLobbyOpened();
  void OnGameLoaded();

  bool isLobbyOpened = false, isGameLoaded = false;

 private:
  void HookFastRace();
  std::shared_ptr<bool> fastRaceToken_;
};

/// Releases when the menu has loaded from a race and the campaign race-finish answer is a win,
/// in either order; a loss (or a load not from a race) clears the load.
class OnRaceFinishEvent : public EpisodeEventBase {
 public:
  void EventSubscribe() override;
  void EventUnsubscribe() override;
  void OnFromGameplayLoaded(bool fromRace);
  void OnRaceFinishResult(bool win);

  bool isGameplayLoaded = false, isWinFinished = false;
};

class Story;

/// One episode template's root: its lines and its trigger event.
class Episode : public engine::Component, public Interactive::IReleaseble {
 public:
  void Configure(const engine::Json& v) override;
  void Init(Interactive::InteractiveService*) override {}
  void Init(Story* story);
  void Release() override;
  void Complete() override {}
  void NextStep();

  engine::Ref<Story> storyBase;
  std::vector<Dialog> dialogs;
  engine::Ref<EpisodeEventBase> episodeEvent;
  int step = 0;

 private:
  void SetDialog();
  std::string eventPath_;
};

class Story : public engine::Component {
 public:
  void Configure(const engine::Json& v) override;
  void Awake() override;

  virtual void Init();
  void ShowDialog(const Dialog& line);
  void EpisodeComplete();
  void NextStep();

  bool IsActiveDialogue() const { return isActiveDialogue; }
  void SetIsActiveDialogue(bool active);
  int EpisodeStage() const { return episodeStage; }
  /// The folder of the current season's episode templates.
  std::string EpisodeFolder() const;
  /// The state report's part: the menu's story (season, next episode, the line on screen), or
  /// {"present": false} without one.
  static engine::Json StateReport();

  int campaign = 1;
  int episodeStage = 0;
  engine::Ref<Episode> episode;
  engine::Ref<Dialogue> dialogue;
  engine::Ref<engine::GameObject> animationGO, clickZoneGO;
  bool isActiveDialogue = false;

 private:
  void LoadSaves();
  void LoadEpisode(bool isNextSeason);
  void SaveEpisodeStage();
  void OnEpisodeComplete();
  void FinishStory();
  static void ShowTutorialGraphic(bool show);

  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Story
