/*
 * Makes curves that pass through every given point, in two ways. Segments converts each span to a
 * cubic Bezier piece for any knot spacing, while SmoothPoints evaluates the uniform polynomial
 * directly and returns plain points. Both use At to supply the neighbours beyond the ends.
 */
#include "libs/spline/CatmullRom.h"

#include <cmath>

namespace libs::spline {

using engine::Vector3;

namespace {
// Knot interval |b - a|^alpha; 0 when the points coincide.
float Interval(const Vector3& a, const Vector3& b, float alpha) {
    float length = Vector3::Distance(a, b);
    // Uniform spacing is handled apart because pow(0, 0) is 1, which would hide coincident points
    // from ToSegment.
    if (alpha == 0.0f) return length > 0.0f ? 1.0f : 0.0f;
    return std::pow(length, alpha);
}

// The neighbour before point i of an open curve continues its first chord.
Vector3 At(const std::vector<Vector3>& points, int i, bool closed) {
    int n = int(points.size());
    // The second modulo handles negative indices: with n = 4, i = -1 gives -1, then 3.
    if (closed) return points[((i % n) + n) % n];
    // Mirrors the second point through the first: x values 2 and 5 give -1. This needs two points,
    // which both callers check beforehand.
    if (i < 0) return points[0] * 2.0f - points[1];
    if (i >= n) return points[n - 1] * 2.0f - points[n - 2];
    return points[i];
}
}  // namespace

CubicSegment CatmullRom::ToSegment(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                   float alpha) {
    // Hermite tangents of the non-uniform curve over the piece's own interval, scaled to u in [0, 1].
    float t12 = Interval(p1, p2, alpha);
    // Coincident ends would leave a zero interval to divide by when the neighbours coincide too.
    if (t12 <= 0.0f) return CubicSegment::Line(p1, p2);
    float t01 = Interval(p0, p1, alpha);
    float t23 = Interval(p2, p3, alpha);
    // A near-zero outer interval would make the divisions below blow up, so it borrows the middle
    // one.
    if (t01 <= 1e-6f * t12) t01 = t12;
    if (t23 <= 1e-6f * t12) t23 = t12;
    // With alpha 0 all intervals are 1 and this reduces to (p2 - p0) / 2. For x values 0, 1, 3
    // that is 1.5, which puts the first handle at 1.5.
    Vector3 m1 = (p2 - p1) + ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12)) * t12;
    Vector3 m2 = (p2 - p1) + ((p3 - p2) / t23 - (p3 - p1) / (t12 + t23)) * t12;
    // A cubic Bezier's end derivative is three times its handle's offset, hence the division by 3.
    return {p1, p1 + m1 / 3.0f, p2 - m2 / 3.0f, p2};
}

Vector3 CatmullRom::Point(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                          float u) {
    float u2 = u * u;
    float u3 = u2 * u;
    // The terms reduce to p1 at u = 0 and to p2 at u = 1, so neighbouring pieces meet.
    return ((p1 * 2.0f) + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

std::vector<CubicSegment> CatmullRom::Segments(const std::vector<Vector3>& points, bool closed, float alpha) {
    std::vector<CubicSegment> segments;
    int n = int(points.size());
    if (n < 2) return segments;
    int count = closed ? n : n - 1;
    segments.reserve(count);
    for (int i = 0; i < count; ++i) {
        segments.push_back(ToSegment(At(points, i - 1, closed), At(points, i, closed),
                                     At(points, i + 1, closed), At(points, i + 2, closed), alpha));
    }
    return segments;
}

std::vector<Vector3> SmoothPoints(const std::vector<Vector3>& points, int subdivisions) {
    int n = int(points.size());
    if (n < 2 || subdivisions < 2) return points;
    std::vector<Vector3> result;
    result.reserve(size_t(n - 1) * subdivisions + 1);
    for (int i = 0; i + 1 < n; ++i) {
        Vector3 p0 = At(points, i - 1, false);
        Vector3 p3 = At(points, i + 2, false);
        // Input points are copied rather than evaluated, so they come back without rounding; k
        // therefore starts at 1.
        result.push_back(points[i]);
        for (int k = 1; k < subdivisions; ++k) {
            result.push_back(
                CatmullRom::Point(p0, points[i], points[i + 1], p3, float(k) / float(subdivisions)));
        }
    }
    // Each piece leaves out its end point to avoid duplicates, so the final one is added here.
    result.push_back(points[n - 1]);
    return result;
}

}  // namespace libs::spline
