// The race display on a race manager that loads no map: what each mode builds, the pedals with
// several touches and the keys, the surrender after the fuel ran out, the race time's format, the
// pause window with its resume count, its leave, its switches and its pending step, the finish
// window's places, the marathon window and timer, and leaving the scene once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/GameBoot.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/RaceSound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "race/hud/CarTitle.h"
#include "race/hud/Dashboard.h"
#include "race/hud/MapProgress.h"
#include "race/hud/SkillBtn.h"
#include "race/hud/TrafficLight.h"
#include "race/hud/UIGameplayManager.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/missions/CrossSceneData.h"
#include "race/windows/FinishWindow.h"
#include "race/windows/MarathoneWindow.h"
#include "race/windows/PauseWindow.h"
#include "race/windows/PrepareStartWindow.h"
#include "race/windows/RaceWItem.h"
#include "race/windows/ToggleButton.h"
#include "race/windows/TutorPrepareStartWindow.h"
#include "support/core/StartupFixture.h"
#include "support/ui/LayoutCheck.h"

namespace {

using Gameplay::CarStatus;
using Gameplay::UIGameplayManagerBase;

// One frame is 0.02 s, so frame counts below read as times: Frames(50) is one second and Frames(3)
// is 0.06 s.
constexpr double kFrame = 1.0 / 50.0;

// Keeps each sound in the order it was asked for and the last mute state set, so a test can count
// beeps or read a switch without audio.
class CountingSound : public Gameplay::ISoundEmitter {
 public:
  std::vector<Gameplay::SoundType> played;
  bool musicMuted = false, soundMuted = false;
  void PlaySound(Gameplay::SoundType t) override { played.push_back(t); }
  void SetMusicMute(bool m) override { musicMuted = m; }
  void SetSoundMute(bool m) override { soundMuted = m; }
};

/// A race manager without a map or cars: it builds the display it is given and records what
/// reaches it.
class FakeManager : public Gameplay::GameplayManagerBase {
 public:
  // Makes the display when InstanceUiManager is called, so it has to be set before that: calling
  // an empty std::function throws.
  std::function<UIGameplayManagerBase*(engine::GameObject&)> make;
  // Holds copies taken at the moment of the call, so later changes to a leaderboard entry don't
  // show here.
  std::vector<CarStatus> finished;
  int nextRaceClicks = 0;
  CountingSound sound;

  void CarFinish(CarStatus& entry) override { finished.push_back(entry); }
  UIGameplayManagerBase* InstanceUiManager() override { return make(*GetGameObject()); }
  void InitGame() override {}
  // Optional; while it is empty, stage 4 does nothing. It lets a test count how often a race
  // really ended.
  std::function<void()> onStage4;
  void Stage4FinalGame() override {
    if (onStage4) onStage4();
  }
  // Hands out the address of a member, so the emitter lives exactly as long as this manager does.
  Gameplay::ISoundEmitter* GetSoundEmitter() override { return &sound; }
};

CarStatus Racer(int id, const std::string& name, bool user = false, int power = 100) {
  CarStatus st;
  st.idCar = id;
  st.nikName = name;
  st.isUser = user;
  st.power = power;
  st.countryId = "DE";
  return st;
}

// Gives each test a new runtime with a known scene list and puts the global state back afterwards.
// A test calls Build first and then drives the display through Frames, Until and Pointer. A test
// that builds several displays in one run usually destroys the root objects in between, since each
// Build adds another canvas and manager.
class RaceDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs once per test, but the components are registered once per process: the static's
    // initialiser runs on the first call only.
    static bool registered = [] {
      RegisterGameComponents();
      return true;
    }();
    (void)registered;
    engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
    rt = std::make_unique<engine::Runtime>();
    // The order gives the scene indices: Loader 0, Menu 1, Race 2. Tests below compare
    // ActiveSceneIndex with 1 for the menu. The builders are empty, so a load creates no objects
    // of its own.
    rt->Scenes().SetBuildList({"Loader", "Menu", "Race"});
    for (const char* s : {"Loader", "Menu", "Race"}) rt->Scenes().RegisterBuilder(s, [] {});
    // The settings are static and would otherwise carry a switch flipped by one test into the
    // next.
    GameSettings::gameSettingSaves = {};
  }
  // Resets what outlives the runtime: a key left held, the record passed between scenes and the
  // time scale. A test that ended paused would otherwise leave the next one standing still at
  // scale 0.
  void TearDown() override {
    engine::Input::Reset();
    CrossSceneData::DeleteCrossGameplayData();
    engine::Time::SetTimeScale(1);
  }

  /// A display of type T on a fake race manager whose leaderboard holds the player and rivals.
  template <class T>
  T* Build(int rivals = 3) {
    auto* canvasObj = engine::GameObject::Create("ScreenCanv");
    canvasObj->AddComponent<engine::RectTransform>();
    canvasObj->AddComponent<engine::Canvas>();
    auto* obj = engine::GameObject::Create("Gameplay");
    manager = obj->AddComponent<FakeManager>();
    // Set before the frame below runs, since the manager gets its display through this function.
    // The lambda captures nothing and takes the type from T alone.
    manager->make = [](engine::GameObject& g) -> UIGameplayManagerBase* { return g.AddComponent<T>(); };
    manager->SetUiScreenCanvParent(canvasObj);
    // The player always has id 1 and stands first; rivals get 100, 101 and so on. The names carry
    // a suffix after an underscore that the finish window leaves out: "Player_77" is listed there
    // as "Player".
    manager->mapCarsLiderboard.emplace_back(1, Racer(1, "Player_77", true, 120));
    for (int i = 0; i < rivals; ++i)
      manager->mapCarsLiderboard.emplace_back(100 + i, Racer(100 + i, "Rival" + std::to_string(i) + "_5"));
    Frames(1);
    // Gives null when the display isn't a T. The member manager now points at the newest race, so
    // entries read through it belong to this display.
    return dynamic_cast<T*>(manager->UIManagerBase());
  }
  void Frames(int n) { rt->RunFrames(n, kFrame); }
  template <class P>
  bool Until(P pred, double seconds) {
    // An upper bound, not a fixed wait. The cast drops a fraction of a frame, so one frame is
    // added: 5 s allows 250 + 1 frames.
    return rt->RunUntil(pred, static_cast<int>(seconds / kFrame) + 1, kFrame);
  }
  /// Presses or releases pointer id at the centre of a widget.
  void Pointer(int id, engine::GameObject* widget, bool down) {
    // The rectangle is read on each call, so the touch follows the widget if it has moved. Press
    // and release must use the same id, and the frame run at the end lets the display react before
    // the test goes on.
    const engine::Rect r = widget->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
    if (down) engine::Input::PointerDown(id, c);
    else engine::Input::PointerUp(id, c);
    Frames(1);
  }

  std::unique_ptr<engine::Runtime> rt;
  FakeManager* manager = nullptr;
};

// An empty reference counts as hidden, and so does an active object under an inactive parent.
bool Shown(const engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }

// ---------------------------------------------------------------- building per mode

TEST_F(RaceDisplay, EachModeBuildsItsWindowsAndScreenItems) {
  struct Built {
    UIGameplayManagerBase* ui;
    bool standard, marathon, tutorial;
  };
  // The displays are wrapped in functions so that each is built only when its turn comes, after
  // the objects of the one before have been destroyed.
  std::vector<std::function<Built()>> modes = {
      [&] {
        return Built{Build<Gameplay::UIGameplayManagerCompaign>(), true, false, false};
      },
      [&] {
        return Built{Build<Gameplay::UIGameplayManagerEvent>(), true, false, false};
      },
      [&] {
        return Built{Build<Gameplay::UIGameplayManagerTournament>(), true, false, false};
      },
      [&] {
        return Built{Build<Gameplay::UIManagerMarathone>(), false, true, false};
      },
      [&] {
        return Built{Build<Gameplay::UIManagerTutorial>(), false, false, true};
      },
  };
  for (size_t i = 0; i < modes.size(); ++i) {
    Built b = modes[i]();
    ASSERT_NE(b.ui, nullptr) << i;
    EXPECT_TRUE(b.ui->GetTrafficLIght()) << i;
    EXPECT_FALSE(b.ui->GetTrafficLIght()->NumberText()->GetGameObject()->ActiveInHierarchy())
        << i << ": the number waits for the count";
    EXPECT_NE(dynamic_cast<Gameplay::BottomPanel*>(b.ui->DashboardBase()), nullptr) << i;
    EXPECT_TRUE(b.ui->skillBtn) << i;
    EXPECT_FALSE(b.ui->IsLock()) << i;
    // Asserted rather than expected, because the checks below go through this pointer.
    auto* mode = dynamic_cast<Gameplay::UIGameplayManagerMode*>(b.ui);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->bottomPanel.Get(), b.ui->DashboardBase()) << i;
    EXPECT_TRUE(mode->mapProgress) << i;
    EXPECT_EQ(static_cast<bool>(mode->pausePanel), !b.tutorial) << i << ": the tutorial has no pause";
    EXPECT_EQ(static_cast<bool>(mode->pauseBtn), !b.tutorial) << i;
    // A display with this base must be one of the three flagged standard above: campaign, event or
    // tournament.
    if (auto* s = dynamic_cast<Gameplay::UIGameplayManagerStandard*>(b.ui)) {
      EXPECT_TRUE(b.standard);
      EXPECT_TRUE(s->prepareStartWindow) << i;
      EXPECT_TRUE(s->finishWindow) << i;
    }
    if (auto* m = dynamic_cast<Gameplay::UIManagerMarathone*>(b.ui)) {
      EXPECT_TRUE(b.marathon);
      EXPECT_TRUE(m->marathoneWindow);
      EXPECT_TRUE(m->timerOut);
    }
    if (auto* t = dynamic_cast<Gameplay::UIManagerTutorial*>(b.ui)) {
      EXPECT_TRUE(b.tutorial);
      EXPECT_TRUE(t->prepareStartWindow);
      EXPECT_TRUE(t->finishWindow);
    }
    // Only the first entry, the campaign, answers yes; the event and the tournament do not,
    // although they are flagged standard too.
    EXPECT_EQ(b.ui->IsCampaignUi(), i == 0) << i;
    // Clears the scene at once, so the next mode starts without a second canvas or manager in it.
    for (auto* root : rt->Scenes().ActiveScene().RootObjects()) engine::GameObject::DestroyImmediate(root);
  }
}

// ---------------------------------------------------------------- dashboard

TEST_F(RaceDisplay, PedalsTakeSeveralTouchesAtOnceAndTheKeys) {
  auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
  auto* panel = ui->bottomPanel.Get();
  // One log for both pedals, so the test sees their order relative to each other as well as the
  // count.
  std::vector<std::pair<char, bool>> events;
  ui->gazActionPress.Add([&](bool on) { events.push_back({'g', on}); });
  ui->breakActionPress.Add([&](bool on) { events.push_back({'b', on}); });
  auto* gas = panel->GetGazTransform()->GetGameObject();
  auto* brake = panel->GetBreakTransform()->GetGameObject();

  // Two fingers on the gas: pressed once, released when the last one lets go.
  Pointer(1, gas, true);
  // The second finger adds no event, and neither does lifting the first one: the pedal reports
  // only the change from free to held and back.
  Pointer(2, gas, true);
  Pointer(1, gas, false);
  EXPECT_TRUE(panel->IsGasHeld());
  Pointer(2, gas, false);
  // A finger on each pedal together.
  Pointer(3, gas, true);
  // The pedals are independent: braking in the middle leaves the gas held, which gives gas on,
  // brake on, brake off, gas off.
  Pointer(4, brake, true);
  Pointer(4, brake, false);
  Pointer(3, gas, false);
  // The key and a finger share the pedal.
  engine::Input::Press(engine::KeyCode::Right);
  Frames(1);
  // The key already holds the gas, so the finger adds nothing. When the key goes up the finger
  // still holds it, and the release comes only with the finger.
  Pointer(5, gas, true);
  engine::Input::Release(engine::KeyCode::Right);
  Frames(1);
  Pointer(5, gas, false);
  engine::Input::Press(engine::KeyCode::A);
  Frames(1);
  engine::Input::Release(engine::KeyCode::A);
  Frames(1);
  // Four groups in order: two fingers on the gas (2 events), a finger on each pedal (4), key and
  // finger together (2), and the A key on the brake (2).
  std::vector<std::pair<char, bool>> expect = {{'g', true},  {'g', false}, {'g', true},  {'b', true}, {'b', false},
                                               {'g', false}, {'g', true},  {'g', false}, {'b', true}, {'b', false}};
  EXPECT_EQ(events, expect);

  // A panel hidden with a pedal held lets it go.
  events.clear();
  engine::Input::Press(engine::KeyCode::Right);
  Frames(1);
  // The key is never released and no frame runs after this, so the release must come from hiding
  // the panel itself, within the call. Without it the car would keep driving on a pedal nobody can
  // see.
  panel->SetActive(false);
  EXPECT_EQ(events, (std::vector<std::pair<char, bool>>{{'g', true}, {'g', false}}));
}

TEST_F(RaceDisplay, TheRaceTimeIsShownInTheGeneralFormat) {
  auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
  // No fixed decimals, no trailing zeros and no minutes: 60 s is "60". Values such as 61.05f have
  // no exact float, so the text has to be rounded; printed in full it would begin 61.04999.
  struct Case {
    float seconds;
    const char* shown;
  } cases[] = {{7.5f, "7.5"}, {12.345f, "12.345"}, {0.f, "0"}, {60.f, "60"}, {61.05f, "61.05"}, {0.001f, "0.001"}};
  for (const auto& c : cases) {
    ui->TickRaceTime(c.seconds);
    EXPECT_EQ(ui->bottomPanel->timerTxt->GetText(), c.shown) << c.seconds;
  }
}

TEST_F(RaceDisplay, AfterTheFuelRanOutThePlayerSurrendersOnceByTapOrAfterFiveSeconds) {
  // The first round lets the time run out, the second taps after one second. Each has a new
  // display and manager, so the record starts empty.
  for (bool tap : {false, true}) {
    auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
    auto* panel = ui->bottomPanel.Get();
    EXPECT_FALSE(panel->IsSurrenderOffered());
    ui->UserFuelEnd();
    EXPECT_TRUE(panel->IsSurrenderOffered());
    if (tap) {
      Frames(50);
      panel->surrendedFuelEnd->Press();
      // No frame runs between the tap and this check, so the surrender reaches CarFinish inside
      // the press.
      EXPECT_EQ(manager->finished.size(), 1u);
    } else {
      // Together with the wait below this brackets the five seconds: nothing after about 4.9 s,
      // and the surrender within 0.2 s more.
      Frames(static_cast<int>(4.9 / kFrame));
      EXPECT_TRUE(manager->finished.empty());
      ASSERT_TRUE(Until([&] { return !manager->finished.empty(); }, 0.2));
    }
    EXPECT_FALSE(panel->IsSurrenderOffered());
    // Last of four racers, the player and three rivals. The time is 0 because the car never
    // reached the line.
    EXPECT_EQ(manager->finished[0].finishRank, 4);
    EXPECT_EQ(manager->finished[0].timeFinish, 0);
    EXPECT_TRUE(manager->finished[0].isFuelEnd);
    // Longer than the full five seconds, so a timeout left running after the tap would add a
    // second record here.
    Frames(static_cast<int>(6 / kFrame));
    EXPECT_EQ(manager->finished.size(), 1u) << (tap ? "the timeout does not follow the tap" : "once");
    for (auto* root : rt->Scenes().ActiveScene().RootObjects()) engine::GameObject::DestroyImmediate(root);
  }
}

TEST_F(RaceDisplay, ACarThatCoastedOverTheLineDoesNotSurrenderAsWell) {
  auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
  ui->UserFuelEnd();
  // Marked finished after the wait has begun, so the timeout itself has to notice it. Otherwise it
  // would replace the earned second place with the last one and report the car again.
  manager->UserEntry()->isFinish = true;
  manager->UserEntry()->finishRank = 2;
  Frames(static_cast<int>(6 / kFrame));
  EXPECT_TRUE(manager->finished.empty());
  EXPECT_EQ(manager->UserEntry()->finishRank, 2);
}

// ---------------------------------------------------------------- leaving

TEST_F(RaceDisplay, TheSceneIsLeftOnce) {
  auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
  ui->ToMenu();
  // The lock is taken inside the first call, before the scene has changed. It is what turns away
  // the reload and the second leave that follow.
  EXPECT_TRUE(ui->IsLock());
  ui->Reload();
  ui->ToMenu();
  ASSERT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 1; }, 2));
  // Leaves time for a wrongly accepted reload to take effect; the index would then be 2.
  Frames(20);
  EXPECT_EQ(rt->Scenes().ActiveSceneIndex(), 1) << "the reload after leaving was refused";
}

// Early in the first-run tutorial a lost race (given up after the fuel ran out, or last) is run
// again instead of ending in the menu; a placed race, or any race once the tutorial is done,
// goes to the menu.
TEST_F(RaceDisplay, ALostRaceEarlyInTheFirstRunTutorialIsRunAgain) {
  // The builders registered below replace the empty ones from SetUp and note the index of each
  // scene as it is built.
  std::vector<int> loads;
  for (int i : {0, 1, 2})
    rt->Scenes().RegisterBuilder(rt->Scenes().BuildList()[static_cast<size_t>(i)], [&loads, i] { loads.push_back(i); });
  auto* coreObj = engine::GameObject::Create("GameCore");
  auto* core = coreObj->AddComponent<GameCore>();
  core->InitTutorial(0);
  ASSERT_NE(core->GetTutorial(), nullptr);
  // The rerun applies only to an early stage of the tutorial, so the table below would mean
  // nothing if it began at stage 3 or later.
  ASSERT_LT(core->GetTutorial()->Stage(), 3);
  // With four racers rank 4 is last. The final row repeats the lost race with the tutorial done,
  // so the setting alone decides the different outcome.
  struct Case {
    const char* what;
    bool tutorialDone, fuelEnd;
    int rank;
    bool again;
  } cases[] = {
      {"given up after the fuel ran out", false, true, 4, true},
      {"last", false, false, 4, true},
      {"placed", false, false, 2, false},
      {"tutorial done", true, false, 4, false},
  };
  for (const auto& c : cases) {
    GameSettings::gameSettingSaves = {};
    GameSettings::gameSettingSaves.SetIsHardTutorialComplete(c.tutorialDone);
    Build<Gameplay::UIGameplayManagerCompaign>();
    CarStatus* user = manager->UserEntry();
    user->isFuelEnd = c.fuelEnd;
    user->finishRank = c.rank;
    // Emptied right before the click, so only a load caused by the click is counted.
    loads.clear();
    int ended = 0;
    manager->onStage4 = [&ended] { ++ended; };
    manager->ClickNextRace();
    Frames(20);
    // Run again: the race scene loads anew; otherwise the race ends (stage 4, then the menu).
    EXPECT_EQ(loads, c.again ? std::vector<int>{2} : std::vector<int>{}) << c.what;
    // Exactly one of the two happens: a load of scene 2 and no stage 4, or stage 4 once and no
    // load.
    EXPECT_EQ(ended, c.again ? 0 : 1) << c.what;
  }
  engine::GameObject::DestroyImmediate(coreObj);
}

// ---------------------------------------------------------------- pause

TEST_F(RaceDisplay, PauseIsRefusedWhileTheLightCountsAndTheResumeTakesFourSeconds) {
  auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
  auto* pause = ui->pausePanel.Get();
  ui->GetTrafficLIght()->StartTrafficLight(3, 1, false);
  Frames(10);
  ui->PauseOpen(0);
  EXPECT_FALSE(pause->IsOpen()) << "refused during the countdown";
  ASSERT_TRUE(Until([&] { return ui->GetTrafficLIght()->IsCompleted(); }, 5));

  ui->pauseBtn->Press();
  EXPECT_TRUE(pause->IsOpen());
  EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "the game stops 0.2 s later";
  // Opening the window and stopping time are two steps. The second is pending for a moment after
  // the press, which the cancellation test below relies on.
  ASSERT_TRUE(Until([&] { return engine::Time::TimeScale() == 0.f; }, 0.3));
  // The rows list every racer, the player first.
  int shown = 0;
  // Rows without a racer are hidden and add nothing, so the sum is the player plus three rivals.
  for (auto& row : pause->listItems) shown += Shown(row.Get()) ? 1 : 0;
  EXPECT_EQ(shown, 4);
  ASSERT_TRUE(pause->listItems[0]->GetCarStatus());
  EXPECT_TRUE(pause->listItems[0]->GetCarStatus()->isUser);

  // Resume: 3, 2, 1 from the first second on, the game still for 4 s of real time.
  pause->ResumeGameClick();
  EXPECT_FALSE(pause->IsOpen());
  ui->PauseOpen(0);
  EXPECT_FALSE(pause->IsOpen()) << "refused during the resume count";
  // Frames go on running while the scale is 0, so the count must use real time; this value has to
  // be unchanged after it.
  const double gameTime = engine::Time::GameTime();
  std::vector<std::string> numbers;
  auto* number = ui->GetTrafficLIght()->NumberText();
  // 3.95 / 0.02 is 197.5, cut to 197 frames or 3.94 s. The scale must be 0 in each of them and
  // return to 1 within the 0.2 s that follow.
  for (int i = 0; i < static_cast<int>(3.95 / kFrame); ++i) {
    Frames(1);
    // Stores a number only when it differs from the last one, so a digit shown for many frames
    // appears once in the list.
    if (number->GetGameObject()->ActiveInHierarchy() && (numbers.empty() || numbers.back() != number->GetText()))
      numbers.push_back(number->GetText());
    ASSERT_EQ(engine::Time::TimeScale(), 0.f) << i;
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_DOUBLE_EQ(engine::Time::GameTime(), gameTime) << "nothing moves";
  ASSERT_TRUE(Until([&] { return engine::Time::TimeScale() == 1.f; }, 0.2));
  EXPECT_FALSE(number->GetGameObject()->ActiveInHierarchy());
}

TEST_F(RaceDisplay, ThePendingPauseStepIsCancelledOnCloseExitAndDestroy) {
  for (int way = 0; way < 3; ++way) {
    auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
    auto* pause = ui->pausePanel.Get();
    ui->PauseOpen(0);
    ASSERT_TRUE(pause->IsPausePending());
    // 0.06 s, still inside the 0.2 s delay, so the step that stops time is pending when the window
    // is closed, left or destroyed.
    Frames(3);
    if (way == 0) pause->Close();
    if (way == 1) pause->ExitClick();
    if (way == 2) engine::GameObject::DestroyImmediate(pause->GetGameObject());
    // 0.6 s, well past the delay: a step that survived would have set the scale to 0 by now.
    Frames(30);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << way;
    for (auto* root : rt->Scenes().ActiveScene().RootObjects()) engine::GameObject::DestroyImmediate(root);
    Frames(1);
  }
}

TEST_F(RaceDisplay, LeavingFromPauseDropsTheRecordOnceAndRunsAtNormalSpeed) {
  auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
  auto* pause = ui->pausePanel.Get();
  CrossSceneData::CreateGameplayData(std::make_shared<CrossGameplayData>());
  ui->PauseOpen(0);
  // Waits until time has really stopped; otherwise the later check for scale 1 would hold without
  // the exit doing anything.
  ASSERT_TRUE(Until([&] { return engine::Time::TimeScale() == 0.f; }, 0.3));
  pause->YNDialogOpen();
  EXPECT_TRUE(pause->ynDialog->ActiveSelf());
  // Answering no only closes the dialog; the race record stays, since the player may still resume.
  pause->YNDialogClick(false);
  EXPECT_FALSE(pause->ynDialog->ActiveSelf());
  EXPECT_NE(CrossSceneData::GetCrossGameplayData(), nullptr);
  pause->YNDialogOpen();
  pause->YNDialogClick(true);
  EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "before the scene changes";
  EXPECT_EQ(CrossSceneData::GetCrossGameplayData(), nullptr);
  EXPECT_TRUE(ui->IsLock());
  // A second tap (the menu may already hold a new race's record) drops nothing.
  CrossSceneData::CreateGameplayData(std::make_shared<CrossGameplayData>());
  // The display is already locked, so this call must leave the new record alone. Dropping it would
  // take away the data of a race chosen after leaving.
  pause->ExitClick();
  EXPECT_NE(CrossSceneData::GetCrossGameplayData(), nullptr);
  ASSERT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 1; }, 2));
}

TEST_F(RaceDisplay, TheSwitchesFollowTheSettingsAndMuteTheRace) {
  // Set before the display exists, so the switch has to pick the state up from the settings when
  // the window opens.
  GameSettings::gameSettingSaves.SetIsMusicOn(false);
  auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
  auto* pause = ui->pausePanel.Get();
  pause->Open();
  EXPECT_FALSE(pause->musicToggle->IsOn());
  EXPECT_TRUE(pause->soundToggle->IsOn());
  // Each change flips the saved setting and passes the opposite to the emitter: music on means not
  // muted.
  pause->MusicChange();
  EXPECT_TRUE(GameSettings::gameSettingSaves.IsMusicOn());
  EXPECT_FALSE(manager->sound.musicMuted);
  pause->SondsChange();
  EXPECT_FALSE(GameSettings::gameSettingSaves.IsSoundOn());
  EXPECT_TRUE(manager->sound.soundMuted);
  pause->MusicChange();
  EXPECT_TRUE(manager->sound.musicMuted);

  // Setting a switch to the state it has leaves its knob where it is.
  auto* knob = pause->soundToggle->GetTransform().Find("Knob")->GetGameObject()->GetComponent<engine::RectTransform>();
  // Read while the sound switch is off from the change above, so setting it to off again must not
  // move the knob by another shift.
  const engine::Vector2 at = knob->AnchoredPosition();
  pause->soundToggle->SetIsOn(false);
  EXPECT_EQ(knob->AnchoredPosition().x, at.x);
  pause->soundToggle->SetIsOn(true);
  EXPECT_EQ(knob->AnchoredPosition().x, pause->soundToggle->GetSettings().shift);
}

TEST_F(RaceDisplay, ASceneLoadAlwaysRunsAtNormalSpeed) {
  auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
  ui->PauseOpen(0);
  ASSERT_TRUE(Until([&] { return engine::Time::TimeScale() == 0.f; }, 0.3));
  // Loads through the scene manager directly, bypassing the display's own way out, so the normal
  // speed has to come from the load. It must also progress while the scale is 0.
  rt->Scenes().LoadSceneAsync(1);
  Frames(3);
  EXPECT_EQ(rt->Scenes().ActiveSceneIndex(), 1);
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

// ---------------------------------------------------------------- finish window

TEST_F(RaceDisplay, TheFinishWindowListsTheRacersByPlace) {
  auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
  auto* fin = ui->finishWindow.Get();
  // Works on a copy: the window gets the finished status while the manager's own entry stays as it
  // was.
  auto finish = [&](int id, int rank, int ms) {
    CarStatus st = *manager->Entry(id);
    st.isFinish = true;
    st.finishRank = rank;
    st.timeFinish = ms;
    fin->AddCarToFinish(st);
  };
  // Two rivals before the player, one after.
  finish(101, 2, 52000);
  // Rank 1 arrives after rank 2 on purpose: the rows must follow the rank, not the order of the
  // calls.
  finish(100, 1, 50000);
  finish(1, 3, 83456);
  EXPECT_FALSE(fin->IsNextOpenSlow()) << "two cars came before the player";
  finish(102, 4, 0);
  EXPECT_EQ(fin->CarsAdded(), 4);
  std::vector<std::string> order;
  // The order on screen is the sibling index, not the position in listItems, so a copy is sorted
  // by it before the names are read.
  std::vector<engine::Ref<Gameplay::RaceWItem>> rows = fin->listItems;
  std::sort(rows.begin(), rows.end(),
            [](auto& a, auto& b) { return a->GetTransform().GetSiblingIndex() < b->GetTransform().GetSiblingIndex(); });
  for (auto& r : rows) order.push_back(r->NameText());
  EXPECT_EQ(order, (std::vector<std::string>{"1 - Rival0", "2 - Rival1", "3 - Player", "4 - Rival2"}));

  fin->Open(*manager->Entry(1));
  CarStatus player = *manager->Entry(1);
  player.timeFinish = 83456;
  fin->Open(player);
  // 83456 ms is 83.456 s, shown rounded to one decimal as 83.5.
  EXPECT_NE(fin->UserTimeText().find(": <size=65>83.5"), std::string::npos) << fin->UserTimeText();
  EXPECT_NE(fin->UserTimeText().find("</size>"), std::string::npos);
  // Under the time, why a race ended before the line: nothing for a finished race, the empty
  // tank for a car that ran dry (standing still burns it too).
  auto* reasonObj = fin->GetTransform().Find("Panel/First/Reason");
  ASSERT_NE(reasonObj, nullptr);
  auto* reason = reasonObj->GetGameObject()->GetComponent<engine::Text>();
  ASSERT_NE(reason, nullptr);
  EXPECT_EQ(reason->GetText(), "");
  CarStatus dry = player;
  dry.isFuelEnd = true;
  dry.finishRank = 4;
  dry.timeFinish = 0;
  fin->Open(dry);
  EXPECT_EQ(reason->GetText(), Localizer::GetTextLocalize(FinishWindow::kFuelEndReasonKey));
  // Rules out that the comparison above held only because the key gave an empty text.
  EXPECT_FALSE(reason->GetText().empty());
  fin->Open(player);
  EXPECT_EQ(reason->GetText(), "") << "the line goes with the next race";
  auto* second = fin->GetTransform().Find("Panel/Second")->GetGameObject();
  EXPECT_FALSE(second->ActiveSelf());
  // No frame has run since the last Open, so the delay counts from there: the second panel is
  // still hidden after about 1.2 s and appears within 0.1 s more.
  Frames(static_cast<int>(1.2 / kFrame));
  EXPECT_FALSE(second->ActiveSelf());
  ASSERT_TRUE(Until([&] { return second->ActiveSelf(); }, 0.1));
}

TEST_F(RaceDisplay, TheFinishWindowsNextHandsTheLeaderboardToTheMenu) {
  auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
  CrossSceneData::CreateGameplayData(std::make_shared<CrossGameplayData>());
  // Rival 101 is faster, 30 s against 40 s, so the recomputed ranks are 1 for it and 2 for rival
  // 100. The list itself keeps the leaderboard's order, which is why the player is still first.
  manager->Entry(100)->timeFinish = 40000;
  manager->Entry(101)->timeFinish = 30000;
  ui->finishWindow->ClickNext();
  auto& statuses = CrossSceneData::GetFromGameplayData()->GetRaceFinish().carStatuses;
  ASSERT_EQ(statuses.size(), 4u);
  EXPECT_TRUE(statuses[0].isUser);
  EXPECT_EQ(statuses[1].finishRank, 2) << "the ranks as recomputed";
  EXPECT_EQ(statuses[2].finishRank, 1);
}

// ---------------------------------------------------------------- marathon

TEST_F(RaceDisplay, TheMarathonWindowShowsAWinOrAFail) {
  // No rivals: in the marathon the player races only against the required time.
  auto* ui = Build<Gameplay::UIManagerMarathone>(0);
  auto* w = ui->marathoneWindow.Get();
  CarStatus player = *manager->UserEntry();
  w->Open(MarathoneWindow::ModWindow::PrepareStart, 7, 60000.f, player);
  EXPECT_EQ(w->FinishTimeText(), "----");
  EXPECT_NE(w->TitleText(MarathoneWindow::ModWindow::PrepareStart).find(" 7"), std::string::npos);
  // The limit is inclusive: 60000 ms wins and 60001 fails. An empty tank loses although its time
  // of 0 is below the limit, so the fuel flag has to be checked as well as the time.
  struct Case {
    const char* what;
    int time;
    bool fuelEnd, win;
  } cases[] = {{"exactly the required time", 60000, false, true},
               {"a millisecond over", 60001, false, false},
               {"well within", 45000, false, true},
               {"out of fuel", 0, true, false}};
  for (const auto& c : cases) {
    player.timeFinish = c.time;
    player.isFuelEnd = c.fuelEnd;
    EXPECT_EQ(MarathoneWindow::IsWin(60000.f, player), c.win) << c.what;
    w->Open(MarathoneWindow::ModWindow::Finish, 7, 60000.f, player);
    const engine::Color want = c.win ? w->GetSettings().winColor : w->GetSettings().failColor;
    EXPECT_EQ(w->FinishTimeColor().g, want.g) << c.what;
  }
}

TEST_F(RaceDisplay, TheMarathonTimerCountsDownTurnsRedAndBeepsSevenTimes) {
  auto* ui = Build<Gameplay::UIManagerMarathone>(0);
  // Set in milliseconds, while the race time arrives in seconds.
  ui->SetTimeOut(30000);
  auto* timer = ui->timerOut.Get();
  EXPECT_EQ(timer->Text().substr(0, 6), "30.000");
  ui->TickRaceTime(5);
  EXPECT_EQ(timer->Text().substr(0, 6), "30.000") << "idle before the go";
  // The start signal sets the countdown going; the tick of 5 s before it had no effect.
  manager->actionGo.Invoke();
  int beeps = 0;
  bool redEarly = false;
  // Counts in whole milliseconds, 20 per step like a frame, so no rounding error builds up and
  // 25000 and 30000 are hit exactly. It runs one second past the limit.
  for (int ms = 0; ms <= 31000; ms += 20) {
    ui->TickRaceTime(ms / 1000.f);
    // Includes the step at exactly 30000: with 0 left the text is not red yet, only once the time
    // is below zero.
    if (ms <= 30000 && timer->IsRed()) redEarly = true;
    if (ms == 25000) {
      EXPECT_TRUE(timer->IsLowTimeWarning());
    }
  }
  for (auto t : manager->sound.played) beeps += t == Gameplay::SoundType::MarathonTimeLow ? 1 : 0;
  EXPECT_FALSE(redEarly);
  EXPECT_TRUE(timer->IsRed());
  // The warning belongs to the last seconds before the limit, on at 5 s left and off once the time
  // is overrun.
  EXPECT_FALSE(timer->IsLowTimeWarning());
  EXPECT_EQ(beeps, 7);
  EXPECT_EQ(timer->Text().substr(0, 2), "-1") << timer->Text();
  // The end of the player's race stops it.
  manager->actionFinishGame.Invoke();
  ui->TickRaceTime(40);
  EXPECT_EQ(timer->Text().substr(0, 2), "-1");
}

// A rival's title right beside the player's car stays hidden, so the two titles never lie on top
// of each other; a few lengths apart it shows fully, far off it fades out.
TEST_F(RaceDisplay, ARivalsTitleBesideThePlayersCarIsHidden) {
  auto* g = engine::Templates::Instantiate("race/CarTitle");
  auto* title = g ? g->GetComponent<Gameplay::CarTitle>() : nullptr;
  ASSERT_NE(title, nullptr);
  // Read from the template's own settings, so this checks the values the race really uses: 0 up to
  // a distance of 2, full at 8 and 0 again at 40.
  const auto& fader = title->GetSettings().faderCurve;
  EXPECT_FLOAT_EQ(fader.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(fader.Evaluate(2), 0);
  EXPECT_FLOAT_EQ(fader.Evaluate(8), 1);
  EXPECT_FLOAT_EQ(fader.Evaluate(40), 0);
}

}  // namespace

// ---------------------------------------------------------------- layout

// The screen items and the windows of each mode laid out together on the race's canvas, as the
// race shows them: during the race, at the line-up, paused and at the finish, in every shipped
// language and with racers of long nicknames. The menu's layout check (every shown text fits its
// box, no two shown texts or buttons overlap) applies to them unchanged.
class RaceDisplayLayout : public RaceDisplay, public testing::WithParamInterface<Localizer::Lang> {};

INSTANTIATE_TEST_SUITE_P(EveryLanguage, RaceDisplayLayout, testing::ValuesIn(kGameLanguages),
                         [](const testing::TestParamInfo<Localizer::Lang>& info) {
                           // Becomes part of the test's name, so it must be unique and made of
                           // letters, digits and underscores, as the test framework requires.
                           return Localizer::LangName(info.param);
                         });

TEST_P(RaceDisplayLayout, TheScreenItemsAndWindowsLieClearOfEachOther) {
  // Comes before the language change and the first display, so the texts measured are the
  // translated ones.
  ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
  Localizer::ChangeLanguage(GetParam());
  // Empty: no overlap or overflow is excused in any mode or language.
  const std::vector<layouttest::Allowed> allowed = {};
  layouttest::Checker checker(allowed);
  auto check = [&](const std::string& label) {
    // 0.6 s for windows to finish opening and for the layout to settle before anything is
    // measured.
    Frames(30);
    for (auto* root : rt->Scenes().ActiveScene().RootObjects())
      if (root->Name() == "ScreenCanv") checker.Check(label, root);
  };
  auto clear = [&] {
    // Spares the root named Localisation, so the modes built later still have their texts.
    for (auto* root : rt->Scenes().ActiveScene().RootObjects())
      if (root->Name() != "Localisation") engine::GameObject::DestroyImmediate(root);
  };
  // As long nicknames as the name field takes, of wide letters.
  auto longNames = [&] {
    const char* names[] = {"MaximilianWolkenkratzer7", "WWWWWWWWWWWWWWWWW", "Grzegorz Brzęczyszczykiewicz"};
    // Starts at 1, so the player keeps the short name. With three rivals each gets a different one
    // of the three names.
    for (size_t i = 1; i < manager->mapCarsLiderboard.size(); ++i)
      manager->mapCarsLiderboard[i].second.nikName = names[(i - 1) % 3];
  };
  {
    auto* ui = Build<Gameplay::UIGameplayManagerCompaign>();
    longNames();
    check("campaign race");
    ui->prepareStartWindow->Open(manager->mapCarsLiderboard);
    check("campaign line-up");
    // Hidden by hand, or it would still cover the race when the paused screen is checked.
    ui->prepareStartWindow->GetGameObject()->SetActive(false);
    ui->GetTrafficLIght()->StartTrafficLight(3, 1, false);
    ASSERT_TRUE(Until([&] { return ui->GetTrafficLIght()->IsCompleted(); }, 5));
    ui->pauseBtn->Press();
    check("campaign paused");
    ui->pausePanel->ResumeGameClick();
    // Six seconds, longer than the four of the resume count, so the number is gone and the race
    // runs again before the finish.
    Frames(300);
    int rank = 1;
    // The rank is stored before rank++ moves it on, so the places run 1 to 4 and the times rise by
    // a second each, from 62234 ms.
    for (auto& [id, racer] : manager->mapCarsLiderboard) {
      CarStatus st = racer;
      st.isFinish = true;
      st.finishRank = rank;
      st.timeFinish = 61234 + 1000 * rank++;
      ui->finishWindow->AddCarToFinish(st);
    }
    CarStatus player = *manager->UserEntry();
    player.isFinish = true;
    player.finishRank = 1;
    player.timeFinish = 61234;
    ui->finishWindow->Open(player);
    check("campaign finish");
    // Only the flag changes, so this check adds the reason line under a time that is still shown,
    // the fullest form of the panel.
    player.isFuelEnd = true;
    ui->finishWindow->Open(player);
    check("campaign finish, out of fuel");
    clear();
  }
  {
    auto* ui = Build<Gameplay::UIManagerMarathone>(0);
    CarStatus player = *manager->UserEntry();
    ui->marathoneWindow->Open(MarathoneWindow::ModWindow::PrepareStart, 7, 60000.f, player);
    check("marathon line-up");
    player.timeFinish = 58000;
    ui->marathoneWindow->Open(MarathoneWindow::ModWindow::Finish, 7, 60000.f, player);
    check("marathon finish");
    clear();
  }
  {
    Build<Gameplay::UIManagerTutorial>();
    check("tutorial race");
    clear();
  }
  // Guards against an empty pass: had no canvas been found or no text shown, the checker would
  // have had nothing to object to.
  EXPECT_GT(checker.SeenTexts(), 30u);
  checker.ReportUnused();
}
