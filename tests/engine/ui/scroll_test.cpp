// A scroll view follows a drag, glides after release and springs back inside its bounds.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/ui/ScrollRect.h"
#include "support/ui/UiFixture.h"

using namespace engine;

class ScrollView : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(800, 600);
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    // A 200x200 window on a 200x1000 column hanging from its top edge.
    Image* view = uitest::MakeImage(&canvas->GetTransform(), "View", {}, {200, 200}, Color::White());
    view->GetGameObject()->AddComponent<Mask>();
    scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    content = uitest::MakeRect(&view->GetTransform(), "Content", {0.5f, 1}, {0, 0}, {200, 1000}, {0.5f, 1});
    scroll->SetContent(content);
    button = uitest::MakeButton(&content->GetTransform(), "Item", {0, 450}, {200, 100}, &clicks);  // at the top
    rt.RunFrames(1);
  }
  Runtime rt;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ScrollView, FollowsTheDragThenGlidesAndStops) {
  std::vector<Vector2> begins, ends;
  scroll->onBeginDrag.Add([&](Vector2 p) { begins.push_back(p); });
  scroll->onEndDrag.Add([&](Vector2 p) { ends.push_back(p); });
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-3f) << "starts at the top";
  // Drag up by 100 px in steps of 20: the drag begins at the first step, so the content moves 80.
  Input::PointerDown(1, {400, 300});
  rt.RunFrames(1);
  for (int i = 1; i <= 5; ++i) {
    Input::PointerMove(1, {400, 300.f + 20.f * i});
    rt.RunFrames(1);
  }
  EXPECT_NEAR(content->AnchoredPosition().y, 80, 0.01f);
  EXPECT_TRUE(scroll->IsDragging());
  Input::PointerUp(1, {400, 400});
  rt.RunFrames(1);
  ASSERT_EQ(begins.size(), 1u);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(begins[0].y, 320, 0.01f);
  EXPECT_NEAR(ends[0].y, 400, 0.01f);
  EXPECT_EQ(clicks, 0) << "a drag that started on an item is no click";
  float released = content->AnchoredPosition().y;
  float speed = scroll->Velocity().y;
  EXPECT_GT(speed, 100);
  rt.RunFrames(10);
  EXPECT_GT(content->AnchoredPosition().y, released) << "it glides on";
  EXPECT_LT(scroll->Velocity().y, speed) << "and slows down";
  rt.RunFrames(600);
  EXPECT_FLOAT_EQ(scroll->Velocity().y, 0);
  float rest = content->AnchoredPosition().y;
  rt.RunFrames(10);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, rest);
  EXPECT_LE(rest, 800.01f);
  EXPECT_GT(scroll->VerticalNormalizedPosition(), 0);
  EXPECT_LT(scroll->VerticalNormalizedPosition(), 1);
}

TEST_F(ScrollView, SpringsBackPastTheEndAndTakesNormalizedPositions) {
  uitest::Drag(rt, {400, 300}, {400, 150}, 5);  // pulls the top edge down into the view
  EXPECT_LT(content->AnchoredPosition().y, -10);
  rt.RunFrames(120);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->AnchoredPosition().y, 800, 0.01f);
  rt.RunFrames(1);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  rt.RunFrames(1);
  EXPECT_NEAR(content->AnchoredPosition().y, 400, 0.01f);
}

TEST_F(ScrollView, ATapOnAnItemStillClicksAndAClampedViewStopsAtItsEnds) {
  uitest::Tap(rt, {400, 350});
  EXPECT_EQ(clicks, 1);
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  uitest::Drag(rt, {400, 300}, {400, 100}, 5);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
  // Masked out: the part of the column below the window takes no touches.
  uitest::Tap(rt, {400, 150});
  EXPECT_EQ(clicks, 1);
}
