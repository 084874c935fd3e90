#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "libs/spline/CubicSegment.h"

namespace libs::spline {

// Catmull-Rom curves: smooth curves through every point, each piece shaped by its neighbours.
class CatmullRom {
public:
    // Knot spacing: 0 is uniform (the classic curve), 0.5 centripetal (no cusps or loops where
    // points bunch up, the better choice for hand-drawn input), 1 chordal.
    static constexpr float UNIFORM = 0.0f;
    static constexpr float CENTRIPETAL = 0.5f;
    static constexpr float CHORDAL = 1.0f;

    // The piece from p1 to p2 with neighbours p0 and p3, as a cubic Bezier. Coincident
    // neighbours are tolerated (their spacing falls back to the piece's own).
    static CubicSegment ToSegment(const engine::Vector3& p0, const engine::Vector3& p1,
                                  const engine::Vector3& p2, const engine::Vector3& p3,
                                  float alpha = UNIFORM);
    // Point of the uniform curve at u in [0, 1] between p1 and p2.
    static engine::Vector3 Point(const engine::Vector3& p0, const engine::Vector3& p1,
                                 const engine::Vector3& p2, const engine::Vector3& p3, float u);
    // The pieces through `points`: n - 1 for an open curve (its ends continue the first and last
    // chords), n for a closed one. Fewer than two points give no pieces.
    static std::vector<CubicSegment> Segments(const std::vector<engine::Vector3>& points, bool closed,
                                              float alpha = UNIFORM);
};

// The tweening library's path smoothing: the uniform open Catmull-Rom curve through `points`,
// sampled `subdivisions` times per piece, so the result has (n - 1) * subdivisions + 1 points
// and every input point reappears at index i * subdivisions. Fewer than two points, or
// subdivisions below 2, return the points unchanged.
std::vector<engine::Vector3> SmoothPoints(const std::vector<engine::Vector3>& points, int subdivisions);

}  // namespace libs::spline
