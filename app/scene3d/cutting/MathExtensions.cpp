#include "app/scene3d/cutting/MathExtensions.h"

#include <algorithm>
#include <cmath>

namespace CuttingGame::Extensions {

using engine::Vector2;

namespace {
// ThrowIfCancellationRequested without a call for a token that can never fire.
inline void Check(const engine::CancellationToken& token) {
    if (token.CanBeCanceled()) token.ThrowIfCancellationRequested();
}

// The angle between a and b in degrees, signed by their cross product (0 counts as +).
float SignedAngle(Vector2 a, Vector2 b) {
    float root = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    float angle = 0.0f;
    if (root >= 1e-15f) angle = std::acos(std::clamp(Vector2::Dot(a, b) / root, -1.0f, 1.0f)) * 57.29578f;
    return MathExtensions::Geometry::Cross(a, b) >= 0.0f ? angle : -angle;
}
}  // namespace

float MathExtensions::Geometry::Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

float MathExtensions::Geometry::GetPolygonSignedArea(const std::vector<Vector2>& polygon) {
    float sum = 0.0f;
    size_t count = polygon.size();
    for (size_t i = 0; i < count; ++i) {
        Vector2 a = polygon[i];
        Vector2 b = polygon[(i + 1) % count];
        sum += (a.x + b.x) * (a.y - b.y);
    }
    return sum * 0.5f;
}

bool MathExtensions::Geometry::IsPolygonClockwiseOrientated(const std::vector<Vector2>& polygon) {
    return GetPolygonSignedArea(polygon) > 0.0f;
}

bool MathExtensions::Geometry::IsPointInPolygon(const std::vector<Vector2>& polygon, Vector2 point) {
    float sum = 0.0f;
    size_t count = polygon.size();
    for (size_t i = 0; i < count; ++i)
        sum += SignedAngle(polygon[i] - point, polygon[(i + 1) % count] - point);
    return std::fabs(sum) > 1.0f;
}

std::vector<int> MathExtensions::Geometry::TriangulateNonConvexPolygon(
    const std::vector<Vector2>& polygon, const engine::CancellationToken& cancellationToken) {
    int count = int(polygon.size());
    std::vector<int> result;
    // A public helper: a "polygon" of fewer than three points has no triangle to give.
    if (count < 3) return result;
    result.reserve(size_t(3 * count - 6 > 3 ? 3 * count - 6 : 3));
    std::vector<int> working;
    working.reserve(size_t(count));
    if (GetPolygonSignedArea(polygon) > 0.0f) {
        for (int i = 0; i < count; ++i) working.push_back(i);
    } else {
        for (int i = count - 1; i >= 0; --i) working.push_back(i);
    }
    std::vector<Vector2> ear(3);
    // A point clearly outside the ear (clear of its box, or clearly on the outer side of one edge
    // and the inner side of another) winds zero times around it: the angle sum is only worth
    // taking for the rest (corner twins and points on or near an edge included).
    const float margin = 1e-4f;
    for (int pass = 0; pass < count - 3; ++pass) {
        cancellationToken.ThrowIfCancellationRequested();
        if (working.empty()) continue;
        for (size_t j = 0; j < working.size(); ++j) {
            Check(cancellationToken);
            size_t size = working.size();
            int prev = working[j];
            int mid = working[(j + 1) % size];
            int next = working[(j + 2) % size];
            if (SignedAngle(polygon[size_t(prev)] - polygon[size_t(mid)],
                            polygon[size_t(next)] - polygon[size_t(mid)]) < 0.0f)
                continue;
            ear[0] = polygon[size_t(prev)];
            ear[1] = polygon[size_t(mid)];
            ear[2] = polygon[size_t(next)];
            Vector2 low = Vector2::Min(ear[0], Vector2::Min(ear[1], ear[2]));
            Vector2 high = Vector2::Max(ear[0], Vector2::Max(ear[1], ear[2]));
            Vector2 extent = high - low;
            float pad = margin * std::max(1.0f, std::max(extent.x, extent.y));
            bool empty = true;
            for (int w : working) {
                if (w == prev || w == mid || w == next) continue;
                Check(cancellationToken);
                Vector2 point = polygon[size_t(w)];
                if (point.x < low.x - pad || point.x > high.x + pad || point.y < low.y - pad ||
                    point.y > high.y + pad)
                    continue;
                float c1 = Cross(ear[1] - ear[0], point - ear[0]);
                float c2 = Cross(ear[2] - ear[1], point - ear[1]);
                float c3 = Cross(ear[0] - ear[2], point - ear[2]);
                float tolerance = pad * pad;
                if (std::max(c1, std::max(c2, c3)) > tolerance && std::min(c1, std::min(c2, c3)) < -tolerance)
                    continue;
                if (IsPointInPolygon(ear, point)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            result.push_back(prev);
            result.push_back(mid);
            result.push_back(next);
            working.erase(working.begin() + std::ptrdiff_t((j + 1) % size));
            break;
        }
    }
    result.push_back(working[0]);
    result.push_back(working[1]);
    result.push_back(working[2]);
    return result;
}

engine::WorkerTask<std::vector<int>> MathExtensions::Geometry::TriangulateNonConvexPolygonAsync(
    std::vector<Vector2> polygon, engine::CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    return engine::TaskPool::Run(
        [polygon = std::move(polygon), cancellationToken] {
            return TriangulateNonConvexPolygon(polygon, cancellationToken);
        },
        cancellationToken);
}

}  // namespace CuttingGame::Extensions
