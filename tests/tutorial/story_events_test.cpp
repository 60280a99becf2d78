// The story's trigger events on stand-in screens: which screen event each listens to, whether it
// releases or completes its target and whether it stays subscribed; a missing screen; the
// marathon-after-a-win and lobby events, and the tutorial fast race's return to the menu.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "core/ScreenLoader.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "modes/DataMarathon.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/RaceRequests.h"
#include "race/missions/RaduderaGPM.h"
#include "support/core/StartupFixture.h"
#include "tutorial/story/StoryEvents.h"

namespace {

using Menu::ViewType;
using Menu::Story::ScreenEvent;
using Menu::Story::ScreenEventRef;

// Drives the story's trigger events by hand and reads the outcome from a target that only counts
// its releases and completions. Each test fixes which views exist, has an event component
// subscribe through the installed screens, raises a screen event and compares the counters. Events
// that depend on more than a screen also get a data model, a pending race record or a loading
// screen, set up before they subscribe. An event is given a raw pointer to its target, so each
// test destroys the event's object before the target goes out of scope.
struct CountingTarget : Menu::Interactive::IReleaseble {
  void Init(Menu::Interactive::InteractiveService*) override {}
  void Release() override { ++released; }
  void Complete() override { ++completed; }
  int released = 0, completed = 0;
};

/// Screens whose events the test raises; the friends screen keeps plain engine events, as the
/// real one does. Views not listed in `present` are missing.
class FakeScreens : public Menu::Story::StoryScreens {
 public:
  // An absent view gives an empty reference, and a present one fills just one of the two pointers.
  // The map's operator[] creates the action on first use, and std::map never moves its nodes, so a
  // pointer handed out here stays good while other entries are added.
  ScreenEventRef Find(ViewType view, ScreenEvent e) override {
    if (!present.count(view)) return {};
    if (view == ViewType::Friends) return {nullptr, &plain[e]};
    return {&safe[{view, e}], nullptr};
  }
  bool NewContentShowsHeroic() override { return heroic; }

  /// Raises the event and answers how many handlers heard it.
  size_t Raise(ViewType view, ScreenEvent e) {
    if (view == ViewType::Friends) {
      // Counted before the call, because a handler may unsubscribe itself while it runs. A
      // one-time event therefore still answers 1 on its first raise and 0 on the next.
      size_t n = plain[e].Count();
      plain[e].Invoke();
      return n;
    }
    auto& a = safe[{view, e}];
    size_t n = a.Count();
    a.Invoke();
    return n;
  }

  // Read only by Find. Raise ignores it, so it must hold the view before an event subscribes, and
  // changing it later detaches no handler by itself.
  std::set<ViewType> present;
  std::map<std::pair<ViewType, ScreenEvent>, SafeAction<>> safe;
  std::map<ScreenEvent, engine::Event<>> plain;
  bool heroic = false;
};

class StoryEventsTest : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    screens = std::make_shared<FakeScreens>();
    // Installed before any event is made, since Make subscribes at once and the events look their
    // screens up through this hook.
    engine::Hook<Menu::Story::StoryScreens>::Install(screens);
  }
  void TearDown() override {
    // The hook and the pending race record are global, so both are cleared here; otherwise the
    // next test would start with this one's screens or race.
    engine::Hook<Menu::Story::StoryScreens>::Install(nullptr);
    CrossSceneData::DeleteCrossGameplayData();
    StartupFixture::TearDown();
  }
  template <class E>
  E* Make(CountingTarget& target, engine::Json config = engine::Json::object()) {
    // The target is handed over before subscribing because an event may release it during
    // EventSubscribe, as the new hero event does. The caller destroys the event's object.
    auto* obj = engine::GameObject::Create("Event");
    auto* e = obj->AddComponent<E>();
    e->Configure(config);
    e->Init(&target);
    e->EventSubscribe();
    return e;
  }
  /// A registry holding only the model M, on the object `data`.
  template <class M>
  M* OnlyModel(const char* name) {
    // The registration goes in before Init so that GetDataModel can find M afterwards. The lambda
    // keeps the bare `name` pointer, so pass a string literal. The test that calls this destroys
    // `data` at its end.
    DataManager::SetModelRegistration([name](DataManager& dm) { dm.Register(std::make_unique<M>(), name); });
    auto* dm = engine::GameObject::Create("Data")->AddComponent<DataManager>();
    dm->Init();
    data = dm->GetGameObject();
    return dm->GetDataModel<M>();
  }
  std::shared_ptr<FakeScreens> screens;
  engine::GameObject* data = nullptr;
};

TEST_F(StoryEventsTest, EachScreenEventReleasesOrCompletesItsTargetOnceOrEveryTime) {
  using Make = Menu::Story::EpisodeEventBase* (*)(engine::GameObject*);
  // One row per event type. With two raises, 2, 0, true is an event that releases every time; 0,
  // 1, false completes once and drops its subscription; 0, 2, true completes every time and stays.
  struct Case {
    const char* name;
    Make make;
    ViewType view;
    ScreenEvent event;
    int released, completed;  // after the event was raised twice
    bool staysSubscribed;
  } cases[] = {
#define EVENT(T) \
#T, [](engine::GameObject * o) -> Menu::Story::EpisodeEventBase* { return o->AddComponent<Menu::Story::T>(); }
      {EVENT(ChestClosedEvent), ViewType::PopupChestOpen, ScreenEvent::ChestRewardTaken, 2, 0, true},
      {EVENT(ClickChestTakedBtnEvent), ViewType::PopupChestOpen, ScreenEvent::ChestRewardTaken, 0, 1, false},
      {EVENT(ClickContinueBtnEvent), ViewType::Compaingns, ScreenEvent::CampaignLastLevel, 0, 1, false},
      {EVENT(ClickOnCampaignMissionEvent), ViewType::Compaingns, ScreenEvent::CampaignLastLevel, 2, 0, true},
      {EVENT(ClickHeroicBtnEvent), ViewType::Compaingns, ScreenEvent::CampaignHeroicClick, 0, 1, false},
      {EVENT(HeroicOpenedEvent), ViewType::Compaingns, ScreenEvent::CampaignHeroOpened, 0, 2, true},
      {EVENT(ClickFriendTabBtnFriendEvent), ViewType::Friends, ScreenEvent::FriendsTab, 0, 1, false},
      {EVENT(ClickGetGiftBtnFriendEvent), ViewType::Friends, ScreenEvent::FriendsGift, 0, 1, false},
      {EVENT(ClickInviteBtnFriendEvent), ViewType::Friends, ScreenEvent::FriendsInvite, 0, 1, false},
      {EVENT(ClickStartBtnMarathoneEvent), ViewType::Marathon, ScreenEvent::MarathonStart, 0, 1, false},
      {EVENT(ClickShopBtnMarathoneEvent), ViewType::Marathon, ScreenEvent::MarathonShop, 0, 1, false},
      {EVENT(MarathoneOpenedEvent), ViewType::Marathon, ScreenEvent::MarathonOpened, 2, 0, true},
      {EVENT(ClickTakeBtnQuestEvent), ViewType::TextQuest, ScreenEvent::QuestRewardTaken, 0, 1, false},
#undef EVENT
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    screens->present = {c.view};
    CountingTarget target;
    auto* obj = engine::GameObject::Create("Event");
    auto* e = c.make(obj);
    e->Init(&target);
    e->EventSubscribe();
    e->EventSubscribe();  // by handler identity: a second subscription adds nothing
    EXPECT_EQ(screens->Raise(c.view, c.event), 1u);
    screens->Raise(c.view, c.event);
    EXPECT_EQ(target.released, c.released);
    EXPECT_EQ(target.completed, c.completed);
    // This third raise only asks whether a handler is left. It changes the counters of an event
    // that stays, so they are compared before it.
    EXPECT_EQ(screens->Raise(c.view, c.event) > 0, c.staysSubscribed);
    // Destroying the event's object removes its handler.
    engine::GameObject::DestroyImmediate(obj);
    EXPECT_EQ(screens->Raise(c.view, c.event), 0u);
  }
}

TEST_F(StoryEventsTest, AnEventWhoseScreenIsMissingSubscribesNothingAndLeavesTheOthersAlone) {
  screens->present = {};
  CountingTarget target;
  auto* missing = Make<Menu::Story::MarathoneOpenedEvent>(target);
  // The view appears only after the first event has tried to subscribe, so the raise below reaches
  // the second event alone: 0 releases against 1.
  screens->present = {ViewType::Marathon};
  CountingTarget other;
  auto* present = Make<Menu::Story::MarathoneOpenedEvent>(other);
  screens->Raise(ViewType::Marathon, ScreenEvent::MarathonOpened);
  EXPECT_EQ(target.released, 0);
  EXPECT_EQ(other.released, 1);
  // Removing the absent handler of the first leaves the second subscribed.
  engine::GameObject::DestroyImmediate(missing->GetGameObject());
  screens->Raise(ViewType::Marathon, ScreenEvent::MarathonOpened);
  EXPECT_EQ(other.released, 2);
  engine::GameObject::DestroyImmediate(present->GetGameObject());
}

TEST_F(StoryEventsTest, TheQuestEventListensToItsAuthoredView) {
  // Both views are present, so an event that ignored its configuration would find the quest screen
  // of the table above and complete on the first raise.
  screens->present = {ViewType::Events, ViewType::TextQuest};
  CountingTarget target;
  auto* e = Make<Menu::Story::ClickTakeBtnQuestEvent>(target, {{"viewType", "Events"}});
  screens->Raise(ViewType::TextQuest, ScreenEvent::QuestRewardTaken);
  EXPECT_EQ(target.completed, 0);
  screens->Raise(ViewType::Events, ScreenEvent::QuestRewardTaken);
  EXPECT_EQ(target.completed, 1);
  engine::GameObject::DestroyImmediate(e->GetGameObject());
}

TEST_F(StoryEventsTest, TheMarathonAfterAWinNeedsATakenRewardAndACompletedMission) {
  auto* marathon = OnlyModel<DataMarathon>("DataMarathon");
  ASSERT_NE(marathon, nullptr);
  screens->present = {ViewType::WinReward};
  struct Case {
    const char* name;
    int completedMissions;
    int released;
  } cases[] = {{"no mission completed yet", 0, 0}, {"one mission completed", 1, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the event is made, so the count is in place both when it subscribes and when the
    // reward is taken. The check that follows shows that subscribing alone releases nothing, even
    // with one mission completed.
    marathon->missionCompleteCount = c.completedMissions;
    CountingTarget target;
    auto* e = Make<Menu::Story::MarathoneAfterWinEvent>(target);
    EXPECT_EQ(target.released, 0);
    screens->Raise(ViewType::WinReward, ScreenEvent::WinRewardTaken);
    EXPECT_EQ(target.released, c.released);
    engine::GameObject::DestroyImmediate(e->GetGameObject());
  }
  engine::GameObject::DestroyImmediate(data);
}

TEST_F(StoryEventsTest, TheNewHeroEventReleasesAtSubscriptionOnlyOverTheHeroicContent) {
  // No view is present and nothing is raised: the release can only come from EventSubscribe,
  // decided by what NewContentShowsHeroic answers at that moment.
  for (bool heroic : {false, true}) {
    SCOPED_TRACE(heroic);
    screens->heroic = heroic;
    CountingTarget target;
    auto* e = Make<Menu::Story::NewHeroOpenedEvent>(target);
    EXPECT_EQ(target.released, heroic ? 1 : 0);
    engine::GameObject::DestroyImmediate(e->GetGameObject());
  }
}

TEST_F(StoryEventsTest, TheLobbyEventHearsTheLobbyAndTheFastRacesReturnToTheMenu) {
  screens->present = {ViewType::Lobby};
  // The fast race's own callback still runs, before the event hears it.
  auto fast = std::make_shared<Menu::Tutorial::Radudera::RaduderaGPM>();
  int ownCalls = 0;
  // Assigned before the event subscribes, because the event is heard through this same callback;
  // assigning it afterwards would replace what the event had added.
  fast->callbackToMenu = [&ownCalls] { ++ownCalls; };
  auto record = std::make_shared<CrossGameplayData>();
  record->SetGPM(fast);
  CrossSceneData::CreateGameplayData(record);

  CountingTarget target;
  auto* e = Make<Menu::Story::LobbyLoadedEvent>(target);
  e->EventSubscribe();  // subscribed again: the race's return is still heard once
  // The opened lobby is only one of two sides, so nothing is released yet. The race's return to
  // the menu supplies the other, and the count goes from 0 to 1.
  screens->Raise(ViewType::Lobby, ScreenEvent::LobbyOpened);
  EXPECT_EQ(target.released, 0);
  fast->callbackToMenu();
  // Exactly one call although the event subscribed twice: subscribing again must not wrap the
  // race's own callback a second time.
  EXPECT_EQ(ownCalls, 1);
  EXPECT_EQ(target.released, 1);
  // Unsubscribed, it hears neither any more; the race's own callback goes on.
  engine::GameObject::DestroyImmediate(e->GetGameObject());
  EXPECT_EQ(screens->Raise(ViewType::Lobby, ScreenEvent::LobbyOpened), 0u);
  fast->callbackToMenu();
  EXPECT_EQ(ownCalls, 2);
  EXPECT_EQ(target.released, 1);
}

TEST_F(StoryEventsTest, TheLobbyEventReadsNoRaceWhenNoneIsPendingOrItIsAnotherMode) {
  screens->present = {ViewType::Lobby};
  for (bool otherMission : {false, true}) {
    SCOPED_TRACE(otherMission);
    // Each round starts with no pending race, so the first covers a missing record and the second
    // a record that has no race mode set.
    CrossSceneData::DeleteCrossGameplayData();
    if (otherMission) {
      auto record = std::make_shared<CrossGameplayData>();
      CrossSceneData::CreateGameplayData(record);  // a record without the fast race
    }
    CountingTarget target;
    auto* e = Make<Menu::Story::LobbyLoadedEvent>(target);
    screens->Raise(ViewType::Lobby, ScreenEvent::LobbyOpened);
    // With no fast race to return from, the load is reported by a direct call. Together with the
    // opened lobby it makes one release in both rounds.
    e->OnGameLoaded();
    EXPECT_EQ(target.released, 1);
    engine::GameObject::DestroyImmediate(e->GetGameObject());
  }
}

TEST_F(StoryEventsTest, TheRaceFinishEventListensToTheLoadingScreenAndTheRaceFinishModel) {
  auto* finish = OnlyModel<DataRaceFinish>("DataRaceFinish");
  ASSERT_NE(finish, nullptr);
  auto* loader = engine::GameObject::Create("Loader")->AddComponent<ScreenLoader>();
  // The loader has to be the current instance before the event is made, as the event finds it on
  // its own when it subscribes.
  ASSERT_EQ(ScreenLoader::Instance(), loader);

  CountingTarget target;
  auto* e = Make<Menu::Story::OnRaceFinishEvent>(target);
  // A won race alone releases nothing. The menu loaded from gameplay, raised next on the loader,
  // completes the pair and gives the single release.
  finish->onRaceFinishResult.Invoke(true);
  EXPECT_EQ(target.released, 0);
  loader->onFromGameplayLoaded.Invoke(true);
  EXPECT_EQ(target.released, 1);
  engine::GameObject::DestroyImmediate(e->GetGameObject());
  // The event's object goes first, while the loader and the model are still alive, so their
  // handler counts can be read to show that it left both.
  EXPECT_EQ(loader->onFromGameplayLoaded.Count(), 0u);
  EXPECT_EQ(finish->onRaceFinishResult.Count(), 0u);
  engine::GameObject::DestroyImmediate(loader->GetGameObject());
  engine::GameObject::DestroyImmediate(data);
}

}  // namespace
