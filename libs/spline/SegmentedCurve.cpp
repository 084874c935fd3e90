/*
 * Turns a chain of cubic pieces into a curve that can be read by parameter or by distance. Both
 * routes lead to one number s, whose whole part picks the piece and whose fraction is u inside it:
 * t is scaled by the piece count, while a distance goes through the arc-length table. Inputs are
 * wrapped or clamped before that step. Up anchors are stored by distance, so SetUpAnchors needs
 * the finished chain, and sampling makes the interpolated up perpendicular to the tangent.
 */
#include "libs/spline/SegmentedCurve.h"

#include <algorithm>
#include <cmath>

#include "libs/spline/EndMode.h"

namespace libs::spline {

using engine::Vector3;

namespace {
bool TryUnit(const Vector3& v, Vector3& out) {
    float length = v.magnitude();
    if (!(length > 1e-6f)) return false;
    out = v / length;
    return true;
}
}  // namespace

Vector3 PerpendicularUp(const Vector3& up, const Vector3& tangent) {
    Vector3 out;
    // Without a direction of travel there is nothing to remove, so up is just normalised.
    if (tangent.sqrMagnitude() == 0.0f) return TryUnit(up, out) ? out : Vector3::up;
    // For up (0, 1, 0) and tangent (0, 0.6, 0.8) the dot is 0.6, leaving (0, 0.64, -0.48), which
    // normalises to (0, 0.8, -0.6).
    if (TryUnit(up - tangent * Vector3::Dot(up, tangent), out)) return out;
    // Up along the travel: a 2D path in the xy plane going straight up keeps facing the camera.
    for (Vector3 axis : {Vector3::back, Vector3::up}) {
        if (TryUnit(axis - tangent * Vector3::Dot(axis, tangent), out)) return out;
    }
    return Vector3::up;
}

// The table is built from the member segments_, as the parameter has been moved from; this relies
// on segments_ being declared before table_.
SegmentedCurve::SegmentedCurve(std::vector<CubicSegment> segments, bool closed, int samplesPerSegment)
    : segments_(std::move(segments)),
      table_(segments_, samplesPerSegment),
      closed_(closed && !segments_.empty()) {
    if (!segments_.empty()) {
        hasPoint_ = true;
        point_ = segments_.front().p0;
    }
}

SegmentedCurve SegmentedCurve::SinglePoint(const Vector3& point) {
    SegmentedCurve curve;
    curve.hasPoint_ = true;
    curve.point_ = point;
    return curve;
}

void SegmentedCurve::SetUpAnchors(std::vector<std::pair<int, Vector3>> anchors, const Vector3& defaultUp) {
    defaultUp_ = defaultUp;
    upAnchors_.clear();
    int count = controlPointCount();
    // Sorting by index also puts the distances in ascending order, which the binary search in
    // RawUp depends on.
    std::sort(anchors.begin(), anchors.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [index, up] : anchors) {
        if (index < 0 || index >= count) continue;
        upAnchors_.emplace_back(ControlPointDistance(index), up);
    }
}

int SegmentedCurve::controlPointCount() const {
    if (segments_.empty()) return hasPoint_ ? 1 : 0;
    return closed_ ? segmentCount() : segmentCount() + 1;
}

float SegmentedCurve::WrapT(float t) const {
    if (std::isnan(t)) return 0.0f;
    if (closed_) {
        float wrapped = t - std::floor(t);
        // For a tiny negative t the subtraction can round up to exactly 1, which must become 0 to
        // stay inside the range.
        return wrapped >= 1.0f ? 0.0f : wrapped;
    }
    return std::clamp(t, 0.0f, 1.0f);
}

float SegmentedCurve::WrapDistance(float distance) const {
    return ResolveDistance(distance, length(), closed_ ? EndMode::Loop : EndMode::Stop);
}

std::pair<int, float> SegmentedCurve::Locate(float s) const {
    int count = segmentCount();
    // With 4 pieces, s = 4 gives piece 3 and u = 1, so the end of the curve needs no extra case.
    // Callers rule out an empty chain first, since the upper bound would be -1.
    int index = std::clamp(int(std::floor(s)), 0, count - 1);
    return {index, std::clamp(s - float(index), 0.0f, 1.0f)};
}

Vector3 SegmentedCurve::Point(float t) const {
    if (segments_.empty()) return point_;
    // With 4 pieces, t = 0.625 gives s = 2.5: piece 2 at u = 0.5.
    auto [index, u] = Locate(WrapT(t) * float(segmentCount()));
    return segments_[index].Point(u);
}

Vector3 SegmentedCurve::Tangent(float t) const {
    if (segments_.empty()) return Vector3::zero;
    auto [index, u] = Locate(WrapT(t) * float(segmentCount()));
    return segments_[index].Direction(u);
}

float SegmentedCurve::DistanceAt(float t) const {
    if (segments_.empty()) return 0.0f;
    return table_.DistanceAt(WrapT(t) * float(segmentCount()));
}

float SegmentedCurve::TAtDistance(float distance) const {
    if (segments_.empty()) return 0.0f;
    return table_.ParameterAt(WrapDistance(distance)) / float(segmentCount());
}

Vector3 SegmentedCurve::PointAtDistance(float distance) const {
    if (segments_.empty()) return point_;
    auto [index, u] = Locate(table_.ParameterAt(WrapDistance(distance)));
    return segments_[index].Point(u);
}

Vector3 SegmentedCurve::TangentAtDistance(float distance) const {
    if (segments_.empty()) return Vector3::zero;
    auto [index, u] = Locate(table_.ParameterAt(WrapDistance(distance)));
    return segments_[index].Direction(u);
}

Vector3 SegmentedCurve::RawUp(float distance) const {
    if (upAnchors_.empty()) return defaultUp_;
    if (upAnchors_.size() == 1) return upAnchors_.front().second;
    // Finds the first anchor strictly beyond the distance, so standing exactly on an anchor starts
    // from that anchor's own up.
    auto next = std::upper_bound(upAnchors_.begin(), upAnchors_.end(), distance,
                                 [](float d, const auto& anchor) { return d < anchor.first; });
    float fromDistance, toDistance;
    Vector3 fromUp, toUp;
    if (next == upAnchors_.begin() || next == upAnchors_.end()) {
        if (!closed_)
            return next == upAnchors_.begin() ? upAnchors_.front().second : upAnchors_.back().second;
        // Across the seam of a closed curve, from the last anchor round to the first.
        fromDistance = upAnchors_.back().first - (next == upAnchors_.begin() ? length() : 0.0f);
        // One end is shifted by a full length so the span stays positive. With length 100 and
        // anchors at 10 and 80, distance 95 runs from 80 to 110 (f = 0.5), and distance 5 from -20
        // to 10 (f about 0.83).
        toDistance = upAnchors_.front().first + (next == upAnchors_.end() ? length() : 0.0f);
        fromUp = upAnchors_.back().second;
        toUp = upAnchors_.front().second;
    } else {
        fromDistance = (next - 1)->first;
        toDistance = next->first;
        fromUp = (next - 1)->second;
        toUp = next->second;
    }
    float span = toDistance - fromDistance;
    float f = span > 0.0f ? (distance - fromDistance) / span : 1.0f;
    return Vector3::Slerp(fromUp, toUp, f);
}

Vector3 SegmentedCurve::UpAtDistance(float distance) const {
    // Takes the full sample because the up depends on the tangent at the same place.
    return SampleAtDistance(distance).up;
}

CurveSample SegmentedCurve::SampleAtDistance(float distance) const {
    CurveSample sample;
    if (segments_.empty()) {
        sample.position = point_;
        sample.tangent = Vector3::zero;
        sample.up = PerpendicularUp(RawUp(0.0f), Vector3::zero);
        return sample;
    }
    float d = WrapDistance(distance);
    auto [index, u] = Locate(table_.ParameterAt(d));
    sample.position = segments_[index].Point(u);
    sample.tangent = segments_[index].Direction(u);
    // RawUp compares with anchor distances as they are, so it needs the wrapped d, not the
    // caller's distance.
    sample.up = PerpendicularUp(RawUp(d), sample.tangent);
    return sample;
}

float SegmentedCurve::ControlPointDistance(int index) const {
    if (segments_.empty()) return 0.0f;
    // On a closed curve the highest index is the start of the last piece, so length() is not
    // reachable through this method.
    return table_.SegmentStart(std::clamp(index, 0, controlPointCount() - 1));
}

}  // namespace libs::spline
