#pragma once
// A screenshot read back for pixel checks in colours of 0 to 1: colours by pixel, rows from the top.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "support/e2e/GameRun.h"

namespace testsupport {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

/// Whether each channel of p lies less than `tolerance` from c's.
inline bool Near(const Rgb& p, const Rgb& c, float tolerance = 0.06f) {
  return std::fabs(p.r - c.r) < tolerance && std::fabs(p.g - c.g) < tolerance && std::fabs(p.b - c.b) < tolerance;
}

/// The middle of the tutorial arrow's yellow-to-orange.
inline constexpr Rgb kTutorialArrow{1.f, 205 / 255.f, 75 / 255.f};
/// The tutorial's skip button's face over the menu's dark backgrounds.
inline constexpr Rgb kTutorialSkip{35 / 255.f, 37 / 255.f, 38 / 255.f};

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;

  /// The picture in a file; empty (not Ok) when it cannot be read.
  static Picture Load(const std::string& path) {
    Picture p;
    Screenshot shot;
    if (!shot.Read(path)) return p;
    p.width = shot.width;
    p.height = shot.height;
    p.pixels.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (size_t i = 0; i < p.pixels.size(); ++i)
      p.pixels[i] = {shot.rgba[4 * i] / 255.f, shot.rgba[4 * i + 1] / 255.f, shot.rgba[4 * i + 2] / 255.f};
    return p;
  }

  bool Ok() const { return width > 0 && height > 0; }
  const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }

  /// The pixels within tolerance of a colour in a rectangle given in units of the 1280 x 720
  /// canvas (from the top left), whatever the picture's size.
  int CountIn(Rgb c, float x0, float y0, float x1, float y1, float tolerance = 0.06f) const {
    const float s = width / 1280.f;
    int n = 0;
    for (int y = std::max(0, static_cast<int>(y0 * s)); y < static_cast<int>(y1 * s) && y < height; ++y)
      for (int x = std::max(0, static_cast<int>(x0 * s)); x < static_cast<int>(x1 * s) && x < width; ++x)
        n += Near(At(x, y), c, tolerance) ? 1 : 0;
    return n;
  }

  /// The pixels of a rectangle (canvas units, as CountIn) in which two pictures of one size
  /// differ by more than the tolerance in some channel.
  int DifferingIn(const Picture& other, float x0, float y0, float x1, float y1, float tolerance = 0.1f) const {
    if (other.width != width || other.height != height) return -1;
    const float s = width / 1280.f;
    int n = 0;
    for (int y = std::max(0, static_cast<int>(y0 * s)); y < static_cast<int>(y1 * s) && y < height; ++y)
      for (int x = std::max(0, static_cast<int>(x0 * s)); x < static_cast<int>(x1 * s) && x < width; ++x) {
        const Rgb &p = At(x, y), &q = other.At(x, y);
        n += std::fabs(p.r - q.r) > tolerance || std::fabs(p.g - q.g) > tolerance || std::fabs(p.b - q.b) > tolerance;
      }
    return n;
  }

  /// Whether the tutorial's arrow is drawn about that point (canvas units, from the top left).
  bool TutorialArrowAt(float x, float y) const {
    return CountIn(kTutorialArrow, x - 20, y - 20, x + 20, y + 20, 0.14f) > 60;
  }

  /// The pixels within tolerance of a colour: how many, and where their centre is.
  struct Blob {
    int count = 0;
    float cx = 0, cy = 0;
  };
  Blob Find(Rgb c, float tolerance = 0.06f) const {
    Blob b;
    double sx = 0, sy = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (Near(At(x, y), c, tolerance)) {
          ++b.count;
          sx += x;
          sy += y;
        }
    if (b.count) {
      b.cx = static_cast<float>(sx / b.count);
      b.cy = static_cast<float>(sy / b.count);
    }
    return b;
  }
};

}  // namespace testsupport
