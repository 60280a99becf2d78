// Which parts of a frame are drawn again, from the commands of the frame before and the new one.
#include <gtest/gtest.h>

#include "engine/render/FrameDamage.h"

using namespace engine;

namespace {

DrawnCommand Cmd(uint64_t hash, PixelRect r) { return {hash, r}; }

// A background and three widgets of a 200 x 100 screen.
std::vector<DrawnCommand> Frame() {
  return {Cmd(1, {0, 0, 200, 100}), Cmd(2, {10, 10, 20, 10}), Cmd(3, {100, 10, 30, 10}), Cmd(4, {10, 60, 20, 10})};
}

TEST(FrameDamage, OnlyWhatDiffersIsDrawnAgain) {
  struct Case {
    const char* what;
    std::vector<DrawnCommand> now;
    FrameDamage::Kind kind;
    std::vector<PixelRect> rects;
  };
  auto changed = [](size_t i, uint64_t hash, PixelRect r) {
    auto f = Frame();
    f[i] = Cmd(hash, r);
    return f;
  };
  // Inserting at 2 shifts the last two widgets along, yet only the new area is expected as damage,
  // so commands cannot be compared by index alone.
  auto inserted = [](size_t at, DrawnCommand c) {
    auto f = Frame();
    f.insert(f.begin() + static_cast<std::ptrdiff_t>(at), c);
    return f;
  };
  auto removed = [](size_t at) {
    auto f = Frame();
    f.erase(f.begin() + static_cast<std::ptrdiff_t>(at));
    return f;
  };
  // A command that differs damages both its old and its new area. The moved box covered x 10 to 30
  // and now covers 14 to 34, giving one area from 10, 24 wide. The last case keeps its old place
  // and clips the new one, 30 x 30 at (190, 90), to the 10 x 10 left on a 200 x 100 screen.
  const Case cases[] = {
      {"the same frame", Frame(), FrameDamage::Kind::None, {}},
      {"a label's text", changed(2, 33, {100, 10, 30, 10}), FrameDamage::Kind::Rects, {{100, 10, 30, 10}}},
      {"a box that moved", changed(1, 2, {14, 10, 20, 10}), FrameDamage::Kind::Rects, {{10, 10, 24, 10}}},
      {"two far apart",
       [&] {
         auto f = changed(1, 22, {10, 10, 20, 10});
         f[3] = Cmd(44, {10, 60, 20, 10});
         return f;
       }(),
       FrameDamage::Kind::Rects,
       {{10, 10, 20, 10}, {10, 60, 20, 10}}},
      {"a popup on top",
       [] {
         auto f = Frame();
         f.push_back(Cmd(9, {50, 30, 40, 20}));
         return f;
       }(),
       FrameDamage::Kind::Rects,
       {{50, 30, 40, 20}}},
      {"a widget inserted in the middle",
       inserted(2, Cmd(7, {60, 40, 10, 10})),
       FrameDamage::Kind::Rects,
       {{60, 40, 10, 10}}},
      {"a widget gone", removed(3), FrameDamage::Kind::Rects, {{10, 60, 20, 10}}},
      {"the background's colour", changed(0, 11, {0, 0, 200, 100}), FrameDamage::Kind::Full, {}},
      {"partly off the screen",
       changed(2, 33, {190, 90, 30, 30}),
       FrameDamage::Kind::Rects,
       {{100, 10, 30, 10}, {190, 90, 10, 10}}},
  };
  for (const auto& c : cases) {
    FrameDamage d = CompareFrames(Frame(), c.now, 200, 100);
    EXPECT_EQ(d.kind, c.kind) << c.what;
    EXPECT_EQ(d.rects, c.rects) << c.what;
  }
}

TEST(FrameDamage, ManyAreasMergeIntoFewAndCloseOnesIntoOne) {
  std::vector<DrawnCommand> before{Cmd(1, {0, 0, 1000, 1000})}, now = before;
  // Each box keeps its place but changes its hash. Neighbours lie 30 pixels apart on both axes, so
  // twenty separate areas have to be merged to respect the limit of 4 passed below.
  for (int i = 0; i < 20; ++i) {
    before.push_back(Cmd(100 + i, {i * 40, i * 40, 10, 10}));
    now.push_back(Cmd(200 + i, {i * 40, i * 40, 10, 10}));
  }
  FrameDamage d = CompareFrames(before, now, 1000, 1000, 4);
  ASSERT_EQ(d.kind, FrameDamage::Kind::Rects);
  EXPECT_LE(d.rects.size(), 4u);
  for (int i = 0; i < 20; ++i) {
    const PixelRect r{i * 40, i * 40, 10, 10};
    bool covered = false;
    // The intersection equals the box only if a single area holds all of it. How the areas are
    // merged is left open, but no changed box may be missed.
    for (auto& a : d.rects) covered |= Intersect(a, r) == r;
    EXPECT_TRUE(covered) << i;
  }
  // Touching areas become one.
  FrameDamage two = CompareFrames({Cmd(1, {0, 0, 10, 10}), Cmd(2, {10, 0, 10, 10})},
                                  {Cmd(3, {0, 0, 10, 10}), Cmd(4, {10, 0, 10, 10})}, 100, 100);
  // The boxes share the edge at x = 10 without overlapping, and still join into one area 20 wide.
  EXPECT_EQ(two.rects, (std::vector<PixelRect>{{0, 0, 20, 10}}));
}

}  // namespace
