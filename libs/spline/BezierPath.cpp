/*
 * Builds a smooth curve through anchors and answers queries by distance or by fraction of the
 * length. The constructor flattens the anchors, derives two handles for each, joins them into
 * cubic pieces and hands these to a SegmentedCurve, which does the measuring and evaluation. Every
 * query by time becomes a query by distance, and ResolveDistance applies the end mode before the
 * curve is asked.
 */
#include "libs/spline/BezierPath.h"

#include "engine/reflect/TypeRegistry.h"

namespace libs::spline {

using engine::Vector3;

namespace {
Vector3 Flatten(Vector3 point, PathSpace space) {
    if (space == PathSpace::XY) point.z = 0.0f;
    if (space == PathSpace::XZ) point.y = 0.0f;
    return point;
}

// Lengths of 1e-9 or less give zero rather than a division by almost nothing; callers use that
// zero to detect coincident points.
Vector3 UnitOrZero(const Vector3& v) {
    float length = v.magnitude();
    return length > 1e-9f ? v / length : Vector3::zero;
}
}  // namespace

void BezierPath::AutoHandles(const std::vector<Vector3>& anchors, bool closed, float k,
                             std::vector<Vector3>& handleIn, std::vector<Vector3>& handleOut) {
    int n = int(anchors.size());
    // Both lists start as copies of the anchors, so a handle that is not placed later rests on its
    // anchor. On an open path that holds for the first handleIn and the last handleOut, which
    // Segments does not read.
    handleIn.assign(anchors.begin(), anchors.end());
    handleOut.assign(anchors.begin(), anchors.end());
    if (n < 2) return;
    // A closed pair is excluded because the previous and next neighbours would be the same point,
    // leaving no turn to bisect.
    bool wraps = closed && n > 2;
    for (int i = 0; i < n; ++i) {
        bool hasPrevious = wraps || i > 0;
        bool hasNext = wraps || i < n - 1;
        if (!hasPrevious || !hasNext) continue;
        const Vector3& anchor = anchors[i];
        Vector3 toPrevious = anchors[(i - 1 + n) % n] - anchor;
        Vector3 toNext = anchors[(i + 1) % n] - anchor;
        // The tangent bisects the turn: away from the previous anchor, towards the next.
        Vector3 direction = UnitOrZero(UnitOrZero(toNext) - UnitOrZero(toPrevious));
        // The bisector vanishes when both neighbours lie in the same direction, as where a path
        // doubles back. If both coincide with the anchor, this is zero as well and the handles
        // stay on it.
        if (direction == Vector3::zero) direction = UnitOrZero(toNext);
        // For anchors (0,0,0), (10,0,0), (10,20,0) and k = 0.3, the middle direction is about
        // (0.71, 0.71, 0). The handles reach 3 back and 6 forward, to about (7.88, -2.12, 0) and
        // (14.24, 4.24, 0).
        handleIn[i] = anchor - direction * (toPrevious.magnitude() * k);
        handleOut[i] = anchor + direction * (toNext.magnitude() * k);
    }
    if (wraps) return;
    // Open ends (and a closed pair, which doubles back on itself) aim at the neighbour's handle.
    auto endHandle = [&](int anchor, int neighbour, const Vector3& neighbourHandle) {
        float reach = Vector3::Distance(anchors[anchor], anchors[neighbour]) * k;
        return anchors[anchor] + UnitOrZero(neighbourHandle - anchors[anchor]) * reach;
    };
    if (n == 2) {
        handleOut[0] = endHandle(0, 1, anchors[1]);
        handleIn[1] = endHandle(1, 0, anchors[0]);
        // Sharing one handle per anchor makes the second piece the exact reverse of the first.
        if (closed) {
            handleOut[1] = handleIn[1];
            handleIn[0] = handleOut[0];
        }
        return;
    }
    // Has to come after the loop, which places the inner handles that these two aim at.
    handleOut[0] = endHandle(0, 1, handleIn[1]);
    handleIn[n - 1] = endHandle(n - 1, n - 2, handleOut[n - 2]);
}

std::vector<CubicSegment> BezierPath::Segments(const std::vector<Vector3>& anchors, bool closed,
                                               const std::vector<Vector3>& handleIn,
                                               const std::vector<Vector3>& handleOut) {
    std::vector<CubicSegment> segments;
    int n = int(anchors.size());
    if (n < 2) return segments;
    // A closed path has one more piece, from the last anchor back to the first; the modulo below
    // wraps its end index to 0.
    int count = closed ? n : n - 1;
    segments.reserve(count);
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % n;
        segments.push_back({anchors[i], handleOut[i], handleIn[j], anchors[j]});
    }
    return segments;
}

BezierPath::BezierPath(const std::vector<Vector3>& anchors, bool closed, PathSpace space,
                       float autoControlLength)
    : closed_(closed), space_(space) {
    anchors_.reserve(anchors.size());
    // Flattening comes before the handles are derived, so they lie in the same plane as the
    // anchors.
    for (const Vector3& anchor : anchors) anchors_.push_back(Flatten(anchor, space));
    AutoHandles(anchors_, closed_, autoControlLength, handleIn_, handleOut_);
    // With no anchors at all, curve_ stays default-constructed.
    if (anchors_.size() >= 2) {
        curve_ = SegmentedCurve(Segments(anchors_, closed_, handleIn_, handleOut_), closed_);
    } else if (anchors_.size() == 1) {
        curve_ = SegmentedCurve::SinglePoint(anchors_.front());
    }
}

std::vector<Vector3> BezierPath::ControlPoints() const {
    std::vector<Vector3> points;
    int n = int(anchors_.size());
    if (n == 0) return points;
    points.push_back(anchors_[0]);
    // A single anchor gives a count of 0 even when closed, so it is returned alone. Otherwise the
    // result has 3 * count + 1 points: a closed path of three anchors gives 10, the last repeating
    // the first.
    int count = closed_ && n >= 2 ? n : n - 1;
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % n;
        points.push_back(handleOut_[i]);
        points.push_back(handleIn_[j]);
        points.push_back(anchors_[j]);
    }
    return points;
}

Vector3 BezierPath::GetPointAtDistance(float distance, EndMode end) const {
    return curve_.PointAtDistance(ResolveDistance(distance, length(), end));
}

Vector3 BezierPath::GetDirectionAtDistance(float distance, EndMode end) const {
    bool reversed = false;
    float d = ResolveDistance(distance, length(), end, &reversed);
    Vector3 direction = curve_.TangentAtDistance(d);
    // The curve's tangent points along increasing distance, so it is negated when travel runs the
    // other way.
    return reversed ? -direction : direction;
}

engine::Quaternion BezierPath::GetRotationAtDistance(float distance, EndMode end, const Vector3& up) const {
    Vector3 direction = GetDirectionAtDistance(distance, end);
    return engine::Quaternion::LookRotation(direction, PerpendicularUp(up, direction));
}

Vector3 BezierPath::GetPointAtTime(float t, EndMode end) const {
    // t is not limited to [0, 1]: on a path of length 40, t = 1.25 asks for distance 50, and the
    // end mode decides what that means.
    return GetPointAtDistance(t * length(), end);
}

Vector3 BezierPath::GetDirectionAtTime(float t, EndMode end) const {
    return GetDirectionAtDistance(t * length(), end);
}

ENGINE_REFLECT_ENUM(PathSpace, "libs.spline.PathSpace", {{"XYZ", 0}, {"XY", 1}, {"XZ", 2}});

}  // namespace libs::spline
