#pragma once
#include "engine/math/Vector3.h"

namespace libs::spline {

// One cubic Bezier piece: starts at p0, ends at p3, leaves towards p1 and arrives from p2. Every
// spline kind of this library (Catmull-Rom, Bezier, linear) is evaluated as a chain of these.
// Points are in whatever space the owner states (usually world units, engine/math/Units.h).
struct CubicSegment {
    engine::Vector3 p0;
    engine::Vector3 p1;
    engine::Vector3 p2;
    engine::Vector3 p3;

    // u in [0, 1] along this piece (not clamped).
    engine::Vector3 Point(float u) const;
    // d/du of Point: its length is the speed in units per unit of u, not a unit vector.
    engine::Vector3 Derivative(float u) const;
    // The direction of travel at u with length 1. Where the derivative vanishes (a zero-length
    // handle) the direction comes from nearby points, then from the chord; zero only when the
    // whole piece is a single point.
    engine::Vector3 Direction(float u) const;

    // A straight piece from a to b with evenly spaced handles (constant speed).
    static CubicSegment Line(const engine::Vector3& a, const engine::Vector3& b);

    friend bool operator==(const CubicSegment& a, const CubicSegment& b) {
        return a.p0 == b.p0 && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3;
    }
};

}  // namespace libs::spline
