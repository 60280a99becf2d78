#pragma once
// Splitting a simple polygon (convex or not, either winding) into triangles.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Indices of triangles covering the polygon (ear clipping); empty for fewer than 3 points or a
/// degenerate outline. Self-intersecting outlines give a best-effort cover.
std::vector<int> Triangulate(const std::vector<Vector2>& polygon);

}  // namespace engine
