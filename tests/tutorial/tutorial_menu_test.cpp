// The hard tutorial's menu steps over a real UI manager: a step opens its screen only when that
// screen is not already on display; its pointer shows the arrow of the screen on display; a part
// tutorial on screen goes before it.
#include <gtest/gtest.h>

#include "core/FaderScreen.h"
#include "core/GameCore.h"
#include "core/Guides.h"
#include "core/ScreenLoader.h"
#include "core/SplashScreen.h"
#include "core/TutorialBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "support/menu/MenuFixture.h"
#include "support/tutorial/ScriptedTutorialScreens.h"
#include "tutorial/TutorialScreens.h"
#include "tutorial/TutorialSteps.h"
#include "ui/UIManager.h"

namespace {

using engine::Json;
using Menu::ViewType;

class TutorialMenu : public menutest::MenuFixture {
 protected:
  /// A one-step tutorial of that kind, its pointer under the step.
  static RaduderaTutorial* OneStep(const char* kind) {
    Json tree = Json::parse(R"({"name": "Tutorial",
      "components": [{"type": "RaduderaTutorial", "stages": [{"steps": ["Stage0/Step0"]}], "skipBtn": "Skip"}],
      "children": [{"name": "Stage0", "children": [{"name": "Step0", "active": false,
                                                    "components": [{"activator": "Pointer"}],
                                                    "children": [{"name": "Pointer"}]}]},
                   {"name": "Skip", "components": [{"type": "Button"}]}]})");
    tree["children"][0]["children"][0]["components"][0]["type"] = kind;
    auto* obj = engine::Templates::Build(tree);
    auto* t = obj ? obj->GetComponent<RaduderaTutorial>() : nullptr;
    if (t) t->Init();
    return t;
  }
  /// The names of the pointer's arrows that show now.
  static std::string Shown(engine::GameObject* pointer) {
    std::string on;
    for (int i = 0; i < pointer->GetTransform().ChildCount(); ++i)
      if (pointer->GetTransform().GetChild(i)->GetGameObject()->ActiveSelf())
        on += pointer->GetTransform().GetChild(i)->GetGameObject()->Name();
    return on;
  }
};

TEST_F(TutorialMenu, StepsOpenTheirScreenOnlyWhenItIsNotOnDisplay) {
  struct Case {
    const char* kind;
    ViewType screen;
    bool alreadyOpen;
    int opens, clicks;
  };
  const Case cases[] = {
      {"Menu::Tutorial::CloseBuildStep", ViewType::Workspace, true, 0, 0},
      {"Menu::Tutorial::CloseBuildStep", ViewType::Workspace, false, 1, 1},
      {"Menu::Tutorial::ToGarageStep", ViewType::Compaingns, true, 0, 0},
      {"Menu::Tutorial::ToGarageStep", ViewType::Compaingns, false, 1, 0},
  };
  AddView({ViewType::Lobby});
  AddView({ViewType::Compaingns});
  AddView({ViewType::Workspace});
  MakeManager();
  backend->dataLoaded = true;  // the tutorial starts once the player's data are in
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.alreadyOpen ? ", open" : ", closed"));
    int opens = 0, clicks = 0;
    auto screens = tutorialtest::InstallScriptedScreens();
    screens->openWorkspace = [&](int) { ++opens; };
    screens->openCampaign = [&] { ++opens; };
    screens->clickOnPart = [&](int, const std::string&) { ++clicks; };

    ui->CloseAllWindows();
    ui->OpenWindow(c.alreadyOpen ? c.screen : ViewType::Lobby);
    auto* t = OneStep(c.kind);
    ASSERT_NE(t, nullptr);
    Frames(90);  // past the step's delay: it has acted by now
    EXPECT_EQ(opens, c.opens);
    EXPECT_EQ(clicks, c.clicks);
    engine::GameObject::DestroyImmediate(t->GetGameObject());
  }
}

TEST_F(TutorialMenu, APointerShowsItsArrowOverItsScreenAndTheWayBackElsewhere) {
  runtime->Scenes().SetBuildList({"Loader", "Menu", "Race"});
  runtime->Scenes().RegisterBuilder("Race", [] {});
  runtime->Scenes().LoadSceneImmediate(2);
  auto* pointer = engine::Templates::Build(Json::parse(R"({"name": "Pointer",
      "components": [{"type": "Menu::Tutorial::PointerOnView", "views": ["Compaingns", "Lobby", "Race"],
                      "targets": ["Compaingns/ContinueButton", "Lobby/CampaignButton", ""]}],
      "children": [{"name": "Arrow"}, {"name": "WayLobby"}, {"name": "RaceHint"}]})"));
  ASSERT_NE(pointer, nullptr);
  auto* arrows = pointer->GetComponent<Menu::Tutorial::PointerOnView>();
  ASSERT_NE(arrows, nullptr);
  auto shown = [&] { return Shown(pointer); };
  Frames(1);
  EXPECT_EQ(shown(), "RaceHint") << "a race on screen, no menu";
  EXPECT_EQ(arrows->PointedObject(), "") << "a caption points at nothing";
  AddView({ViewType::Lobby});
  AddView({ViewType::Compaingns});
  AddView({ViewType::Garage});
  MakeManager();
  struct Case {
    ViewType top;
    const char* arrow;
    const char* target;  // the object the arrow shown points at
  } cases[] = {{ViewType::Compaingns, "Arrow", "Compaingns/ContinueButton"},
               {ViewType::Lobby, "WayLobby", "Lobby/CampaignButton"},
               {ViewType::Garage, "", ""},  // no way authored from there
               {ViewType::Compaingns, "Arrow", "Compaingns/ContinueButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.top));
    ui->CloseAllWindows();
    ui->OpenWindow(c.top);
    Frames(1);
    EXPECT_EQ(shown(), c.arrow);
    EXPECT_EQ(arrows->ShownArrow() >= 0, *c.arrow != 0);
    EXPECT_EQ(arrows->PointedObject(), c.target);
  }
  // While the loading screen stands over the menu, no arrow points at what it hides.
  engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
  engine::GameObject* splash = engine::Templates::Instantiate("loader/ScreenLoader");
  auto* loader = splash ? splash->GetComponentInChildren<ScreenLoader>(true) : nullptr;
  ASSERT_NE(loader, nullptr);
  for (engine::Component* screen : std::initializer_list<engine::Component*>{
           loader->StartScreen(), loader->FromGameplayScreen(), loader->FaderBar()}) {
    ASSERT_NE(screen, nullptr);
    for (bool up : {true, false}) {
      screen->GetGameObject()->SetActive(up);
      Frames(1);
      EXPECT_EQ(shown(), up ? "" : "Arrow") << screen->GetGameObject()->Name();
      EXPECT_EQ(arrows->PointedObject(), up ? "" : "Compaingns/ContinueButton");
    }
  }
}

TEST_F(TutorialMenu, APointerShowsNothingWhileItsStepIsNotTheCurrentOne) {
  AddView({ViewType::Lobby});
  MakeManager();
  ui->OpenWindow(ViewType::Lobby);
  backend->dataLoaded = true;
  // Two steps that both point at the lobby. A stage resumed after a restart runs its restore,
  // which may move on at once, and then activates its first step all the same.
  Json tree = Json::parse(R"({"name": "Tutorial",
    "components": [{"type": "RaduderaTutorial", "stages": [{"steps": ["S/A", "S/B"]}]}],
    "children": [{"name": "S", "children": [
      {"name": "A", "active": false, "components": [{"type": "Menu::Tutorial::Radudera::RaduderaEmptyStep",
        "activator": "Pointer", "timeShow": 0}], "children": [{"name": "Pointer", "active": false, "components": [
          {"type": "Menu::Tutorial::PointerOnView", "views": ["Lobby"], "targets": ["Lobby/A"]}],
          "children": [{"name": "Arrow"}]}]},
      {"name": "B", "active": false, "components": [{"type": "Menu::Tutorial::Radudera::RaduderaEmptyStep",
        "activator": "Pointer", "timeShow": 0}], "children": [{"name": "Pointer", "active": false, "components": [
          {"type": "Menu::Tutorial::PointerOnView", "views": ["Lobby"], "targets": ["Lobby/B"]}],
          "children": [{"name": "Arrow"}]}]}]}]})");
  auto* obj = engine::Templates::Build(tree);
  auto* t = obj ? obj->GetComponent<RaduderaTutorial>() : nullptr;
  ASSERT_NE(t, nullptr);
  t->Init();
  Frames(30);
  t->Next(TutorialBase::TutorType::Radudera);                       // the restore moved on
  t->GetTransform().Find("S/A")->GetGameObject()->SetActive(true);  // and step 0 is activated after it
  Frames(30);
  ASSERT_EQ(t->Step(), 1);
  auto arrowOf = [&](const char* step) {
    return t->GetTransform().Find(std::string("S/") + step + "/Pointer/Arrow")->GetGameObject();
  };
  EXPECT_TRUE(t->GetTransform().Find("S/A")->GetGameObject()->ActiveSelf()) << "the restore's step 0 is active";
  EXPECT_FALSE(arrowOf("A")->ActiveInHierarchy()) << "but it is behind the player";
  EXPECT_TRUE(arrowOf("B")->ActiveInHierarchy());
  EXPECT_EQ(t->ArrowTarget(), "Lobby/B") << "the state report names the current step's arrow";
  t->ShowGraphic(false);  // a dialogue line over the screen
  EXPECT_EQ(t->ArrowTarget(), "");
  t->ShowGraphic(true);
  t->SkipTutorial();
  Frames(1);
  EXPECT_FALSE(arrowOf("B")->ActiveInHierarchy()) << "a finished tutorial points at nothing";
  EXPECT_EQ(t->ArrowTarget(), "");
}

// One guide at a time: while a part tutorial explains the screen, the first-run tutorial's arrow
// and skip button wait. The arrows off the screens beside the road serve every step, each only
// where the current step has no arrow of its own.
TEST_F(TutorialMenu, APartTutorialGoesFirstAndTheWayOffSideScreensServesEveryStep) {
  AddView({ViewType::Lobby});
  AddView({ViewType::Shop});
  MakeManager();
  ui->OpenWindow(ViewType::Lobby);
  backend->dataLoaded = true;
  Json tree = Json::parse(R"({"name": "Tutorial",
    "components": [{"type": "RaduderaTutorial", "stages": [{"steps": ["S/A"]}], "skipBtn": "Skip"}],
    "children": [
      {"name": "S", "children": [
        {"name": "A", "active": false, "components": [{"type": "Menu::Tutorial::Radudera::RaduderaEmptyStep",
          "activator": "Pointer", "timeShow": 0, "isSkipAvailable": true}], "children": [
            {"name": "Pointer", "active": false, "components": [
              {"type": "Menu::Tutorial::PointerOnView", "views": ["Lobby"]}], "children": [{"name": "Arrow"}]}]}]},
      {"name": "Leave", "components": [{"type": "Menu::Tutorial::PointerOnView", "views": ["Lobby", "Shop"],
                                        "forAnyStep": true}],
       "children": [{"name": "LeaveLobby"}, {"name": "LeaveShop"}]},
      {"name": "Skip", "active": false, "components": [{"type": "Button"}]}]})");
  auto* obj = engine::Templates::Build(tree);
  auto* t = obj ? obj->GetComponent<RaduderaTutorial>() : nullptr;
  ASSERT_NE(t, nullptr);
  t->Init();
  Frames(30);
  auto at = [&](const char* path) { return t->GetTransform().Find(path)->GetGameObject()->ActiveInHierarchy(); };
  EXPECT_TRUE(at("S/A/Pointer/Arrow"));
  EXPECT_TRUE(at("Skip"));
  EXPECT_FALSE(at("Leave/LeaveLobby")) << "the step has its own arrow on the lobby";

  int partTutorial = 0;
  Menu::Tutorial::Guides::SetPartTutorialShowing(&partTutorial, true);
  Frames(2);
  EXPECT_FALSE(at("S/A/Pointer/Arrow")) << "the part tutorial explains the screen first";
  EXPECT_FALSE(at("Skip"));
  EXPECT_FALSE(at("Leave/LeaveLobby"));
  Menu::Tutorial::Guides::SetPartTutorialShowing(&partTutorial, false);
  Frames(2);
  EXPECT_TRUE(at("S/A/Pointer/Arrow"));
  EXPECT_TRUE(at("Skip"));

  ui->OpenWindow(ViewType::Shop);  // a screen beside the road, over the lobby
  Frames(2);
  EXPECT_FALSE(at("S/A/Pointer/Arrow"));
  EXPECT_TRUE(at("Leave/LeaveShop")) << "the way back from the shop";
  Menu::Tutorial::Guides::SetPartTutorialShowing(&partTutorial, true);
  Frames(2);
  EXPECT_FALSE(at("Leave/LeaveShop"));
  Menu::Tutorial::Guides::SetPartTutorialShowing(&partTutorial, false);
  t->SkipTutorial();
  Frames(2);
  EXPECT_FALSE(at("Leave/LeaveShop")) << "a finished tutorial points at nothing";
  engine::GameObject::DestroyImmediate(obj);
}

// A screen's arrow that follows its control (the part panel's build button) stands aside while
// that control is not on screen: the next arrow of the same screen, at the control that leads to
// it, shows instead, and no arrow is left pointing at an empty place.
TEST_F(TutorialMenu, AnArrowWhoseControlIsHiddenGivesWayToTheOneThatLeadsToIt) {
  AddView({ViewType::Lobby});
  auto* workspace = AddView({ViewType::Workspace});
  MakeManager();
  auto* build = engine::Templates::Build(Json::parse(R"({"name": "Panel", "active": false, "children": [
      {"name": "UpButton", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]}]}]})"),
                                         &workspace->GetTransform());
  ASSERT_NE(build, nullptr);
  auto* pointer = engine::Templates::Build(Json::parse(R"({"name": "Pointer",
      "components": [{"type": "Menu::Tutorial::PointerOnView", "views": ["Workspace", "Workspace", "Lobby"],
                      "targets": ["Workspace/Panel/UpButton", "Workspace/Part1", "Lobby/GarageButton"]}],
      "children": [{"name": "Build", "components": [{"type": "RectTransform"},
                                                    {"type": "Menu::Tutorial::PointAt",
                                                     "targets": ["Workspace/Panel/UpButton"], "side": "above"}]},
                   {"name": "Slot"}, {"name": "WayLobby"}]})"));
  ASSERT_NE(pointer, nullptr);
  auto* arrows = pointer->GetComponent<Menu::Tutorial::PointerOnView>();
  auto shown = [&] { return Shown(pointer); };
  struct Case {
    ViewType top;
    bool panelOpen;
    const char* arrow;
    const char* target;
  } cases[] = {{ViewType::Workspace, false, "Slot", "Workspace/Part1"},
               {ViewType::Workspace, true, "Build", "Workspace/Panel/UpButton"},
               {ViewType::Workspace, false, "Slot", "Workspace/Part1"},
               {ViewType::Lobby, true, "WayLobby", "Lobby/GarageButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arrow) + (c.panelOpen ? ", panel open" : ", panel closed"));
    ui->CloseAllWindows();
    ui->OpenWindow(c.top);
    build->SetActive(c.panelOpen);
    Frames(2);
    EXPECT_EQ(shown(), c.arrow);
    EXPECT_EQ(arrows->PointedObject(), c.target);
  }
  engine::GameObject::DestroyImmediate(pointer);
}

// The skins list's arrows: the equip button only while the new skin is the one selected (its
// glow shows), the new skin's tile while the list is open and another skin is selected, and the
// skins item that opens the list while it is closed (left by the back key, or by equipping the
// old look), never an arrow at a place where the list was.
TEST_F(TutorialMenu, TheSkinsListsArrowsLeadToTheNewSkinThenToItsEquip) {
  auto* workspace = AddView({ViewType::Workspace});
  MakeManager();
  auto* list = engine::Templates::Build(Json::parse(R"({"name": "Skins", "active": false, "children": [
      {"name": "Skin1", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]}],
       "children": [{"name": "Glow", "active": false}]},
      {"name": "EquipButton", "components": [{"type": "RectTransform", "sizeDelta": [200, 60]}]}]})"),
                                        &workspace->GetTransform());
  ASSERT_NE(list, nullptr);
  auto* glow = list->GetTransform().Find("Skin1/Glow")->GetGameObject();
  auto* pointer = engine::Templates::Build(Json::parse(R"({"name": "Pointer",
      "components": [{"type": "Menu::Tutorial::PointerOnView", "views": ["Workspace", "Workspace", "Workspace"],
                      "targets": ["Workspace/Skins/EquipButton", "Workspace/Skins/Skin1", "Workspace/SkinsItem"]}],
      "children": [{"name": "Equip", "components": [{"type": "RectTransform"},
                                                    {"type": "Menu::Tutorial::PointAt", "side": "above",
                                                     "targets": ["Workspace/Skins/EquipButton"],
                                                     "while": "Workspace/Skins/Skin1/Glow"}]},
                   {"name": "Tile", "components": [{"type": "RectTransform"},
                                                   {"type": "Menu::Tutorial::PointAt", "side": "right",
                                                    "targets": ["Workspace/Skins/Skin1"]}]},
                   {"name": "SkinsItem"}]})"));
  ASSERT_NE(pointer, nullptr);
  auto* arrows = pointer->GetComponent<Menu::Tutorial::PointerOnView>();
  struct Case {
    const char* what;
    bool listOpen, newSkinSelected;
    const char* arrow;
    const char* target;
  } cases[] = {{"the list closed", false, false, "SkinsItem", "Workspace/SkinsItem"},
               {"open with the old look selected", true, false, "Tile", "Workspace/Skins/Skin1"},
               {"the new skin selected", true, true, "Equip", "Workspace/Skins/EquipButton"},
               {"the old look selected again", true, false, "Tile", "Workspace/Skins/Skin1"},
               {"left by the back key", false, false, "SkinsItem", "Workspace/SkinsItem"}};
  ui->OpenWindow(ViewType::Workspace);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list->SetActive(c.listOpen);
    glow->SetActive(c.newSkinSelected);
    Frames(2);
    EXPECT_EQ(Shown(pointer), c.arrow);
    EXPECT_EQ(arrows->PointedObject(), c.target);
  }
  engine::GameObject::DestroyImmediate(pointer);
}

}  // namespace
