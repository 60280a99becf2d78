// Splitting a simple polygon into convex pieces small enough for Box2D: ear clipping into
// triangles, then greedy merging of neighbours while the result stays convex and small.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"

namespace engine {
namespace {
// Box2D welds points closer than half its linear slop and rejects slivers; stay clear of both.
constexpr float kWeld = 0.005f;
constexpr float kMinArea = 1e-5f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Cross(Vector2 o, Vector2 a, Vector2 b) { return Cross(a - o, b - o); }

float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
  return a * 0.5f;
}

void Clean(std::vector<Vector2>& p) {
  // Drop repeated points, then points on a straight line between their neighbours.
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      float ab = (b - a).Magnitude(), bc = (c - b).Magnitude();
      if (ab < kWeld || std::fabs(Cross(b - a, c - b)) <= 1e-6f * ab * bc) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        --i;
      }
    }
  }
}

bool IsConvex(const std::vector<Vector2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-6f) return false;
  return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= -1e-7f && Cross(b, c, p) >= -1e-7f && Cross(c, a, p) >= -1e-7f;
}

std::vector<Vector2> Hull(std::vector<Vector2> p) {
  std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  std::vector<Vector2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

// A convex polygon cut into fans of at most maxV vertices.
std::vector<std::vector<Vector2>> Fan(const std::vector<Vector2>& p, int maxV) {
  std::vector<std::vector<Vector2>> out;
  size_t i = 1;
  while (i + 1 < p.size()) {
    std::vector<Vector2> piece{p[0]};
    size_t j = i;
    for (; j < p.size() && static_cast<int>(piece.size()) < maxV; ++j) piece.push_back(p[j]);
    out.push_back(std::move(piece));
    i = j - 1;
  }
  return out;
}

bool Usable(std::vector<Vector2>& piece) {
  Clean(piece);
  return piece.size() >= 3 && SignedArea(piece) > kMinArea;
}
}  // namespace

std::vector<std::vector<Vector2>> SplitPolygon(std::vector<Vector2> pts, int maxV) {
  maxV = std::clamp(maxV, 3, 8);
  Clean(pts);
  if (pts.size() < 3) return {};
  float area = SignedArea(pts);
  if (std::fabs(area) < kMinArea) return {};
  if (area < 0) std::reverse(pts.begin(), pts.end());
  std::vector<std::vector<Vector2>> out;
  if (IsConvex(pts)) {
    for (auto& piece : Fan(pts, maxV))
      if (Usable(piece)) out.push_back(std::move(piece));
    return out;
  }

  // Ear clipping into triangles of vertex indices.
  std::vector<int> idx(pts.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  std::vector<std::vector<int>> polys;
  bool failed = false;
  while (idx.size() > 3) {
    bool found = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
      if (Cross(pts[a], pts[b], pts[c]) <= 1e-9f) continue;  // reflex or flat corner
      bool empty = true;
      for (int k : idx)
        if (k != a && k != b && k != c && InTriangle(pts[k], pts[a], pts[b], pts[c])) {
          empty = false;
          break;
        }
      if (!empty) continue;
      polys.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      found = true;
      break;
    }
    if (!found) {
      failed = true;  // self-intersecting outline
      break;
    }
  }
  if (failed) {
    for (auto& piece : Fan(Hull(pts), maxV))
      if (Usable(piece)) out.push_back(std::move(piece));
    return out;
  }
  polys.push_back(idx);

  // Merge neighbours that share an edge while the union stays convex and small enough.
  auto toPoints = [&](const std::vector<int>& p) {
    std::vector<Vector2> v;
    for (int i : p) v.push_back(pts[i]);
    return v;
  };
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < polys.size() && !merged; ++i)
      for (size_t j = i + 1; j < polys.size() && !merged; ++j) {
        auto& P = polys[i];
        auto& Q = polys[j];
        if (static_cast<int>(P.size() + Q.size()) - 2 > maxV) continue;
        for (size_t e = 0; e < P.size() && !merged; ++e) {
          int a = P[e], b = P[(e + 1) % P.size()];
          auto qa = std::find(Q.begin(), Q.end(), a);
          if (qa == Q.end()) continue;
          size_t qi = static_cast<size_t>(qa - Q.begin());
          if (Q[(qi + Q.size() - 1) % Q.size()] != b) continue;  // Q must run b -> a
          std::vector<int> m;
          for (size_t k = 0; k < P.size(); ++k) m.push_back(P[(e + 1 + k) % P.size()]);   // b .. a
          for (size_t k = 1; k + 1 < Q.size(); ++k) m.push_back(Q[(qi + k) % Q.size()]);  // after a .. before b
          if (!IsConvex(toPoints(m))) continue;
          P = std::move(m);
          polys.erase(polys.begin() + static_cast<long>(j));
          merged = true;
        }
      }
  }
  for (auto& p : polys) {
    auto piece = toPoints(p);
    if (Usable(piece)) out.push_back(std::move(piece));
  }
  return out;
}

}  // namespace engine
