/*
 * Works out which screen areas differ between two recorded frames. CompareFrames strips the
 * commands that match at the front and at the back, collects the clipped bounds of what is left,
 * and lets Merge reduce them to a few separate rectangles. The result is None when nothing visible
 * differs, Full when the areas cover too much of the screen, and Rects otherwise.
 */
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <limits>

namespace engine {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  // An empty rectangle still has a position, usually 0,0, and would stretch the result to it.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.Right(), b.Right()) - x0, std::max(a.Bottom(), b.Bottom()) - y0};
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
  // Rectangles that only share an edge have no common pixel: 0..10 and 10..20 give x0 = x1 = 10,
  // hence an empty result.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Widened before multiplying, so the product is not limited to int.
int64_t Area(const PixelRect& r) { return r.Empty() ? 0 : int64_t{r.w} * r.h; }

// Unlike Intersect, a shared edge or corner counts here, so direct neighbours are joined.
bool Touch(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.Right() && b.x <= a.Right() && a.y <= b.Bottom() && b.y <= a.Bottom();
}

// Merges areas that overlap or touch, then the pair that wastes least until at most maxRects.
void Merge(std::vector<PixelRect>& rects, size_t maxRects) {
  // The search starts over after each union, because the grown rectangle may now reach one already
  // passed.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        if (Touch(rects[i], rects[j])) {
          rects[i] = Union(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
  // A pair needs two rectangles, so a maxRects of 0 works like 1.
  while (rects.size() > std::max<size_t>(1, maxRects)) {
    size_t bi = 0, bj = 1;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        // Waste is the part of the union in neither rectangle. Two 10x10 squares at x = 0 and x =
        // 20 have a 30x10 union: 300 - 200 = 100.
        const int64_t waste = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (waste < best) best = waste, bi = i, bj = j;
      }
    rects[bi] = Union(rects[bi], rects[bj]);
    // bj is greater than bi, so erasing it does not shift the union just stored.
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    // A union may now overlap a third area.
    Merge(rects, rects.size());
  }
}

}  // namespace

FrameDamage CompareFrames(const std::vector<DrawnCommand>& before, const std::vector<DrawnCommand>& now, int width,
                          int height, size_t maxRects, double fullShare) {
  auto same = [](const DrawnCommand& a, const DrawnCommand& b) { return a.hash == b.hash && a.bounds == b.bounds; };
  const size_t n = before.size(), m = now.size();
  size_t p = 0;
  while (p < n && p < m && same(before[p], now[p])) ++p;
  // Limited to what the front match left over, so no command is matched twice: for A A against A,
  // p is 1 and q stays 0.
  size_t q = 0;
  while (q < n - p && q < m - p && same(before[n - 1 - q], now[m - 1 - q])) ++q;
  FrameDamage d;
  std::vector<PixelRect>& rects = d.rects;
  const PixelRect screen{0, 0, width, height};
  auto add = [&](const PixelRect& r) {
    PixelRect c = Intersect(r, screen);
    if (!c.Empty()) rects.push_back(c);
  };
  if (n - q - p == m - q - p) {
    // The same number of commands between the matched ends: only those that differ count.
    for (size_t i = p; i < n - q; ++i)
      if (!same(before[i], now[i])) add(before[i].bounds), add(now[i].bounds);
  } else {
    // Old bounds uncover what went away, new bounds show what came. For A B against A X B the old
    // middle is empty and only X counts.
    for (size_t i = p; i < n - q; ++i) add(before[i].bounds);
    for (size_t i = p; i < m - q; ++i) add(now[i].bounds);
  }
  if (rects.empty()) {
    d.kind = FrameDamage::Kind::None;
    return d;
  }
  Merge(rects, maxRects);
  int64_t covered = 0;
  for (auto& r : rects) covered += Area(r);
  // Merge left the areas disjoint, so their sum counts no pixel twice. At 800x600 and a share of
  // 0.6, anything over 288000 pixels becomes Full.
  if (static_cast<double>(covered) > fullShare * static_cast<double>(Area(screen))) {
    d.kind = FrameDamage::Kind::Full;
    rects.clear();
    return d;
  }
  d.kind = FrameDamage::Kind::Rects;
  return d;
}

}  // namespace engine
