#pragma once
// What part of a frame must be drawn again when the last one is still on the surface: the
// screen areas of the drawing commands that differ between the two frames. Commands are
// compared in order by a hash of everything that decides their pixels; a run of commands that
// appears, goes or changes in the middle costs only its own areas (the unchanged commands
// before and after it are matched from both ends).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;  // pixels, y down
  bool Empty() const { return w <= 0 || h <= 0; }
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool operator==(const PixelRect&) const = default;
};
PixelRect Union(const PixelRect& a, const PixelRect& b);
PixelRect Intersect(const PixelRect& a, const PixelRect& b);

struct DrawnCommand {
  uint64_t hash = 0;
  /// The pixels the command can change (clip and screen applied).
  PixelRect bounds;
};

struct FrameDamage {
  enum class Kind { None, Rects, Full } kind = Kind::Full;
  /// Disjoint areas to draw again (Kind::Rects).
  std::vector<PixelRect> rects;
};

/// Compares the commands of the frame on the surface with the new frame's. At most maxRects
/// areas come back (nearby ones are merged); when they would cover more than fullShare of the
/// screen the whole frame is drawn.
FrameDamage CompareFrames(const std::vector<DrawnCommand>& before, const std::vector<DrawnCommand>& now, int width,
                          int height, size_t maxRects = 8, double fullShare = 0.6);

}  // namespace engine
