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

/// What a screen trigger does on its event: release its target every time, complete it every
/// time, or complete it once (its handler is removed before it completes).
enum class TriggerEffect { Release, Complete, CompleteOnce };

/// A trigger on one screen event.
class ScreenEventTrigger : public EpisodeEventBase {
 public:
  void EventSubscribe() override;
  void EventUnsubscribe() override;
  /// The screen event has happened.
  virtual void OnScreenEvent();

 protected:
  ScreenEventTrigger(ViewType view, ScreenEvent event, TriggerEffect effect)
      : view_(view), event_(event), effect_(effect) {}
  ViewType view_;

 private:
  engine::Action<> Handler() { return engine::Action<>::Bind(this, &ScreenEventTrigger::OnScreenEvent); }
  ScreenEvent event_;
  TriggerEffect effect_;
};

/// The trigger of one screen's event with one effect; each combination is a component type of
/// its own.
template <ViewType View, ScreenEvent Event, TriggerEffect Effect>
class ScreenTrigger : public ScreenEventTrigger {
 public:
  ScreenTrigger() : ScreenEventTrigger(View, Event, Effect) {}
};

using ChestClosedEvent = ScreenTrigger<ViewType::PopupChestOpen, ScreenEvent::ChestRewardTaken, TriggerEffect::Release>;
using ClickChestTakedBtnEvent =
    ScreenTrigger<ViewType::PopupChestOpen, ScreenEvent::ChestRewardTaken, TriggerEffect::CompleteOnce>;
using ClickContinueBtnEvent =
    ScreenTrigger<ViewType::Compaingns, ScreenEvent::CampaignLastLevel, TriggerEffect::CompleteOnce>;
using ClickOnCampaignMissionEvent =
    ScreenTrigger<ViewType::Compaingns, ScreenEvent::CampaignLastLevel, TriggerEffect::Release>;
/// Waits for the campaign's heroic-mode click, which no screen raises today.
using ClickHeroicBtnEvent =
    ScreenTrigger<ViewType::Compaingns, ScreenEvent::CampaignHeroicClick, TriggerEffect::CompleteOnce>;
/// Stays subscribed: every heroic opening completes its target again.
using HeroicOpenedEvent = ScreenTrigger<ViewType::Compaingns, ScreenEvent::CampaignHeroOpened, TriggerEffect::Complete>;
using ClickFriendTabBtnFriendEvent =
    ScreenTrigger<ViewType::Friends, ScreenEvent::FriendsTab, TriggerEffect::CompleteOnce>;
using ClickGetGiftBtnFriendEvent =
    ScreenTrigger<ViewType::Friends, ScreenEvent::FriendsGift, TriggerEffect::CompleteOnce>;
using ClickInviteBtnFriendEvent =
    ScreenTrigger<ViewType::Friends, ScreenEvent::FriendsInvite, TriggerEffect::CompleteOnce>;
using ClickStartBtnMarathoneEvent =
    ScreenTrigger<ViewType::Marathon, ScreenEvent::MarathonStart, TriggerEffect::CompleteOnce>;
using ClickShopBtnMarathoneEvent =
    ScreenTrigger<ViewType::Marathon, ScreenEvent::MarathonShop, TriggerEffect::CompleteOnce>;
using MarathoneOpenedEvent = ScreenTrigger<ViewType::Marathon, ScreenEvent::MarathonOpened, TriggerEffect::Release>;

/// The view it listens to is authored ("viewType", the quests view by default).
class ClickTakeBtnQuestEvent
    : public ScreenTrigger<ViewType::TextQuest, ScreenEvent::QuestRewardTaken, TriggerEffect::CompleteOnce> {
 public:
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
