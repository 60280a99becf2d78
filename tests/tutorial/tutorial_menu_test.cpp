// The hard tutorial's menu steps over a real UI manager: a step opens its screen only when that
// screen is not already on display.
#include <gtest/gtest.h>

#include "core/TutorialBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "support/menu/MenuFixture.h"
#include "support/tutorial/ScriptedTutorialScreens.h"
#include "tutorial/TutorialScreens.h"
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

TEST_F(TutorialMenu, APointerShowsItsArrowOnlyOverItsOwnScreen) {
  AddView({ViewType::Lobby});
  AddView({ViewType::Compaingns});
  auto* pointer = engine::Templates::Build(Json::parse(R"({"name": "Pointer",
      "components": [{"type": "Menu::Tutorial::PointerOnView", "view": "Lobby"}],
      "children": [{"name": "Arrow"}]})"));
  ASSERT_NE(pointer, nullptr);
  engine::GameObject* arrow = pointer->GetTransform().GetChild(0)->GetGameObject();
  Frames(1);
  EXPECT_FALSE(arrow->ActiveSelf()) << "no menu (the race scene): no arrow";
  MakeManager();
  ui->OpenWindow(ViewType::Lobby);
  Frames(1);
  EXPECT_TRUE(arrow->ActiveSelf());
  ui->CloseWindow(ViewType::Lobby, false);
  ui->OpenWindow(ViewType::Compaingns);
  Frames(1);
  EXPECT_FALSE(arrow->ActiveSelf()) << "the player went elsewhere";
  ui->CloseWindow(ViewType::Compaingns, false);
  ui->OpenWindow(ViewType::Lobby);
  Frames(1);
  EXPECT_TRUE(arrow->ActiveSelf()) << "and back";
}

}  // namespace
