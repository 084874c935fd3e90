#pragma once
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "libs/spline/EndMode.h"
#include "libs/spline/SegmentedCurve.h"

namespace libs::spline {

// Which coordinates a path keeps: all three, or flattened onto the xy or xz plane.
enum class PathSpace { XYZ = 0, XY = 1, XZ = 2 };

// A smooth cubic Bezier path through anchor points whose control points are placed
// automatically: each anchor's two handles lie on the line that bisects the turn there, each
// `autoControlLength` times the distance to the neighbour on its side. A value; its points are
// in the units and space of the anchors given.
class BezierPath {
public:
    static constexpr float DEFAULT_AUTO_CONTROL_LENGTH = 0.3f;

    BezierPath() = default;
    // A path through `anchors` (not retained; flattened first as `space` says). Fewer than two
    // anchors give a path of length 0 (standing at the one anchor, if any).
    explicit BezierPath(const std::vector<engine::Vector3>& anchors, bool closed = false,
                        PathSpace space = PathSpace::XYZ,
                        float autoControlLength = DEFAULT_AUTO_CONTROL_LENGTH);

    const std::vector<engine::Vector3>& anchors() const { return anchors_; }
    bool closed() const { return closed_; }
    PathSpace space() const { return space_; }
    int segmentCount() const { return curve_.segmentCount(); }
    // Anchors and handles in path order: a0, out0, in1, a1, out1, ... (and back to a0 when closed).
    std::vector<engine::Vector3> ControlPoints() const;
    // Length along the curve.
    float length() const { return curve_.length(); }

    // The point `distance` along the path; past the ends as `end` says (clamped by default).
    engine::Vector3 GetPointAtDistance(float distance, EndMode end = EndMode::Stop) const;
    // Unit direction of travel there: on the return leg of a ping-pong it points back.
    engine::Vector3 GetDirectionAtDistance(float distance, EndMode end = EndMode::Stop) const;
    // Facing the direction of travel with `up` as the up hint.
    engine::Quaternion GetRotationAtDistance(float distance, EndMode end = EndMode::Stop,
                                             const engine::Vector3& up = engine::Vector3::up) const;
    // The same by the fraction t of the length (0 start, 1 end).
    engine::Vector3 GetPointAtTime(float t, EndMode end = EndMode::Stop) const;
    engine::Vector3 GetDirectionAtTime(float t, EndMode end = EndMode::Stop) const;

    const SegmentedCurve& curve() const { return curve_; }

    // Automatic handles for anchors, as the class comment describes. At the ends of an open path
    // the single handle points at the neighbour's near handle; a two-anchor path is straight.
    static void AutoHandles(const std::vector<engine::Vector3>& anchors, bool closed, float autoControlLength,
                            std::vector<engine::Vector3>& handleIn, std::vector<engine::Vector3>& handleOut);
    // The pieces through `anchors` with the given handles (sizes as anchors).
    static std::vector<CubicSegment> Segments(const std::vector<engine::Vector3>& anchors, bool closed,
                                              const std::vector<engine::Vector3>& handleIn,
                                              const std::vector<engine::Vector3>& handleOut);

private:
    std::vector<engine::Vector3> anchors_;
    std::vector<engine::Vector3> handleIn_;
    std::vector<engine::Vector3> handleOut_;
    bool closed_ = false;
    PathSpace space_ = PathSpace::XYZ;
    SegmentedCurve curve_;
};

}  // namespace libs::spline
