#pragma once
#include <functional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics2d/ShapePart2D.h"

namespace engine {

// Geometry the colliders share: checked convex pieces for Box2D, polygon decomposition and
// outline tracing of a sprite's opaque pixels. Pure functions on values; no physics state.
class ShapeGeometry2D {
public:
    // Shortest edge (world units) a piece may have; smaller pieces would be welded away by
    // Box2D and are dropped here instead, so a zero or tiny scale yields no shape, never a bad one.
    static const float MIN_EDGE;

    // Appends the convex hull of `points` as polygon pieces of at most 8 vertices (a fan when
    // larger). Returns false, appending nothing, when the hull is degenerate.
    static bool AddConvex(const std::vector<Vector2>& points, std::vector<ShapePart2D>& out);
    static bool AddCircle(Vector2 center, float radius, std::vector<ShapePart2D>& out);
    static bool AddEdge(Vector2 a, Vector2 b, std::vector<ShapePart2D>& out);

    // Twice the signed area: positive for counter-clockwise loops.
    static float SignedArea(const std::vector<Vector2>& loop);
    // Splits a simple polygon (either winding, implicitly closed) into convex pieces of at most
    // 8 vertices: ear clipping, then merging neighbours while the union stays convex.
    static std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& path);

    // Outer outlines of the regions where `opaque(x, y)` holds on a width x height grid (row 0
    // at the bottom), as counter-clockwise loops through pixel corners in pixel units. Pixels
    // touching only at a corner form separate regions; holes inside a region are filled.
    static std::vector<std::vector<Vector2>> TraceOutlines(int width, int height,
                                                           const std::function<bool(int x, int y)>& opaque);
    // Douglas-Peucker on a closed loop: drops vertices closer than `tolerance` to the
    // simplified outline. Keeps at least 3 vertices.
    static std::vector<Vector2> SimplifyClosed(const std::vector<Vector2>& loop, float tolerance);
};

}  // namespace engine
