#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/routine/CancellationToken.h"
#include "engine/routine/TaskPool.h"

namespace CuttingGame::Extensions {

struct MathExtensions {
    // 2D polygon helpers for the cut caps. A polygon is closed from its last point back to the
    // first; "clockwise" means a positive signed area (x right, y up).
    struct Geometry {
        static float Cross(engine::Vector2 a, engine::Vector2 b);
        static float GetPolygonSignedArea(const std::vector<engine::Vector2>& polygon);
        static bool IsPolygonClockwiseOrientated(const std::vector<engine::Vector2>& polygon);
        // Angle-sum test: inside when the signed angles around the point sum past 1 degree.
        static bool IsPointInPolygon(const std::vector<engine::Vector2>& polygon, engine::Vector2 point);
        // Ear clipping on a worker: three indices of `polygon` per triangle, each clockwise. A pass
        // that finds no ear clips nothing, so such a polygon is covered only in part. The caller
        // keeps `polygon` unchanged until the task ends.
        static engine::WorkerTask<std::vector<int>> TriangulateNonConvexPolygonAsync(
            std::vector<engine::Vector2> polygon, engine::CancellationToken cancellationToken = {});
        // The ear clipping itself, on the calling thread.
        static std::vector<int> TriangulateNonConvexPolygon(
            const std::vector<engine::Vector2>& polygon, const engine::CancellationToken& cancellationToken);
    };
};

}  // namespace CuttingGame::Extensions
