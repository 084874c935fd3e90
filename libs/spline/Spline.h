#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "libs/spline/CatmullRom.h"
#include "libs/spline/SegmentedCurve.h"
#include "libs/spline/SplineControlPoint.h"
#include "libs/spline/SplineSpace.h"

namespace libs::spline {

// How the curve passes its control points: Catmull-Rom (smooth, shaped by the neighbours),
// Bezier (smooth, shaped by each point's handles) or straight lines.
enum class SplineType { CatmullRom = 0, Bezier = 1, Linear = 2 };

// A spline through control points, open or closed ("libs.spline.Spline"). Control points are
// stored in the spline's space (SplineSpace::Local by default: they move with this object) and
// may follow transforms. Every query first re-reads those transforms (and this object's own
// placement) and rebuilds the curve when anything moved, so a query always sees the current
// layout, even between two phases of one frame.
//
// Queries answer in world space and world units unless named Local. Parameters follow
// SegmentedCurve: t in [0, 1] gives every piece an equal share; distances run from 0 to
// length(); a closed spline wraps both, an open one clamps them. One control point gives a
// spline of length 0 at that point; none, a spline at this object's position.
class Spline : public engine::Component {
public:
    // --- Shape (each setter rebuilds on the next query)
    SplineType type() const { return type_; }
    void SetType(SplineType type);
    bool closed() const { return closed_; }
    void SetClosed(bool closed);
    SplineSpace space() const { return space_; }
    // Switching space keeps the points' numbers, so the curve moves unless this object sits at
    // the origin unrotated and unscaled.
    void SetSpace(SplineSpace space);
    // Catmull-Rom knot spacing, CatmullRom::UNIFORM to CHORDAL (centripetal by default).
    float catmullRomAlpha() const { return alpha_; }
    void SetCatmullRomAlpha(float alpha);
    // Bezier automatic handle length, as a fraction of the distance to the neighbour.
    float autoControlLength() const { return autoControlLength_; }
    void SetAutoControlLength(float fraction);
    // Arc-length samples per piece; more is more exact for distances and slower to rebuild.
    int lengthSamples() const { return lengthSamples_; }
    void SetLengthSamples(int samples);
    // Up direction (spline space) when no control point is an orientation anchor.
    engine::Vector3 defaultUp() const { return defaultUp_; }
    void SetDefaultUp(const engine::Vector3& up);

    // --- Control points (indices 0 .. controlPointCount() - 1; out of range throws
    // engine::ArgumentOutOfRangeError)
    int controlPointCount() const { return int(points_.size()); }
    std::vector<SplineControlPoint> GetControlPoints() const;
    void SetControlPoints(const std::vector<SplineControlPoint>& points);
    const SplineControlPoint& GetControlPoint(int index) const;
    void SetControlPoint(int index, const SplineControlPoint& point);
    // Appends a point at `position` in the spline's space; returns its index.
    int AddControlPoint(const engine::Vector3& position);
    int AddControlPoint(const SplineControlPoint& point);
    void InsertControlPoint(int index, const SplineControlPoint& point);
    void RemoveControlPoint(int index);
    void ClearControlPoints();
    // Moves the point (in the spline's space) and detaches it from any transform it followed.
    void SetControlPointPosition(int index, const engine::Vector3& position);
    // Makes the point an orientation anchor (or not).
    void SetOrientationAnchor(int index, bool anchor);
    // The anchor's up, in the spline's space.
    void SetControlPointUp(int index, const engine::Vector3& up);
    engine::Vector3 GetControlPointWorldPosition(int index) const;
    // Forces a rebuild on the next query; setters and moved transforms are noticed without it.
    void MarkChanged() { dirty_ = true; }

    // --- Queries (world space)
    float length() const;
    engine::Vector3 GetPoint(float t) const;
    engine::Vector3 GetTangent(float t) const;
    engine::Vector3 GetPointAtDistance(float distance) const;
    engine::Vector3 GetTangentAtDistance(float distance) const;
    engine::Vector3 GetUpAtDistance(float distance) const;
    // Facing along the tangent with the spline's up.
    engine::Quaternion GetRotationAtDistance(float distance) const;
    CurveSample SampleAtDistance(float distance) const;
    float GetDistanceAt(float t) const;
    float GetTAtDistance(float distance) const;
    // Distance along the spline to control point `index`.
    float GetControlPointDistance(int index) const;
    // The same point and tangent in the spline's own space (equal to world for World splines).
    engine::Vector3 GetLocalPoint(float t) const;
    engine::Vector3 GetLocalTangent(float t) const;

    // The whole evaluated curve in world space, refreshed; valid until the next change.
    const SegmentedCurve& curve() const;
    // Grows by one at every rebuild; followers of the shape (roads, lines) compare it.
    int version() const;

private:
    // Throws unless 0 <= index < count (or <= count when `end` is allowed).
    void CheckIndex(int index, bool end = false) const;
    void Refresh() const;
    engine::Vector3 ToWorldPoint(const engine::Vector3& point) const;
    engine::Vector3 ToWorldVector(const engine::Vector3& vector) const;
    engine::Vector3 ToWorldDirection(const engine::Vector3& direction) const;

    SplineType type_ = SplineType::CatmullRom;
    bool closed_ = false;
    SplineSpace space_ = SplineSpace::Local;
    float alpha_ = CatmullRom::CENTRIPETAL;
    float autoControlLength_ = 0.3f;
    int lengthSamples_ = ArcLengthTable::DEFAULT_SAMPLES_PER_SEGMENT;
    engine::Vector3 defaultUp_{0.0f, 1.0f, 0.0f};
    // Mutable: queries copy followed transforms' positions into their points.
    mutable std::vector<SplineControlPoint> points_;

    mutable bool dirty_ = true;
    mutable std::vector<float> inputs_;  // world-space inputs of the last rebuild
    mutable SegmentedCurve curve_;
    mutable int version_ = 0;
};

}  // namespace libs::spline
