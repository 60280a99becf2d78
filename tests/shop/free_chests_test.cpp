// The free chests on the shipped menu over a scripted transport and the virtual clock: the
// models' answers and what a failed one keeps, the lobby buttons' look and sound as their times
// pass, the fuel button's one window reload per enabling, and both popups' states over time with
// their reward requests, successful and failed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SoundController.h"
#include "core/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "publisher/DarvAds.h"
#include "shop/DataFreeChests.h"
#include "shop/screens/ChestRewardButtons.h"
#include "shop/screens/FreeChestPopups.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/UIManager.h"

namespace {

using engine::Json;
using Menu::PopupAdsReward::AdsPopupState;
using Menu::PopupAdsReward::PopupAdsRewardView;
using Menu::PopupFuelChest::FuelChestPopupState;
using Menu::PopupFuelChest::PopupFuelChestView;
using testnet::Reply;

// Keeps the clips in playing order instead of sounding them, so a test can count how often one was
// asked for.
struct SoundLog : Menu::ISoundPlayer {
  std::vector<Menu::SoundClipType> played;
  void PlaySingle(Menu::SoundClipType type) override { played.push_back(type); }
};

// Runs the menu built by the base fixture. Time moves through Second() and drawing through
// Frames(), so a test decides whether a tick, a frame or an answer comes first.
class FreeChestsTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    sounds = std::make_shared<SoundLog>();
    Menu::SoundController::SetPlayer(sounds);
    ads = dm->GetDataModel<DataAdsReward>();
    fuel = dm->GetDataModel<DataFuelChestReward>();
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(fuel, nullptr);
  }
  void TearDown() override {
    // The player is held by the controller statically and would outlive this fixture, so it is
    // taken out before the menu is torn down.
    Menu::SoundController::SetPlayer(nullptr);
    GameMenuFixture::TearDown();
  }
  // Server time in seconds, narrowed to the 32-bit type in which the tests keep chest times.
  int32_t Now() const { return static_cast<int32_t>(Timer::ServerTimeNow()); }
  /// The menu with both chests' times set before the lobby opens.
  void Load(int32_t adsNext, int32_t opens, int32_t close) {
    // The times go into the models before the menu loads, so the buttons show their first state
    // from them. Set later, they would take effect at the next tick, and a change from the old
    // state could add a ready sound.
    ads->NextAvailable = adsNext;
    fuel->timings = {opens, close};
    SetProfile(5, "Tester", "de");
    LoadMenu();
    lobby = ui->GetViewController(Menu::ViewType::Lobby);
    ASSERT_NE(lobby, nullptr);
    if (!lobby->IsOpened()) ui->OpenWindow(Menu::ViewType::Lobby);
    Frames(2);
  }
  engine::GameObject* Find(const std::string& path) const {
    return engine::FindRelative(*lobby->GetGameObject(), path);
  }
  // Gives null both when the node is missing and when it has no such component, so callers check
  // the result before use.
  template <class T>
  T* Button(const std::string& name) const {
    auto* g = Find("ChestsBlock/" + name);
    return g ? g->GetComponent<T>() : nullptr;
  }
  // Looks at the whole chain of parents, so a node is inactive when its panel is. A path that
  // finds nothing counts as inactive as well, so a path used in an EXPECT_FALSE has to be spelt
  // right.
  bool Active(engine::GameObject* root, const std::string& path) const {
    auto* g = engine::FindRelative(*root, path);
    return g && g->ActiveInHierarchy();
  }
  float BackAlpha(const std::string& button) const {
    return Find("ChestsBlock/" + button + "/Back")->GetComponent<engine::Graphic>()->GetColor().a;
  }
  /// One second on the virtual clock and its tick.
  void Second() {
    // The clock moves first, so the tick's listeners compare their times with the new second.
    // Invoked the other way round, each state would change one tick late.
    clock->Advance(1000);
    Timer::onTick.Invoke();
  }
  PopupAdsRewardView* OpenAds() {
    return dynamic_cast<PopupAdsRewardView*>(
        ui->OpenWindow(Menu::ViewType::PopupAdsReward, nullptr, lobby->GetParentView()));
  }
  PopupFuelChestView* OpenFuel() {
    return dynamic_cast<PopupFuelChestView*>(
        ui->OpenWindow(Menu::ViewType::PopupFuelChestReward, nullptr, lobby->GetParentView()));
  }
  // Counts since SetUp and over both chest buttons together, so tests compare running totals.
  int ReadySounds() const {
    int n = 0;
    for (auto t : sounds->played) n += t == Menu::SoundClipType::AdsTimerReady;
    return n;
  }

  std::shared_ptr<SoundLog> sounds;
  DataAdsReward* ads = nullptr;
  DataFuelChestReward* fuel = nullptr;
  BaseView* lobby = nullptr;
};

// ---------------------------------------------------------------- the models

TEST_F(FreeChestsTest, RewardAnswersLackingTheirTimeOrRewardFailAndKeepTheKnownTimes) {
  struct Case {
    const char* answer;
    bool success;
  };
  // An answer must be an object with both a time and loot to succeed. The known time is put back
  // to 1000 before each row, so 2000 afterwards means the answer was taken and 1000 that it was
  // ignored.
  const Case adsCases[] = {{R"({"NextAvailable": 2000, "Loot": [{"ID": 2, "SubID": 0, "Count": 500}]})", true},
                           {R"({"Loot": [{"ID": 2, "SubID": 0, "Count": 500}]})", false},
                           {R"({"NextAvailable": 2000})", false},
                           {R"({"error": "the ad chest is not open yet"})", false},
                           {R"([])", false}};
  for (const Case& c : adsCases) {
    ads->NextAvailable = 1000;
    ads->ParseJson(Json::parse(c.answer));
    EXPECT_EQ(ads->IsSuccess(), c.success) << c.answer;
    EXPECT_EQ(ads->NextAvailable, c.success ? 2000 : 1000) << c.answer;
  }
  // A window with Opens but no Close is refused as a whole: the start stays at 100 and does not
  // become 3000 beside the old end of 200.
  const Case fuelCases[] = {
      {R"({"EnergyChest": {"Opens": 3000, "Close": 4000}, "Loot": [{"ID": 5, "SubID": 0, "Count": 10}]})", true},
      {R"({"Loot": [{"ID": 5, "SubID": 0, "Count": 10}]})", false},
      {R"({"EnergyChest": {"Opens": 3000, "Close": 4000}})", false},
      {R"({"EnergyChest": {"Opens": 3000}, "Loot": []})", false},
      {R"({"error": "the fuel chest is not open"})", false}};
  for (const Case& c : fuelCases) {
    fuel->timings = {100, 200};
    fuel->ParseJson(Json::parse(c.answer));
    EXPECT_EQ(fuel->IsSuccess(), c.success) << c.answer;
    EXPECT_EQ(fuel->timings.startTime, c.success ? 3000 : 100) << c.answer;
    EXPECT_EQ(fuel->timings.endTime, c.success ? 4000 : 200) << c.answer;
  }
  // The window reload writes into the reward model; the sections too.
  dm->GetDataModel<DataFuelChestTimings>()->ParseJson(Json::parse(R"({"EnergyChest": {"Opens": 5, "Close": 6}})"));
  EXPECT_EQ(fuel->timings.startTime, 5);
  EXPECT_EQ(fuel->timings.endTime, 6);
  ads->ParseSection(Json::parse(R"({"NextAvailable": 77})"));
  EXPECT_EQ(ads->NextAvailable, 77);
  ads->ParseSection(Json::parse(R"({"Next": 1})"));
  EXPECT_EQ(ads->NextAvailable, 77) << "a section without its time keeps the known one";
}

// ---------------------------------------------------------------- the lobby buttons

TEST_F(FreeChestsTest, ButtonsTurnReadyOnlyAfterTheirTimeWithTheirLookAndOneSoundEach) {
  // Both times are now: not yet available (the time has to have passed).
  Load(Now(), Now(), Now() + 3600);
  auto* adsBtn = Button<AdsChestRewardBtn>("AdsChestRewardBtn");
  auto* fuelBtn = Button<FuelChestRewardBtn>("FuelChestRewardBtn");
  ASSERT_NE(adsBtn, nullptr);
  ASSERT_NE(fuelBtn, nullptr);
  EXPECT_FALSE(adsBtn->IsAvailable());
  EXPECT_FALSE(fuelBtn->IsAvailable());
  // Half-transparent is the waiting look and 1 the ready look; the ready and countdown nodes
  // switch along with it.
  EXPECT_FLOAT_EQ(BackAlpha("AdsChestRewardBtn"), 0.5f);
  EXPECT_TRUE(Active(lobby->GetGameObject(), "ChestsBlock/AdsChestRewardBtn/Timer"));
  EXPECT_FALSE(Active(lobby->GetGameObject(), "ChestsBlock/AdsChestRewardBtn/Ready"));
  EXPECT_EQ(Find("ChestsBlock/AdsChestRewardBtn/Timer/Text")->GetComponent<engine::Text>()->GetText(),
            Timer::GetTimerFormat(0));
  EXPECT_EQ(ReadySounds(), 0);

  // One tick later both turn ready together: each plays the ready sound once.
  Second();
  // The button compares strictly: at the second of NextAvailable it still waits, and one second
  // later it is ready. The same holds for the fuel chest's opening.
  EXPECT_TRUE(adsBtn->IsAvailable());
  EXPECT_TRUE(fuelBtn->IsAvailable());
  EXPECT_EQ(ReadySounds(), 2);
  for (const char* b : {"AdsChestRewardBtn", "FuelChestRewardBtn"}) {
    EXPECT_FLOAT_EQ(BackAlpha(b), 1.f) << b;
    EXPECT_TRUE(Active(lobby->GetGameObject(), std::string("ChestsBlock/") + b + "/Shine")) << b;
    EXPECT_TRUE(Active(lobby->GetGameObject(), std::string("ChestsBlock/") + b + "/Ready")) << b;
    EXPECT_FALSE(Active(lobby->GetGameObject(), std::string("ChestsBlock/") + b + "/Timer")) << b;
  }
  Second();
  EXPECT_EQ(ReadySounds(), 2) << "an unchanged state plays nothing";

  // A new time in the future turns the ad chest back to its countdown at the next tick.
  ads->NextAvailable = Now() + 90;
  Second();
  EXPECT_FALSE(adsBtn->IsAvailable());
  EXPECT_FLOAT_EQ(BackAlpha("AdsChestRewardBtn"), 0.5f);
  // The time was set 90 s ahead and one second went by before the tick that redrew the text.
  EXPECT_EQ(Find("ChestsBlock/AdsChestRewardBtn/Timer/Text")->GetComponent<engine::Text>()->GetText(),
            Timer::GetTimerFormat(89));
}

TEST_F(FreeChestsTest, WhereNoVideoCanEverBeShownTheAdChestNeverLooksReady) {
  // The desktop's ads kit: its off-device client never has a video.
  ASSERT_TRUE(DarvAds::Init());
  ASSERT_NE(DarvAds::Kit(), nullptr);
  EXPECT_FALSE(DarvAds::Kit()->RewardIsPossible());
  // The ad chest's time is a minute past, so only the lack of videos can hold it back. The fuel
  // chest stays an hour away, so a ready sound could come from the ad chest alone.
  Load(Now() - 60, Now() + 3600, Now() + 7200);
  auto* adsBtn = Button<AdsChestRewardBtn>("AdsChestRewardBtn");
  ASSERT_NE(adsBtn, nullptr);
  // Several ticks, to show that the button doesn't turn ready later on either.
  for (int i = 0; i < 3; ++i) Second();
  EXPECT_FALSE(adsBtn->IsAvailable());
  EXPECT_FALSE(Active(lobby->GetGameObject(), "ChestsBlock/AdsChestRewardBtn/Ready")) << "no ready badge";
  EXPECT_FALSE(Active(lobby->GetGameObject(), "ChestsBlock/AdsChestRewardBtn/Shine"));
  EXPECT_FLOAT_EQ(BackAlpha("AdsChestRewardBtn"), 0.5f);
  EXPECT_EQ(ReadySounds(), 0);
  EXPECT_EQ(Find("ChestsBlock/AdsChestRewardBtn/Timer/Text")->GetComponent<engine::Text>()->GetText(),
            "No videos here");
  // Before its time it counts down as ever.
  ads->NextAvailable = Now() + 90;
  Second();
  EXPECT_EQ(Find("ChestsBlock/AdsChestRewardBtn/Timer/Text")->GetComponent<engine::Text>()->GetText(),
            Timer::GetTimerFormat(89));
  // A tap still opens its popup, which says why no video comes.
  Button<AdsChestRewardBtn>("AdsChestRewardBtn")->OnBtnClick();
  Frames(2);
  EXPECT_TRUE(ui->GetViewController(Menu::ViewType::PopupAdsReward)->IsOpened());
}

TEST_F(FreeChestsTest, AClosedWindowIsReloadedOncePerEnablingOrClick) {
  // The window closed a minute ago, and the server keeps answering with it.
  web->responder = [](const WebRequest&) { return Reply::Ok(R"({"EnergyChest": {"Opens": 1, "Close": 2}})"); };
  // The answers name a window that is long over, so a reload never cures the closed state. A
  // button asking on each tick would then send about five requests in five seconds instead of one.
  Load(Now() + 3600, Now() - 3600, Now() - 60);
  for (int i = 0; i < 5; ++i) Second();
  Frames(3);
  EXPECT_EQ(Sent("/userdata/energychest"), 1) << "not on every tick";

  auto* button = Find("ChestsBlock/FuelChestRewardBtn");
  // Going inactive and active again permits one more reload, which is sent by the next tick; the
  // click further down does the same.
  button->SetActive(false);
  button->SetActive(true);
  Second();
  Frames(3);
  EXPECT_EQ(Sent("/userdata/energychest"), 2) << "once more after enabling";

  button->GetComponent<FuelChestRewardBtn>()->OnBtnClick();
  EXPECT_NE(ui->GetViewController(Menu::ViewType::PopupFuelChestReward), nullptr);
  Second();
  Frames(3);
  EXPECT_EQ(Sent("/userdata/energychest"), 3) << "once more after a click";
}

// ---------------------------------------------------------------- the fuel chest popup

TEST_F(FreeChestsTest, FuelPopupStatesFollowTheWindow) {
  struct Case {
    int opens, close;  // relative to now
    FuelChestPopupState state;
    const char* what;
  };
  // The chest can be taken strictly between the two times: at the opening second the popup still
  // waits with a zero countdown, and at the closing second it is already unavailable.
  const Case cases[] = {
      {0, 3600, FuelChestPopupState::wait, "opening now: a zero countdown until the next second"},
      {120, 3600, FuelChestPopupState::wait, "before the window"},
      {-1, 3600, FuelChestPopupState::collectReady, "inside the window"},
      {-3600, 0, FuelChestPopupState::notAvailable, "closing now"},
      {-3600, -10, FuelChestPopupState::notAvailable, "after the window"},
  };
  Load(Now() + 3600, Now(), Now() + 3600);
  for (const Case& c : cases) {
    // Written before the popup opens, since the state is checked straight after opening with no
    // tick in between.
    fuel->timings = {Now() + c.opens, Now() + c.close};
    auto* popup = OpenFuel();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->State(), c.state) << c.what;
    auto* root = popup->GetGameObject();
    EXPECT_EQ(Active(root, "Panel/TakeButton"), c.state == FuelChestPopupState::collectReady) << c.what;
    EXPECT_EQ(Active(root, "Panel/TimerButton"), c.state == FuelChestPopupState::wait) << c.what;
    EXPECT_EQ(Active(root, "Panel/Available"), c.state == FuelChestPopupState::collectReady) << c.what;
    if (c.state == FuelChestPopupState::wait) {
      EXPECT_EQ(engine::FindRelative(*root, "Panel/TimerButton/Text")->GetComponent<engine::Text>()->GetText(),
                Timer::GetTimerFormat(c.opens))
          << c.what;
    }
    popup->CloseClick();
    // Gives the closing popup its frames before the next row opens the same view.
    Frames(30);
  }
  // Over time: the countdown turns into the chest at the second after the opening.
  fuel->timings = {Now() + 1, Now() + 3};
  // With the opening 1 s and the closing 3 s away, second 1 equals the opening and waits, second 2
  // lies inside and is ready, and second 3 equals the closing and is unavailable.
  auto* popup = OpenFuel();
  EXPECT_EQ(popup->State(), FuelChestPopupState::wait);
  Second();
  EXPECT_EQ(popup->State(), FuelChestPopupState::wait);
  Second();
  EXPECT_EQ(popup->State(), FuelChestPopupState::collectReady);
  Second();
  EXPECT_EQ(popup->State(), FuelChestPopupState::notAvailable);
}

TEST_F(FreeChestsTest, TakingTheFuelChestHidesTheButtonAtOnceAndOpensThePinkChestOnSuccessOnly) {
  Load(Now() + 3600, Now() - 60, Now() + 3600);
  for (bool success : {true, false}) {
    // The successful pass moves the window to tomorrow, so each pass has to set an open one again.
    fuel->timings = {Now() - 60, Now() + 3600};
    const int32_t tomorrow = Now() + 86400;
    web->sent.clear();
    web->script.push_back(Reply::Ok(success ? R"({"EnergyChest": {"Opens": )" + std::to_string(tomorrow) +
                                                  R"(, "Close": )" + std::to_string(tomorrow + 7200) +
                                                  R"(}, "Loot": [{"ID": 5, "SubID": 0, "Count": 10}]})"
                                            : std::string(R"({"error": "the fuel chest is not open"})")));
    auto* popup = OpenFuel();
    ASSERT_EQ(popup->State(), FuelChestPopupState::collectReady);
    // Goes through the button's own click event, so its connection to the popup is tested as well.
    engine::FindRelative(*popup->GetGameObject(), "Panel/TakeButton")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(popup->State(), FuelChestPopupState::notAvailable) << "the window closes locally first";
    EXPECT_FALSE(Active(popup->GetGameObject(), "Panel/TakeButton"));
    // The answer is handled in these frames. What is checked before them is the popup's local
    // state, what comes after is the server's.
    Frames(5);
    EXPECT_EQ(Sent("/userdata/getenergychest"), 1);
    auto* chest = ui->GetViewController(Menu::ViewType::PopupChestOpen);
    EXPECT_EQ(chest && chest->IsOpened(), success);
    EXPECT_FALSE(popup->IsViewLock());
    // On success the new window starts tomorrow, so the popup counts down to it. After a refusal
    // the window that was closed locally stays closed, and the button doesn't come back.
    EXPECT_EQ(popup->State(), success ? FuelChestPopupState::wait : FuelChestPopupState::notAvailable);
    if (success) {
      EXPECT_EQ(fuel->timings.startTime, tomorrow);
    }
    ui->CloseWindow(Menu::ViewType::PopupChestOpen, false);
    popup->CloseClick();
    Frames(30);
  }
}

// ---------------------------------------------------------------- the ad chest popup

TEST_F(FreeChestsTest, AdsPopupWaitsUntilItsTimeAndIsWatchReadyFromIt) {
  // Two seconds ahead gives one tick that still waits and one that lands exactly on the time.
  Load(Now() + 2, Now() + 3600, Now() + 7200);
  auto* popup = OpenAds();
  ASSERT_NE(popup, nullptr);
  auto* root = popup->GetGameObject();
  EXPECT_EQ(popup->State(), AdsPopupState::wait);
  EXPECT_TRUE(Active(root, "Panel/TimerButton"));
  EXPECT_FALSE(Active(root, "Panel/Wait"));
  EXPECT_EQ(engine::FindRelative(*root, "Panel/TimerButton/Text")->GetComponent<engine::Text>()->GetText(),
            Timer::GetTimerFormat(2));
  Second();
  EXPECT_EQ(popup->State(), AdsPopupState::wait);
  // NextAvailable equal to now: watch-ready, while the lobby button is still counting down.
  Second();
  // The popup accepts a time equal to now, while the lobby button wants it to have passed, so for
  // this one second the two differ on purpose.
  EXPECT_EQ(popup->State(), AdsPopupState::watchReady);
  EXPECT_FALSE(Button<AdsChestRewardBtn>("AdsChestRewardBtn")->IsAvailable());
  EXPECT_FALSE(Active(root, "Panel/TimerButton"));
  // No video is ready (no ads kit here): only the waiting mark shows.
  Frames(30);
  EXPECT_TRUE(Active(root, "Panel/Wait"));
  EXPECT_FALSE(Active(root, "Panel/WatchButton"));
  EXPECT_TRUE(Active(root, "Panel/CloseButton"));
}

// A reward is asked for when the report says the video was finished. The popup then stays in
// collect until an answer comes, and its next state follows from NextAvailable: a refusal keeps
// the past time and is watch-ready again, a reward brings a far future time and waits.
TEST_F(FreeChestsTest, AdsPopupRequestsTheRewardOnlyForAFinishedVideoAndLeavesCollectOnAnyAnswer) {
  struct Case {
    const char* what;
    bool finished;
    const char* answer;  // null: nothing is asked
    AdsPopupState after;
    bool chestOpens;
  };
  const Case cases[] = {
      {"a close report instead of a reward report", false, nullptr, AdsPopupState::watchReady, false},
      {"a finished video and a reward", true,
       R"({"NextAvailable": 2000000000, "Loot": [{"ID": 2, "SubID": 0, "Count": 500}]})", AdsPopupState::wait, true},
      {"a finished video and a refusal", true, R"({"error": "the ad chest is not open yet"})",
       AdsPopupState::watchReady, false},
  };
  Load(Now() - 5, Now() + 3600, Now() + 7200);
  for (const Case& c : cases) {
    // The rewarded row leaves a time far ahead, so it is put back into the past before the popup
    // opens.
    ads->NextAvailable = Now() - 5;
    web->sent.clear();
    auto* popup = OpenAds();
    ASSERT_EQ(popup->State(), AdsPopupState::watchReady) << c.what;
    // Nothing is scripted for the row that must not ask, so no unused answer is left for the row
    // after it.
    if (c.answer) web->script.push_back(Reply::Ok(c.answer));
    popup->LockButtons();  // as the watch click does
    // Called directly in place of an ads kit's report, which doesn't exist in this fixture.
    popup->OnAdWatched(c.finished);
    if (c.finished) {
      // Seen before a frame has run, so this is the state between request and answer, in which the
      // popup can't be closed.
      EXPECT_EQ(popup->State(), AdsPopupState::collect) << c.what;
      EXPECT_FALSE(Active(popup->GetGameObject(), "Panel/CloseButton")) << c.what;
    }
    Frames(5);
    EXPECT_EQ(Sent("/userdata/getvideo"), c.answer ? 1 : 0) << c.what;
    EXPECT_EQ(popup->State(), c.after) << c.what;
    // The lock set before the report has to be gone on all three ways out, the unfinished video
    // included, or the popup would stay unusable.
    EXPECT_FALSE(popup->IsViewLock()) << c.what;
    EXPECT_TRUE(Active(popup->GetGameObject(), "Panel/CloseButton")) << c.what;
    auto* chest = ui->GetViewController(Menu::ViewType::PopupChestOpen);
    EXPECT_EQ(chest && chest->IsOpened(), c.chestOpens) << c.what;
    ui->CloseWindow(Menu::ViewType::PopupChestOpen, false);
    popup->CloseClick();
    Frames(30);
  }
}

}  // namespace
