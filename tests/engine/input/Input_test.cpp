/*
 * Feeds raw key, mouse and touch events between frames and checks what the polled state shows
 * after each frame. Events wait until RunFrames takes them in, so each check follows a frame. Down
 * and up edges last for one frame, and pointers pass through phases in which a quick press and
 * release is spread over two frames.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

TEST(Input, KeyPressedAndReleasedWithinOneFrameGivesBothEdges) {
  Runtime rt;
  Input::Press(KeyCode::Escape);
  Input::Release(KeyCode::Escape);
  rt.RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  // Both edges show in the same frame, yet the held state follows the last event, which was the
  // release.
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  rt.RunFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

  Input::Press(KeyCode::D);
  rt.RunFrames(1);
  Input::Press(KeyCode::D);  // a repeat is not a new press
  rt.RunFrames(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::D));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
}

TEST(Input, MouseClickWithinOneFrameIsSeenAsDownThenUp) {
  Runtime rt;
  Input::MouseMove({10, 20});
  Input::MouseButton(0, true);
  Input::MouseButton(0, false);
  rt.RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Unlike a key, a mouse button holds its release back to the next frame, so that the pointer
  // shows Began before Ended.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::Pointers().size(), 1u);
  EXPECT_EQ(Input::Pointers()[0].phase, TouchPhase::Began);
  EXPECT_EQ(Input::Pointers()[0].position, (Vector2{10, 20}));
  rt.RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::Pointers()[0].phase, TouchPhase::Ended);
  // An ended pointer is listed for one frame and then dropped.
  rt.RunFrames(1);
  EXPECT_TRUE(Input::Pointers().empty());
}

TEST(Input, SeveralTouchesKeepTheirOwnPhases) {
  Runtime rt;
  Input::PointerDown(1, {100, 100});
  Input::PointerDown(2, {500, 100});
  // Ignored as a whole: finger 2 keeps its first position, (500, 100).
  Input::PointerDown(2, {501, 101});  // a finger cannot go down twice
  rt.RunFrames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{500, 100}));

  Input::PointerMove(1, {110, 90});
  rt.RunFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the new position minus that of the last frame: (110, 90) - (100, 100).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, -10}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

  // A tap of a third finger within one frame still shows its beginning, then its end.
  Input::PointerUp(2, {500, 100});
  Input::PointerDown(3, {300, 300});
  Input::PointerUp(3, {300, 300});
  rt.RunFrames(1);
  ASSERT_EQ(Input::TouchCount(), 3);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);
  rt.RunFrames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  // Finger 2 ended in the last frame and is gone, so finger 3 moves up from index 2 to 1. Follow a
  // touch by fingerId, not by index.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(7).fingerId, 0) << "out of range gives an empty touch";
  EXPECT_TRUE(Input::Pointers().size() == 2) << "touches hide the mouse pointer";
}
