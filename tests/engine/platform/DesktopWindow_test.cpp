// The desktop window's size and full-screen state survive in the device store; values that
// cannot be a window fall back to the default.
#include "engine/platform/DesktopWindow.h"

#include <gtest/gtest.h>

#include "engine/io/Prefs.h"

using engine::DesktopWindowState;
using engine::Prefs;

namespace {
struct DesktopWindowTest : testing::Test {
  void SetUp() override { Prefs::Close(); }
  void TearDown() override { Prefs::Close(); }
};
}  // namespace

TEST_F(DesktopWindowTest, KeptForTheNextRun) {
  // A first run: the defaults.
  DesktopWindowState first = engine::LoadDesktopWindowState();
  EXPECT_EQ(first.width, 1280);
  EXPECT_EQ(first.height, 720);
  EXPECT_FALSE(first.fullScreen);
  engine::SaveDesktopWindowState({1600, 900, true});
  DesktopWindowState next = engine::LoadDesktopWindowState();
  EXPECT_EQ(next.width, 1600);
  EXPECT_EQ(next.height, 900);
  EXPECT_TRUE(next.fullScreen);
}

TEST_F(DesktopWindowTest, UnusableSizesKeepTheDefault) {
  struct Case {
    int width, height;
    bool kept;
  } cases[] = {{320, 240, true}, {16384, 16384, true}, {319, 600, false},
               {800, 0, false},  {-1280, 720, false},  {100000, 720, false}};
  for (const auto& c : cases) {
    Prefs::SetInt("DesktopWindowWidth", c.width);
    Prefs::SetInt("DesktopWindowHeight", c.height);
    DesktopWindowState s = engine::LoadDesktopWindowState({1024, 600, false});
    EXPECT_EQ(s.width, c.kept ? c.width : 1024) << c.width << "x" << c.height;
    EXPECT_EQ(s.height, c.kept ? c.height : 600) << c.width << "x" << c.height;
  }
  // A value of another kind is not a number of pixels either.
  Prefs::SetString("DesktopWindowWidth", "wide");
  EXPECT_EQ(engine::LoadDesktopWindowState({1024, 600, false}).width, 1024);
}
