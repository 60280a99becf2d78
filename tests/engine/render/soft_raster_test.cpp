// The software path's own pixel loops: their blends against the straight-alpha sums, pictures at
// their own size and stretched, and what the opaque shapes in front of a span leave showing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/SoftRaster.h"

using namespace engine::softraster;

namespace {

struct Canvas {
  std::vector<uint32_t> px;
  Target t;
  Canvas(int w, int h, uint32_t fill) : px(static_cast<size_t>(w) * h, fill) { t = {px.data(), w, w, h}; }
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * t.pitch + x]; }
};

int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// Source over destination with straight alpha, in real numbers: what SDL's blend mode means.
uint32_t Reference(uint32_t dst, Rgba src) {
  const double a = src.a / 255.0;
  auto mix = [&](int s, int d) { return static_cast<uint32_t>(std::lround(s * a + d * (1 - a))); };
  const uint32_t outA = static_cast<uint32_t>(std::lround(src.a + Channel(dst, 24) * (1 - a)));
  return (outA << 24) | (mix(src.r, Channel(dst, 16)) << 16) | (mix(src.g, Channel(dst, 8)) << 8) |
         mix(src.b, Channel(dst, 0));
}

::testing::AssertionResult Close(uint32_t got, uint32_t want, int tolerance = 1) {
  for (int shift : {0, 8, 16, 24})
    if (std::abs(Channel(got, shift) - Channel(want, shift)) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "got 0x" << got << " want 0x" << want;
  return ::testing::AssertionSuccess();
}

Picture Premultiplied(std::vector<uint32_t> straight, int w, int h) {
  Picture p;
  p.pixels = std::move(straight);
  p.width = w;
  p.height = h;
  Premultiply(p.pixels);
  return p;
}

}  // namespace

TEST(SoftRaster, FillsReplaceOrBlendWithinTheClipAndTheTarget) {
  struct Case {
    Rgba colour;
    bool blend;
  } cases[] = {{{200, 100, 50, 255}, false}, {{200, 100, 50, 255}, true}, {{10, 250, 120, 128}, true},
               {{255, 255, 255, 1}, true},   {{0, 0, 0, 254}, true},      {{90, 90, 90, 0}, true}};
  for (const Case& c : cases) {
    const uint32_t under = 0xFF204060;
    Canvas cv(8, 6, under);
    const Rect clip{0, 0, 6, 6};
    Fill(cv.t, {-3, 2, 20, 3}, c.colour, c.blend, &clip);
    const uint32_t want =
        c.blend ? Reference(under, c.colour)
                : (uint32_t{c.colour.a} << 24 | uint32_t{c.colour.r} << 16 | uint32_t{c.colour.g} << 8 | c.colour.b);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool inside = y >= 2 && y < 5 && x < 6;
        EXPECT_TRUE(Close(cv.At(x, y), inside ? want : under))
            << "alpha " << int(c.colour.a) << " at " << x << "," << y;
      }
  }
}

TEST(SoftRaster, APictureAtItsSizeIsTintedAndBlendedLikeStraightAlpha) {
  // Every alpha against a few colours, tinted and not; rows long enough for the four-pixel loop
  // and a remainder.
  std::vector<uint32_t> straight;
  for (int a = 0; a < 256; ++a)
    straight.push_back(static_cast<uint32_t>(a) << 24 | (a * 7 % 256) << 16 | 0x80 << 8 | 0x11);
  const Picture pic = Premultiplied(straight, 37, 7);  // 259 pixels: the last row short
  ASSERT_EQ(pic.pixels.size(), 256u);
  const Picture rows = Premultiplied(std::vector<uint32_t>(straight.begin(), straight.begin() + 37 * 6), 37, 6);
  for (Rgba tint : {Rgba{}, Rgba{255, 255, 255, 100}, Rgba{40, 200, 255, 255}, Rgba{120, 60, 240, 180}}) {
    const uint32_t under = 0xFF3060C0;
    Canvas cv(40, 8, under);
    Copy(cv.t, rows, 2, 1, tint, nullptr);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 37; ++x) {
        const uint32_t s = straight[static_cast<size_t>(y) * 37 + x];
        const Rgba src{static_cast<uint8_t>(Channel(s, 16) * tint.r / 255.0 + 0.5),
                       static_cast<uint8_t>(Channel(s, 8) * tint.g / 255.0 + 0.5),
                       static_cast<uint8_t>(Channel(s, 0) * tint.b / 255.0 + 0.5),
                       static_cast<uint8_t>(Channel(s, 24) * tint.a / 255.0 + 0.5)};
        // Premultiplying rounds each colour to a step of 1/alpha: a pixel is within 2.
        EXPECT_TRUE(Close(cv.At(x + 2, y + 1), Reference(under, src), 2))
            << "pixel " << x << "," << y << " tint " << int(tint.r) << "," << int(tint.a);
      }
    EXPECT_EQ(cv.At(0, 0), under);
    EXPECT_EQ(cv.At(39, 7), under);
  }
}

TEST(SoftRaster, APictureIsCutToTheClipAndTheTargetEdges) {
  const Picture pic = Premultiplied(std::vector<uint32_t>(16, 0xFFFF0000), 4, 4);
  Canvas cv(6, 6, 0xFF000000);
  const Rect clip{1, 0, 3, 6};
  Copy(cv.t, pic, -2, 3, {}, &clip);  // off the left and the bottom, and clipped
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(cv.At(x, y), (x == 1 && y >= 3) ? 0xFFFF0000u : 0xFF000000u) << x << "," << y;
}

TEST(SoftRaster, AStretchedPictureKeepsItsCornersAndBlendsBetweenItsPixels) {
  // Black and white columns, stretched to four times their size.
  const Picture pic = Premultiplied({0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}, 2, 2);
  Canvas cv(10, 10, 0xFF0000FF);
  CopyScaled(cv.t, pic, 1, 1, 8, 8, {}, nullptr);
  EXPECT_EQ(cv.At(0, 0), 0xFF0000FFu) << "outside";
  EXPECT_EQ(cv.At(9, 9), 0xFF0000FFu) << "outside";
  EXPECT_EQ(cv.At(1, 4) & 0xFFFFFF, 0u) << "the black column's edge";
  EXPECT_EQ(cv.At(8, 4) & 0xFFFFFF, 0xFFFFFFu) << "the white column's edge";
  int previous = -1;
  for (int x = 1; x <= 8; ++x) {
    const int grey = Channel(cv.At(x, 5), 0);
    EXPECT_GE(grey, previous) << "grey grows from black to white at " << x;
    previous = grey;
  }
  EXPECT_GT(Channel(cv.At(5, 5), 0), 100);
  EXPECT_LT(Channel(cv.At(4, 5), 0), 155);
  // A rectangle at a fraction of a pixel: only pixels whose centres lie inside are drawn, and a
  // translucent tint blends.
  Canvas small(4, 1, 0xFF000000);
  CopyScaled(small.t, Premultiplied({0xFFFFFFFF}, 1, 1), 0.6f, 0, 2.0f, 1, {255, 255, 255, 128}, nullptr);
  EXPECT_EQ(small.At(0, 0), 0xFF000000u);
  EXPECT_TRUE(Close(small.At(1, 0), 0xFF808080u));
  EXPECT_TRUE(Close(small.At(2, 0), 0xFF808080u));
  EXPECT_EQ(small.At(3, 0), 0xFF000000u);
}

TEST(SoftRaster, ASpanShowsOnlyWhatTheShapesInFrontLeaveUncovered) {
  Coverage cov;
  cov.Reset(100, 3);
  std::vector<Rect> out;
  cov.Take(0, 10, 20, out);  // front shapes first
  cov.Take(0, 40, 50, out);
  cov.Take(0, 20, 25, out);  // touches the first: merged
  out.clear();
  struct Case {
    int x0, x1;
    std::vector<std::pair<int, int>> visible;
    bool joined;  // the span and the first covered run end up as one
  } cases[] = {
      {0, 5, {{0, 5}}, false},                       // left of everything
      {12, 18, {}, true},                            // hidden
      {5, 60, {{5, 10}, {25, 40}, {50, 60}}, true},  // around both covered runs
  };
  int row = 1;
  for (const Case& c : cases) {
    Coverage fresh;
    fresh.Reset(100, 3);
    std::vector<Rect> ignore;
    fresh.Take(row, 10, 25, ignore);
    fresh.Take(row, 40, 50, ignore);
    out.clear();
    fresh.Take(row, c.x0, c.x1, out);
    ASSERT_EQ(out.size(), c.visible.size()) << c.x0 << ".." << c.x1;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].x, c.visible[i].first);
      EXPECT_EQ(out[i].x + out[i].w, c.visible[i].second);
      EXPECT_EQ(out[i].y, row);
      EXPECT_EQ(out[i].h, 1);
    }
    // Whatever was taken is covered now, the rows around it are not.
    EXPECT_EQ(fresh.Covers({std::min(c.x0, 10), row, std::max(c.x1, 25) - std::min(c.x0, 10), 1}), c.joined)
        << c.x0 << ".." << c.x1;
    EXPECT_FALSE(fresh.Covers({10, row - 1, 5, 2}));
  }
  EXPECT_TRUE(cov.Covers({10, 0, 15, 1}));
  EXPECT_FALSE(cov.Covers({10, 0, 31, 1})) << "a gap at 25..40";
  EXPECT_TRUE(cov.Covers({-5, 0, 0, 1})) << "nothing to cover";
  out.clear();
  cov.Take(0, 0, 100, out);
  EXPECT_TRUE(cov.Covers({0, 0, 100, 1}));
  EXPECT_EQ(out.size(), 3u) << "0..10, 25..40, 50..100";
}
