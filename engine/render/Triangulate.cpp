/*
 * Turns an outline into triples of indices into the caller's own point list, so no new vertices
 * are made. The signed area first rejects flat outlines and tells the winding, a convex outline
 * then becomes a fan, and the rest is cut corner by corner from a shrinking index list.
 */
#include "engine/render/Triangulate.h"

namespace engine {
namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
// Outside only when the three signs disagree, so either winding works and a point on an edge
// counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}
}  // namespace

std::vector<int> Triangulate(const std::vector<Vector2>& poly) {
  std::vector<int> out;
  const int n = static_cast<int>(poly.size());
  if (n < 3) return out;
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const Vector2 &a = poly[i], &b = poly[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  // The sum is twice the signed area: a counter-clockwise unit square gives 2, a clockwise one -2.
  if (std::fabs(area) < 1e-9f) return out;
  // Work counter-clockwise.
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = area > 0 ? i : n - 1 - i;
  // A convex outline is a fan; most shapes are.
  bool convex = true;
  for (int i = 0; i < n && convex; ++i)
    convex = Cross(poly[idx[i]], poly[idx[(i + 1) % n]], poly[idx[(i + 2) % n]]) >= 0;
  if (convex) {
    for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
  }
  // Each pass below removes one corner, so n corners give n - 2 triangles: 5 corners, 3 triangles,
  // 9 indices.
  out.reserve(static_cast<size_t>(n - 2) * 3);
  int guard = 0;
  while (idx.size() > 3 && guard < 2 * n * n) {
    bool clipped = false;
    const int m = static_cast<int>(idx.size());
    for (int i = 0; i < m; ++i, ++guard) {
      int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      Vector2 a = poly[ia], b = poly[ib], c = poly[ic];
      if (Cross(a, b, c) <= 0) continue;  // reflex corner
      bool ear = true;
      for (int k = 0; k < m && ear; ++k) {
        int ip = idx[k];
        if (ip == ia || ip == ib || ip == ic) continue;
        Vector2 p = poly[ip];
        // An outline may visit one position twice; such a twin lies on the triangle's corner and
        // would otherwise block the ear.
        if (p == a || p == b || p == c) continue;
        ear = !InTriangle(p, a, b, c);
      }
      if (!ear) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) {
      // No ear (a self-touching outline): cut the first corner so the loop ends.
      out.insert(out.end(), {idx[m - 1], idx[0], idx[1]});
      idx.erase(idx.begin());
    }
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

}  // namespace engine
