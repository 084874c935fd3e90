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
// The polygon's points binned in a square grid, so that an ear only looks at the points near it.
// A cell is passed over as a whole only when every point it may hold is clearly outside one of
// the ear's edges and clearly inside another: exactly the points the test itself passes over.
class PointGrid {
public:
    explicit PointGrid(const std::vector<Vector2>& polygon) {
        const size_t count = polygon.size();
        // Small polygons are quicker to walk whole.
        if (count < 32) return;
        Vector2 low = polygon[0], high = polygon[0];
        for (Vector2 p : polygon) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
            low = Vector2::Min(low, p);
            high = Vector2::Max(high, p);
        }
        size_ = std::max(high.x - low.x, high.y - low.y);
        if (!(size_ > 0.0f)) return;
        side_ = std::clamp(int(std::sqrt(float(count) / 2.0f)), 1, 64);
        low_ = low;
        scale_ = float(side_) / size_;
        // Room for rounding in the binning and in the edge values worked out at cell corners.
        slack_ = 1e-4f * size_;
        cells = side_ * side_;
        start_.assign(size_t(cells) + 1, 0);
        cellOf_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            cellOf_[i] = Cell(polygon[i].x, polygon[i].y);
            ++start_[size_t(cellOf_[i]) + 1];
        }
        for (int c = 0; c < cells; ++c) start_[size_t(c) + 1] += start_[size_t(c)];
        points_.resize(count);
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        for (size_t i = 0; i < count; ++i) points_[size_t(fill[size_t(cellOf_[i])]++)] = int(i);
        alive_.assign(count, 1);
    }

    void Remove(int index) {
        if (cells) alive_[size_t(index)] = 0;
    }

    // Whether `inside` holds for a live point in a cell that meets the box and that the ear's
    // edges do not pass over.
    template <class F>
    bool AnyIn(float x0, float x1, float y0, float y1, const std::vector<Vector2>& ear, float tolerance,
               F&& inside) const {
        int cx0 = Axis(x0, low_.x), cx1 = Axis(x1, low_.x);
        int cy0 = Axis(y0, low_.y), cy1 = Axis(y1, low_.y);
        const float cellSize = size_ / float(side_);
        const float bound = tolerance + slack_ * (size_ + slack_);
        for (int cy = cy0; cy <= cy1; ++cy) {
            float top = low_.y + float(cy) * cellSize - slack_, bottom = top + cellSize + 2 * slack_;
            for (int cx = cx0; cx <= cx1; ++cx) {
                int cell = cy * side_ + cx;
                if (start_[size_t(cell)] == start_[size_t(cell) + 1]) continue;
                float left = low_.x + float(cx) * cellSize - slack_, right = left + cellSize + 2 * slack_;
                float highestLow = -INFINITY, lowestHigh = INFINITY;
                for (int e = 0; e < 3; ++e) {
                    Vector2 o = ear[size_t(e)], d = ear[size_t((e + 1) % 3)] - o;
                    float c[4] = {MathExtensions::Geometry::Cross(d, Vector2(left, top) - o),
                                  MathExtensions::Geometry::Cross(d, Vector2(right, top) - o),
                                  MathExtensions::Geometry::Cross(d, Vector2(left, bottom) - o),
                                  MathExtensions::Geometry::Cross(d, Vector2(right, bottom) - o)};
                    highestLow = std::max(highestLow, std::min(std::min(c[0], c[1]), std::min(c[2], c[3])));
                    lowestHigh = std::min(lowestHigh, std::max(std::max(c[0], c[1]), std::max(c[2], c[3])));
                }
                if (highestLow > bound && lowestHigh < -bound) continue;
                for (int k = start_[size_t(cell)]; k < start_[size_t(cell) + 1]; ++k) {
                    int w = points_[size_t(k)];
                    if (alive_[size_t(w)] && inside(w)) return true;
                }
            }
        }
        return false;
    }

    int cells = 0;  // 0: no grid, walk the working list

private:
    int Axis(float value, float origin) const {
        float at = (value - origin) * scale_;
        if (!(at > 0.0f)) return 0;
        return at >= float(side_) ? side_ - 1 : int(at);
    }
    int Cell(float x, float y) const { return Axis(y, low_.y) * side_ + Axis(x, low_.x); }

    Vector2 low_;
    float size_ = 0, scale_ = 0, slack_ = 0;
    int side_ = 0;
    std::vector<int> start_, points_, cellOf_;
    std::vector<unsigned char> alive_;
};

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
    const float margin = 1e-4f;
    PointGrid grid(polygon);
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
            const float tolerance = pad * pad;
            bool empty = true;
            // A point is tested when it is still in W and not a corner of the ear: clear of the
            // box, or clearly outside one edge and inside another, is no point inside; the angle
            // sum decides the rest (corner twins and points on or near an edge included).
            auto inside = [&](int w) {
                if (w == prev || w == mid || w == next) return false;
                Check(cancellationToken);
                Vector2 point = polygon[size_t(w)];
                if (point.x < low.x - pad || point.x > high.x + pad || point.y < low.y - pad ||
                    point.y > high.y + pad)
                    return false;
                float c1 = Cross(ear[1] - ear[0], point - ear[0]);
                float c2 = Cross(ear[2] - ear[1], point - ear[1]);
                float c3 = Cross(ear[0] - ear[2], point - ear[2]);
                if (std::max(c1, std::max(c2, c3)) > tolerance && std::min(c1, std::min(c2, c3)) < -tolerance)
                    return false;
                return IsPointInPolygon(ear, point);
            };
            if (grid.cells == 0) {
                for (int w : working)
                    if (inside(w)) {
                        empty = false;
                        break;
                    }
            } else {
                empty =
                    !grid.AnyIn(low.x - pad, high.x + pad, low.y - pad, high.y + pad, ear, tolerance, inside);
            }
            if (!empty) continue;
            result.push_back(prev);
            result.push_back(mid);
            result.push_back(next);
            grid.Remove(mid);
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
