// Pointer routing: the top-most graphic by layer, order and siblings gets the touch; canvas
// groups block or pass it; several pointers at once.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/UiSystem.h"
#include "support/ui/UiFixture.h"

using namespace engine;

// Checks which control receives a pointer press and what it does with it. Each test builds
// canvases through the uitest helpers, feeds pointer input, lets the runtime run frames, and reads
// click counters or control values. The counters add up over a whole test, so each expectation
// depends on the taps before it. Positions given to the helpers are offsets from the canvas
// centre, while taps are in screen pixels with y pointing up.
class PointerRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(800, 600);
    SortingLayers::SetNames({"Default", "UIDown", "UI", "UIWaterfall"});
  }
  Runtime rt;
  // The middle of the 800x600 screen set in SetUp, where a control with offset {0, 0} lies.
  const Vector2 centre{400, 300};
};

TEST_F(PointerRouting, LaterSiblingOnTopGetsTheClickUntilReordered) {
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  int a = 0, b = 0;
  // A covers x 350 to 450 and B, shifted by 20, covers 370 to 470. The centre at 400 lies in both,
  // while 355 lies in A alone.
  Button* first = uitest::MakeButton(&canvas->GetTransform(), "A", {0, 0}, {100, 100}, &a);
  uitest::MakeButton(&canvas->GetTransform(), "B", {20, 0}, {100, 100}, &b);
  uitest::Tap(rt, centre);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  first->GetTransform().SetAsLastSibling();
  uitest::Tap(rt, centre);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  // Where only A lies, A gets it whatever the order.
  uitest::Tap(rt, {355, 300});
  EXPECT_EQ(a, 2);
}

// Both canvases start in the UI layer, so order 5 beats order 0 even though Lower was created
// later.
TEST_F(PointerRouting, SortingLayerAndOrderBeatHierarchy) {
  int low = 0, high = 0, top = 0;
  Canvas* upper = uitest::MakeCanvas("Upper", "UI", 5);
  uitest::MakeButton(&upper->GetTransform(), "High", {}, {100, 100}, &high);
  Canvas* lower = uitest::MakeCanvas("Lower", "UI", 0);
  uitest::MakeButton(&lower->GetTransform(), "Low", {}, {100, 100}, &low);
  uitest::Tap(rt, centre);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);
  // A later layer wins over any order; a nested canvas with override sorting takes its own.
  lower->SetSortingLayerName("UIWaterfall");
  uitest::Tap(rt, centre);
  EXPECT_EQ(low, 1);
  RectTransform* holder = uitest::MakeRect(&upper->GetTransform(), "Holder", {0.5f, 0.5f}, {}, {200, 200});
  auto* nested = holder->GetGameObject()->AddComponent<Canvas>();
  // Without the override the nested canvas would sort with Upper, which now lies below Lower. With
  // it, order 1 in UIWaterfall beats Lower's order 0 in the same layer.
  nested->SetOverrideSorting(true);
  nested->SetSortingLayerName("UIWaterfall");
  nested->SetSortingOrder(1);
  uitest::MakeButton(&holder->GetTransform(), "Top", {}, {50, 50}, &top);
  uitest::Tap(rt, centre);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(low, 1);
}

TEST_F(PointerRouting, CanvasGroupsBlockPassAndDisable) {
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  int clicks = 0;
  Button* button = uitest::MakeButton(&canvas->GetTransform(), "Button", {}, {100, 100}, &clicks);
  // A full-screen panel above it, as a view that is fading in.
  Image* panel = uitest::MakeImage(&canvas->GetTransform(), "Panel", {}, {800, 600}, {0, 0, 0, 0.5f});
  // The panel is the later sibling, so it lies over the button and takes the touch although it has
  // no click handler of its own.
  auto* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
  uitest::Tap(rt, centre);
  EXPECT_EQ(clicks, 0) << "the panel catches the touch";
  group->SetBlocksRaycasts(false);
  uitest::Tap(rt, centre);
  EXPECT_EQ(clicks, 1) << "touches pass through a group that does not block";
  panel->SetRaycastTarget(false);
  // Blocking is switched back on so that only the raycast target flag can explain the click that
  // follows.
  group->SetBlocksRaycasts(true);
  uitest::Tap(rt, centre);
  EXPECT_EQ(clicks, 2) << "a graphic that is no target lets touches through";
  // A group that is not interactable keeps the button from reacting, without letting it through.
  auto* own = button->GetGameObject()->AddComponent<CanvasGroup>();
  own->SetInteractable(false);
  uitest::Tap(rt, centre);
  EXPECT_EQ(clicks, 2);
  // The group is made interactable again first, so that the button's own flag is all that stops
  // the next tap.
  own->SetInteractable(true);
  button->SetInteractable(false);
  uitest::Tap(rt, centre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRouting, ClickNeedsReleaseOnTheSameControlAndPointersAreIndependent) {
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  int left = 0, right = 0;
  // Left covers x 150 to 250 and Right 550 to 650, so pointers at 200 and 600 land in their
  // middles.
  uitest::MakeButton(&canvas->GetTransform(), "Left", {-200, 0}, {100, 100}, &left);
  uitest::MakeButton(&canvas->GetTransform(), "Right", {200, 0}, {100, 100}, &right);
  // Pressed on Left, released on Right: nobody clicks.
  Input::PointerDown(1, {200, 300});
  rt.RunFrames(1);
  Input::PointerMove(1, {600, 300});
  Input::PointerUp(1, {600, 300});
  rt.RunFrames(2);
  EXPECT_EQ(left + right, 0);
  // Two fingers, down together, released one after the other.
  Input::PointerDown(1, {200, 300});
  Input::PointerDown(2, {600, 300});
  rt.RunFrames(1);
  Input::PointerUp(2, {600, 300});
  // Pointer 2 is released while pointer 1 is still held: Right must click at once and Left must
  // wait for its own release.
  rt.RunFrames(1);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  Input::PointerUp(1, {200, 300});
  rt.RunFrames(1);
  EXPECT_EQ(left, 1);
}

TEST_F(PointerRouting, TogglesInAGroupAndASliderFollowThePointer) {
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  GameObject* groupObj = GameObject::Create("Group", &canvas->GetTransform());
  auto* group = groupObj->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    // The toggles are centred at x 200, 400 and 600 and y 400, so the tap at {600, 400} hits the
    // third. They are children of the canvas, not of the group object; SetGroup alone ties them
    // together.
    Image* img = uitest::MakeImage(&canvas->GetTransform(), "T" + std::to_string(i), {-200.f + 200.f * i, 100},
                                   {80, 80}, Color::White());
    auto* t = img->GetGameObject()->AddComponent<Toggle>();
    t->SetGroup(group);
    toggles.push_back(t);
  }
  toggles[0]->SetIsOn(true);
  uitest::Tap(rt, {600, 400});
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());
  uitest::Tap(rt, {600, 400});
  EXPECT_TRUE(toggles[2]->IsOn()) << "a group that may not be empty keeps its last toggle on";

  Image* track = uitest::MakeImage(&canvas->GetTransform(), "Slider", {0, -100}, {400, 20}, Color::White());
  auto* slider = track->GetGameObject()->AddComponent<Slider>();
  slider->SetRange(0, 10);
  slider->SetWholeNumbers(true);
  float reported = -1;
  slider->onValueChanged.Add([&](float v) { reported = v; });
  // The track runs from x 200 to 600. Ending at 420 gives (420 - 200) / 400 = 0.55 of the range,
  // or 5.5, which whole numbers round to 6.
  uitest::Drag(rt, {300, 200}, {420, 200}, 4);
  EXPECT_FLOAT_EQ(slider->Value(), 6);
  EXPECT_FLOAT_EQ(reported, 6);
}
