#pragma once
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "libs/spline/ArcLengthTable.h"
#include "libs/spline/CubicSegment.h"
#include "libs/spline/CurveSample.h"

namespace libs::spline {

// An evaluated spline: a chain of cubic pieces with its arc-length table and the up vectors
// anchored at some of its control points. A value: copying it copies the geometry. All points,
// tangents and distances are in the space and units of the pieces (world units for the curves
// Spline and BezierPathComponent hand out).
//
// Parameters: t in [0, 1] runs over the whole curve with every piece taking an equal share
// (so it is not proportional to distance); distances run from 0 to length(). On a closed curve
// both wrap around; on an open one they are clamped to the ends.
class SegmentedCurve {
public:
    SegmentedCurve() = default;
    // `segments` join end to start; a closed chain ends where it starts.
    SegmentedCurve(std::vector<CubicSegment> segments, bool closed,
                   int samplesPerSegment = ArcLengthTable::DEFAULT_SAMPLES_PER_SEGMENT);
    // A curve of length 0 standing at one point (a spline with one control point).
    static SegmentedCurve SinglePoint(const engine::Vector3& point);

    // Up vectors by control point index (index i is where piece i starts); between anchors the
    // up turns evenly with distance, before the first and after the last (open curves) it holds.
    // Without anchors every sample takes `defaultUp`. Ups need not be perpendicular to the
    // curve: samples remove the part along the tangent.
    void SetUpAnchors(std::vector<std::pair<int, engine::Vector3>> anchors, const engine::Vector3& defaultUp);

    bool empty() const { return segments_.empty() && !hasPoint_; }
    bool closed() const { return closed_; }
    int segmentCount() const { return int(segments_.size()); }
    // Control points the chain runs through: pieces + 1 when open, pieces when closed.
    int controlPointCount() const;
    const std::vector<CubicSegment>& segments() const { return segments_; }
    const ArcLengthTable& table() const { return table_; }
    float length() const { return table_.length(); }

    engine::Vector3 Point(float t) const;
    // Unit direction of travel at t.
    engine::Vector3 Tangent(float t) const;
    float DistanceAt(float t) const;
    float TAtDistance(float distance) const;

    engine::Vector3 PointAtDistance(float distance) const;
    engine::Vector3 TangentAtDistance(float distance) const;
    engine::Vector3 UpAtDistance(float distance) const;
    CurveSample SampleAtDistance(float distance) const;
    // Distance from the start to control point i (clamped to the valid indexes).
    float ControlPointDistance(int index) const;

private:
    // Piece index and u within it for parameter s in [0, segmentCount].
    std::pair<int, float> Locate(float s) const;
    float WrapT(float t) const;
    float WrapDistance(float distance) const;
    engine::Vector3 RawUp(float distance) const;

    std::vector<CubicSegment> segments_;
    ArcLengthTable table_;
    bool closed_ = false;
    bool hasPoint_ = false;
    engine::Vector3 point_;
    std::vector<std::pair<float, engine::Vector3>> upAnchors_;  // (distance, up), by distance
    engine::Vector3 defaultUp_{0.0f, 1.0f, 0.0f};
};

// `up` with its part along `tangent` removed, length 1. When up runs along the tangent, the
// nearest of the world's back or up axes that is not takes its place.
engine::Vector3 PerpendicularUp(const engine::Vector3& up, const engine::Vector3& tangent);

}  // namespace libs::spline
