#pragma once
// The trigger events that wait on the menu's screens. The screens sit beside the tutorial and
// may not be included by it, so their events are reached through StoryScreens
// (engine::Hook<StoryScreens>, installed by the composition root). A missing view, or a view that
// is not the expected screen, gives no event: the trigger subscribes nothing and never fires.
#include "core/SafeAction.h"
#include "engine/core/Action.h"
#include "tutorial/story/Story.h"
#include "ui/ViewType.h"

namespace Menu::Story {

/// The screen events the story's triggers listen to.
enum class ScreenEvent {
  LobbyOpened,          // the lobby has opened
  ChestRewardTaken,     // the chest-open popup closed after granting its reward
  CampaignLastLevel,    // the campaign's open level was started
  CampaignHeroicClick,  // the campaign's heroic-mode click
  CampaignHeroOpened,   // the campaign screen opened in heroic mode
  FriendsTab,           // the friends tab was chosen
  FriendsGift,          // the send-and-receive-gifts button
  FriendsInvite,        // a received invitation was accepted
  MarathonStart,        // the marathon's start button handed its mission on
  MarathonShop,         // the marathon's shop item
  MarathonOpened,       // the marathon screen's opening animation ended
  QuestRewardTaken,     // a completed quest's reward was taken
  WinRewardTaken,       // the win screen's reward was taken
};

/// One screen event, whichever kind of event list the screen keeps.
struct ScreenEventRef {
  SafeAction<>* safe = nullptr;
  engine::Event<>* event = nullptr;

  explicit operator bool() const { return safe || event; }
  /// Adds the handler unless it is there already.
  void Add(const engine::Action<>& handler) const;
  /// Removes the handler; an absent one changes nothing.
  void Remove(const engine::Action<>& handler) const;
};

/// What the story's triggers ask of the screens. The defaults stand for a game without them.
class StoryScreens {
 public:
  virtual ~StoryScreens() = default;
  /// That event of the view of that type; none when the view is missing or another screen.
  virtual ScreenEventRef Find(ViewType view, ScreenEvent e);
  /// Whether the new-content popup is showing the heroic content.
  virtual bool NewContentShowsHeroic();
};

/// A trigger on one screen event: it releases or completes its target on every occurrence, or,
/// once, removes its handler before completing.
class ScreenEventTrigger : public EpisodeEventBase {
 public:
  enum class Effect { Release, Complete, CompleteOnce };

  void EventSubscribe() override;
  void EventUnsubscribe() override;
  /// The screen event has happened.
  virtual void OnScreenEvent();

 protected:
  ScreenEventTrigger(ViewType view, ScreenEvent event, Effect effect) : view_(view), event_(event), effect_(effect) {}
  ViewType view_;

 private:
  engine::Action<> Handler() { return engine::Action<>::Bind(this, &ScreenEventTrigger::OnScreenEvent); }
  ScreenEvent event_;
  Effect effect_;
};

class ChestClosedEvent : public ScreenEventTrigger {
 public:
  ChestClosedEvent() : ScreenEventTrigger(ViewType::PopupChestOpen, ScreenEvent::ChestRewardTaken, Effect::Release) {}
};
class ClickChestTakedBtnEvent : public ScreenEventTrigger {
 public:
  ClickChestTakedBtnEvent()
      : ScreenEventTrigger(ViewType::PopupChestOpen, ScreenEvent::ChestRewardTaken, Effect::CompleteOnce) {}
};
class ClickContinueBtnEvent : public ScreenEventTrigger {
 public:
  ClickContinueBtnEvent()
      : ScreenEventTrigger(ViewType::Compaingns, ScreenEvent::CampaignLastLevel, Effect::CompleteOnce) {}
};
class ClickOnCampaignMissionEvent : public ScreenEventTrigger {
 public:
  ClickOnCampaignMissionEvent()
      : ScreenEventTrigger(ViewType::Compaingns, ScreenEvent::CampaignLastLevel, Effect::Release) {}
};
/// Waits for the campaign's heroic-mode click, which no screen raises today.
class ClickHeroicBtnEvent : public ScreenEventTrigger {
 public:
  ClickHeroicBtnEvent()
      : ScreenEventTrigger(ViewType::Compaingns, ScreenEvent::CampaignHeroicClick, Effect::CompleteOnce) {}
};
/// Stays subscribed: every heroic opening completes its target again.
class HeroicOpenedEvent : public ScreenEventTrigger {
 public:
  HeroicOpenedEvent() : ScreenEventTrigger(ViewType::Compaingns, ScreenEvent::CampaignHeroOpened, Effect::Complete) {}
};
class ClickFriendTabBtnFriendEvent : public ScreenEventTrigger {
 public:
  ClickFriendTabBtnFriendEvent()
      : ScreenEventTrigger(ViewType::Friends, ScreenEvent::FriendsTab, Effect::CompleteOnce) {}
};
class ClickGetGiftBtnFriendEvent : public ScreenEventTrigger {
 public:
  ClickGetGiftBtnFriendEvent()
      : ScreenEventTrigger(ViewType::Friends, ScreenEvent::FriendsGift, Effect::CompleteOnce) {}
};
class ClickInviteBtnFriendEvent : public ScreenEventTrigger {
 public:
  ClickInviteBtnFriendEvent()
      : ScreenEventTrigger(ViewType::Friends, ScreenEvent::FriendsInvite, Effect::CompleteOnce) {}
};
class ClickStartBtnMarathoneEvent : public ScreenEventTrigger {
 public:
  ClickStartBtnMarathoneEvent()
      : ScreenEventTrigger(ViewType::Marathon, ScreenEvent::MarathonStart, Effect::CompleteOnce) {}
};
class ClickShopBtnMarathoneEvent : public ScreenEventTrigger {
 public:
  ClickShopBtnMarathoneEvent()
      : ScreenEventTrigger(ViewType::Marathon, ScreenEvent::MarathonShop, Effect::CompleteOnce) {}
};
class MarathoneOpenedEvent : public ScreenEventTrigger {
 public:
  MarathoneOpenedEvent() : ScreenEventTrigger(ViewType::Marathon, ScreenEvent::MarathonOpened, Effect::Release) {}
};
/// The view it listens to is authored ("viewType", the quests view by default).
class ClickTakeBtnQuestEvent : public ScreenEventTrigger {
 public:
  ClickTakeBtnQuestEvent()
      : ScreenEventTrigger(ViewType::TextQuest, ScreenEvent::QuestRewardTaken, Effect::CompleteOnce) {}
  void Configure(const engine::Json& v) override;
};

/// Releases once the win screen's reward has been taken and the marathon counts a completed
/// mission.
class MarathoneAfterWinEvent : public EpisodeEventBase {
 public:
  void EventSubscribe() override;
  void EventUnsubscribe() override;
  void OnWinRewardTaken();

  bool isWinWindowClose = false, isLevelComplete = false;
};

/// Releases at subscription when the new-content popup shows the heroic content.
class NewHeroOpenedEvent : public EpisodeEventBase {
 public:
  void EventSubscribe() override;
  void EventUnsubscribe() override {}
};

}  // namespace Menu::Story
