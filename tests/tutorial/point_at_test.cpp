// A guide's pointer on a control of another window: the frame lies around the control and the
// arrow's tip on the middle of its edge, across canvases of different scales; a "*" step finds the
// row whose control is on screen; the pointer follows the control when it moves and shows nothing
// while no target is on screen, nor while one of its "while" objects is not.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "support/ui/UiFixture.h"
#include "tutorial/PointAt.h"

namespace {

using engine::Json;
using engine::Rect;
using engine::Vector2;
using Menu::Tutorial::PointAt;

class PointAtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1280, 720);
    engine::SortingLayers::SetNames({"Default", "UI"});
    // The screen: a list of two rows, each with a take button; only the second row's shows.
    auto* screen = uitest::MakeCanvas("Screen", "UI", 0);
    auto* list = uitest::MakeRect(&screen->GetTransform(), "List", {0.5f, 0.5f}, {0, 0}, {600, 400});
    for (int i = 0; i < 2; ++i) {
      auto* row = uitest::MakeRect(&list->GetTransform(), "Row" + std::to_string(i), {0.5f, 0.5f},
                                   {0, 100.f - 200.f * i}, {600, 120});
      auto* take = uitest::MakeButton(&row->GetTransform(), "Take", {200, 0}, {160, 60});
      take->GetGameObject()->SetActive(i == 1);
    }
    // The guide: its own canvas at half the scale, a frame and an arrow above the control.
    auto* guide = uitest::MakeCanvas("Guide", "UI", 90);
    auto* scaler = guide->GetGameObject()->AddComponent<engine::CanvasScaler>();
    scaler->SetMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(2);
    frame = Pointer(&guide->GetTransform(), "Frame", "frame", {10, 10});
    uitest::MakeImage(&frame->GetTransform(), "Edge", {}, {4, 4}, engine::Color::White());
    arrow = Pointer(&guide->GetTransform(), "Arrow", "above", {32, 32});
    arrow->GetGameObject()->AddComponent<engine::Image>();
    rt.RunFrames(3, 1.0 / 60);
  }
  PointAt* Pointer(engine::Transform* parent, const char* name, const char* side, Vector2 size) {
    auto* r = uitest::MakeRect(parent, name, {0.5f, 0.5f}, {0, 0}, size);
    auto* p = r->GetGameObject()->AddComponent<PointAt>();
    p->Configure(
        Json{{"targets", {"Screen/List/Gone/Take", "Screen/List/*/Take"}}, {"side", side}, {"margin", 3}, {"gap", 2}});
    return p;
  }
  static Rect ScreenOf(const engine::Component* c) {
    return c->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
  }
  engine::GameObject* Take(int row) {
    return engine::GameObject::Find("Screen")
        ->GetTransform()
        .Find("List/Row" + std::to_string(row) + "/Take")
        ->GetGameObject();
  }

  engine::Runtime rt;
  PointAt* frame = nullptr;
  PointAt* arrow = nullptr;
};

TEST_F(PointAtTest, TheFrameAndTheArrowStandOnTheShownRowsControlAndFollowIt) {
  for (int move = 0; move < 2; ++move) {
    SCOPED_TRACE(move ? "the control moved" : "as laid out");
    engine::GameObject* take = Take(1);
    ASSERT_EQ(frame->Target(), take);
    const Rect t = ScreenOf(take->GetComponent<engine::RectTransform>());
    const Rect f = ScreenOf(frame), a = ScreenOf(arrow);
    // The guide's canvas has two pixels a unit: a margin of 3 units is 6 pixels.
    EXPECT_NEAR(f.x, t.x - 6, 0.5);
    EXPECT_NEAR(f.y, t.y - 6, 0.5);
    EXPECT_NEAR(f.width, t.width + 12, 0.5);
    EXPECT_NEAR(f.height, t.height + 12, 0.5);
    EXPECT_NEAR(a.Center().x, t.Center().x, 0.5);
    EXPECT_NEAR(a.y, t.YMax() + 4, 0.5) << "the tip two units above the control's top edge";
    EXPECT_NEAR(a.height, 64, 0.5) << "the arrow keeps its size";
    EXPECT_TRUE(frame->IsShowing() && arrow->IsShowing());
    take->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-150, 20});
    rt.RunFrames(3, 1.0 / 60);
  }
}

TEST_F(PointAtTest, NothingShowsWhileNoTargetIsOnScreenAndTheFirstOneShownIsTaken) {
  Take(1)->SetActive(false);
  rt.RunFrames(2, 1.0 / 60);
  EXPECT_EQ(frame->Target(), nullptr);
  EXPECT_FALSE(frame->IsShowing());
  EXPECT_FALSE(frame->GetTransform().Find("Edge")->GetGameObject()->ActiveSelf()) << "its pictures go";
  EXPECT_FALSE(arrow->GetGameObject()->GetComponent<engine::Image>()->Enabled());
  EXPECT_TRUE(frame->GetGameObject()->ActiveSelf()) << "it keeps looking for its control";
  Take(0)->SetActive(true);  // the first row's control comes up
  rt.RunFrames(2, 1.0 / 60);
  EXPECT_EQ(frame->Target(), Take(0));
  EXPECT_TRUE(frame->GetTransform().Find("Edge")->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(arrow->GetGameObject()->GetComponent<engine::Image>()->Enabled());
  // A path that names no object finds nothing.
  EXPECT_EQ(engine::FindShown("Screen/List/*/Nothing"), nullptr);
  EXPECT_EQ(engine::FindShown("Nobody/*/Take"), nullptr);
}

TEST_F(PointAtTest, EveryWhilePathMustBeOnScreenTooAndOneTextIsOnePath) {
  // The first row's list item stands for a condition of its own: the pointer shows only while
  // each "while" object is on screen.
  auto* mark =
      uitest::MakeRect(&engine::GameObject::Find("Screen")->GetTransform(), "Mark", {0.5f, 0.5f}, {0, 0}, {10, 10});
  arrow->Configure(
      Json{{"targets", {"Screen/List/*/Take"}}, {"side", "above"}, {"while", {"Screen/Mark", "Screen/List/Row1"}}});
  rt.RunFrames(2, 1.0 / 60);
  EXPECT_EQ(arrow->Target(), Take(1)) << "both shown";
  mark->GetGameObject()->SetActive(false);
  rt.RunFrames(2, 1.0 / 60);
  EXPECT_EQ(arrow->Target(), nullptr) << "one of them hidden";
  EXPECT_FALSE(arrow->IsShowing());
  // A single path as a text: the same condition.
  arrow->whileShown.clear();
  arrow->Configure(Json{{"targets", {"Screen/List/*/Take"}}, {"side", "above"}, {"while", "Screen/Mark"}});
  EXPECT_EQ(arrow->whileShown, std::vector<std::string>{"Screen/Mark"});
  rt.RunFrames(2, 1.0 / 60);
  EXPECT_EQ(arrow->Target(), nullptr);
  mark->GetGameObject()->SetActive(true);
  rt.RunFrames(2, 1.0 / 60);
  EXPECT_EQ(arrow->Target(), Take(1));
  EXPECT_TRUE(arrow->IsShowing());
}

}  // namespace
