#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::softraster {

namespace {

// Two 8-bit channels at once, one in each 16-bit half of a word: a channel times an alpha
// (at most 255 * 255) never spills into the next half.
constexpr uint32_t kLanes = 0x00FF00FFu;

// Each half divided by 255, rounded to the nearest.
inline uint32_t Div255Lanes(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Source over destination for a source colour already split into lanes and multiplied by its
// alpha `a`: red/blue in `rb`, alpha (as 255)/green in `ag`.
inline uint32_t Over(uint32_t d, uint32_t rb, uint32_t ag, uint32_t inv) {
  const uint32_t outRb = rb + (d & kLanes) * inv;
  const uint32_t outAg = ag + ((d >> 8) & kLanes) * inv;
  return (Div255Lanes(outAg) << 8) | Div255Lanes(outRb);
}

}  // namespace

Rect Clipped(const Rect& r, const Target& t, const Rect* clip) {
  Rect a = Intersect(r, {0, 0, t.width, t.height});
  if (clip) a = Intersect(a, *clip);
  return a.Empty() ? Rect{} : a;
}

void Fill(const Target& t, const Rect& r, Rgba c, bool blend, const Rect* clip) {
  const Rect a = Clipped(r, t, clip);
  if (a.w <= 0 || !t.pixels) return;
  if (blend && c.a == 0) return;
  if (!blend || c.a == 255) {
    const uint32_t px = (uint32_t{blend ? 255u : c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    for (int y = a.y; y < a.y + a.h; ++y) std::fill_n(t.pixels + static_cast<size_t>(y) * t.pitch + a.x, a.w, px);
    return;
  }
  const uint32_t rb = ((uint32_t{c.r} << 16) | c.b) * c.a;
  const uint32_t ag = ((255u << 16) | c.g) * c.a;
  const uint32_t inv = 255u - c.a;
  for (int y = a.y; y < a.y + a.h; ++y) {
    uint32_t* row = t.pixels + static_cast<size_t>(y) * t.pitch + a.x;
    for (int x = 0; x < a.w; ++x) row[x] = Over(row[x], rb, ag, inv);
  }
}

void FillRows(const Target& t, const Rect* rows, size_t count, Rgba c) {
  if (!t.pixels) return;
  const uint32_t px = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  for (size_t i = 0; i < count; ++i)
    std::fill_n(t.pixels + static_cast<size_t>(rows[i].y) * t.pitch + rows[i].x, rows[i].w, px);
}

void Premultiply(std::vector<uint32_t>& pixels) {
  for (uint32_t& p : pixels) {
    const uint32_t a = p >> 24;
    if (a == 255) continue;
    p = (a << 24) | (Div255Lanes((p & kLanes) * a)) | (Div255((p >> 8 & 0xFFu) * a) << 8);
  }
}

namespace {

// One pixel of a premultiplied picture, times the tint's premultiplied factors (0..255 each).
inline uint32_t Tinted(uint32_t p, uint32_t fr, uint32_t fg, uint32_t fb, uint32_t fa) {
  return (Div255((p >> 24) * fa) << 24) | (Div255((p >> 16 & 0xFFu) * fr) << 16) |
         (Div255((p >> 8 & 0xFFu) * fg) << 8) | Div255((p & 0xFFu) * fb);
}

// A premultiplied pixel over the destination.
inline uint32_t OverPremultiplied(uint32_t d, uint32_t s) {
  const uint32_t inv = 255u - (s >> 24);
  return s + ((Div255Lanes(((d >> 8) & kLanes) * inv) << 8) | Div255Lanes((d & kLanes) * inv));
}

#if defined(__SSE2__)
// Each 16-bit lane divided by 255, rounded to the nearest (lanes at most 255 * 255).
inline __m128i Div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four premultiplied pixels over four destination pixels; `tint` (16-bit factors b, g, r, a per
// pixel) is applied to the source first unless null.
inline __m128i Over4(__m128i d, __m128i s, const __m128i* tint) {
  const __m128i zero = _mm_setzero_si128();
  __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
  if (tint) {
    slo = Div255x8(_mm_mullo_epi16(slo, *tint));
    shi = Div255x8(_mm_mullo_epi16(shi, *tint));
  }
  const __m128i full = _mm_set1_epi16(255);
  const __m128i invLo = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF));
  const __m128i invHi = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF));
  const __m128i dlo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), invLo));
  const __m128i dhi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), invHi));
  return _mm_packus_epi16(_mm_add_epi16(slo, dlo), _mm_add_epi16(shi, dhi));
}
#endif

}  // namespace

void Copy(const Target& t, const Picture& pic, int x, int y, Rgba tint, const Rect* clip) {
  const Rect a = Clipped({x, y, pic.width, pic.height}, t, clip);
  if (a.w <= 0 || !t.pixels || tint.a == 0 || pic.pixels.size() < static_cast<size_t>(pic.width) * pic.height) return;
  // The tint on premultiplied pixels: each colour channel times its tint and the tint's alpha.
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
  const uint32_t fa = tint.a, fr = Div255(uint32_t{tint.r} * fa), fg = Div255(uint32_t{tint.g} * fa),
                 fb = Div255(uint32_t{tint.b} * fa);
#if defined(__SSE2__)
  const __m128i tint16 =
      _mm_setr_epi16(static_cast<short>(fb), static_cast<short>(fg), static_cast<short>(fr), static_cast<short>(fa),
                     static_cast<short>(fb), static_cast<short>(fg), static_cast<short>(fr), static_cast<short>(fa));
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
#endif
  for (int row = a.y; row < a.y + a.h; ++row) {
    uint32_t* d = t.pixels + static_cast<size_t>(row) * t.pitch + a.x;
    const uint32_t* s = pic.pixels.data() + static_cast<size_t>(row - y) * pic.width + (a.x - x);
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= a.w; i += 4) {
      const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i alpha = _mm_and_si128(sp, alphaMask);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) continue;  // all clear
      if (!tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);  // all opaque
        continue;
      }
      const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Over4(dp, sp, tinted ? &tint16 : nullptr));
    }
#endif
    for (; i < a.w; ++i) {
      uint32_t p = s[i];
      if (tinted) p = Tinted(p, fr, fg, fb, fa);
      const uint32_t sa = p >> 24;
      if (sa == 0) continue;
      d[i] = sa == 255 ? p : OverPremultiplied(d[i], p);
    }
  }
}

namespace {

// Between two premultiplied pixels, `f` of 256 of the way from a to b.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t g = 256u - f;
  const uint32_t rb = (((a & kLanes) * g + (b & kLanes) * f) >> 8) & kLanes;
  const uint32_t ag = (((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f) & ~kLanes;
  return rb | ag;
}

}  // namespace

void CopyScaled(const Target& t, const Picture& pic, float x, float y, float w, float h, Rgba tint, const Rect* clip) {
  if (!t.pixels || tint.a == 0 || w <= 0 || h <= 0 || pic.width <= 0 || pic.height <= 0 ||
      pic.pixels.size() < static_cast<size_t>(pic.width) * pic.height)
    return;
  // The pixels whose centres lie inside the rectangle.
  const int px0 = static_cast<int>(std::ceil(x - 0.5f)), px1 = static_cast<int>(std::ceil(x + w - 0.5f));
  const int py0 = static_cast<int>(std::ceil(y - 0.5f)), py1 = static_cast<int>(std::ceil(y + h - 0.5f));
  const Rect a = Clipped({px0, py0, px1 - px0, py1 - py0}, t, clip);
  if (a.w <= 0) return;
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
  const uint32_t fa = tint.a, fr = Div255(uint32_t{tint.r} * fa), fg = Div255(uint32_t{tint.g} * fa),
                 fb = Div255(uint32_t{tint.b} * fa);
  const float sx = static_cast<float>(pic.width) / w, sy = static_cast<float>(pic.height) / h;
  const int maxX = pic.width - 1, maxY = pic.height - 1;
  for (int row = a.y; row < a.y + a.h; ++row) {
    // Source position of this pixel's centre, in 1/256 pixel, from the centre of source pixel 0.
    const int v = static_cast<int>(std::floor(((static_cast<float>(row) + 0.5f - y) * sy - 0.5f) * 256.f));
    const int y0 = std::clamp(v >> 8, 0, maxY), y1 = std::clamp((v >> 8) + 1, 0, maxY);
    const uint32_t fy = v < 0 ? 0u : static_cast<uint32_t>(v & 255);
    const uint32_t* r0 = pic.pixels.data() + static_cast<size_t>(y0) * pic.width;
    const uint32_t* r1 = pic.pixels.data() + static_cast<size_t>(y1) * pic.width;
    uint32_t* d = t.pixels + static_cast<size_t>(row) * t.pitch;
    for (int col = a.x; col < a.x + a.w; ++col) {
      const int u = static_cast<int>(std::floor(((static_cast<float>(col) + 0.5f - x) * sx - 0.5f) * 256.f));
      const int x0 = std::clamp(u >> 8, 0, maxX), x1 = std::clamp((u >> 8) + 1, 0, maxX);
      const uint32_t fx = u < 0 ? 0u : static_cast<uint32_t>(u & 255);
      uint32_t p = Lerp(Lerp(r0[x0], r0[x1], fx), Lerp(r1[x0], r1[x1], fx), fy);
      if (tinted) p = Tinted(p, fr, fg, fb, fa);
      const uint32_t sa = p >> 24;
      if (sa == 0) continue;
      d[col] = sa == 255 ? p : OverPremultiplied(d[col], p);
    }
  }
}

}  // namespace engine::softraster

namespace engine::softraster {

void Coverage::Reset(int width, int height) {
  width_ = width;
  rows_.resize(static_cast<size_t>(std::max(height, 0)));
  for (auto& r : rows_) r.clear();
}

void Coverage::Take(int y, int x0, int x1, std::vector<Rect>& out) {
  if (y < 0 || y >= static_cast<int>(rows_.size())) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x1 <= x0) return;
  auto& row = rows_[static_cast<size_t>(y)];
  // The first interval that ends at or after x0: those before it neither hide nor touch the span.
  auto it =
      std::lower_bound(row.begin(), row.end(), x0, [](const std::pair<int, int>& iv, int x) { return iv.second < x; });
  int cursor = x0, merged0 = x0, merged1 = x1;
  auto first = it;
  for (; it != row.end() && it->first <= x1; ++it) {
    if (it->first > cursor) out.push_back({cursor, y, it->first - cursor, 1});
    cursor = std::max(cursor, it->second);
    merged0 = std::min(merged0, it->first);
    merged1 = std::max(merged1, it->second);
  }
  if (cursor < x1) out.push_back({cursor, y, x1 - cursor, 1});
  // The intervals met, and the span, become one.
  if (first == it) {
    row.insert(first, {merged0, merged1});
  } else {
    *first = {merged0, merged1};
    row.erase(first + 1, it);
  }
}

bool Coverage::Covers(const Rect& r) const {
  if (r.w <= 0 || r.h <= 0) return true;
  const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, width_);
  const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, static_cast<int>(rows_.size()));
  if (x1 <= x0 || y1 <= y0) return true;
  for (int y = y0; y < y1; ++y) {
    const auto& row = rows_[static_cast<size_t>(y)];
    auto it = std::lower_bound(row.begin(), row.end(), x0,
                               [](const std::pair<int, int>& iv, int x) { return iv.second <= x; });
    if (it == row.end() || it->first > x0 || it->second < x1) return false;
  }
  return true;
}

}  // namespace engine::softraster
