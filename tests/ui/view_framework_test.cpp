// Views: the back chain, canvas stacking, fades, the button lock and the panel click path.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "support/menu/MenuFixture.h"
#include "ui/PlaceholderView.h"
#include "ui/TopPanel.h"
#include "ui/UIOpenCloseAnimator.h"

namespace {

using Menu::ViewType;
using menutest::TagInfo;
using menutest::ViewSpec;

// Adds nothing to the fixture but the suite name. GoogleTest builds a new fixture object for each
// test, so views and manager state do not carry over. Every test adds its views first, then calls
// MakeManager, and only then uses ui.
class ViewFrameworkTest : public menutest::MenuFixture {};

// Gives -1 both for a null info and for one of another type, because dynamic_cast yields null in
// either case. A lost info therefore fails the comparison instead of crashing the test.
int Tag(const OpenInfoPtr& p) {
  auto* t = dynamic_cast<TagInfo*>(p.get());
  return t ? t->value : -1;
}

TEST_F(ViewFrameworkTest, ClosingWithPreviousReopensTheParentWithItsInfoAndItsOwnLink) {
  auto* lobby = AddView({ViewType::Lobby});
  auto* garage = AddView({ViewType::Garage});
  auto* shop = AddView({ViewType::Shop});
  MakeManager();

  ui->OpenWindow(ViewType::Lobby, std::make_shared<TagInfo>(1), nullptr);
  // Taken while the lobby is open and kept past its close, so the garage can be opened on top of
  // it and the last check can tell this link from a new one.
  ParentViewPtr lobbyLink = lobby->GetParentView();
  ui->CloseWindow(ViewType::Lobby, false);
  ui->OpenWindow(ViewType::Garage, std::make_shared<TagInfo>(2), lobbyLink);
  ui->CloseWindow(ViewType::Garage, false);
  // The garage is already closed here, yet its link must still carry info 2 and the lobby link
  // beneath it, since going back from the shop rebuilds the garage from them.
  ui->OpenWindow(ViewType::Shop, nullptr, garage->GetParentView());

  // Shop -> back -> garage with its info and the lobby link under it -> back -> lobby as a root.
  ui->CloseWindow(ViewType::Shop, true);
  EXPECT_FALSE(shop->IsOpened());
  ASSERT_TRUE(garage->IsOpened());
  EXPECT_EQ(Tag(garage->GetParamAvailable()), 2);
  // Asserted, not just expected, because the next line dereferences it.
  ASSERT_NE(garage->GetParentView()->previous, nullptr);
  EXPECT_EQ(garage->GetParentView()->previous->viewType, ViewType::Lobby);
  EXPECT_EQ(ui->OpenedView(), garage);

  ui->CloseWindow(ViewType::Garage, true);
  ASSERT_TRUE(lobby->IsOpened());
  EXPECT_EQ(Tag(lobby->GetParamAvailable()), 1);
  EXPECT_EQ(lobby->GetParentView()->previous, nullptr);
  EXPECT_NE(lobby->GetParentView(), lobbyLink);  // a fresh root link
  EXPECT_TRUE(lobby->GetGameObject()->ActiveSelf());
}

TEST_F(ViewFrameworkTest, CloseRulesTable) {
  struct Case {
    const char* name;
    bool previous;
    bool closeTwice;
    int expectLobbyOpen;
    int expectCloseEvents;
  } cases[] = {
      {"without previous nothing reopens", false, false, 0, 1},
      {"with previous the parent reopens", true, false, 1, 1},
      {"a closed view closed again raises the event again", true, true, 1, 2},
  };
  auto* lobby = AddView({ViewType::Lobby});
  auto* garage = AddView({ViewType::Garage});
  MakeManager();
  int closes = 0;
  // Counts garage closes only, so closing the lobby during a case's setup does not disturb the
  // totals. It captures closes by reference, which lets each case reset the count.
  engine::Action<ViewType> counter([&](ViewType t) {
    if (t == ViewType::Garage) ++closes;
  });
  // Subscribed once, outside the loop; adding it per case would count one close several times.
  ui->actionViewClose += counter;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left open, such as a reopened lobby. The counter is reset
    // after this, so closes raised by the cleanup are not counted.
    ui->CloseAllWindows();
    closes = 0;
    ui->OpenWindow(ViewType::Lobby);
    ParentViewPtr link = lobby->GetParentView();
    ui->CloseWindow(ViewType::Lobby, false);
    ui->OpenWindow(ViewType::Garage, nullptr, link);
    ui->CloseWindow(ViewType::Garage, c.previous);
    // The first garage close reopened the lobby and counted 1. Closing the lobby in between means
    // that finding it open afterwards proves the second garage close reopened it again, with the
    // count at 2.
    if (c.closeTwice) {
      ui->CloseWindow(ViewType::Lobby, false);
      ui->CloseWindow(ViewType::Garage, c.previous);
    }
    EXPECT_EQ(lobby->IsOpened() ? 1 : 0, c.expectLobbyOpen);
    EXPECT_FALSE(garage->IsOpened());
    EXPECT_EQ(closes, c.expectCloseEvents);
  }
}

TEST_F(ViewFrameworkTest, NeverOpenedViewClosedWithPreviousReopensNothing) {
  auto* lobby = AddView({ViewType::Lobby});
  AddView({ViewType::Garage});
  MakeManager();
  ui->CloseWindow(ViewType::Garage, true);
  EXPECT_FALSE(lobby->IsOpened());
  EXPECT_EQ(ui->OpenedView(), nullptr);
}

TEST_F(ViewFrameworkTest, CanvasesTakeConsecutiveOrdersFromTheCounter) {
  auto* three = AddView({.type = ViewType::Garage, .canvases = 3});
  auto* none = AddView({.type = ViewType::Shop, .canvases = 0});
  MakeManager();
  // Moves the counter to 10 before anything opens: three canvases then take 10, 11 and 12, and the
  // counter stops at 13, the next free order.
  ui->AddToMaxOrder(10);
  ui->OpenWindow(ViewType::Garage);
  EXPECT_EQ(Orders(three), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(ui->GetMaxOrder(), 13);
  // A view without canvases still opens and takes no orders.
  ui->OpenWindow(ViewType::Shop);
  EXPECT_TRUE(none->IsOpened());
  EXPECT_EQ(ui->GetMaxOrder(), 13);
  three->AssigneL(true);
  EXPECT_EQ(Layers(three), (std::vector<std::string>(3, "UI")));
  three->AssigneL(false);
  EXPECT_EQ(Layers(three), (std::vector<std::string>(3, "UIDown")));
}

TEST_F(ViewFrameworkTest, BackAvailabilityFollowsTheLeftPanelsItemNames) {
  auto* withBack = AddView({.type = ViewType::Garage, .backItem = true});
  // Has a panel item, but not the back one, so the answer must depend on which item it is and not
  // on there being any.
  auto* otherItem = AddView({.type = ViewType::Shop, .backItem = false, .otherItem = true});
  auto* noPanel = AddView({.type = ViewType::Lobby, .backItem = false});
  MakeManager();
  EXPECT_TRUE(withBack->IsBackAvailable());  // present, even while hidden
  EXPECT_FALSE(otherItem->IsBackAvailable());
  EXPECT_FALSE(noPanel->IsBackAvailable());
}

TEST_F(ViewFrameworkTest, PanelsOpenAndCloseWithTheViewAndClicksRespectTheLock) {
  auto* lobby = AddView({ViewType::Lobby, 1, false, false});
  auto* garage = AddView({ViewType::Garage});
  MakeManager();
  ui->OpenWindow(ViewType::Lobby);
  ui->CloseWindow(ViewType::Lobby, false);
  // The back item can only return to the lobby through this link, which is what the later check on
  // the lobby relies on.
  ui->OpenWindow(ViewType::Garage, nullptr, lobby->GetParentView());
  auto* item = garage->TopLeftPanel()->GetPanel(Menu::TopPanel::PanelItemType::Back);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsOpened());
  EXPECT_TRUE(item->GetGameObject()->ActiveSelf());

  garage->LockButtons();
  item->Click();
  EXPECT_TRUE(garage->IsOpened()) << "a locked view ignores its panel items";

  garage->UnlockButtons();
  item->Click();
  item->Click();  // a double tap: the back item locked the view before it closed it
  EXPECT_FALSE(garage->IsOpened());
  EXPECT_FALSE(item->IsOpened());
  EXPECT_TRUE(lobby->IsOpened());
  EXPECT_TRUE(garage->IsViewLock());

  // Opening always clears the lock, even when the view was locked when it closed.
  ui->OpenWindow(ViewType::Garage, nullptr, lobby->GetParentView());
  EXPECT_FALSE(garage->IsViewLock());
}

TEST_F(ViewFrameworkTest, FadeOpensFromLowAlphaAndCloseHidesAtTheEnd) {
  auto* view = AddView({.type = ViewType::Garage, .fader = true});
  MakeManager();
  auto* group = view->GetGameObject()->GetComponent<engine::CanvasGroup>();
  ui->OpenWindow(ViewType::Garage);
  EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
  EXPECT_LT(group->Alpha(), 0.5f);
  EXPECT_TRUE(group->BlocksRaycasts());
  // At 1/60 s a frame this is half a second, enough for the fade to finish.
  Frames(30);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.f);

  ui->CloseWindow(ViewType::Garage, false);
  EXPECT_FALSE(group->BlocksRaycasts()) << "touches pass through a closing view at once";
  EXPECT_TRUE(view->GetGameObject()->ActiveSelf()) << "still fading";
  Frames(30);
  EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
}

// Counts the animator's open callbacks.
class CountingView : public Menu::PlaceholderView {
 public:
  // Replaces the base callback without calling it, so this view only counts.
  void OpenAnimationCallback() override { ++opened; }
  int opened = 0;
};

TEST_F(ViewFrameworkTest, CloseDuringOpenFadeStartsFromFullAlphaAndStillHides) {
  // Must come before AddView, which asks for the component by this name. The static_cast below is
  // unchecked, so the name and the class have to match.
  engine::Templates::RegisterComponent<CountingView>("CountingView");
  auto* view =
      static_cast<CountingView*>(AddView({.type = ViewType::Garage, .fader = true, .component = "CountingView"}));
  MakeManager();
  auto* group = view->GetGameObject()->GetComponent<engine::CanvasGroup>();
  ui->OpenWindow(ViewType::Garage);
  Frames(2);
  float during = group->Alpha();
  // Makes sure the fade was still low when interrupted; otherwise the later comparison with this
  // alpha would not show a jump up to full.
  ASSERT_LT(during, 0.5f);
  ui->CloseWindow(ViewType::Garage, false);
  // The close fade starts from full alpha (its first step has already run one frame of it).
  EXPECT_FLOAT_EQ(group->Alpha(), ui->windowCloseAnimationCurve.Evaluate(1.f / 60.f));
  EXPECT_GT(group->Alpha(), during);
  Frames(30);
  EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
  EXPECT_EQ(view->opened, 0) << "an interrupted open fade never calls back";

  // Opening during the close fade leaves the view open.
  ui->OpenWindow(ViewType::Garage);
  Frames(2);
  ui->CloseWindow(ViewType::Garage, false);
  Frames(2);
  ui->OpenWindow(ViewType::Garage);
  // Long enough for the interrupted close fade to have ended too. Had it kept running, its end
  // would have deactivated the reopened view.
  Frames(30);
  EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(view->IsOpened());
  EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
}

TEST_F(ViewFrameworkTest, AnimatorWithoutGroupStillShowsAndHidesTheView) {
  auto* view = AddView({.type = ViewType::Garage, .fader = true, .group = false});
  MakeManager();
  ui->OpenWindow(ViewType::Garage);
  EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
  // No frames run before the next check: without a group there is nothing to fade, so the view
  // must hide within the call itself.
  ui->CloseWindow(ViewType::Garage, false);
  EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
}

}  // namespace
