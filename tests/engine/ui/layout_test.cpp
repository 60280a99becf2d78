// Rectangles from anchors and pivots, canvas scaling, and the layout groups.
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/ui/UiSystem.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {
// Checks the rectangles that the UI layout produces, in pixels with the origin at the lower left.
// Tests build a tree of rectangles under a canvas, set the screen size, run frames so that the
// layout is worked out, and compare the results with sums done by hand. This helper compares the
// four numbers within a hundredth of a pixel and names the case on failure.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}
}  // namespace

TEST(RectLayout, AnchorsAndPivotsAtTwoScreenSizes) {
  Runtime rt;
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  Transform* root = &canvas->GetTransform();
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect at800x600, at1600x900;
  };
  // The size is the parent's size times the anchor span plus sizeDelta, and the pivot sits at
  // position from the anchor point. For the right edge at 800x600, x is 800 - 50 - 0.25 * 40 = 740
  // and y is 300 - 0.75 * 40 = 270. For the stretched case the width is 800 - 20 = 780, centred,
  // which leaves 10 on each side.
  const Case cases[] = {
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}, {10, 20, 100, 50}},
      {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {690, 540, 100, 50}, {1490, 840, 100, 50}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -20},
       {10, 10, 780, 580},
       {10, 10, 1580, 880}},
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {300, 250, 200, 100},
       {700, 400, 200, 100}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 520, 800, 80}, {0, 820, 1600, 80}},
      {"right edge, pivot off-centre",
       {1, 0.5f},
       {1, 0.5f},
       {0.25f, 0.75f},
       {-50, 0},
       {40, 40},
       {740, 270, 40, 40},
       {1540, 420, 40, 40}},
  };
  std::vector<RectTransform*> rects;
  for (auto& c : cases) {
    RectTransform* r = uitest::MakeRect(root, c.name, c.anchorMin, c.position, c.sizeDelta, c.pivot);
    // The helper is given only one anchor, so the stretched cases get their far anchor here.
    r->SetAnchorMax(c.anchorMax);
    rects.push_back(r);
  }
  Screen::SetSize(800, 600);
  rt.RunFrames(1);
  for (size_t i = 0; i < rects.size(); ++i) ExpectRect(rects[i]->ScreenRect(), cases[i].at800x600, cases[i].name);
  // The same rectangles are laid out again, which shows that they follow a change of screen size
  // and not just the size they first saw.
  Screen::SetSize(1600, 900);
  rt.RunFrames(1);
  for (size_t i = 0; i < rects.size(); ++i) ExpectRect(rects[i]->ScreenRect(), cases[i].at1600x900, cases[i].name);
}

TEST(RectLayout, NestedRectanglesFollowTheirParentAndTransformMoves) {
  Runtime rt;
  Screen::SetSize(800, 600);
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  RectTransform* panel = uitest::MakeRect(&canvas->GetTransform(), "Panel", {0, 0}, {100, 100}, {200, 200}, {0, 0});
  RectTransform* child = uitest::MakeRect(&panel->GetTransform(), "Child", {1, 1}, {0, 0}, {20, 20}, {1, 1});
  rt.RunFrames(1);
  // The panel spans 100 to 300 on both axes, and the child's upper-right pivot is pinned to that
  // corner, so it starts at 300 - 20 = 280.
  ExpectRect(child->ScreenRect(), {280, 280, 20, 20}, "child in the panel's upper-right corner");
  // A scaled parent scales the child; a move through the Transform moves the anchored position.
  panel->GetTransform().SetLocalScale({2, 2});
  rt.RunFrames(1);
  // The panel scales about its lower-left pivot and now spans 100 to 500. The child doubles to 40
  // pixels, so it starts at 500 - 40 = 460.
  ExpectRect(child->ScreenRect(), {460, 460, 40, 40}, "scaled");
  Vector3 lp = panel->GetTransform().LocalPosition();
  // Only x changes; y and z are written back as read, so the anchored position must go from 100 to
  // 150 and the scaled size stays 400.
  panel->GetTransform().SetLocalPosition({lp.x + 50, lp.y, lp.z});
  rt.RunFrames(1);
  EXPECT_NEAR(panel->AnchoredPosition().x, 150, 0.01f);
  ExpectRect(panel->ScreenRect(), {150, 100, 400, 400}, "moved through the Transform");
}

TEST(RectLayout, CanvasScalerFollowsTheScreen) {
  Runtime rt;
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  scaler->SetMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({800, 600});
  // A match of 0 takes the width alone: 1600 / 800 = 2. The height alone would give 900 / 600 =
  // 1.5, so the expected 2 tells the two apart.
  scaler->SetMatchWidthOrHeight(0);
  RectTransform* r = uitest::MakeRect(&canvas->GetTransform(), "Box", {0, 0}, {10, 20}, {100, 50}, {0, 0});
  Screen::SetSize(1600, 900);
  rt.RunFrames(1);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.f);
  ExpectRect(r->ScreenRect(), {20, 40, 200, 100}, "twice the reference width");
}

TEST(LayoutGroups, VerticalHorizontalGridAndFitter) {
  Runtime rt;
  Screen::SetSize(800, 600);
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  // A vertical list whose height follows its rows.
  RectTransform* list = uitest::MakeRect(&canvas->GetTransform(), "List", {0, 1}, {0, 0}, {300, 10}, {0, 1});
  auto* v = list->GetGameObject()->AddComponent<VerticalLayoutGroup>();
  v->padding = {5, 5, 10, 10};
  v->spacing = 4;
  v->childForceExpandHeight = false;
  auto* fit = list->GetGameObject()->AddComponent<ContentSizeFitter>();
  // The fitter replaces the height of 10 given above with the rows' heights plus spacing and
  // padding.
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> rows;
  for (float h : {30.f, 50.f, 20.f}) {
    RectTransform* row = uitest::MakeRect(&list->GetTransform(), "Row", {0.5f, 0.5f}, {}, {10, 10});
    row->GetGameObject()->AddComponent<LayoutElement>()->preferredHeight = h;
    rows.push_back(row);
  }
  // A row of three that share the width.
  RectTransform* bar = uitest::MakeRect(&canvas->GetTransform(), "Bar", {0, 0}, {0, 0}, {310, 40}, {0, 0});
  auto* hz = bar->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
  hz->spacing = 5;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 3; ++i)
    cells.push_back(uitest::MakeRect(&bar->GetTransform(), "Cell", {0.5f, 0.5f}, {}, {10, 10}));
  // A grid of five 50x50 cells, three to a row.
  RectTransform* grid = uitest::MakeRect(&canvas->GetTransform(), "Grid", {1, 0}, {0, 0}, {170, 110}, {1, 0});
  auto* gl = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
  gl->cellSize = {50, 50};
  gl->spacing = {10, 10};
  gl->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  gl->constraintCount = 3;
  std::vector<RectTransform*> tiles;
  for (int i = 0; i < 5; ++i)
    tiles.push_back(uitest::MakeRect(&grid->GetTransform(), "Tile", {0.5f, 0.5f}, {}, {1, 1}));
  rt.RunFrames(2);

  EXPECT_NEAR(list->Rect().height, 10 + 30 + 4 + 50 + 4 + 20 + 10, 0.01f);
  // The list hangs from the screen's top edge at y 600, and y points up, so the row tops run
  // downwards: 590, then 590 - 34 = 556, then 556 - 54 = 502.
  float top = 600 - 10;
  for (size_t i = 0; i < rows.size(); ++i) {
    Rect r = rows[i]->ScreenRect();
    EXPECT_NEAR(r.YMax(), top, 0.01f) << "row " << i;
    EXPECT_NEAR(r.x, 5, 0.01f);
    // The list is 300 wide and loses 5 pixels of padding on each side.
    EXPECT_NEAR(r.width, 290, 0.01f);
    top -= r.height + 4;
  }
  for (int i = 0; i < 3; ++i) {
    Rect r = cells[i]->ScreenRect();
    EXPECT_NEAR(r.width, 100, 0.01f) << "cell " << i;
    EXPECT_NEAR(r.x, i * 105.f, 0.01f);
    EXPECT_NEAR(r.height, 40, 0.01f);
  }
  Rect g = grid->ScreenRect();
  // Index 4 is one cell and one gap, 50 + 10 = 60 pixels, in from the grid's left and down from
  // its top.
  Rect t4 = tiles[4]->ScreenRect();  // second row, second column
  EXPECT_NEAR(t4.x, g.x + 60, 0.01f);
  EXPECT_NEAR(t4.YMax(), g.YMax() - 60, 0.01f);
  EXPECT_NEAR(t4.width, 50, 0.01f);
  // Switching a child off takes it out of the layout.
  rows[1]->GetGameObject()->SetActive(false);
  rt.RunFrames(2);
  // The hidden row takes its height of 50 and one gap of 4 with it, so the list goes from 128 to
  // 74.
  EXPECT_NEAR(list->Rect().height, 10 + 30 + 4 + 20 + 10, 0.01f);
}
