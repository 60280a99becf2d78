// The UI manager: opening and queueing, sorting orders, the popup queue's order and pace, the
// loading-screen gate and the story-line gate, the back key and the shared popups.
#include <gtest/gtest.h>

#include "core/GameCore.h"
#include "core/ScreenLoader.h"
#include "data/DataManager.h"
#include "data/DataPing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "support/io/LogCapture.h"
#include "support/menu/MenuFixture.h"
#include "ui/NotificationCanv.h"
#include "ui/SharedPopupInfos.h"

namespace {

using Menu::ViewType;
using menutest::TagInfo;
using menutest::ViewSpec;

// Fixture for the tests below. It adds three tools to the menu fixture: a reward source for the
// popup queue, a count of the rewards that queue has taken, and a loading screen with a chosen
// target. Time advances through Frames, so a test states exactly how many ticks the queue gets.
class UIManagerTest : public menutest::MenuFixture {
 protected:
  /// A registry with the ping model, whose pending rewards the queue pulls when it is empty.
  DataPing* Ping() {
    // The model is created on the first call and the same pointer is returned afterwards, so a
    // test can parse a new answer into it at any point. Nothing refreshes the pointer if the
    // "Data" object is destroyed; the tests that wipe the scene's roots do not call this.
    if (!ping) {
      // The registration is in place before the manager is created and initialised, and it
      // registers nothing but the ping model.
      DataManager::SetModelRegistration([](DataManager& dm) { dm.Register(std::make_unique<DataPing>(), "DataPing"); });
      auto* dm = engine::GameObject::Create("Data")->AddComponent<DataManager>();
      dm->Init();
      ping = dm->GetDataModel<DataPing>();
    }
    return ping;
  }
  /// n pending rewards of the ping answer ("userlevelup" or "friendinvite"), numbered from first.
  void PendingRewards(int n, const char* type, int first = 1) {
    engine::Json rewards = engine::Json::array();
    // Ids run on from first: n = 100 with first = 101 gives LootID 101 to 200.
    for (int i = 0; i < n; ++i)
      rewards.push_back({{"Type", type}, {"LootID", first + i}, {"Loot", engine::Json::array()}});
    // Goes through Ping(), so this also creates the model when the test has not touched it yet.
    Ping()->ParseJson(engine::Json{{"Rewards", rewards}});
  }
  /// Rewards the queue has pulled so far (each attempt pulls one).
  int PulledRewards(int queued) const {
    // Counts the rewards still unopened and subtracts them from the number queued, so a reward
    // counts as pulled whether it left the list or was marked opened. With 100 queued and 96
    // unopened the result is 4. The caller must pass the number it queued and must have created
    // the model first.
    int left = 0;
    for (auto& r : ping->AvailableRewards()) left += r->isOpened ? 0 : 1;
    return queued - left;
  }
  void TearDown() override {
    // The registration is static and would outlive the fixture, so it is cleared here to keep the
    // ping model out of the next test.
    DataManager::SetModelRegistration(nullptr);
    MenuFixture::TearDown();
  }
  // Not owned here: the model comes from the DataManager. Each test runs on a new fixture object,
  // so it starts as null.
  DataPing* ping = nullptr;

 protected:
  /// A loading screen showing the start splash, its bar aiming at target.
  ScreenLoader* Loader(int target) {
    // Gives null when the template or its component is absent, so the caller has to assert the
    // result before using it.
    auto* g = engine::Templates::Instantiate("loader/ScreenLoader");
    auto* sl = g ? g->GetComponent<ScreenLoader>() : nullptr;
    if (!sl) return nullptr;
    sl->ActivateScreenLoader(ScreenLoader::SLType::ProgressBar, ScreenLoader::ScreenVariantType::LoaderGame,
                             engine::Action<>([] {}));
    // Sets the target, not the value shown: GetProgress() follows over the next frames, so a test
    // has to run frames before it relies on it.
    sl->SetProgress(target);
    return sl;
  }
  /// Half a second of frames: at least two ticks of the queue.
  void Ticks() { Frames(30); }
};

TEST_F(UIManagerTest, WaterfallViewIsQueuedAndOpensAtTheNextTickOnItsOwnLayer) {
  AddView({ViewType::Lobby});
  auto* popup = AddView({.type = ViewType::PopupLevelUp, .waterfall = true});
  MakeManager();
  ui->OpenWindow(ViewType::Lobby);
  auto parent = ui->GetParentView();
  // A parent is passed on purpose, to show further down that the queue drops it. The call returns
  // the view although it has only been queued.
  BaseView* got = ui->OpenWindow(ViewType::PopupLevelUp, std::make_shared<TagInfo>(7), parent);
  EXPECT_EQ(got, popup);
  EXPECT_FALSE(popup->IsOpened());
  ASSERT_EQ(ui->Waterfalls().size(), 1u);

  Frames(12);  // 0.2 s: not yet past the tick
  EXPECT_FALSE(popup->IsOpened());
  // The 13th frame brings the time to 13/60 s, about 0.217 s, which is the first value past 0.2 s.
  Frames(1);
  ASSERT_TRUE(popup->IsOpened());
  EXPECT_TRUE(ui->Waterfalls().empty());
  EXPECT_EQ(Layers(popup), std::vector<std::string>{"UIWaterfall"});
  // The lobby opened first and took order 0, so the popup continues with 1 even though it sits on
  // another layer.
  EXPECT_EQ(Orders(popup), std::vector<int>{1});
  // Queued popups open without a parent and do not become the opened view.
  EXPECT_EQ(popup->GetParentView()->previous, nullptr);
  // The request's own parameter has to survive the wait in the queue.
  EXPECT_EQ(dynamic_cast<TagInfo*>(popup->GetParamAvailable().get())->value, 7);
  EXPECT_EQ(ui->OpenedView()->GetViewType(), ViewType::Lobby);
}

TEST_F(UIManagerTest, QueuedPopupsOpenOneAtATimeInOrderAboveViewsOpenedBetween) {
  AddView({ViewType::Lobby});
  auto* garage = AddView({ViewType::Garage});
  auto* first = AddView({.type = ViewType::PopupNewcarOpen, .waterfall = true});
  auto* second = AddView({.type = ViewType::PopupLevelUp, .waterfall = true});
  MakeManager();
  ui->OpenWindow(ViewType::PopupNewcarOpen, std::make_shared<TagInfo>(1));
  ui->OpenWindow(ViewType::PopupLevelUp, std::make_shared<TagInfo>(2));
  // The same popup type is requested a second time while its first request is still waiting. The
  // two stay separate entries, told apart by tags 1 and 3.
  ui->OpenWindow(ViewType::PopupNewcarOpen, std::make_shared<TagInfo>(3));
  Ticks();
  EXPECT_TRUE(first->IsOpened());
  EXPECT_FALSE(second->IsOpened());
  // Three were requested and one is showing. Ticks() gives the queue more than one attempt, so the
  // two left also show that an open popup holds back the next.
  EXPECT_EQ(ui->Waterfalls().size(), 2u);

  // Opened while the second popup is still waiting. That popup must get its order when it opens,
  // not when it was queued, or the garage would end up above it.
  ui->OpenWindow(ViewType::Garage);
  ui->CloseWindow(ViewType::PopupNewcarOpen, false);
  Ticks();
  ASSERT_TRUE(second->IsOpened());
  EXPECT_GT(Orders(second)[0], Orders(garage)[0]);
  EXPECT_FALSE(first->IsOpened());

  ui->CloseWindow(ViewType::PopupLevelUp, false);
  Ticks();
  ASSERT_TRUE(first->IsOpened());
  // Tag 3 proves that this is the later request and not the first one shown again.
  EXPECT_EQ(dynamic_cast<TagInfo*>(first->GetParamAvailable().get())->value, 3);
}

TEST_F(UIManagerTest, QueuePaceIsOneAttemptPerTickAndAtMostOnePerFrame) {
  // The second row stops at 4 because a fifth attempt needs more than 1.0 s and 60 frames only
  // reach it. In the last row 3.0 s hold about 15 intervals of 0.2 s, yet 10 frames allow just 10
  // attempts.
  struct Case {
    double dt;
    int frames;
    int attempts;
  } cases[] = {
      {1.0 / 60.0, 12, 0},  // exactly 0.2 s is not past the tick
      {1.0 / 60.0, 60, 4},  // ticks at frames 13, 25, 37, 49
      {0.25, 4, 4},
      {0.3, 10, 10},  // a backlog is worked off one attempt a frame
  };
  AddView({ViewType::Lobby});
  // The loop begins by destroying the current manager, so one has to exist before the first case.
  MakeManager();
  // Rewards whose popup the menu lacks: every attempt pulls one and drops it, so the pulled ones
  // count the attempts.
  int lootId = 1;
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << " frames " << c.frames);
    // A fresh manager starts its accumulator at 0.
    engine::GameObject::DestroyImmediate(ui->GetGameObject());
    // The ids move on by 100 for each case (1 to 100, then 101 to 200), so no id turns up in two
    // cases.
    PendingRewards(100, "friendinvite", lootId);
    lootId += 100;
    MakeManager();
    Frames(c.frames, c.dt);
    EXPECT_EQ(PulledRewards(100), c.attempts);
    ping->ParseJson(engine::Json{{"Rewards", engine::Json::array()}});
    // Draining until nothing comes back takes out the rewards this case left over, so that the
    // next case counts just its own hundred.
    while (ping->PullAwailableReward()) {
    }
  }
}

TEST_F(UIManagerTest, PendingRewardOpensWhenTheQueueIsEmptyAndNothingIsLoggedWithoutOne) {
  auto* levelUp = AddView({.type = ViewType::PopupLevelUp, .waterfall = true});
  MakeManager();
  // Logging is switched on before the first tick, so that the zero count below speaks for the
  // queue and not for a silent log. It is switched off again at the end of the test.
  engine::LaunchOptions::Current().log = true;
  testio::LogCapture logs;
  // The model exists here but holds no rewards, so the queue has a source to ask and gets nothing
  // from it.
  Ping();
  Ticks();
  EXPECT_FALSE(levelUp->IsOpened());
  int waterfallLines = 0;
  // The comparison adds 0 or 1, so this counts the matching lines.
  for (auto& l : logs.Lines()) waterfallLines += l.text.find("waterfall ") != std::string::npos;
  EXPECT_EQ(waterfallLines, 0);

  PendingRewards(1, "userlevelup");
  Ticks();
  EXPECT_TRUE(levelUp->IsOpened());
  auto* info = dynamic_cast<RewardPoolPopupInfo*>(levelUp->GetParamAvailable().get());
  ASSERT_NE(info, nullptr) << "the popup opens with the reward it shows";
  EXPECT_EQ(info->reward->lootId, 1);
  EXPECT_TRUE(ui->Waterfalls().empty()) << "a pulled reward never waits in the queue";
  waterfallLines = 0;
  for (auto& l : logs.Lines()) waterfallLines += l.text.find("waterfall 1 isNewOpen True") != std::string::npos;
  // Ticks() covers at least two ticks, so a count of one also shows that the ticks after the
  // opening do not log it again.
  EXPECT_EQ(waterfallLines, 1);
  engine::LaunchOptions::Current().log = false;
}

/// A story whose window the test opens and closes.
class StoryWindow : public IStoryHost {
 public:
  // Adds a component so that there is something to return as the found window. Its kind does not
  // matter, since IsLineOnScreen ignores its argument and answers from the flag.
  engine::Component* Find(engine::GameObject& root) override { return root.AddComponent<engine::CanvasGroup>(); }
  bool IsLineOnScreen(engine::Component&) override { return talking; }
  // Starts as true, so the gate is shut from the moment the host is installed until the test
  // clears the flag.
  bool talking = true;
};

TEST_F(UIManagerTest, TheQueueWaitsWhileAStoryLineIsOnScreen) {
  AddView({ViewType::Lobby});
  auto* popup = AddView({.type = ViewType::PopupNewcarOpen, .waterfall = true});
  MakeManager();
  auto story = std::make_shared<StoryWindow>();
  // The host is installed before the core sets up its story, so the story finds this window.
  engine::Hook<IStoryHost>::Install(story);
  auto* core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
  core->InitStory(0);
  ASSERT_NE(core->Story(), nullptr);
  ui->OpenWindow(ViewType::Lobby);
  ui->OpenWindow(ViewType::PopupNewcarOpen);
  Ticks();
  // Together the two calls run 60 frames, a full second, so several attempts have been refused and
  // not just one.
  Ticks();
  EXPECT_FALSE(popup->IsOpened()) << "the popup would hide the line the player reads";
  // The request is held, not dropped: it is still in the queue for when the line goes away.
  EXPECT_EQ(ui->Waterfalls().size(), 1u);
  // Nothing is notified of the change. The queue has to look again at a later tick and find the
  // gate open.
  story->talking = false;
  Ticks();
  EXPECT_TRUE(popup->IsOpened());
  engine::GameObject::DestroyImmediate(core->GetGameObject());
}

TEST_F(UIManagerTest, QueueAndBackKeyWaitForTheLoadingScreen) {
  AddView({ViewType::Lobby});
  auto* garage = AddView({ViewType::Garage});
  auto* popup = AddView({.type = ViewType::PopupLevelUp, .waterfall = true});
  MakeManager();
  // The target of 98 lies just below the 99 at which the gate opens, so the screen cannot let the
  // menu through by itself.
  ScreenLoader* sl = Loader(98);
  ASSERT_NE(sl, nullptr);
  ui->OpenWindow(ViewType::Lobby);
  // The lobby is closed before the garage opens with a link back to it, so the garage has a
  // previous view when the key is pressed.
  ui->CloseWindow(ViewType::Lobby, false);
  ui->OpenWindow(ViewType::Garage, nullptr, ui->GetParentView());
  ui->OpenWindow(ViewType::PopupLevelUp);
  Frames(120);
  // Precondition for the checks that follow: the gate has to be shut still after 120 frames, or
  // they would prove nothing.
  ASSERT_LT(sl->GetProgress(), 99);
  EXPECT_FALSE(popup->IsOpened());
  PressBack();
  EXPECT_TRUE(garage->IsOpened());
  // The accumulator runs on meanwhile, so the popup opens on the first frame past the gate.
  EXPECT_GT(ui->TimerElapsed(), 1.f);

  sl->SetProgress(100);
  // The bar climbs towards its target over many frames, so the test waits for the value itself,
  // with a limit that stops it if the bar never arrives.
  ASSERT_TRUE(Until([&] { return sl->GetProgress() >= 99; }, 2000));
  Frames(2);
  EXPECT_TRUE(popup->IsOpened());
  // The popup in front has a back item: the key closes it, not the screen under it.
  PressBack();
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_TRUE(garage->IsOpened());
  PressBack();
  EXPECT_FALSE(garage->IsOpened());
}

TEST_F(UIManagerTest, BackKeyTable) {
  // Each row starts from a garage opened over a closed lobby. A lobby that is open afterwards was
  // therefore reopened by the key and not left over. In the last row presses is 0 because the hold
  // block supplies the key.
  struct Case {
    const char* name;
    bool backItem;
    bool locked;
    int presses;
    bool hold;
    bool garageOpenAfter;
    bool lobbyOpenAfter;
  } cases[] = {
      {"one press closes the view and reopens the previous", true, false, 1, false, false, true},
      {"no back item: nothing", false, false, 1, false, true, false},
      {"locked view: nothing", true, true, 1, false, true, false},
      {"a held key acts once", true, false, 0, true, false, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Views and manager of the previous row go first, so each row has one manager and opens its
    // views from a known state.
    for (auto* root : runtime->Scenes().ActiveScene().RootObjects()) engine::GameObject::DestroyImmediate(root);
    auto* lobby = AddView({.type = ViewType::Lobby, .backItem = true});
    // otherItem is the opposite of backItem, so a garage without a back item still has an item of
    // another kind.
    auto* garage = AddView({.type = ViewType::Garage, .backItem = c.backItem, .otherItem = !c.backItem});
    MakeManager();
    ui->OpenWindow(ViewType::Lobby);
    ui->CloseWindow(ViewType::Lobby, false);
    ui->OpenWindow(ViewType::Garage, nullptr, lobby->GetParentView());
    if (c.locked) garage->LockButtons();
    for (int i = 0; i < c.presses; ++i) PressBack();
    if (c.hold) {
      // Held for many frames: the lobby (root, with a back item) must not be closed as well.
      engine::Input::Press(engine::KeyCode::Escape);
      // A key that acted on each frame would close the garage on one and reach the reopened lobby
      // on another. Ten frames leave room for that mistake to show.
      Frames(10);
      engine::Input::Release(engine::KeyCode::Escape);
      // One more frame takes in the release, so that the next row starts with the key up.
      Frames(1);
    }
    EXPECT_EQ(garage->IsOpened(), c.garageOpenAfter);
    EXPECT_EQ(lobby->IsOpened(), c.lobbyOpenAfter);
  }
}

TEST_F(UIManagerTest, TheBackKeyActsOnlyOnTheViewInFront) {
  // How the popup under test reaches the screen: through the queue, opened directly, opened
  // directly and then closed, or through the queue with the garage opened after it.
  enum class Popup { Queued, Direct, DirectClosedByItsButton, QueuedUnderAScreenOpenedLater };
  struct Case {
    const char* name;
    Popup popup;
    bool popupBackItem;
    bool overlayMessage;
    bool popupOpenAfter, garageOpenAfter;
  } cases[] = {
      {"a queued popup without a back item keeps the key from the screen", Popup::Queued, false, false, true, true},
      {"a queued popup with a back item is closed, the screen stays", Popup::Queued, true, false, false, true},
      {"a popup over the screen without a back item keeps the key", Popup::Direct, false, false, true, true},
      {"a popup with a back item is closed, the screen stays", Popup::Direct, true, false, false, true},
      {"a popup closed by its button leaves the key to the screen", Popup::DirectClosedByItsButton, false, false, false,
       false},
      {"a queued popup stays in front of a screen opened after it", Popup::QueuedUnderAScreenOpenedLater, false, false,
       true, true},
      {"the overlay's message covers the menu", Popup::DirectClosedByItsButton, false, true, false, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto* root : runtime->Scenes().ActiveScene().RootObjects()) engine::GameObject::DestroyImmediate(root);
    // Names later in the list are drawn in front, so UIWaterfall covers UI whatever the orders
    // within each layer are.
    engine::SortingLayers::SetNames({"Default", "UIDown", "UI", "UIWaterfall"});
    const bool queued = c.popup == Popup::Queued || c.popup == Popup::QueuedUnderAScreenOpenedLater;
    // PopupLevelUp goes through the queue, PopupInfo opens at once. The waterfall flag given to
    // the view below follows the same choice.
    const ViewType popupType = queued ? ViewType::PopupLevelUp : ViewType::PopupInfo;
    auto* lobby = AddView({.type = ViewType::Lobby});
    auto* garage = AddView({ViewType::Garage});
    auto* popup =
        AddView({.type = popupType, .waterfall = queued, .backItem = c.popupBackItem, .otherItem = !c.popupBackItem});
    auto* next = AddView({.type = ViewType::PopupNewcarOpen, .waterfall = true, .backItem = false});
    MakeManager();
    ui->OpenWindow(ViewType::Lobby);
    ui->CloseWindow(ViewType::Lobby, false);
    if (c.popup != Popup::QueuedUnderAScreenOpenedLater)
      ui->OpenWindow(ViewType::Garage, nullptr, lobby->GetParentView());
    ui->OpenWindow(popupType, nullptr, ui->GetParentView());
    // A second queued popup waits behind the first (a popup opened directly does not hold the
    // queue back, so it comes only with a queued one).
    if (queued) ui->OpenWindow(ViewType::PopupNewcarOpen);
    // The manager is new, so its attempts fall on frames 13 and 25. The first opens the popup; the
    // second finds it showing and leaves the other one waiting. The next is due at frame 37, after
    // the 30 run here.
    Ticks();
    ASSERT_TRUE(popup->IsOpened());
    if (c.popup == Popup::QueuedUnderAScreenOpenedLater) {
      ui->OpenWindow(ViewType::Garage, nullptr, lobby->GetParentView());
      // The garage has the higher order and still lies behind, so the key cannot pick the front
      // view by order alone.
      ASSERT_GT(Orders(garage)[0], Orders(popup)[0]) << "drawn in front only by its layer";
    }
    if (c.popup == Popup::DirectClosedByItsButton) {
      ui->CloseWindow(popupType, false);
      // The opened view may therefore be one that is already closed, and the key has to pass over
      // it to reach the garage.
      ASSERT_EQ(ui->OpenedView(), popup) << "the closed popup stays the opened view";
    }
    engine::GameObject* overlay = nullptr;
    if (c.overlayMessage) {
      overlay = engine::Templates::Instantiate("overlay/NotificationCanv");
      ASSERT_NE(Menu::NotificationCanv::Instance(), nullptr);
      Menu::NotificationCanv::Instance()->OpenMessage(
          std::make_shared<Menu::NotificationOpenInfo>(Menu::NotificationCanv::NotifyType::Error, nullptr, "T", "D"));
    }
    PressBack();
    EXPECT_EQ(popup->IsOpened(), c.popupOpenAfter);
    EXPECT_EQ(garage->IsOpened(), c.garageOpenAfter);
    // The lobby was closed earlier and comes back only when the key closes the garage, so the two
    // are expected to be opposites in each row.
    EXPECT_EQ(lobby->IsOpened(), !c.garageOpenAfter);
    // The queue keeps its order: the key neither opens nor drops the popup waiting.
    EXPECT_FALSE(next->IsOpened());
    // The popup that opened has left the queue, which leaves the one waiting behind it. In the
    // direct rows nothing was queued at all.
    EXPECT_EQ(ui->Waterfalls().size(), queued ? 1u : 0u);
    // The row with the message is the last, so no later wipe of the roots would take the overlay
    // away.
    if (overlay) engine::GameObject::DestroyImmediate(overlay);
  }
}

TEST_F(UIManagerTest, BackFromAPopupOverAnOpenViewContinuesAlongThatViewsChain) {
  auto* lobby = AddView({ViewType::Lobby});
  auto* garage = AddView({ViewType::Garage});
  auto* info = AddView({ViewType::PopupInfo});
  MakeManager();
  ui->OpenWindow(ViewType::Lobby);
  ui->CloseWindow(ViewType::Lobby, false);
  ui->OpenWindow(ViewType::Garage, nullptr, lobby->GetParentView());
  // The garage stays open under the popup, and its own link leads on to the lobby. The chain is
  // thus popup, garage, lobby.
  ui->OpenInfoView("t", "d", garage->GetParentView());
  ASSERT_TRUE(info->IsOpened());
  EXPECT_GT(Orders(info)[0], Orders(garage)[0]);

  PressBack();
  EXPECT_FALSE(info->IsOpened());
  EXPECT_TRUE(garage->IsOpened());
  // Closing the popup makes the garage the opened view again without reopening it, so the next
  // press goes on from there.
  EXPECT_EQ(ui->OpenedView(), garage);
  PressBack();
  EXPECT_FALSE(garage->IsOpened());
  EXPECT_TRUE(lobby->IsOpened());
}

TEST_F(UIManagerTest, OpeningAnOpenViewChangesNothingAndCloseAllRestartsOrders) {
  // Two canvases take orders 0 and 1, so the next free order is 2, the value checked below.
  auto* lobby = AddView({.type = ViewType::Lobby, .canvases = 2});
  auto* garage = AddView({ViewType::Garage});
  auto* popup = AddView({.type = ViewType::PopupLevelUp, .waterfall = true});
  MakeManager();
  ui->OpenWindow(ViewType::Lobby, std::make_shared<TagInfo>(1));
  ParentViewPtr link = lobby->GetParentView();
  // Differs from the first call in both parameter and parent. Neither may replace what the open
  // view holds, and no further orders may be used up.
  ui->OpenWindow(ViewType::Lobby, std::make_shared<TagInfo>(2), nullptr);
  EXPECT_EQ(ui->GetMaxOrder(), 2);
  EXPECT_EQ(lobby->GetParentView(), link);
  EXPECT_EQ(dynamic_cast<TagInfo*>(lobby->GetParamAvailable().get())->value, 1);

  ui->OpenWindow(ViewType::Garage);
  ui->OpenWindow(ViewType::PopupLevelUp);
  ui->CloseAllWindows();
  EXPECT_FALSE(lobby->IsOpened());
  EXPECT_FALSE(garage->IsOpened());
  EXPECT_EQ(ui->GetMaxOrder(), 0);
  EXPECT_EQ(ui->Waterfalls().size(), 1u) << "the queue survives";
  ui->OpenWindow(ViewType::Garage);
  // With the counter back at 0 the garage gets the order that a first view gets.
  EXPECT_EQ(Orders(garage), std::vector<int>{0});
  Ticks();
  // Shows that the surviving request still works, not merely that it is still listed.
  EXPECT_TRUE(popup->IsOpened());
}

TEST_F(UIManagerTest, MissingViewsAreLoggedAndAQueuedOneIsDropped) {
  AddView({ViewType::Lobby});
  auto* popup = AddView({.type = ViewType::PopupLevelUp, .waterfall = true});
  MakeManager();
  engine::LaunchOptions::Current().log = true;
  testio::LogCapture logs;
  EXPECT_EQ(ui->GetViewController(ViewType::Mail), nullptr);
  EXPECT_EQ(ui->OpenWindow(ViewType::Mail), nullptr);
  ui->CloseWindow(ViewType::Mail, true);
  // Three calls ask for the absent Mail view, and together they log each of the two numbered
  // messages exactly once.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, {"Vew controller not found 1:Mail"}), 1);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, {"Vew controller not found 2:Mail"}), 1);

  // A request for a missing view that got into the queue (from the reward source) goes away.
  PendingRewards(1, "friendinvite");
  Ticks();
  EXPECT_TRUE(ui->Waterfalls().empty());
  // A popup that does exist must still open after the dropped one, which shows that the missing
  // view does not block the queue.
  ui->OpenWindow(ViewType::PopupLevelUp);
  Ticks();
  EXPECT_TRUE(popup->IsOpened());
  engine::LaunchOptions::Current().log = false;
}

TEST_F(UIManagerTest, SharedPopupsCarryTheirOpenInfos) {
  auto* fuel = AddView({ViewType::PopupFuelEmpty});
  auto* info = AddView({ViewType::PopupInfo});
  auto* confirm = AddView({ViewType::PopupConfirmation});
  auto* reward = AddView({ViewType::PopupReward});
  MakeManager();
  int closed = 0, yes = 0, no = 0, take = 0;
  // None of the four popups is a queued one, so each opens within the call and its info can be
  // read without running a frame.
  ui->OpenBuyFuelPopup([&] { ++closed; });
  auto* f = dynamic_cast<PopupFuelEmptyOpenInfo*>(fuel->GetParamAvailable().get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->eventLog, "buyFuel");
  f->onClose();
  EXPECT_EQ(closed, 1);
  // The fuel popup is given no parent by its caller, so its link has nothing before it.
  EXPECT_EQ(fuel->GetParentView()->previous, nullptr);

  // Built by hand, so the check below can compare pointers and prove that this very link was
  // passed on.
  auto parent = std::make_shared<const ParentView>(nullptr, ViewType::Garage, nullptr);
  ui->OpenInfoView("title_key", "desc_key", parent);
  auto* i = dynamic_cast<PopupInfoOI*>(info->GetParamAvailable().get());
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->titleKey, "title_key");
  EXPECT_EQ(i->descKey, "desc_key");
  EXPECT_EQ(info->GetParentView()->previous, parent);

  ui->OpenConfirmationPopup(
      "q_key", [&] { ++yes; }, [&] { ++no; });
  auto* c = dynamic_cast<ConfirmationOI*>(confirm->GetParamAvailable().get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->questionKey, "q_key");
  c->onYesClick();
  EXPECT_EQ(yes, 1);
  // Both counters are checked after each click, so swapped callbacks, or a click that fires both,
  // would be noticed.
  EXPECT_EQ(no, 0);
  c->onNoClick();
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 1);

  auto loot = std::make_shared<Menu::Loot>();
  ui->OpenRewardPopup("Prize", loot, true, [&] { ++take; });
  auto* r = dynamic_cast<PopupRewardOpenInfo*>(reward->GetParamAvailable().get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->title, "Prize");
  // Compares pointers: the popup has to show the caller's own loot object, not a copy with equal
  // content.
  EXPECT_EQ(r->loot, loot);
  EXPECT_TRUE(r->isTakePossible);
  r->onTakeCallback();
  EXPECT_EQ(take, 1);
}

TEST_F(UIManagerTest, WaterfallsAvailableListsQueuedThenActiveAndStateShowsTheMenu) {
  AddView({ViewType::Lobby});
  AddView({.type = ViewType::PopupLevelUp, .waterfall = true});
  MakeManager();
  ui->OpenWindow(ViewType::Lobby);
  ui->OpenWindow(ViewType::PopupLevelUp, std::make_shared<TagInfo>(1));
  Ticks();
  // The view is already open with tag 1. An ordinary view would ignore the second request, but a
  // queued popup keeps it for later.
  ui->OpenWindow(ViewType::PopupLevelUp, std::make_shared<TagInfo>(2));
  auto list = ui->GetWaterfallsAvailable(ViewType::PopupLevelUp);
  ASSERT_EQ(list.size(), 2u);
  // The waiting request comes first and the one on screen last, so the order is 2, 1 although 1
  // was asked for earlier.
  EXPECT_EQ(dynamic_cast<TagInfo*>(list[0].param.get())->value, 2);
  EXPECT_EQ(dynamic_cast<TagInfo*>(list[1].param.get())->value, 1);

  engine::Json state = ui->StateJson();
  // The popup is on screen, yet the lobby remains the opened view, since popups from the queue do
  // not take that place.
  EXPECT_EQ(state["openedView"], "Lobby");
  EXPECT_EQ(state["openViews"], engine::Json::array({"Lobby", "PopupLevelUp"}));
  EXPECT_EQ(state["openPopups"], engine::Json::array({"PopupLevelUp"}));
  // The type appears both here and among the open popups: tag 2 is waiting while tag 1 is showing.
  EXPECT_EQ(state["waterfalls"], engine::Json::array({"PopupLevelUp"}));
}

}  // namespace
