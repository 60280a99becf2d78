// Tabs: the numbered bar selects, reports, locks and badges its buttons; the page host opens one
// page; the fixed switcher recolours its buttons by group and respects the view's lock.
#include "ui/Tabs.h"

#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/menu/MenuFixture.h"

namespace {

using engine::Json;
using Menu::Tab;

// Each colour repeats one written in the JSON below and must change with it: kDef is the title's
// white, kPressed the bar's colorPressed, kSel the switcher's selectedColor and kInit the grey of
// its button images.
const engine::Color kDef{1, 1, 1, 1}, kPressed{0.2f, 0.2f, 0.2f, 1}, kSel{0, 1, 0, 1}, kInit{0.5f, 0.5f, 0.5f, 1};

// Builds a four-button bar from JSON and reads its looks back through the object tree. The helpers
// find objects by a path that starts at "Bar", so only one bar may exist at a time.
class TabsTest : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // The trees below name their components by strings such as "Menu::Tabs", so registration comes
    // before the first Build.
    RegisterGameComponents();
  }
  Menu::Tabs* Bar(bool reverse) {
    Json buttons = Json::array();
    // A button's id is also the number in its name, so "Bar/Tab2" is the button with idTab 2. The
    // badge starts inactive, so one that shows was switched on by the bar.
    for (int id = 0; id < 4; ++id)
      buttons.push_back(
          {{"name", "Tab" + std::to_string(id)},
           {"components", Json::array({{{"type", "RectTransform"}},
                                       {{"type", "Image"}},
                                       {{"type", "Button"}},
                                       {{"type", "Menu::ButtunTab"},
                                        {"idTab", id},
                                        {"title", "Title"},
                                        {"shineBg", "Shine"},
                                        {"redAlert", "Badge"},
                                        {"colorPressed", {0.2, 0.2, 0.2, 1}}}})},
           {"children", Json::array({{{"name", "Title"},
                                      {"components", Json::array({{{"type", "RectTransform"}},
                                                                  {{"type", "Text"}, {"color", "white"}}})}},
                                     {{"name", "Shine"}, {"components", Json::array({{{"type", "RectTransform"}}})}},
                                     {{"name", "Badge"},
                                      {"active", false},
                                      {"components", Json::array({{{"type", "RectTransform"}}})}}})}});
    Json tree = {
        {"name", "Bar"},
        {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Menu::Tabs"}, {"isReverse", reverse}}})},
        {"children", buttons}};
    auto* bar = engine::Templates::Build(tree)->GetComponent<Menu::Tabs>();
    // A test receives the bar after one frame and its Init, in that order.
    runtime->RunFrames(1);
    bar->Init();
    return bar;
  }
  engine::Color TitleColor(int id) {
    return engine::FindByPath("Bar/Tab" + std::to_string(id) + "/Title")->GetComponent<engine::Text>()->GetColor();
  }
  // A path that finds nothing reads as off, like an inactive object. Only the object's own flag
  // counts, not whether its parents are active.
  bool On(const std::string& path) { return engine::FindByPath(path) && engine::FindByPath(path)->ActiveSelf(); }
  engine::Button* Button(int id) {
    return engine::FindByPath("Bar/Tab" + std::to_string(id))->GetComponent<engine::Button>();
  }
};

TEST_F(TabsTest, AClickOnANewTabSelectsAndReportsItOnlyOnce) {
  auto* bar = Bar(false);
  std::vector<int> reported;
  bar->SetOnClick([&](int id) { reported.push_back(id); });
  // The first click goes through the button's own event, the second straight to the bar. Tab 2 is
  // already current by then, so the list keeps a single 2.
  Button(2)->onClick.Invoke();
  bar->TabClick(2);
  EXPECT_EQ(reported, std::vector<int>{2});
  EXPECT_EQ(bar->CurrentTab(), 2);
  bar->SelectTab(1);  // selecting does not report
  EXPECT_EQ(reported, std::vector<int>{2});
  // Tab 1 is current after SelectTab(1), so without Close the next click on it would be dropped as
  // a repeat.
  bar->Close();
  bar->TabClick(1);  // after Close the same id goes through again
  EXPECT_EQ(reported, (std::vector<int>{2, 1}));
}

TEST_F(TabsTest, LooksOfSelectedUnselectedAndLockedButtons) {
  struct Case {
    bool reverse;
    bool lockTab3;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (auto& c : cases) {
    // Tells the cases apart in a failure message: 0 is the plain bar, 10 the reversed one and 1
    // the one with tab 3 locked.
    SCOPED_TRACE(c.reverse * 10 + c.lockTab3);
    // The bar of the case before has to go at once, or the path lookups could find its buttons
    // instead of the new ones.
    engine::GameObject::DestroyImmediate(engine::FindByPath("Bar"));
    auto* bar = Bar(c.reverse);
    if (c.lockTab3) bar->SetTabsLock({3}, true);
    bar->SelectTab(1);
    for (int id = 0; id < 4; ++id) {
      SCOPED_TRACE(id);
      const bool selected = id == 1, locked = c.lockTab3 && id == 3;
      // Without isReverse the selected and locked buttons are highlighted; with it the unselected.
      const bool highlighted = c.reverse ? (!selected && !locked) : (selected || locked);
      // With tab 3 locked, titles 1 and 3 are white and 0 and 2 dark. With isReverse and no lock,
      // 0, 2 and 3 are white and only the selected 1 is dark.
      EXPECT_EQ(TitleColor(id), highlighted ? kDef : kPressed);
      EXPECT_EQ(On("Bar/Tab" + std::to_string(id) + "/Shine"), highlighted);
      EXPECT_EQ(Button(id)->Interactable(), !locked);
    }
  }
}

TEST_F(TabsTest, LocksBadgesAndVisibilityByIdList) {
  auto* bar = Bar(false);
  bar->SetTabsLock({2}, true);
  std::vector<bool> locks;
  for (auto* b : bar->Buttons()) locks.push_back(b->IsLock());
  EXPECT_EQ(locks, (std::vector<bool>{false, false, true, false}));
  // The call sets every button, not just the listed ones: those in the list get the flag and the
  // rest its opposite. Unlocking {2} therefore locks 0, 1 and 3.
  bar->SetTabsLock({2}, false);
  locks.clear();
  for (auto* b : bar->Buttons()) locks.push_back(b->IsLock());
  EXPECT_EQ(locks, (std::vector<bool>{true, true, false, true}));

  // Each pair is a tab id and a count. Only a count above zero shows the badge, so 3 does while 0
  // and -1 do not.
  bar->SetAlertStatus({{0, 3}, {1, 0}, {2, -1}});
  EXPECT_TRUE(On("Bar/Tab0/Badge"));
  EXPECT_FALSE(On("Bar/Tab1/Badge"));
  EXPECT_FALSE(On("Bar/Tab2/Badge"));
  bar->SetTabsEnabled({1, 3}, false);
  EXPECT_TRUE(On("Bar/Tab0"));
  EXPECT_FALSE(On("Bar/Tab1"));
  EXPECT_FALSE(On("Bar/Tab3"));
  bar->SetInteractableStatus(false);
  EXPECT_FALSE(Button(0)->Interactable());
}

// Joins a tab controller to a page host through a callback, as a view would, and records each tab
// that gets through. The pointers are null until Build runs, so every test calls it first.
class SwitcherTest : public TabsTest {
 protected:
  // A view with five tab buttons, a back button and a page host holding three pages.
  void Build() {
    Json buttons = Json::array();
    // These names are the paths that the controller's fields refer to below. The "Top" button
    // stands for Tab::TopUsers.
    for (const char* n : {"Leaderboard", "Reward", "Result", "Achievements", "Top", "Back"})
      buttons.push_back({{"name", n},
                         {"components", Json::array({{{"type", "RectTransform"}},
                                                     {{"type", "Image"}, {"color", {0.5, 0.5, 0.5, 1}}},
                                                     {{"type", "Button"}}})}});
    // Only three of the five tabs have a page. Result and TopUsers have none, which lets a test
    // select a tab that no page answers.
    Json pages = Json::array();
    for (const char* t : {"Leaderboard", "Reward", "Achievements"})
      pages.push_back(
          {{"name", std::string(t) + "Page"},
           {"active", false},
           {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Menu::PlainTab"}, {"tab", t}}})}});
    // The "." makes the host's own object the one that is shown and hidden, so closing it turns
    // off "Switcher/Content" itself.
    buttons.push_back({{"name", "Content"},
                       {"components", Json::array({{{"type", "RectTransform"}},
                                                   {{"type", "Menu::TabsContent"}, {"contentGO", "."}}})},
                       {"children", pages}});
    Json tree = {{"name", "Switcher"},
                 {"components", Json::array({{{"type", "RectTransform"}},
                                             {{"type", "Menu::TabsController"},
                                              {"leaderboardBtn", "Leaderboard"},
                                              {"rewardBtn", "Reward"},
                                              {"resultBtn", "Result"},
                                              {"achievementsBtn", "Achievements"},
                                              {"topBtn", "Top"},
                                              {"backBtn", "Back"},
                                              {"selectedColor", {0, 1, 0, 1}}}})},
                 {"children", buttons}};
    // The controller and the page host are both given this view, so locking it in a test reaches
    // the controller's clicks.
    view = AddView({Menu::ViewType::Achievement});
    MakeManager();
    auto* g = engine::Templates::Build(tree);
    runtime->RunFrames(1);
    controller = g->GetComponent<Menu::TabsController>();
    content = engine::FindByPath("Switcher/Content")->GetComponent<Menu::TabsContent>();
    // The host is initialised before the controller receives a callback that forwards to it.
    content->OnInit(view);
    controller->OnInit(
        [this](Tab t) {
          // Recorded before the page changes, so the list tells whether a click reached the
          // callback at all.
          calls.push_back(t);
          content->OnSelectTab(t);
        },
        view);
  }
  // Returns every open page, not just the current one, so a page left open beside the new one
  // would fail the comparison.
  std::vector<Tab> OpenPages() {
    std::vector<Tab> out;
    for (auto* p : content->Pages())
      if (p->IsOpened()) out.push_back(p->GetTab());
    return out;
  }
  BaseView* view = nullptr;
  Menu::TabsController* controller = nullptr;
  Menu::TabsContent* content = nullptr;
  std::vector<Tab> calls;
};

TEST_F(SwitcherTest, ButtonsAreRecolouredWithinTheirGroupOnly) {
  Build();
  const Tab all[] = {Tab::Leaderboard, Tab::Reward, Tab::Result, Tab::Achievements, Tab::TopUsers};
  // The cases share one controller and run in order, each starting from the colours the last one
  // left. Leaderboard, Reward and Result form one group, Achievements and TopUsers the other. In
  // the third case TopUsers turns green and Achievements grey, while Reward stays green from the
  // second.
  struct Case {
    Tab tab;
    std::vector<Tab> selected, init;  // the others keep the colour they had
  } cases[] = {
      {Tab::Achievements, {Tab::Achievements}, {Tab::TopUsers}},
      {Tab::Reward, {Tab::Reward}, {Tab::Leaderboard, Tab::Result}},
      {Tab::TopUsers, {Tab::TopUsers}, {Tab::Achievements}},
      {Tab::none, {}, {Tab::Leaderboard, Tab::Reward, Tab::Result}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tab));
    std::map<Tab, engine::Color> before;
    // The colours are copied by value before the click, since a button outside the group is
    // compared with what it showed then.
    for (Tab t : all) before[t] = *controller->ButtonColor(t);
    controller->ClickTab(c.tab);
    for (Tab t : all) {
      SCOPED_TRACE(static_cast<int>(t));
      const bool sel = std::find(c.selected.begin(), c.selected.end(), t) != c.selected.end();
      const bool init = std::find(c.init.begin(), c.init.end(), t) != c.init.end();
      EXPECT_EQ(*controller->ButtonColor(t), sel ? kSel : init ? kInit : before[t]);
    }
    // The back button shows while a tab is selected and hides for Tab::none.
    EXPECT_EQ(On("Switcher/Back"), c.tab != Tab::none);
  }
}

TEST_F(SwitcherTest, ThePageHostOpensExactlyTheSelectedPage) {
  Build();
  controller->ClickTab(Tab::Reward);
  EXPECT_EQ(OpenPages(), std::vector<Tab>{Tab::Reward});
  EXPECT_EQ(content->CurrentTab()->GetTab(), Tab::Reward);
  controller->ClickTab(Tab::Achievements);
  EXPECT_EQ(OpenPages(), std::vector<Tab>{Tab::Achievements});
  controller->ClickTab(Tab::Result);  // no page reports it: every page closes
  EXPECT_TRUE(OpenPages().empty());
  // Having no page open does not hide the host; ClickClose does that.
  EXPECT_TRUE(On("Switcher/Content"));
  controller->ClickClose();
  EXPECT_TRUE(OpenPages().empty());
  EXPECT_FALSE(On("Switcher/Content"));
}

TEST_F(SwitcherTest, AClickWhileTheViewIsLockedChangesNothing) {
  Build();
  // One tab is opened before the lock, so the checks can tell an ignored click from a cleared
  // selection.
  controller->ClickTab(Tab::Leaderboard);
  view->LockButtons();
  controller->ClickTab(Tab::Reward);
  controller->ClickClose();
  EXPECT_EQ(controller->CurrentTab(), Tab::Leaderboard);
  // The locked clicks are stopped before the callback, so neither Reward nor a close is recorded
  // and the Leaderboard page stays open.
  EXPECT_EQ(calls, std::vector<Tab>{Tab::Leaderboard});
  EXPECT_EQ(OpenPages(), std::vector<Tab>{Tab::Leaderboard});
}

}  // namespace
