#pragma once
// Drawing straight into a 32-bit pixel buffer (the window's framebuffer or the off-screen
// surface) for the software path. SDL's software renderer fills opaque rows with non-temporal
// stores that the next blend has to fetch back from memory, blends row spans one call at a time,
// and tints a picture through its slowest generic blitter: a race frame spent most of its time
// there. These loops do the same sums (source over destination, the colour and alpha tint applied
// to the source) in plain cached stores.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/FrameDamage.h"

namespace engine::softraster {

/// Pixels as 0xAARRGGBB words (ARGB8888; XRGB8888 ignores the top byte), `pitch` in words.
struct Target {
  uint32_t* pixels = nullptr;
  int pitch = 0, width = 0, height = 0;
};

/// A picture's own pixels, 0xAARRGGBB with the colour already multiplied by the alpha, rows
/// packed.
struct Picture {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
};

/// Pixel rectangles, y down: the renderer's own.
using Rect = PixelRect;

struct Rgba {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// The part of `r` inside `clip` and the target (empty when none).
Rect Clipped(const Rect& r, const Target& t, const Rect* clip);

/// Multiplies each pixel's colour by its alpha, in place.
void Premultiply(std::vector<uint32_t>& pixels);

/// Fills a rectangle with one colour: replaced when `blend` is false, else drawn over.
void Fill(const Target& t, const Rect& r, Rgba c, bool blend, const Rect* clip);

/// Replaces one-pixel-high rows that lie inside the target (as Coverage::Take gives them) with
/// an opaque colour.
void FillRows(const Target& t, const Rect* rows, size_t count, Rgba c);

/// Draws `pic` with its top left corner at (x, y), at its own size, each pixel's colour and
/// alpha multiplied by `tint`, over what is there.
void Copy(const Target& t, const Picture& pic, int x, int y, Rgba tint, const Rect* clip);

/// Draws `pic` stretched over the rectangle at (x, y) of w x h pixels (fractions allowed),
/// sampled between its four nearest pixels, tinted and over what is there. A pixel is drawn when
/// its centre lies inside the rectangle.
void CopyScaled(const Target& t, const Picture& pic, float x, float y, float w, float h, Rgba tint, const Rect* clip);

}  // namespace engine::softraster

namespace engine::softraster {

/// What the opaque shapes drawn later in a frame already cover, row by row. A frame drawn back to
/// front (sky, far hills, near hills, ground) fills most pixels several times; walking it front
/// to back with this, each opaque row span is cut to what nothing in front of it hides, and a
/// shape wholly hidden is not drawn at all.
class Coverage {
 public:
  void Reset(int width, int height);
  /// Appends to `out` the parts of the row span [x0, x1) at row y that are not covered yet (one
  /// pixel high rects), then counts the span as covered.
  void Take(int y, int x0, int x1, std::vector<Rect>& out);
  /// Whether every pixel of `r` is covered.
  bool Covers(const Rect& r) const;

 private:
  // Each row's covered intervals [first, second), sorted and apart (merged when they touch).
  std::vector<std::vector<std::pair<int, int>>> rows_;
  int width_ = 0;
};

}  // namespace engine::softraster
