// The start sequence: the start light's count in real time, its cancellation and its end with
// the scene; the preparation window's title, racer rows, buttons and doubled-reward offer; the
// racer row's names.
#include <gtest/gtest.h>

#include "core/Analytics.h"
#include "core/RaceSound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "publisher/AdsClientDummy.h"
#include "publisher/AdsPlatform.h"
#include "publisher/DarvAds.h"
#include "race/hud/TrafficLight.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/EventGPM.h"
#include "race/windows/PrepareStartWindow.h"
#include "race/windows/RaceWItem.h"
#include "support/core/StartupFixture.h"

namespace {

using Gameplay::CarStatus;

constexpr double kFrame = 0.05;

// Keeps both kinds of call in one list so that their order can be compared. The timer start is
// logged as -1 to stay apart from the sound types, which are logged as their integer values.
class SoundLog : public Gameplay::ISoundEmitter {
 public:
  void PlaySound(Gameplay::SoundType t) override { played.push_back(static_cast<int>(t)); }
  void OnTimerStart() override { played.push_back(-1); }
  std::vector<int> played;
};

/// The race manager as the preparation window sees it: the go and the way out are recorded.
class StubManager : public Gameplay::GameplayManagerBase {
 public:
  void CarFinish(CarStatus&) override {}
  void InitGame() override {}
  Gameplay::UIGameplayManagerBase* InstanceUiManager() override { return nullptr; }
  // The list's length tells how often the race was let go, and the stored flag whether a banner
  // was asked for.
  void Stage2ToGo(bool showBanner) override { stage2.push_back(showBanner); }
  std::vector<bool> stage2;
};

class StartSequence : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
    // The builder is empty, so loading the scene brings up no race objects and a test adds just
    // what it needs. It is registered before the load that follows.
    runtime->Scenes().RegisterBuilder("Race", [] {});
    runtime->Scenes().LoadSceneImmediate(2);
    engine::GameObject::Create("Analytics")->AddComponent<Menu::Analytics>()->Init();
  }
  // Adding 0.5 rounds to the nearest frame. A plain cast could lose one, as 0.3 / 0.05 may come
  // out just under 6.
  void Frames(double seconds) { runtime->RunFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

  /// A count on its own object, with every callback and sound noted with its time.
  StartCounter& Counter() {
    owner = engine::GameObject::Create("Light")->AddComponent<TrafficLight>();
    // The sound is passed as a getter, and the light is the object whose destruction ends the
    // count. A further call replaces the previous counter but leaves the notes alone, so a test
    // that counts twice clears them itself.
    counter = std::make_unique<StartCounter>([this] { return &sound; }, owner);
    counter->onStart = [this] { Note("start"); };
    counter->onStepChange = [this](int n) { Note("step " + std::to_string(n)); };
    counter->onComplete = [this] {
      Note("go");
      // Read inside the callback to show that the counter already reports completion when
      // onComplete runs, not just after it returns.
      completedAtGo = counter->IsCompleted();
    };
    return *counter;
  }
  void Note(const std::string& what) {
    // Real time keeps the notes meaningful when the time scale is 0. A test sets started right
    // before the count begins; a callback at 1.98 s is then noted as @20.
    const double t = engine::Time::RealtimeSinceStartup() - started;
    notes.push_back(what + " @" + std::to_string(static_cast<int>(t * 10 + 0.5)));
  }

  SoundLog sound;
  TrafficLight* owner = nullptr;
  std::unique_ptr<StartCounter> counter;
  std::vector<std::string> notes;
  double started = 0;
  bool completedAtGo = false;
};

// Times are in tenths of a second from the start.
TEST_F(StartSequence, TheLightCountsOneSecondThenThreeStepsAndGoesAfterFour) {
  auto& c = Counter();
  EXPECT_TRUE(c.IsCompleted()) << "a light that never counted";
  started = engine::Time::RealtimeSinceStartup();
  // Three steps of one second follow a first wait of one second, so the go comes at 4 s. The start
  // callback and the 3 share the moment at 1 s. The last argument turns the sounds on.
  c.StartTrafficLightIterate(3, 1, true);
  EXPECT_FALSE(c.IsCompleted());
  Frames(5);
  EXPECT_EQ(notes, (std::vector<std::string>{"start @10", "step 3 @10", "step 2 @20", "step 1 @30", "go @40"}));
  EXPECT_TRUE(completedAtGo);
  // The engine starts at once, the first beep comes with the 3, the finish sound with the go.
  EXPECT_EQ(sound.played, (std::vector<int>{-1, 1, 2}));
}

TEST_F(StartSequence, TheCountRunsOnWhileTheGameStandsStill) {
  auto& c = Counter();
  engine::Time::SetTimeScale(0);
  started = engine::Time::RealtimeSinceStartup();
  c.StartTrafficLightIterate(3, 1, false);
  Frames(4.2);
  // Restored before the assertions, because a failed ASSERT leaves the test at once and the
  // stopped clock would carry over.
  engine::Time::SetTimeScale(1);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back(), "go @40");
  EXPECT_TRUE(sound.played.empty()) << "the resume count is silent";
}

TEST_F(StartSequence, CancellingEndsTheCountAtItsNextStep) {
  struct Case {
    const char* name;
    double cancelAt;
    std::vector<std::string> notes;
  };
  // At 2.5 s the 3 and the 2 have been shown, and the 1 due at 3 s is held back.
  const Case cases[] = {
      {"during a step", 2.5, {"start @10", "step 3 @10", "step 2 @20"}},
      // The first wait does not look at the flag: the 3 still shows, and the count ends after it.
      {"during the first second", 0.5, {"start @10", "step 3 @10"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    notes.clear();
    auto& c = Counter();
    started = engine::Time::RealtimeSinceStartup();
    c.StartTrafficLightIterate(3, 1, false);
    Frames(k.cancelAt);
    c.Cancel();
    Frames(5);
    EXPECT_EQ(notes, k.notes);
    // A cancelled count stays uncompleted, which tells it apart from one that reached the go.
    EXPECT_FALSE(c.IsCompleted());
  }
}

TEST_F(StartSequence, ALightDestroyedWithItsSceneStopsWithoutAnotherCallback) {
  auto& c = Counter();
  started = engine::Time::RealtimeSinceStartup();
  c.StartTrafficLightIterate(3, 1, true);
  Frames(1.5);
  // The fixture still holds the counter after this, so the count has to notice by itself that its
  // owner is gone.
  engine::GameObject::DestroyImmediate(owner->GetGameObject());
  const auto before = notes;
  Frames(5);
  EXPECT_EQ(notes, before);

  // The light's own component: its counter goes with it, a scene load in the middle included.
  auto* light = engine::GameObject::Create("Light2")->AddComponent<TrafficLight>();
  light->Init(nullptr, nullptr);
  int go = 0;
  light->onComplete = [&] { ++go; };
  light->StartTrafficLight(3, 1, false);
  Frames(2);
  // The load comes at 2 s, halfway through the count. The five seconds after it reach well past
  // the go that was due at 4 s.
  runtime->Scenes().LoadSceneImmediate(2);
  Frames(5);
  EXPECT_EQ(go, 0);
}

TEST_F(StartSequence, TheLightsCallbacksCanBeReplacedWhileItCounts) {
  auto* light = engine::GameObject::Create("Light")->AddComponent<TrafficLight>();
  light->Init(nullptr, nullptr);
  std::vector<std::string> seen;
  light->onStepChange = [&](int n) { seen.push_back("start count " + std::to_string(n)); };
  light->StartTrafficLight(3, 1, false);
  Frames(1.5);
  // Swapped at 1.5 s, between the 3 at 1 s and the 2 at 2 s. The new callback receives the rest
  // because the light looks up its callbacks at each step instead of keeping those it had at the
  // start.
  light->onStepChange = [&](int n) { seen.push_back("resume count " + std::to_string(n)); };
  light->onComplete = [&] { seen.push_back("resumed"); };
  Frames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"start count 3", "resume count 2", "resume count 1", "resumed"}));
  EXPECT_TRUE(light->IsCompleted());
}

// ---------------------------------------------------------------- preparation window

engine::Json Node(const std::string& name, engine::Json components, engine::Json children = engine::Json::array()) {
  // Goes in front of the node's own components, so the transform is listed first. The array is a
  // by-value parameter, so the caller's copy is untouched.
  components.insert(components.begin(), engine::Json{{"type", "RectTransform"}});
  return {{"name", name}, {"components", components}, {"children", children}};
}
engine::Json TextNode(const std::string& name) { return Node(name, {{{"type", "Text"}}}); }
engine::Json ImageNode(const std::string& name) { return Node(name, {{{"type", "Image"}}}); }
engine::Json ButtonNode(const std::string& name) { return Node(name, {{{"type", "Image"}}, {{"type", "Button"}}}); }

engine::Json Row(const std::string& name) {
  return Node(name, {{{"type", "Gameplay::RaceWItem"}, {"stageColors", {"white", "yellow", "green", "red"}}}},
              {TextNode("Name"), TextNode("Country"),
               Node("Value", engine::Json::array(), {TextNode("Text"), ImageNode("PowerIcon"), ImageNode("TimeIcon")}),
               ImageNode("Avatar"), ImageNode("Flag"), ImageNode("UserBg")});
}

// The listItems paths start below the window node and their order sets the row numbers, with row 0
// for the player. The tests look nodes up by these same names, so a renamed node needs its paths
// changed too.
engine::Json WindowTree() {
  return Node("Prepare",
              {{{"type", "PrepareStartWindow"},
                {"listItems", {"Panel/Rows/Row0", "Panel/Rows/Row1", "Panel/Rows/Row2", "Panel/Rows/Row3"}}}},
              {Node("Panel", engine::Json::array(),
                    {TextNode("Title"), ButtonNode("StartButton"), ButtonNode("ExitButton"), ButtonNode("X2Button"),
                     ImageNode("X2Sticker"), ButtonNode("DebugSkipButton"),
                     Node("Rows", engine::Json::array(), {Row("Row0"), Row("Row1"), Row("Row2"), Row("Row3")})})});
}

CarStatus Racer(const std::string& name, int power, bool user = false) {
  CarStatus s;
  s.nikName = name;
  s.power = power;
  s.isUser = user;
  s.countryId = "de";
  return s;
}

/// An ads client whose rewarded video is ready when the test says so, and that notes each show.
class ReadyClient : public Darv::Ads::Platforms::Dummy::ClientDummy {
 public:
  // Holds references to the fixture's flag and list, so changing adReady during a test takes
  // effect at the next question. The fixture has to outlive the client's calls.
  ReadyClient(Darv::Ads::Platforms::IOnPlatform& p, bool& ready, std::vector<std::string>& shows)
      : ClientDummy(p), ready_(ready), shows_(shows) {}
  bool RewardIsReady() override { return ready_; }
  void RewardShow(bool ignore, const std::string& k, const std::string& v) override {
    shows_.push_back((ignore ? "ignore " : "") + k + "=" + v);
  }

 private:
  bool& ready_;
  std::vector<std::string>& shows_;
};

class PrepareWindow : public StartSequence {
 protected:
  void SetUp() override {
    StartSequence::SetUp();
    manager = engine::GameObject::Create("Gameplay")->AddComponent<StubManager>();
    window = engine::Templates::Build(WindowTree())->GetComponent<PrepareStartWindow>();
    ASSERT_NE(window, nullptr);
    // Hidden before Init, so that a visible window later proves Open showed it.
    window->GetGameObject()->SetActive(false);
    window->Init(manager);
  }
  void Race(std::shared_ptr<GaragePrepareMissionBase> mission) {
    // A fresh record for each race, so the finish and the doubled reward of an earlier one do not
    // carry over. Call this before Open, which takes its title from the mission.
    auto record = std::make_shared<CrossGameplayData>();
    record->SetGPM(std::move(mission));
    CrossSceneData::CreateGameplayData(record);
  }
  void WithAds() {
    // The factory has to be in place before Init, so that the kit starts with the test's client.
    Darv::Ads::Platforms::Platform::SetClientFactory(
        [this](Darv::Ads::Platforms::IOnPlatform& p, const Darv::Ads::Platforms::InitArgs&) {
          return std::make_unique<ReadyClient>(p, adReady, adShows);
        });
    ASSERT_TRUE(DarvAds::Init());
  }
  std::string Text(const std::string& path) const {
    auto* t = window->GetTransform().Find(path);
    auto* text = t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
    // The marker sets a missing node or text component apart from a text that is empty.
    return text ? text->GetText() : "<none>";
  }
  // Takes the parents into account: a node inside a hidden row is not shown. A path that is not
  // found counts as not shown as well.
  bool Shown(const std::string& path) const {
    auto* t = window->GetTransform().Find(path);
    return t && t->GetGameObject()->ActiveInHierarchy();
  }

  StubManager* manager = nullptr;
  PrepareStartWindow* window = nullptr;
  bool adReady = false;
  std::vector<std::string> adShows;
};

TEST_F(PrepareWindow, TitlesTheLevelAndListsThePlayerFirst) {
  auto mission = std::make_shared<Menu::Race::CompainGPM>();
  mission->compaignId = 2;
  mission->compaignLevel = 1003;
  Race(mission);
  // The leaderboard in load order, with the player not first: row 0 is still the player's.
  Gameplay::CarsLiderboard board{
      {-1, Racer("Rival_77", 120)}, {4, Racer("Player_12", 200, true)}, {-2, Racer("AnOpponentWithALongName_1", 90)}};
  window->Open(board);
  EXPECT_TRUE(window->GetGameObject()->ActiveSelf());
  // Level 1003 is titled as 3: the thousand is left out of the number.
  EXPECT_EQ(Text("Panel/Title"), "Level 3");
  EXPECT_EQ(Text("Panel/Rows/Row0/Name"), "Player");
  EXPECT_EQ(Text("Panel/Rows/Row0/Value/Text"), "200");
  EXPECT_TRUE(Shown("Panel/Rows/Row0/UserBg"));
  EXPECT_EQ(Text("Panel/Rows/Row1/Name"), "Rival");
  EXPECT_EQ(Text("Panel/Rows/Row2/Name"), "AnOpponentWithALo");
  EXPECT_FALSE(Shown("Panel/Rows/Row1/UserBg"));
  EXPECT_TRUE(Shown("Panel/Rows/Row1/Value/PowerIcon"));
  EXPECT_FALSE(Shown("Panel/Rows/Row3")) << "a row without a racer stays hidden";
  EXPECT_FALSE(Shown("Panel/DebugSkipButton"));

  auto tour = std::make_shared<TournamentGPM>();
  tour->ID = 5;
  Race(tour);
  // Opening the same window again takes the title from the new mission, with no new Init needed.
  window->Open(board);
  EXPECT_EQ(Text("Panel/Title"), "lb_tournament");
}

TEST_F(PrepareWindow, EachButtonActsOnceUntilTheWindowOpensAgain) {
  Race(std::make_shared<Menu::Race::CompainGPM>());
  window->Open({{4, Racer("Me_1", 100, true)}});
  window->ClickNext();
  window->ClickNext();
  window->ToMenu();
  // One entry after two clicks: the first click locks the window, and the lock also covers ToMenu.
  EXPECT_EQ(manager->stage2, (std::vector<bool>{true}));
  EXPECT_EQ(CrossSceneData::GetFromGameplayData()->GetRaceFinish().rankFinish, 0) << "leave after start did nothing";

  window->Open({{4, Racer("Me_1", 100, true)}});
  window->ToMenu();
  const RaceFinish& f = CrossSceneData::GetFromGameplayData()->GetRaceFinish();
  // Leaving gives place 4 even though this board holds a single racer. The reopened window accepts
  // the click because Open lifts the lock.
  EXPECT_EQ(f.rankFinish, 4);
  EXPECT_TRUE(f.isExit);
  window->ClickNext();
  EXPECT_EQ(manager->stage2.size(), 1u);
}

TEST_F(PrepareWindow, TheDoubledRewardIsOfferedOnceAVideoIsReady) {
  WithAds();
  auto mission = std::make_shared<Menu::Race::CompainGPM>();
  mission->compaignId = 2;
  mission->compaignLevel = 4;
  Race(mission);
  window->Open({{4, Racer("Me_1", 100, true)}});
  Frames(0.5);
  EXPECT_FALSE(window->IsOfferShown());
  adReady = true;
  // No call tells the window that a video is ready; it finds out while frames run, here within 0.3
  // s.
  Frames(0.3);
  EXPECT_TRUE(window->IsOfferShown());

  window->X2ForAdsClick();
  EXPECT_EQ(adShows, (std::vector<std::string>{"ignore X2=1"}));
  EXPECT_FALSE(window->IsOfferShown());
  EXPECT_TRUE(window->IsLocked());
  window->X2ForAdsClick();  // a video is under way
  window->ClickNext();
  EXPECT_EQ(adShows.size(), 1u);
  EXPECT_TRUE(manager->stage2.empty());

  // Skipped: the offer comes back once a video is ready; watched: the reward is doubled.
  window->OnAdWatchedCallback(false, "X2", "1");
  EXPECT_FALSE(window->IsLocked());
  Frames(0.3);
  EXPECT_TRUE(window->IsOfferShown());
  EXPECT_FALSE(CrossSceneData::GetFromGameplayData()->IsX2Reward());
  window->X2ForAdsClick();
  window->OnAdWatchedCallback(true, "X2", "1");
  EXPECT_TRUE(CrossSceneData::GetFromGameplayData()->IsX2Reward());
  EXPECT_TRUE(window->IsStickerShown());
  EXPECT_TRUE(HasEvent("gameplay_x2Ads_click"));
  EXPECT_TRUE(HasEvent("gameplay_x2Ads_notfinished"));
  EXPECT_TRUE(HasEvent("gameplay_x2Ads_finished"));
}

TEST_F(PrepareWindow, NoOfferInATournamentOnCampaignEightsFirstLevelOrWithoutAdsKit) {
  auto first = std::make_shared<Menu::Race::CompainGPM>();
  first->compaignId = 8;
  first->compaignLevel = 1;
  Race(first);
  window->Open({{4, Racer("Me_1", 100, true)}});
  Frames(0.3);
  EXPECT_FALSE(window->IsOfferShown()) << "no ads kit";

  WithAds();
  // With a kit running and a video ready, the mission alone can hold the offer back. The 0.3 s
  // wait is as long as the offer needed to appear in the test above.
  adReady = true;
  window->Open({{4, Racer("Me_1", 100, true)}});
  Frames(0.3);
  EXPECT_FALSE(window->IsOfferShown()) << "campaign 8, level 1";
  Race(std::make_shared<TournamentGPM>());
  window->Open({{4, Racer("Me_1", 100, true)}});
  Frames(0.3);
  EXPECT_FALSE(window->IsOfferShown()) << "tournament";
}

TEST_F(PrepareWindow, AVideoThatEndsAfterTheWindowIsGoneChangesNothing) {
  WithAds();
  // The record is needed for the last check, which reads the reward flag from it.
  Race(std::make_shared<Menu::Race::CompainGPM>());
  // The callback the window hands the kit, kept past the window's end.
  auto callback = Darv::Ads::dg_OnRewardedNotifier::Bind(window, &PrepareStartWindow::OnAdWatchedCallback);
  engine::GameObject::DestroyImmediate(window->GetGameObject());
  // The bound callback has to recognise that its window is destroyed and do nothing, rather than
  // call into a freed object.
  callback(true, "X2", "1");
  EXPECT_FALSE(CrossSceneData::GetFromGameplayData()->IsX2Reward());
}

// ---------------------------------------------------------------- racer row

TEST(RacerRow, NamesAreCutAtTheUnderscoreAndTo17Characters) {
  // The cut at the first underscore comes before the limit of 17. The limit counts characters, not
  // bytes: the 13 Cyrillic letters take 26 bytes in UTF-8 and still come through whole, and the
  // second underscore in that name plays no part.
  const std::pair<const char*, const char*> cases[] = {
      {"Racer_1234", "Racer"},
      {"ABCDEFGHIJKLMNOPQRST_9", "ABCDEFGHIJKLMNOPQ"},  // 20 before the "_": its first 17
      {"ABCDEFGHIJKLMNOPQ_9", "ABCDEFGHIJKLMNOPQ"},     // exactly 17: whole
      {"NoUnderscoreButVeryLong", "NoUnderscoreButVe"},
      {"Кириллический_никнейм_1", "Кириллический"},
      {"", ""},
  };
  for (auto& [in, out] : cases) EXPECT_EQ(Gameplay::RaceWItem::TruncateUserName(in), out) << in;
}

TEST_F(PrepareWindow, TheRowShowsThePlaceBeforeTheNameAndTheTime) {
  window->Open({{4, Racer("Racer_77", 100, true)}});
  auto* row = window->listItems[0].Get();
  // The place becomes a prefix to the already shortened name, so it does not use up any of the 17
  // characters.
  row->SetStage(2);
  EXPECT_EQ(Text("Panel/Rows/Row0/Name"), "2 - Racer");
  row->SetTimeFinish(83456);
  EXPECT_TRUE(Shown("Panel/Rows/Row0/Value/TimeIcon"));
  // The time is given in milliseconds and shown in seconds: 83456 becomes 83.456. Searching for
  // the number leaves the text around it free to change.
  EXPECT_NE(Text("Panel/Rows/Row0/Value/Text").find("83.456"), std::string::npos) << Text("Panel/Rows/Row0/Value/Text");
}

}  // namespace
