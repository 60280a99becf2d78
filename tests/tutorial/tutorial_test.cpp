// The hard tutorial's driver and step kinds: where it resumes, what advances it, its skip, its
// delayed graphics, its stage restores and the step kinds that open the menu's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/ScreenLoader.h"
#include "core/TutorialBase.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/DataCompain.h"
#include "support/core/StartupFixture.h"
#include "support/tutorial/ScriptedTutorialScreens.h"
#include "tutorial/TutorialScreens.h"
#include "tutorial/TutorialSteps.h"

namespace {

using T = TutorialBase::TutorType;
using engine::Json;

/// A restore that only counts its runs (and the step that was current then).
class CountingRestore : public Menu::Tutorial::TRestoreBase {
 public:
  void RestoreStage() override { ++runs; }
  int runs = 0;
};

/// One report: the stage and step it is made for, and its name (the first part's stage names its
/// reports).
struct Report {
  int stage, step;
  const char* name = "";
};

/// What a player's action on one screen reports to the tutorial, in that screen's order; the
/// controls on the way into a race say so.
struct Reports {
  std::vector<Report> list;
  TutorialReport kind = TutorialReport::Action;
  void SendTo(GameCore& core) const {
    for (const Report& r : list) core.NextStepTutorial(T::Radudera, r.stage, r.step, kind, r.name);
  }
};
const Reports kLobbyCampaign{{{2, -1}}, TutorialReport::TowardsRace},
    kLevelStart{{{2, -1}, {4, -1}, {6, -1}}, TutorialReport::TowardsRace},
    kSelectCarStart{{{2, -1}, {4, -1}, {6, -1}}, TutorialReport::TowardsRace},
    kQuickStart{{{4, -1}, {6, -1}}, TutorialReport::TowardsRace},
    kCampaignChoice{{{2, -1}, {7, 2}, {8, 2}, {4, -1}, {6, -1}}, TutorialReport::TowardsRace},
    kWinTake{{{1, -1}, {2, 3}, {7, -1}}},
    // The campaign's garage item, then the garage it opens; the lobby's garage tile opens it alone.
    kGarageItem{{{3, -1}, {3, -1, "garage"}}}, kGarageOpens{{{3, -1, "garage"}}}, kCarTile{{{3, -1, "carTile"}}},
    kPartSlot{{{3, -1, "partSlot"}}}, kPartBuilt{{{3, -1, "partBuilt"}}},
    // An event's required car: it reports the first part's stage without a name.
    kEventCar{{{3, -1}}}, kLoseClosed{{{5, -1}}}, kPopupOpenSkin{{{6, -1}}}, kSkinsItem{{{6, -1}}},
    // The skins list names the car and the skin selected or equipped; a locked skin's tap is plain.
    kSkinSelected{{{6, -1, "car1Skin1Selected"}}}, kSkinEquipped{{{6, -1, "car1Skin1Equipped"}}},
    kOldLookSelected{{{6, -1, "car1Skin0Selected"}}}, kOldLookEquipped{{{6, -1, "car1Skin0Equipped"}}},
    kLockedSkinTap{{{6, -1}}}, kNewCarTake{{{7, -1}, {8, -1}}}, kQuestsItem{{{8, -1}}};

/// A player's action and where the tutorial stands after it.
struct Action {
  const char* what;
  const Reports& reports;
  int stage, step;
};

class Tutorial : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    engine::Templates::RegisterComponent<CountingRestore>("CountingRestore");
    engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
    auto* a = engine::GameObject::Create("Analytics")->AddComponent<Menu::Analytics>();
    a->Init();
    backend->dataLoaded = true;
  }

  /// A tutorial whose stages hold that many steps of the given kind, each step with a "Hand"
  /// activator; stage `restoreAt` gets a counting restore.
  static Json Tree(const std::vector<int>& steps, int restoreAt = -1,
                   const char* kind = "Menu::Tutorial::Radudera::RaduderaEmptyStep") {
    Json stages = Json::array(), children = Json::array();
    for (size_t s = 0; s < steps.size(); ++s) {
      Json stepPaths = Json::array(), kids = Json::array();
      for (int i = 0; i < steps[s]; ++i) {
        std::string name = "Step" + std::to_string(i);
        kids.push_back(
            {{"name", name},
             {"active", false},
             {"components", Json::array({{{"type", kind}, {"activator", "Hand"}, {"isSkipAvailable", i == 0}}})},
             {"children", Json::array({{{"name", "Hand"}}})}});
        stepPaths.push_back("Stage" + std::to_string(s) + "/" + name);
      }
      Json stage = {{"steps", stepPaths}};
      if (static_cast<int>(s) == restoreAt) {
        kids.push_back({{"name", "Restore"}, {"components", Json::array({{{"type", "CountingRestore"}}})}});
        stage["restore"] = "Stage" + std::to_string(s) + "/Restore";
      }
      stages.push_back(stage);
      children.push_back({{"name", "Stage" + std::to_string(s)}, {"children", kids}});
    }
    children.push_back({{"name", "Skip"}, {"components", Json::array({{{"type", "Button"}}})}});
    return {{"name", "Tutorial"},
            {"components", Json::array({{{"type", "RaduderaTutorial"}, {"stages", stages}, {"skipBtn", "Skip"}}})},
            {"children", children}};
  }
  RaduderaTutorial* Make(const Json& tree) {
    auto* obj = engine::Templates::Build(tree);
    auto* t = obj ? obj->GetComponent<RaduderaTutorial>() : nullptr;
    if (t) t->Init();
    return t;
  }
  /// Makes the tree the package's tutorial and starts it through the game core.
  TutorialBase* Run(GameCore* core, const Json& tree) {
    engine::Templates::RegisterBuilder("tutorial/SkinTutorialCanv", [tree](engine::Transform* parent) {
      return engine::Templates::Build(tree, parent);
    });
    core->InitTutorial(0);
    return core->GetTutorial();
  }
  static engine::GameObject* StepObject(TutorialBase* t, int stage, int step) {
    return t->Stages()[static_cast<size_t>(stage)].steps[static_cast<size_t>(step)]->GetGameObject();
  }
  static bool HandShown(TutorialBase* t, int stage, int step) {
    auto* s = t->Stages()[static_cast<size_t>(stage)].steps[static_cast<size_t>(step)].Get();
    return s->activator && s->activator->ActiveInHierarchy();
  }
  void Seconds(double s) { runtime->RunFrames(static_cast<int>(s * 60) + 1); }
  /// The package's tutorial started in the menu after a restart with that stage saved; inMenu
  /// runs once the menu scene is loaded, before the tutorial starts.
  TutorialBase* ResumePackage(GameCore*& core, int saved, const std::function<void()>& inMenu = {}) {
    runtime->Scenes().SetBuildList({"Loader", "Menu", "Race"});
    runtime->Scenes().RegisterBuilder("Menu", [] {});
    runtime->Scenes().LoadSceneImmediate(1);
    if (inMenu) inMenu();
    engine::Prefs::SetInt(kTutorialStagesKey, saved);
    core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
    core->InitTutorial(0);
    Seconds(0.5);
    return core->GetTutorial();
  }
  /// Plays the actions in turn; each must leave the tutorial where it says.
  void Play(GameCore& core, TutorialBase& t, const std::vector<Action>& actions) {
    for (const auto& a : actions) {
      SCOPED_TRACE(a.what);
      a.reports.SendTo(core);
      Seconds(0.2);
      ASSERT_EQ(t.Stage(), a.stage);
      ASSERT_EQ(t.Step(), a.step);
    }
  }
};

TEST_F(Tutorial, ResumesAfterTheLastSavedStageOnceThePlayersDataAreIn) {
  struct Case {
    int saved;  // -2: no key
    int stage;
    bool complete;
  } cases[] = {{-2, 0, false}, {4, 5, false}, {8, 9, true}, {12, 13, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.saved);
    engine::Prefs::DeleteAll();
    GameSettings::gameSettingSaves.SetIsHardTutorialComplete(false);
    backend->dataLoaded = false;
    if (c.saved != -2) engine::Prefs::SetInt(kTutorialStagesKey, c.saved);
    auto* t = Make(Tree({1, 1, 1, 1, 1, 2, 1, 1, 1}, 5));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Stage(), c.stage);
    EXPECT_EQ(t->Step(), 0);
    EXPECT_EQ(t->IsTutorialComplete(), c.complete);
    EXPECT_EQ(GameSettings::gameSettingSaves.IsHardTutorialComplete(), c.complete);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(t->Stages()[i].isComplete, i <= c.saved) << "stage " << i;
    auto* restore = dynamic_cast<CountingRestore*>(t->Stages()[5].restore.Get());
    ASSERT_NE(restore, nullptr);
    // Nothing shows while the data are not in; the wait goes on.
    Seconds(1);
    if (!c.complete) {
      EXPECT_FALSE(StepObject(t, c.stage, 0)->ActiveSelf());
    }
    backend->dataLoaded = true;
    Seconds(0.5);
    if (!c.complete) {
      EXPECT_TRUE(StepObject(t, c.stage, 0)->ActiveSelf());
      EXPECT_EQ(restore->runs, c.stage == 5 ? 1 : 0);
    }
    engine::GameObject::DestroyImmediate(t->GetGameObject());
  }
}

TEST_F(Tutorial, NextStepTutorialMatchesTypeStageAndStep) {
  struct Case {
    const char* name;
    T type;
    int stage, step;
    int atStage, atStep;  // where the tutorial stands
    bool advances;
  } cases[] = {{"any, any", T::Radudera, -1, -1, 3, 2, true},
               {"stage 2 step 3 at 2/3", T::Radudera, 2, 3, 2, 3, true},
               {"stage 2 step 3 at 2/2", T::Radudera, 2, 3, 2, 2, false},
               {"stage 2 step 3 at 3/3", T::Radudera, 2, 3, 3, 3, false},
               {"another type", T::Original, -1, -1, 3, 0, false},
               {"the third type", T::Tamok, -1, -1, 3, 0, false}};
  auto* core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::SetInt(kTutorialStagesKey, c.atStage - 1);
    core->InitTutorial(0);  // the package's tutorial
    auto* t = core->GetTutorial();
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < c.atStep; ++i) t->Next(T::Radudera);
    ASSERT_EQ(t->Stage(), c.atStage);
    ASSERT_EQ(t->Step(), c.atStep);
    core->NextStepTutorial(c.type, c.stage, c.step);
    EXPECT_EQ(t->Step() != c.atStep || t->Stage() != c.atStage, c.advances);
    engine::GameObject::DestroyImmediate(core->GetGameObject());
    core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
  }
  // No tutorial at all: nothing to advance, nothing breaks.
  core->NextStepTutorial(T::Radudera, -1, -1);
}

TEST_F(Tutorial, ThePackagesTemplateHasNineStagesAndTheRaceFirst) {
  auto* core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
  core->InitTutorial(0);
  auto* t = core->GetTutorial();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Stages().size(), 9u);
  EXPECT_EQ(t->Stages()[0].steps.size(), 1u);
  EXPECT_EQ(t->Stages()[1].steps.size(), 1u);
  for (auto& stage : t->Stages())
    for (auto& step : stage.steps) EXPECT_NE(step.Get(), nullptr) << "every listed step exists";
  EXPECT_NE(dynamic_cast<Menu::Tutorial::TStep*>(t->Stages()[0].steps[0].Get()), nullptr);
  EXPECT_EQ(t->Stages()[0].steps[0]->GetGameObject()->Name(), "RaceStart");
  // The loader scene loaded again asks once more: still one tutorial.
  core->InitTutorial(0);
  EXPECT_EQ(core->GetTutorial(), t);
  int tutorials = 0;
  for (auto* root : runtime->Scenes().PersistentScene().RootObjects())
    if (root->GetComponent<TutorialBase>()) ++tutorials;
  EXPECT_EQ(tutorials, 1);
}

TEST_F(Tutorial, ThePackagesStagesFollowThePlayersActionsToTheEnd) {
  // Resumed after the first race, in the menu: the player's actions, each with every report its
  // screen makes in that screen's order, carry the package's tutorial through all its stages.
  const std::vector<Action> actions = {
      {"lobby campaign button", kLobbyCampaign, 2, 1},
      {"level start", kLevelStart, 2, 2},
      {"select-car start", kSelectCarStart, 2, 3},
      {"win take", kWinTake, 3, 0},
      {"campaign garage item", kGarageItem, 3, 1},
      {"garage car tile", kCarTile, 3, 2},
      {"part slot", kPartSlot, 3, 3},
      {"part built", kPartBuilt, 4, 0},
      {"workspace quick start", kQuickStart, 4, 1},
      {"level start", kLevelStart, 4, 2},
      {"select-car start (the race is lost)", kSelectCarStart, 5, 0},
      {"lose screen closed (the skipper ends stage 5)", kLoseClosed, 6, 0},
      {"new-content popup opens the skin", kPopupOpenSkin, 6, 1},
      {"workspace skins item", kSkinsItem, 6, 2},
      {"skin selected", kSkinSelected, 6, 3},
      {"skin equipped", kSkinEquipped, 6, 4},
      {"workspace quick start", kQuickStart, 6, 5},
      {"level start", kLevelStart, 6, 6},
      {"select-car start", kSelectCarStart, 7, 0},
      {"win take", kWinTake, 7, 1},
      {"new swamp car taken", kNewCarTake, 7, 2},
      {"swamp campaign chosen", kCampaignChoice, 8, 0},
      {"level start", kLevelStart, 8, 0},
      {"select-car start", kSelectCarStart, 8, 0},
      {"win take", kWinTake, 8, 0},
      {"new snow car taken (the skipper passes step 1)", kNewCarTake, 8, 2},
      {"snow campaign chosen", kCampaignChoice, 8, 3},
  };
  int campaigns = 0, workspaces = 0;
  auto screens = tutorialtest::InstallScriptedScreens();
  screens->openCampaign = [&] { ++campaigns; };
  screens->openWorkspace = [&](int) { ++workspaces; };
  screens->openNewSkinContent = [](int) { return true; };

  GameCore* core = nullptr;
  auto* t = ResumePackage(core, 0);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Stage(), 2) << "stage 1 resumed after a restart skips the take";
  Play(*core, *t, actions);
  if (HasFatalFailure()) return;
  EXPECT_GE(campaigns, 1) << "the garage step opens the campaign screen when it is not open";
  // No workspace is open here, so the part-slot step and stage 4's first step each open one
  // (on car 1, the car of the first part).
  EXPECT_EQ(workspaces, 2);
  core->NextStepTutorial(T::Radudera, 8, -1);  // the campaign screen's quests item
  EXPECT_TRUE(t->IsTutorialComplete());
  EXPECT_TRUE(GameSettings::gameSettingSaves.IsHardTutorialComplete());
  EXPECT_EQ(engine::Prefs::GetInt(kTutorialStagesKey, -1), 8);
}

/// The arrows of a step of the package's template ("Stage2/TakeReward"), in order: the screen and
/// the object that arrow points at.
std::vector<std::pair<std::string, std::string>> ArrowsInOrder(const std::string& step) {
  std::ifstream in(std::string(RACING_ASSETS_DIR) + "/templates/tutorial/SkinTutorialCanv.json");
  Json node = Json::parse(in, nullptr, false);
  std::vector<std::pair<std::string, std::string>> arrows;
  std::stringstream path(step + "/Pointer");
  for (std::string name; std::getline(path, name, '/');) {
    Json next;
    if (node.contains("children"))
      for (const Json& child : node["children"])
        if (child.value("name", "") == name) next = child;
    if (next.is_null()) return arrows;
    node = std::move(next);
  }
  for (const Json& c : node.value("components", Json::array()))
    if (c.value("type", "") == "Menu::Tutorial::PointerOnView") {
      const Json views = c.value("views", Json::array()), targets = c.value("targets", Json::array());
      for (size_t i = 0; i < views.size() && i < targets.size(); ++i)
        arrows.emplace_back(views[i].get<std::string>(), targets[i].get<std::string>());
    }
  return arrows;
}

/// The arrows of a step by screen: the last of a screen's arrows, the one shown while the
/// controls of the others are hidden.
std::map<std::string, std::string> ArrowsOf(const std::string& step) {
  std::map<std::string, std::string> arrows;
  for (const auto& [view, target] : ArrowsInOrder(step)) arrows[view] = target;
  return arrows;
}

/// The arrows that lead into a campaign race and to its win screen's take, by screen.
const std::map<std::string, std::string> kIntoTheRace = {{"Lobby", "Lobby/CampaignButton"},
                                                         {"Compaingns", "Compaingns/ContinueButton"},
                                                         {"SelectCar", "SelectCar/StartButton"},
                                                         {"WinReward", "WinReward/Panel/TakeButton"}};

/// Expects the step's arrow on each of these screens to point at the object given.
void ExpectArrows(const std::string& step, const std::map<std::string, std::string>& expected) {
  SCOPED_TRACE(step);
  const auto arrows = ArrowsOf(step);
  for (const auto& [screen, target] : expected) {
    auto it = arrows.find(screen);
    EXPECT_TRUE(it != arrows.end() && it->second == target)
        << screen << ": " << (it == arrows.end() ? "no arrow" : it->second);
  }
}

TEST_F(Tutorial, ARaceLeftBeforeItsEndIsNotItsResult) {
  // Level 1 started in stage 2, then left from the pause: the way back into it (the lobby's
  // campaign button, the campaign choice, the level start, the select-car start) leaves the
  // tutorial waiting for the race's result, and only the take of a won race ends the stage.
  GameCore* core = nullptr;
  auto* t = ResumePackage(core, 1);
  ASSERT_NE(t, nullptr);
  Play(*core, *t,
       {{"lobby campaign button", kLobbyCampaign, 2, 1},
        {"level start", kLevelStart, 2, 2},
        {"select-car start", kSelectCarStart, 2, 3},
        {"back in the lobby after Leave: its campaign button", kLobbyCampaign, 2, 3},
        {"the campaign choice", kCampaignChoice, 2, 3},
        {"level start", kLevelStart, 2, 3},
        {"select-car start", kSelectCarStart, 2, 3},
        {"the won race's take", kWinTake, 3, 0}});
  if (HasFatalFailure()) return;
  // On each screen of the way back the arrow stands on the control that leads into the race.
  ExpectArrows("Stage2/TakeReward", kIntoTheRace);
}

TEST_F(Tutorial, TheCarStagesEndWhicheverWayTheirCarsCome) {
  // Stage 7 waits for the won race's take and the swamp car's take, stage 8 for the snow car's; a
  // car's step is done once the car is the player's (its take's answer), so a restart between
  // any two of them (the win screen left before its take, whose reward opens the car's popup at
  // the next start) goes on to the campaign choice. A car refused leaves the next race to come.
  enum Car { kNone = -1, kSwamp = 1, kSnow = 2 };
  struct Event {
    const char* what;
    const Reports* reports;  // none: only the car's answer
    int owns;                // the car the player owns after it (kNone: no change)
    int stage, step;
  };
  struct Case {
    const char* name;
    int saved;
    bool swamp, snow;  // owned at the start
    std::vector<Event> events;
  };
  const Case cases[] = {
      {"the whole road: the take, the swamp car, the choice",
       6,
       false,
       false,
       {{"win take", &kWinTake, kNone, 7, 1},
        {"swamp car taken", &kNewCarTake, kNone, 7, 2},
        {"its answer", nullptr, kSwamp, 7, 2},
        {"choice", &kCampaignChoice, kNone, 8, 0}}},
      {"the win screen quit before its take: the car's popup at the next start, then its answer",
       6,
       false,
       false,
       {{"swamp car taken", &kNewCarTake, kNone, 7, 1},
        {"its answer", nullptr, kSwamp, 7, 2},
        {"choice", &kCampaignChoice, kNone, 8, 0}}},
      {"the swamp car refused: the next race's take",
       6,
       false,
       false,
       {{"swamp car taken", &kNewCarTake, kNone, 7, 1},
        {"level start", &kLevelStart, kNone, 7, 1},
        {"select-car start", &kSelectCarStart, kNone, 7, 1},
        {"lose screen closed", &kLoseClosed, kNone, 7, 1},
        {"win take", &kWinTake, kNone, 7, 2},
        {"choice", &kCampaignChoice, kNone, 8, 0}}},
      {"the swamp car owned at the restart", 6, true, false, {{"choice", &kCampaignChoice, kNone, 8, 0}}},
      {"stage 8 before the snow car",
       7,
       true,
       false,
       {{"win take", &kWinTake, kNone, 8, 0},
        {"snow car taken", &kNewCarTake, kNone, 8, 2},
        {"its answer", nullptr, kSnow, 8, 2},
        {"choice", &kCampaignChoice, kNone, 8, 3}}},
      {"the snow car's answer before its take moved the tutorial",
       7,
       true,
       false,
       {{"its answer", nullptr, kSnow, 8, 2}, {"choice", &kCampaignChoice, kNone, 8, 3}}},
      {"the snow car owned at the restart", 7, true, true, {{"choice", &kCampaignChoice, kNone, 8, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarDatabase db;
    db.LoadFromJson(Json::parse(
        R"({"carInfos":[{"carType":1,"carSetting":"Car_Ram01"},{"carType":6,"carSetting":"Car_Swamp01"},
                        {"carType":2,"carSetting":"Car_Snow01"}]})"));
    db.carInfos[0].stars = 1;
    db.carInfos[kSwamp].stars = c.swamp ? 3 : 0;
    db.carInfos[kSnow].stars = c.snow ? 1 : 0;
    CarDatabase::SetCurrent(&db);
    GameCore* core = nullptr;
    auto* t = ResumePackage(core, c.saved);
    ASSERT_NE(t, nullptr);
    for (const Event& e : c.events) {
      SCOPED_TRACE(e.what);
      if (e.reports) e.reports->SendTo(*core);
      if (e.owns != kNone) db.carInfos[static_cast<size_t>(e.owns)].stars = 1;
      Seconds(0.2);
      EXPECT_EQ(t->Stage(), e.stage);
      EXPECT_EQ(t->Step(), e.step);
    }
    CarDatabase::SetCurrent(nullptr);
    engine::GameObject::DestroyImmediate(core->GetGameObject());
    engine::Prefs::DeleteAll();
    GameSettings::gameSettingSaves.SetIsHardTutorialComplete(false);
    if (HasFailure()) return;
  }
  // Every step before the choices leads to the car's popup when it is up, and into the next race
  // otherwise.
  auto toTheCar = kIntoTheRace;
  toTheCar["PopupNewcarOpen"] = "PopupNewcarOpen/Panel/TakeButton";
  for (const char* step : {"Stage7/TakeReward", "Stage7/TakeCar", "Stage8/TakeCar"}) ExpectArrows(step, toTheCar);
}

TEST_F(Tutorial, TheSkinsStageWaitsForTheNewSkinAndEndsOnceCarOneWearsIt) {
  // The skins list's steps wait for car 1's new skin: the skins item, the old look chosen or
  // equipped, a locked skin tapped leave them where they are. The stage is done once car 1 wears
  // the skin (the equip's answer, or a skin put on before the stage or before a restart): the
  // next step that becomes current passes the rest of it.
  struct Event {
    const char* what;
    const Reports* reports;  // none: only the equip's answer
    bool worn;               // car 1 wears the new skin after it
    int stage, step;
  };
  struct Case {
    const char* name;
    bool wornAtStart;
    std::vector<Event> events;
    int popups;  // the new-content popups the stage opened
  };
  const Case cases[] = {
      {"the list left and opened again, the old look equipped, then the new skin",
       false,
       {{"popup's open", &kPopupOpenSkin, false, 6, 1},
        {"skins item", &kSkinsItem, false, 6, 2},
        {"skins item again (the list opened again)", &kSkinsItem, false, 6, 2},
        {"the old look selected", &kOldLookSelected, false, 6, 2},
        {"a locked skin tapped", &kLockedSkinTap, false, 6, 2},
        {"the old look equipped", &kOldLookEquipped, false, 6, 2},
        {"skins item", &kSkinsItem, false, 6, 2},
        {"the new skin selected", &kSkinSelected, false, 6, 3},
        {"skins item (the list opened again)", &kSkinsItem, false, 6, 3},
        {"the old look selected", &kOldLookSelected, false, 6, 3},
        {"the new skin selected again", &kSkinSelected, false, 6, 3},
        {"the new skin equipped", &kSkinEquipped, false, 6, 4},
        {"its answer", nullptr, true, 6, 4},
        {"workspace quick start: the stage is done", &kQuickStart, true, 7, 0}},
       1},
      {"worn before the stage or before a restart: the stage is passed", true, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int popups = 0;
    auto screens = tutorialtest::InstallScriptedScreens();
    screens->openNewSkinContent = [&](int) {
      ++popups;
      return true;
    };
    CarDatabase db;
    db.LoadFromJson(Json::parse(R"({"carInfos":[{"carType":1,"carSetting":"Car_Ram01"}]})"));
    db.carInfos[0].stars = 1;
    db.carInfos[0].unicSkinPuted = c.wornAtStart ? 1 : 0;
    CarDatabase::SetCurrent(&db);
    GameCore* core = nullptr;
    auto* t = ResumePackage(core, 5);
    ASSERT_NE(t, nullptr);
    Seconds(2);
    EXPECT_EQ(t->Stage(), c.wornAtStart ? 7 : 6);
    for (const Event& e : c.events) {
      SCOPED_TRACE(e.what);
      if (e.reports) e.reports->SendTo(*core);
      if (e.worn) db.carInfos[0].unicSkinPuted = 1;
      Seconds(0.2);
      EXPECT_EQ(t->Stage(), e.stage);
      EXPECT_EQ(t->Step(), e.step);
    }
    Seconds(2);
    EXPECT_EQ(popups, c.popups);
    CarDatabase::SetCurrent(nullptr);
    engine::GameObject::DestroyImmediate(core->GetGameObject());
    engine::Prefs::DeleteAll();
    if (HasFailure()) return;
  }
  // The list's arrows: on the workspace the equip button (while the new skin is selected), the
  // new skin's tile (while the list is open) and the skins item, in that order.
  const std::string skin = "Workspace/UI/Skins/List/Viewport/Content/Skin1";
  for (const char* step : {"Stage6/SelectSkin", "Stage6/EquipSkin"}) {
    const auto arrows = ArrowsInOrder(step);
    std::vector<std::string> workspace;
    for (const auto& [view, target] : arrows)
      if (view == "Workspace") workspace.push_back(target);
    std::vector<std::string> expected = {skin, "Workspace/UI/TopRightPanel/SkinsItem"};
    if (std::string(step) == "Stage6/EquipSkin") expected.insert(expected.begin(), "Workspace/UI/Skins/EquipButton");
    EXPECT_EQ(workspace, expected) << step;
  }
  // Once the skin is on, the quick start on the workspace; off it, the way to the campaign.
  ExpectArrows("Stage6/ToCampaign", {{"Workspace", "Workspace/UI/Content/CarUpgrade/QuickStart"},
                                     {"Lobby", "Lobby/CampaignButton"},
                                     {"Garage", "Garage/TopLeftPanel/BackItem"},
                                     {"Compaingns", "Compaingns/ContinueButton"}});
}

TEST_F(Tutorial, TheFirstCampaignRacesStageEndsOnceItsLevelIsPassed) {
  // The race's result pays its reward: once the main campaign's level 1 is passed, a restart (the
  // win screen quit before its take) passes the rest of the stage, and so does the next step that
  // becomes current. Another campaign's level 1, or level 1 raced without a star, is no pass; a
  // race won on the road leaves its take to end the stage, once.
  struct Case {
    const char* name;
    int campaign, stars;  // level 1's record at the restart (campaign 0: none)
    int stage, step;      // where the restart leaves the tutorial
    std::vector<Action> before;
    bool passes;                // level 1 passed after those actions (the race's result) ...
    std::vector<Action> after;  // ... and then these
  };
  auto passLevel1 = [](DataManager& dm, int campaign, int stars) {
    dm.GetDataModel<DataCompain>()->ParseJson(
        Json{{"Campaigns", {{{"ID", campaign}, {"Levels", {{{"Lev", 1}, {"Stars", stars}}}}}}}});
  };
  const Case cases[] = {
      {"passed before the restart", 8, 1, 3, 0, {{"garage item", kGarageItem, 3, 1}}, false, {}},
      {"passed with the gold cup", 8, 2, 3, 0, {}, false, {}},
      {"not raced: the road into the race, its win and its take",
       0,
       0,
       2,
       0,
       {{"lobby campaign button", kLobbyCampaign, 2, 1},
        {"level start", kLevelStart, 2, 2},
        {"select-car start", kSelectCarStart, 2, 3}},
       true,
       {{"the won race's take", kWinTake, 3, 0}, {"garage item", kGarageItem, 3, 1}}},
      {"won another way while the first step waits: the next step passes the stage",
       0,
       0,
       2,
       0,
       {},
       true,
       {{"lobby campaign button", kLobbyCampaign, 3, 0}}},
      {"raced without a star", 8, 0, 2, 0, {{"lobby campaign button", kLobbyCampaign, 2, 1}}, false, {}},
      {"another campaign's level 1", 1, 2, 2, 0, {{"lobby campaign button", kLobbyCampaign, 2, 1}}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataManager::SetModelRegistration(
        [](DataManager& dm) { dm.Register(std::make_unique<DataCompain>(), "DataCompain"); });
    DataManager* dm = nullptr;
    GameCore* core = nullptr;
    auto* t = ResumePackage(core, 1, [&] {
      dm = engine::GameObject::Create("Data")->AddComponent<DataManager>();
      dm->Init();
      if (c.campaign) passLevel1(*dm, c.campaign, c.stars);
    });
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Stage(), c.stage);
    EXPECT_EQ(t->Step(), c.step);
    EXPECT_EQ(engine::Prefs::GetInt(kTutorialStagesKey, -1), c.stage - 1);
    Play(*core, *t, c.before);
    if (c.passes) {
      const int stage = t->Stage(), step = t->Step();
      passLevel1(*dm, 8, 2);
      Seconds(0.2);
      EXPECT_TRUE(t->Stage() == stage && t->Step() == step) << "the pass waits for the next step";
    }
    Play(*core, *t, c.after);
    engine::GameObject::DestroyImmediate(core->GetGameObject());
    engine::GameObject::DestroyImmediate(dm->GetGameObject());
    DataManager::SetModelRegistration(nullptr);
    engine::Prefs::DeleteAll();
    if (HasFailure()) return;
  }
}

TEST_F(Tutorial, WithoutTheNewContentPopupTheSkinStageGoesOnToTheSkinsItem) {
  // The popup's open button moves the first skin step on; a game without the popup must not
  // leave the player at a step that waits for it.
  for (bool popup : {true, false}) {
    SCOPED_TRACE(popup ? "with the popup" : "without it");
    auto screens = tutorialtest::InstallScriptedScreens();
    int opened = 0;
    if (popup)
      screens->openNewSkinContent = [&](int) {
        ++opened;
        return true;
      };
    runtime->Scenes().SetBuildList({"Loader", "Menu", "Race"});
    runtime->Scenes().RegisterBuilder("Menu", [] {});
    runtime->Scenes().LoadSceneImmediate(1);
    engine::Prefs::SetInt(kTutorialStagesKey, 5);
    auto* core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
    core->InitTutorial(0);
    auto* t = core->GetTutorial();
    ASSERT_NE(t, nullptr);
    Seconds(2);
    EXPECT_EQ(t->Stage(), 6);
    EXPECT_EQ(t->Step(), popup ? 0 : 1);
    EXPECT_EQ(opened, popup ? 1 : 0);
    engine::GameObject::DestroyImmediate(core->GetGameObject());
  }
}

/// The cars the stand-in's new player owns (its "NewPlayer" garage, shards-only cars left out).
std::vector<int> NewPlayersCars() {
  std::ifstream in(std::string(RACING_SOURCE_DIR) + "/tools/devserver/data/player.json");
  Json player = Json::parse(in, nullptr, false);
  std::vector<int> owned;
  if (player.is_discarded()) return owned;
  for (auto& car : player["NewPlayer"]["Cars"])
    if (car.value("Stars", 0) > 0) owned.push_back(car.value("ID", 0));
  return owned;
}

TEST_F(Tutorial, ThePackagesWorkspaceStepsOpenACarThePlayerOwns) {
  // Up to the swamp stage no step hands the player a car, so a step that opens the workspace
  // (after a restart too) must open one of the new player's own: another car's workspace has no
  // quick start, and the arrow would point at nothing.
  const std::vector<int> owned = NewPlayersCars();
  ASSERT_FALSE(owned.empty());
  auto* core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
  core->InitTutorial(0);
  auto* t = core->GetTutorial();
  ASSERT_NE(t, nullptr);
  int opening = 0;
  for (size_t stage = 0; stage < t->Stages().size(); ++stage)
    for (auto& ref : t->Stages()[stage].steps) {
      int car = 0;
      if (dynamic_cast<Menu::Tutorial::CloseBuildStep*>(ref.Get())) car = 1;
      else if (dynamic_cast<Menu::Tutorial::WorkspaceOpenRestoreStep*>(ref.Get()))
        car = Menu::Tutorial::WorkspaceOpenRestoreStep::kCarId;
      if (!car) continue;
      ++opening;
      EXPECT_NE(std::find(owned.begin(), owned.end(), car), owned.end())
          << "stage " << stage << " step " << ref->GetGameObject()->Name() << " opens car " << car;
    }
  EXPECT_GE(opening, 2) << "the part slot and stage 4's restart open the workspace";
  EXPECT_EQ(t->Stages()[4].steps.size(), 3u) << "quick start, level start, select-car start";
}

TEST_F(Tutorial, ThePackagesLostRaceIsSetUpSoThatItCannotBeWon) {
  auto* core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
  core->InitTutorial(0);
  auto* t = core->GetTutorial();
  ASSERT_NE(t, nullptr);
  // The stage-5 race is run while its first step is current (from the select-car start of
  // stage 4 to the lose screen's close): that step gives the car a nearly empty tank.
  auto* step = t->Stages()[5].steps[0].Get();
  ASSERT_NE(step, nullptr);
  auto* rules = step->GetGameObject()->GetComponent<Menu::Tutorial::TutorialRaceRules>();
  ASSERT_NE(rules, nullptr);
  EXPECT_GT(rules->fuel, 0.f);
  EXPECT_LE(rules->fuel, 15.f) << "about a fifth of the shortest track on the gas pedal";
  // No other step changes a race.
  for (size_t stage = 0; stage < t->Stages().size(); ++stage)
    for (auto& ref : t->Stages()[stage].steps)
      if (ref.Get() != step) {
        EXPECT_EQ(ref->GetGameObject()->GetComponent<Menu::Tutorial::TutorialRaceRules>(), nullptr);
      }
  // Its caption says so while the race runs: the pointer's arrow for a race on screen.
  EXPECT_NE(step->GetTransform().Find("Pointer/RaceHint/Label"), nullptr) << "the caption over the race";
  // The select-car start of stage 4 makes that step the current one before the race loads:
  // its rules are the race's then; a finished tutorial sets no race up.
  EXPECT_EQ(Menu::Tutorial::TutorialRaceRules::Current(), nullptr) << "stage 0 races with the car's own tank";
  while (t->Stage() < 5) core->NextStepTutorial(T::Radudera, -1, -1);
  ASSERT_EQ(t->CurrentStep(), step);
  EXPECT_EQ(Menu::Tutorial::TutorialRaceRules::Current(), rules);
  t->SkipTutorial();
  EXPECT_EQ(Menu::Tutorial::TutorialRaceRules::Current(), nullptr);
}

TEST_F(Tutorial, TheSkipButtonStaysOffWhileARaceIsOnScreen) {
  runtime->Scenes().SetBuildList({"Loader", "Menu", "Race"});
  runtime->Scenes().RegisterBuilder("Race", [] {});
  runtime->Scenes().RegisterBuilder("Menu", [] {});
  runtime->Scenes().LoadSceneImmediate(1);
  auto* t = Make(Tree({1, 2}));  // the first step of each stage allows the skip
  Seconds(0.1);
  auto* skip = t->GetGameObject()->GetTransform().Find("Skip")->GetGameObject();
  EXPECT_TRUE(skip->ActiveSelf()) << "in the menu";
  runtime->Scenes().LoadSceneImmediate(2);
  Seconds(0.1);
  EXPECT_FALSE(skip->ActiveSelf()) << "never beside the pedals";
  t->Next(T::Radudera);  // the race's finish moves on to a step that allows it
  Seconds(0.1);
  EXPECT_FALSE(skip->ActiveSelf());
  runtime->Scenes().LoadSceneImmediate(1);
  Seconds(0.1);
  EXPECT_TRUE(skip->ActiveSelf()) << "back in the menu";
  t->Next(T::Radudera);
  EXPECT_FALSE(skip->ActiveSelf()) << "a step that does not allow it";
  t->SkipTutorial();
  EXPECT_TRUE(t->IsTutorialComplete()) << "one tap finishes it";
}

TEST_F(Tutorial, TheLastStepOfTheLastStageSavesItAndFinishes) {
  auto* t = Make(Tree({1, 2}));
  Seconds(0.1);
  t->Next(T::Radudera);
  EXPECT_EQ(engine::Prefs::GetInt(kTutorialStagesKey, -1), 0);
  EXPECT_TRUE(StepObject(t, 1, 0)->ActiveSelf());
  t->Next(T::Radudera);
  EXPECT_FALSE(StepObject(t, 1, 0)->ActiveSelf());
  EXPECT_TRUE(StepObject(t, 1, 1)->ActiveSelf());
  t->Next(T::Radudera);
  EXPECT_TRUE(t->IsTutorialComplete());
  EXPECT_EQ(engine::Prefs::GetInt(kTutorialStagesKey, -1), 1);
  EXPECT_TRUE(GameSettings::gameSettingSaves.IsHardTutorialComplete());
  EXPECT_FALSE(StepObject(t, 1, 1)->ActiveSelf()) << "no step is left active";
  EXPECT_TRUE(HasEvent("loader6_hardtutor_stage1"));
  EXPECT_TRUE(HasEvent("loader6_hardtutor_finish"));
  t->Next(T::Radudera);
  EXPECT_EQ(t->Stage(), 2);
}

TEST_F(Tutorial, SkipFinishesAtOnceAndHidesTheStep) {
  auto* t = Make(Tree({3, 3}));
  Seconds(0.1);
  auto* skip = t->GetGameObject()->GetTransform().Find("Skip");
  ASSERT_NE(skip, nullptr);
  EXPECT_TRUE(skip->GetGameObject()->ActiveSelf()) << "step 0 allows the skip";
  t->Next(T::Radudera);
  EXPECT_FALSE(skip->GetGameObject()->ActiveSelf()) << "step 1 does not";
  t->SkipTutorial();
  EXPECT_TRUE(t->IsTutorialComplete());
  EXPECT_FALSE(StepObject(t, 0, 1)->ActiveSelf());
  t->Next(T::Radudera);
  EXPECT_EQ(t->Step(), 1);
  EXPECT_FALSE(engine::Prefs::HasKey(kTutorialStagesKey));
  EXPECT_TRUE(GameSettings::gameSettingSaves.IsHardTutorialComplete());
}

TEST_F(Tutorial, HiddenGraphicsStayHiddenWhenTheDelayEnds) {
  auto* t = Make(Tree({2}));
  Seconds(0.1);
  EXPECT_FALSE(HandShown(t, 0, 0)) << "the delay of one second";
  t->ShowGraphic(false);  // a dialogue line is on screen
  Seconds(1.2);
  EXPECT_FALSE(HandShown(t, 0, 0));
  t->ShowGraphic(true);
  EXPECT_TRUE(HandShown(t, 0, 0));
  // Unhidden, the next step's hand comes after its delay.
  t->Next(T::Radudera);
  Seconds(0.5);
  EXPECT_FALSE(HandShown(t, 0, 1));
  Seconds(0.7);
  EXPECT_TRUE(HandShown(t, 0, 1));
}

TEST_F(Tutorial, SkiperStageStepMovesOnOnlyInItsOwnStage) {
  for (int own : {5, 4}) {
    SCOPED_TRACE(own);
    engine::Prefs::SetInt(kTutorialStagesKey, 4);
    GameSettings::gameSettingSaves.SetIsHardTutorialComplete(false);
    Json tree = Tree({1, 1, 1, 1, 1, 2, 1});
    // Stage 5's second step skips stage `own`.
    auto& kids = tree["children"][5]["children"];
    kids[1]["components"][0] = {{"type", "Menu::Tutorial::SkiperStageStep"}, {"stageNum", own}};
    auto* core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
    auto* t = Run(core, tree);
    ASSERT_NE(t, nullptr);
    Seconds(0.1);
    t->Next(T::Radudera);  // onto the skipper
    Seconds(0.1);
    EXPECT_EQ(t->Stage(), own == 5 ? 6 : 5);
    engine::GameObject::DestroyImmediate(core->GetGameObject());
  }
}

TEST_F(Tutorial, TheSwampAndSnowRestoreAdvanceStageByStage) {
  CarDatabase db;
  db.LoadFromJson(Json::parse(
      R"({"carInfos":[{"carType":6,"carSetting":"Car_Swamp01"},{"carType":2,"carSetting":"Car_Snow01"}]})"));
  for (auto& c : db.carInfos) c.stars = 1;
  CarDatabase::SetCurrent(&db);
  struct Case {
    int stage7Steps;
    int stage, step;
  } cases[] = {{3, 7, 1}, {1, 8, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.stage7Steps);
    engine::Prefs::SetInt(kTutorialStagesKey, 6);
    Json tree = Tree({1, 1, 1, 1, 1, 1, 1, c.stage7Steps, 3});
    tree["children"][7]["children"].push_back(
        {{"name", "Restore"}, {"components", Json::array({{{"type", "LearnNewCompanyStepRestore"}}})}});
    tree["components"][0]["stages"][7]["restore"] = "Stage7/Restore";
    auto* core = engine::GameObject::Create("Core")->AddComponent<GameCore>();
    auto* t = Run(core, tree);
    ASSERT_NE(t, nullptr);
    Seconds(0.5);
    EXPECT_EQ(t->Stage(), c.stage);
    EXPECT_EQ(t->Step(), c.step);
    engine::GameObject::DestroyImmediate(core->GetGameObject());
  }
  CarDatabase::SetCurrent(nullptr);
}

TEST_F(Tutorial, MenuStepsWaitForTheMenuAndOpenOnlyWhatIsClosed) {
  int workspaces = 0, parts = 0;
  auto screens = tutorialtest::InstallScriptedScreens();
  screens->openWorkspace = [&](int car) {
    EXPECT_EQ(car, 1);
    ++workspaces;
  };
  screens->clickOnPart = [&](int slot, const std::string& part) {
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(part, "Turbine");
    ++parts;
  };

  auto* t = Make(Tree({1}, -1, "Menu::Tutorial::CloseBuildStep"));
  // In the race scene the step keeps waiting.
  runtime->Scenes().SetBuildList({"Loader", "Menu", "Race"});
  runtime->Scenes().RegisterBuilder("Race", [] {});
  runtime->Scenes().RegisterBuilder("Menu", [] {});
  runtime->Scenes().LoadSceneImmediate(2);
  Seconds(2);
  EXPECT_EQ(workspaces, 0);
  EXPECT_FALSE(HandShown(t, 0, 0));
  runtime->Scenes().LoadSceneImmediate(1);
  Seconds(0.2);
  EXPECT_EQ(workspaces, 1);
  EXPECT_EQ(parts, 1);
  EXPECT_TRUE(HandShown(t, 0, 0));
}

/// A catalogue with car 1 (the car of the first part), its first slot built or not.
struct FirstCar {
  explicit FirstCar(bool built) {
    db.LoadFromJson(Json::parse(R"({"carInfos":[{"carType":1,"carSetting":"Car_Ram01"}]})"));
    if (CarInfo* car = db.GetCarInfoAtId(1)) {
      car->stars = 1;
      car->arrLoots[0] = built ? 1 : 0;
    }
    CarDatabase::SetCurrent(&db);
  }
  ~FirstCar() { CarDatabase::SetCurrent(nullptr); }
  CarDatabase db;
};

TEST_F(Tutorial, TheFirstPartsStageKeepsUpWithThePlayersOwnWay) {
  // Stage 3 asks for the campaign's garage item, a car tile, the first slot and the build. A
  // player may take the lobby's garage tile instead, or do a step before its arrow asks: each
  // report moves the tutorial past the step it belongs to, and none leaves it behind the player
  // or counts a repeat of an earlier action as a later one.
  struct Case {
    const char* name;
    std::vector<Action> actions;
  };
  const Case cases[] = {
      {"the campaign's garage item, as the arrows go",
       {{"campaign garage item", kGarageItem, 3, 1},
        {"car tile", kCarTile, 3, 2},
        {"part slot", kPartSlot, 3, 3},
        {"part built", kPartBuilt, 4, 0}}},
      {"the lobby's garage tile",
       {{"the garage opens", kGarageOpens, 3, 1},
        {"car tile", kCarTile, 3, 2},
        {"part slot", kPartSlot, 3, 3},
        {"part built", kPartBuilt, 4, 0}}},
      {"the car's workspace reached another way: the slot and the build ahead of their steps",
       {{"an event's required car (no name)", kEventCar, 3, 0},
        {"part slot", kPartSlot, 3, 3},
        {"part built", kPartBuilt, 4, 0}}},
      {"the build before any step", {{"part built", kPartBuilt, 4, 0}}},
      {"repeats of earlier actions",
       {{"campaign garage item", kGarageItem, 3, 1},
        {"the garage again", kGarageOpens, 3, 1},
        {"car tile", kCarTile, 3, 2},
        {"another car tile", kCarTile, 3, 2},
        {"the campaign's garage item again", kGarageItem, 3, 2},
        {"an event's required car", kEventCar, 3, 2},
        {"part slot", kPartSlot, 3, 3},
        {"the slot again", kPartSlot, 3, 3},
        {"a car tile", kCarTile, 3, 3},
        {"part built", kPartBuilt, 4, 0}}},
  };
  auto screens = tutorialtest::InstallScriptedScreens();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FirstCar car(false);
    GameCore* core = nullptr;
    auto* t = ResumePackage(core, 2);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Stage(), 3);
    Play(*core, *t, c.actions);
    engine::GameObject::DestroyImmediate(core->GetGameObject());
    engine::Prefs::DeleteAll();
    if (HasFatalFailure()) return;
  }
}

TEST_F(Tutorial, AFirstPartBuiltAnyWayEndsItsStageWhenItBeginsAndAfterARestart) {
  struct Case {
    const char* name;
    bool built;
    int saved;
    std::vector<Action> actions;
    int stage, step;
    int campaigns, workspaces;  // what the steps open
  };
  const Case cases[] = {
      // The restart passes stage 3: neither its first step opens the campaign nor stage 4's the
      // built slot's panel.
      {"built, then the game quit before the answer moved the stage on", true, 2, {}, 4, 0, 0, 1},
      {"built in stage 2, by a detour through the garage: passed as it begins",
       true,
       1,
       {{"lobby campaign button", kLobbyCampaign, 2, 1},
        {"level start", kLevelStart, 2, 2},
        {"select-car start", kSelectCarStart, 2, 3},
        {"win take", kWinTake, 4, 0}},
       4,
       0,
       0,
       1},
      {"not built: the stage starts over and opens the campaign", false, 2, {}, 3, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int campaigns = 0, workspaces = 0, parts = 0;
    auto screens = tutorialtest::InstallScriptedScreens();
    screens->openCampaign = [&] { ++campaigns; };
    screens->openWorkspace = [&](int) { ++workspaces; };
    screens->clickOnPart = [&](int, const std::string&) { ++parts; };
    FirstCar car(c.built);
    GameCore* core = nullptr;
    auto* t = ResumePackage(core, c.saved);
    ASSERT_NE(t, nullptr);
    Play(*core, *t, c.actions);
    Seconds(2);
    EXPECT_EQ(t->Stage(), c.stage);
    EXPECT_EQ(t->Step(), c.step);
    EXPECT_EQ(engine::Prefs::GetInt(kTutorialStagesKey, -1), c.stage - 1);
    EXPECT_EQ(campaigns, c.campaigns);
    EXPECT_EQ(workspaces, c.workspaces);
    EXPECT_EQ(parts, 0) << "no built slot is clicked";
    engine::GameObject::DestroyImmediate(core->GetGameObject());
    engine::Prefs::DeleteAll();
    if (HasFatalFailure()) return;
  }
}

TEST_F(Tutorial, ThePackagesFirstPartArrowsPointAtTheWayToTheSlotAndTheBuild) {
  // The build button shows only while the slot's panel is open: its arrow follows it, and the
  // slot that opens the panel has the next arrow of the workspace. A player in car 1's workspace
  // before the car tile's step is shown the slot, not the way out.
  const std::string part1 = "Workspace/UI/Content/CarUpgrade/Parts/Part1";
  ExpectArrows(
      "Stage3/CarTile",
      {{"Workspace", part1}, {"Garage", "Garage/Cars/Viewport/Content/Car1"}, {"Lobby", "Lobby/GarageButton"}});
  ExpectArrows(
      "Stage3/GarageItem",
      {{"Workspace", part1}, {"Lobby", "Lobby/CampaignButton"}, {"Compaingns", "Compaingns/TopLeftPanel/GarageItem"}});
  std::ifstream in(std::string(RACING_ASSETS_DIR) + "/templates/tutorial/SkinTutorialCanv.json");
  const Json tree = Json::parse(in, nullptr, false);
  Json views, targets;
  for (const Json& stage : tree["children"])
    if (stage.value("name", "") == "Stage3")
      for (const Json& step : stage["children"])
        if (step.value("name", "") == "BuildPart")
          for (const Json& c : step["children"][0]["components"])
            if (c.value("type", "") == "Menu::Tutorial::PointerOnView") {
              views = c["views"];
              targets = c["targets"];
            }
  ASSERT_TRUE(views.is_array() && views.size() >= 2) << views.dump();
  EXPECT_EQ(views[0], "Workspace");
  EXPECT_EQ(targets[0], "Workspace/UI/Content/CarUpgrade/Panels/PartCraftPanel/UpButton");
  EXPECT_EQ(views[1], "Workspace");
  EXPECT_EQ(targets[1], part1);
}

}  // namespace
