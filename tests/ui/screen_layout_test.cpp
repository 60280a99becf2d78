// The shipped screens as they lay out on the menu scene: on each screen no two texts that show
// something overlap, and no two buttons overlap (a tile half under a tab bar takes the tab's taps),
// unless one lies inside the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/screens/WorkspaceView.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace {

struct Box {
  std::string path;
  engine::Rect rect;
  engine::GameObject* object;
};

std::string PathOf(engine::GameObject* g, engine::GameObject* root) {
  std::string path = g->Name();
  for (auto* t = g->GetTransform().Parent(); t && t->GetGameObject() != root; t = t->Parent())
    path = t->GetGameObject()->Name() + "/" + path;
  return path;
}

bool IsAncestor(engine::GameObject* a, engine::GameObject* b) {
  for (auto* t = b->GetTransform().Parent(); t; t = t->Parent())
    if (t->GetGameObject() == a) return true;
  return false;
}

// Overlap by more than a couple of pixels both ways (touching edges are fine).
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  const float w = std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x);
  const float h = std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y);
  return w > 2 && h > 2;
}

template <class T, class Keep>
std::vector<Box> Boxes(engine::GameObject* root, Keep keep) {
  std::vector<Box> out;
  for (auto* c : root->GetComponentsInChildren<T>()) {
    auto* g = c->GetGameObject();
    auto* rt = g->template GetComponent<engine::RectTransform>();
    if (!rt || !keep(*c)) continue;
    const engine::Rect r = rt->ScreenRect();
    if (r.width < 1 || r.height < 1) continue;
    out.push_back({PathOf(g, root), r, g});
  }
  return out;
}

std::vector<std::string> Overlaps(const std::vector<Box>& boxes) {
  std::vector<std::string> out;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
      if (Overlap(a.rect, b.rect)) out.push_back(a.path + " and " + b.path);
    }
  return out;
}

class ScreenLayoutTest : public menutest::GameMenuFixture {
 protected:
  /// Opens the screen, lets show shows what only some states show, and checks it.
  void Check(Menu::ViewType type, OpenInfoPtr info = nullptr, std::function<void(engine::GameObject&)> show = {}) {
    ui->OpenWindow(type, std::move(info));
    Frames(90);
    auto* view = ui->GetViewController(type);
    ASSERT_NE(view, nullptr);
    auto* root = view->GetGameObject();
    ASSERT_TRUE(root->ActiveInHierarchy());
    if (show) {
      show(*root);
      Frames(2);
    }
    const auto texts =
        Boxes<engine::Text>(root, [](const engine::Text& t) { return !t.GetText().empty() && t.IsActiveAndEnabled(); });
    const auto buttons =
        Boxes<engine::Selectable>(root, [](const engine::Selectable& s) { return s.IsActiveAndEnabled(); });
    for (const auto& o : Overlaps(texts)) ADD_FAILURE() << root->Name() << ": the texts " << o << " overlap";
    for (const auto& o : Overlaps(buttons)) ADD_FAILURE() << root->Name() << ": the buttons " << o << " overlap";
  }
};

TEST_F(ScreenLayoutTest, LobbyGarageAndWorkspace) {
  // A new player's level: the lobby's mode tiles are locked and show their opening level.
  SetProfile(1, "Tester", "de");
  LoadMenu();
  Check(Menu::ViewType::Lobby);
  // The lobby's other pages, each as its tab shows it.
  for (const char* tab : {"Tabs/GameTab", "Tabs/PVPTab"})
    Check(Menu::ViewType::Lobby, nullptr, [tab](engine::GameObject& lobby) {
      auto* t = lobby.GetTransform().Find(tab);
      ASSERT_NE(t, nullptr) << tab;
      t->GetGameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    });
  // The fuel counter's refill timer shows below it while the tank is not full.
  Check(Menu::ViewType::Garage, nullptr, [](engine::GameObject& garage) {
    auto* timer = garage.GetTransform().Find("CurrencyBar/FuelCounter/Timer");
    ASSERT_NE(timer, nullptr);
    timer->GetGameObject()->SetActive(true);
    timer->Find("Label")->GetGameObject()->GetComponent<engine::Text>()->SetText("4:59");
  });
  ui->CloseWindow(Menu::ViewType::Garage, false);
  auto info = std::make_shared<Menu::Workspace::WorkspaceOpenInfo>();
  info->clickCarId = catalogue.carInfos[0].Id();
  Check(Menu::ViewType::Workspace, info);
}

}  // namespace
