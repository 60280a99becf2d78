// The guides' skip buttons over the shipped screens they show over, as those screens open over the
// game's own models: the first-run tutorial's on the screens of its road, each part tutorial's on
// its host screen (the tournament's opens only with the server's tournament), and the skip-hints
// button on the screens with hint windows. A skip button covers none of the screen's controls (a
// tap meant for them would skip the guide instead).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/platform/Application.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "garage/screens/WorkspaceView.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/BaseView.h"
#include "ui/ParentView.h"
#include "ui/UIManager.h"

namespace {

using engine::Json;
using Menu::ViewType;

class GuideSkipLayout : public menutest::GameMenuFixture {
 protected:
  /// A template's skip button alone on the canvas its template authors, shown: the root's canvas
  /// parts and the one child named name, with its own parts.
  engine::GameObject* SkipOf(const std::string& templ, const std::string& name) {
    auto doc = engine::Templates::LoadJson("templates/" + templ + ".json");
    EXPECT_TRUE(doc) << templ;
    if (!doc) return nullptr;
    Json root = {{"name", (*doc)["name"]}, {"components", Json::array()}, {"children", Json::array()}};
    for (const auto& c : (*doc)["components"])
      if (std::set<std::string>{"RectTransform", "Canvas", "CanvasScaler"}.count(c.value("type", "")))
        root["components"].push_back(c);
    for (const auto& child : (*doc)["children"])
      if (child.value("name", "") == name) {
        Json button = child;
        button["active"] = true;
        button.erase("children");
        root["children"].push_back(button);
      }
    EXPECT_EQ(root["children"].size(), 1u) << templ << " has no " << name;
    engine::GameObject* built = engine::Templates::Build(root);
    auto* t = built ? built->GetTransform().Find(name) : nullptr;
    return t ? t->GetGameObject() : nullptr;
  }
  static engine::Rect ScreenRect(engine::GameObject* g) {
    auto* r = g ? g->GetComponent<engine::RectTransform>() : nullptr;
    return r ? r->ScreenRect() : engine::Rect{};
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
  }
  /// Opens a screen as a player meets it and lays it out.
  BaseView* Open(ViewType type) {
    ui->CloseAllWindows();
    Frames(30);
    OpenInfoPtr info;
    if (type == ViewType::Workspace) {
      auto w = std::make_shared<Menu::Workspace::WorkspaceOpenInfo>();
      w->clickCarId = catalogue.carInfos[0].Id();
      info = w;
    }
    ui->OpenWindow(type, info, std::make_shared<ParentView>(nullptr, ViewType::Lobby, nullptr));
    Frames(90);
    auto* view = ui->GetViewController(type);
    return view && view->GetGameObject()->ActiveInHierarchy() ? view : nullptr;
  }
  /// The controls of a screen that a skip button may not cover: its buttons and toggles on
  /// screen, but its full-screen backdrops and the developer build's launchers.
  std::vector<engine::GameObject*> Controls(BaseView& view) {
    static const std::set<std::string> kDeveloperLaunchers = [] {
      std::set<std::string> names;
      if (auto doc = engine::Templates::LoadJson("templates/dev/LobbyLaunchers.json"))
        for (const auto& c : (*doc)["children"]) names.insert(c.value("name", ""));
      return names;
    }();
    const float screenArea = static_cast<float>(engine::Screen::Width()) * static_cast<float>(engine::Screen::Height());
    std::vector<engine::GameObject*> out;
    for (auto* s : view.GetGameObject()->GetComponentsInChildren<engine::Selectable>()) {
      engine::GameObject* g = s->GetGameObject();
      if (!g->ActiveInHierarchy()) continue;
      if (g->GetTransform().Parent() == &view.GetTransform() && kDeveloperLaunchers.count(g->Name())) continue;
      const engine::Rect r = ScreenRect(g);
      if (r.width * r.height >= 0.9f * screenArea) continue;
      out.push_back(g);
    }
    return out;
  }
};

TEST_F(GuideSkipLayout, NoSkipButtonCoversAControlOfTheScreensItShowsOver) {
  SetProfile(10, "Tester", "de");
  LoadMenu();
  struct Skip {
    std::string label;
    std::function<engine::GameObject*()> make;
    std::vector<ViewType> over;
  };
  engine::GameObject* hintSkip = engine::FindByPath("UIManager/HelperSkipCanv");
  ASSERT_NE(hintSkip, nullptr);
  const std::vector<Skip> skips = {
      {"the first-run tutorial's",
       [&] { return SkipOf("tutorial/SkinTutorialCanv", "SkipButton"); },
       {ViewType::Lobby, ViewType::Compaingns, ViewType::SelectCar, ViewType::Garage, ViewType::Workspace,
        ViewType::WinReward, ViewType::LooseReward}},
      {"the lobby's heroic tutorial's",
       [&] { return SkipOf("PartTutorials/LobbyPartTutor/LobbyHeroPartTutorialCanv", "SkipButton"); },
       {ViewType::Lobby}},
      {"the heroic campaign tutorial's",
       [&] { return SkipOf("PartTutorials/HeroicPartTutor/HeroCompaignPartTutorialCanv", "SkipButton"); },
       {ViewType::Compaingns}},
      {"the quests tutorial's",
       [&] { return SkipOf("PartTutorials/QuestPartTutor/QuestPartTutorialCanv", "SkipButton"); },
       {ViewType::TextQuest}},
      {"the friends tutorial's",
       [&] { return SkipOf("PartTutorials/FriendPartTutor/FriendPartTutorialCanv", "SkipButton"); },
       {ViewType::Friends}},
      {"the marathon tutorial's",
       [&] { return SkipOf("PartTutorials/MarathonePartTutor/MarathonPartTutorialCanv", "SkipButton"); },
       {ViewType::Marathon}},
      {"the shop tutorial's",
       [&] { return SkipOf("PartTutorials/ShopPartTutor/ShopMarathonePartTutorialCanv", "SkipButton"); },
       {ViewType::Shop}},
      {"the skip-hints",
       [&] {
         hintSkip->SetActive(true);
         return hintSkip->GetTransform().Find("Button")->GetGameObject();
       },
       {ViewType::Lobby, ViewType::Compaingns}},
  };
  int checked = 0;
  for (const Skip& skip : skips)
    for (ViewType type : skip.over) {
      SCOPED_TRACE(skip.label + " over " + Menu::ToString(type));
      BaseView* view = Open(type);
      if (!view) {
        ADD_FAILURE() << "the screen did not open";
        continue;
      }
      engine::GameObject* button = skip.make();
      ASSERT_NE(button, nullptr);
      Frames(2);
      const engine::Rect r = ScreenRect(button);
      ASSERT_GT(r.width, 0);
      for (engine::GameObject* control : Controls(*view)) {
        EXPECT_FALSE(Overlap(r, ScreenRect(control)))
            << "the skip at (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ") covers "
            << engine::PathOf(*control) << " (" << ScreenRect(control).x << ", " << ScreenRect(control).y << ", "
            << ScreenRect(control).width << ", " << ScreenRect(control).height << ")";
        ++checked;
      }
      if (button == hintSkip->GetTransform().Find("Button")->GetGameObject()) hintSkip->SetActive(false);
      else engine::GameObject::DestroyImmediate(button->GetTransform().Parent()->GetGameObject());
    }
  EXPECT_GT(checked, 100) << "the check saw the screens' controls";
}

}  // namespace
