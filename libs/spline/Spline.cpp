/*
 * Turns an editable list of control points into an evaluated world-space curve, on demand. Setters
 * and point edits only store their value and set dirty_; the geometry work waits for the next
 * query. Queries go through curve(), which calls Refresh: it re-reads followed transforms, gathers
 * the world-space inputs and builds new cubic segments only if dirty_ is set or the inputs differ
 * from the last build. The finished SegmentedCurve then answers for points, tangents and
 * distances. Const queries therefore write mutable members, so concurrent queries on one spline
 * need outside locking.
 */
#include "libs/spline/Spline.h"

#include <algorithm>
#include <string>

#include "engine/base/Error.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "libs/spline/BezierPath.h"

namespace libs::spline {

using engine::Vector3;

namespace {
void Push(std::vector<float>& out, const Vector3& v) {
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
}
}  // namespace

// Refresh does not compare type_, closed_, alpha_, autoControlLength_ or lengthSamples_ with their
// last values, so a setter for one of these must set dirty_ or the change would go unnoticed.
void Spline::SetType(SplineType type) {
    type_ = type;
    dirty_ = true;
}

void Spline::SetClosed(bool closed) {
    closed_ = closed;
    dirty_ = true;
}

void Spline::SetSpace(SplineSpace space) {
    space_ = space;
    dirty_ = true;
}

// Values outside 0 to 1 are pulled to the nearer limit: 1.5 is stored as 1, -0.2 as 0.
void Spline::SetCatmullRomAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
    dirty_ = true;
}

void Spline::SetAutoControlLength(float fraction) {
    autoControlLength_ = std::max(0.0f, fraction);
    dirty_ = true;
}

// Zero and negative counts become 1, so the curve is built with at least one sample per piece.
void Spline::SetLengthSamples(int samples) {
    lengthSamples_ = std::max(1, samples);
    dirty_ = true;
}

void Spline::SetDefaultUp(const Vector3& up) {
    defaultUp_ = up;
    dirty_ = true;
}

// With three points, index 3 passes only when `end` is true. InsertControlPoint uses that to
// append; element access and erase need an existing point and keep the default.
void Spline::CheckIndex(int index, bool end) const {
    if (index < 0 || index > controlPointCount() || (index == controlPointCount() && !end)) {
        throw engine::ArgumentOutOfRangeError("Spline control point index " + std::to_string(index) +
                                              " is out of range (count " +
                                              std::to_string(controlPointCount()) + ")");
    }
}

void Spline::SetControlPoints(const std::vector<SplineControlPoint>& points) {
    points_ = points;
    dirty_ = true;
}

// Refreshing first brings the stored positions of points that follow a transform up to date before
// the copy is made.
std::vector<SplineControlPoint> Spline::GetControlPoints() const {
    Refresh();
    return points_;
}

// The reference points into points_, so adding, inserting or removing points can leave it
// dangling.
const SplineControlPoint& Spline::GetControlPoint(int index) const {
    CheckIndex(index);
    Refresh();
    return points_[index];
}

void Spline::SetControlPoint(int index, const SplineControlPoint& point) {
    CheckIndex(index);
    points_[index] = point;
    dirty_ = true;
}

int Spline::AddControlPoint(const Vector3& position) {
    SplineControlPoint point;
    point.position = position;
    return AddControlPoint(point);
}

int Spline::AddControlPoint(const SplineControlPoint& point) {
    points_.push_back(point);
    dirty_ = true;
    return controlPointCount() - 1;
}

void Spline::InsertControlPoint(int index, const SplineControlPoint& point) {
    CheckIndex(index, true);
    points_.insert(points_.begin() + index, point);
    dirty_ = true;
}

void Spline::RemoveControlPoint(int index) {
    CheckIndex(index);
    points_.erase(points_.begin() + index);
    dirty_ = true;
}

void Spline::ClearControlPoints() {
    points_.clear();
    dirty_ = true;
}

void Spline::SetControlPointPosition(int index, const Vector3& position) {
    CheckIndex(index);
    points_[index].position = position;
    // Without the reset, the next Refresh would overwrite the new position with that of the
    // followed transform.
    points_[index].transform.Reset();
    dirty_ = true;
}

void Spline::SetOrientationAnchor(int index, bool anchor) {
    CheckIndex(index);
    points_[index].orientationAnchor = anchor;
    dirty_ = true;
}

void Spline::SetControlPointUp(int index, const Vector3& up) {
    CheckIndex(index);
    points_[index].up = up;
    dirty_ = true;
}

Vector3 Spline::GetControlPointWorldPosition(int index) const {
    CheckIndex(index);
    Refresh();
    return ToWorldPoint(points_[index].position);
}

Vector3 Spline::ToWorldPoint(const Vector3& point) const {
    return space_ == SplineSpace::Local ? transform().TransformPoint(point) : point;
}

Vector3 Spline::ToWorldVector(const Vector3& vector) const {
    return space_ == SplineSpace::Local ? transform().TransformVector(vector) : vector;
}

Vector3 Spline::ToWorldDirection(const Vector3& direction) const {
    return space_ == SplineSpace::Local ? transform().TransformDirection(direction) : direction;
}

// Works in two passes: the first updates followed points and collects world positions plus a flat
// list of floats, the second builds segments and anchors from them. It must run before curve_ or
// version_ is read.
void Spline::Refresh() const {
    // Everything the curve depends on, in world space; a rebuild only when any of it changed.
    std::vector<float> inputs;
    // At most 12 floats per point: position, anchor up and two handles, three each. The 3 extra
    // hold the default up, so four points need up to 51.
    inputs.reserve(points_.size() * 12 + 3);
    std::vector<Vector3> positions;
    positions.reserve(points_.size());
    for (SplineControlPoint& point : points_) {
        Vector3 world;
        if (engine::Transform* follow = point.transform.get()) {
            world = follow->position();
            // The position is stored in the spline's space, so a local spline converts it back,
            // while `world` goes on to the build directly.
            point.position = space_ == SplineSpace::Local ? transform().InverseTransformPoint(world) : world;
        } else {
            world = ToWorldPoint(point.position);
        }
        positions.push_back(world);
        Push(inputs, world);
        if (point.orientationAnchor) {
            engine::Transform* follow = point.transform.get();
            Push(inputs, follow ? follow->up() : ToWorldDirection(point.up));
        }
        // Manual handles count as inputs only where they shape the curve; editing them elsewhere
        // still rebuilds through dirty_.
        if (type_ == SplineType::Bezier && !point.autoHandles) {
            Push(inputs, ToWorldVector(point.handleIn));
            Push(inputs, ToWorldVector(point.handleOut));
        }
    }
    Vector3 worldDefaultUp = ToWorldDirection(defaultUp_);
    Push(inputs, worldDefaultUp);
    // The float comparison is exact, so even a tiny movement rebuilds. Nothing below runs
    // otherwise, which keeps version_ steady while the shape rests.
    if (!dirty_ && inputs == inputs_) return;
    dirty_ = false;
    inputs_ = std::move(inputs);
    ++version_;

    int n = int(positions.size());
    std::vector<CubicSegment> segments;
    if (n >= 2) {
        switch (type_) {
            case SplineType::CatmullRom:
                segments = CatmullRom::Segments(positions, closed_, alpha_);
                break;
            case SplineType::Bezier: {
                std::vector<Vector3> handleIn, handleOut;
                // Automatic handles are computed for all points first; the loop then replaces
                // those of points that set their own.
                BezierPath::AutoHandles(positions, closed_, autoControlLength_, handleIn, handleOut);
                for (int i = 0; i < n; ++i) {
                    if (points_[i].autoHandles) continue;
                    // Stored handles are offsets, but the segments take absolute positions: a
                    // point at (2, 0, 0) with a world offset of (1, 0, 0) gets its handle at (3,
                    // 0, 0).
                    handleIn[i] = positions[i] + ToWorldVector(points_[i].handleIn);
                    handleOut[i] = positions[i] + ToWorldVector(points_[i].handleOut);
                }
                segments = BezierPath::Segments(positions, closed_, handleIn, handleOut);
                break;
            }
            case SplineType::Linear:
            default:
                for (int i = 0; i + 1 < n; ++i)
                    segments.push_back(CubicSegment::Line(positions[i], positions[i + 1]));
                // Four points give three pieces when open; closing adds a fourth from point 3 back
                // to point 0.
                if (closed_) segments.push_back(CubicSegment::Line(positions[n - 1], positions[0]));
                break;
        }
        curve_ = SegmentedCurve(std::move(segments), closed_, lengthSamples_);
    } else {
        curve_ = SegmentedCurve::SinglePoint(n == 1 ? positions[0] : transform().position());
    }

    // Collected in ascending point order, with the same choice of up as in the input list above.
    // The two must agree, or a turned anchor could change without a rebuild.
    std::vector<std::pair<int, Vector3>> anchors;
    for (int i = 0; i < n; ++i) {
        if (!points_[i].orientationAnchor) continue;
        engine::Transform* follow = points_[i].transform.get();
        anchors.emplace_back(i, follow ? follow->up() : ToWorldDirection(points_[i].up));
    }
    // Needed after each build because curve_ has just been replaced, and the anchors with it.
    curve_.SetUpAnchors(std::move(anchors), worldDefaultUp);
}

const SegmentedCurve& Spline::curve() const {
    Refresh();
    return curve_;
}

// Refreshes first, so a transform moved since the last query is already counted in the number
// returned.
int Spline::version() const {
    Refresh();
    return version_;
}

float Spline::length() const {
    return curve().length();
}
Vector3 Spline::GetPoint(float t) const {
    return curve().Point(t);
}
Vector3 Spline::GetTangent(float t) const {
    return curve().Tangent(t);
}
Vector3 Spline::GetPointAtDistance(float distance) const {
    return curve().PointAtDistance(distance);
}
Vector3 Spline::GetTangentAtDistance(float distance) const {
    return curve().TangentAtDistance(distance);
}
Vector3 Spline::GetUpAtDistance(float distance) const {
    return curve().UpAtDistance(distance);
}
engine::Quaternion Spline::GetRotationAtDistance(float distance) const {
    return curve().SampleAtDistance(distance).rotation();
}
CurveSample Spline::SampleAtDistance(float distance) const {
    return curve().SampleAtDistance(distance);
}
float Spline::GetDistanceAt(float t) const {
    return curve().DistanceAt(t);
}
float Spline::GetTAtDistance(float distance) const {
    return curve().TAtDistance(distance);
}

float Spline::GetControlPointDistance(int index) const {
    CheckIndex(index);
    return curve().ControlPointDistance(index);
}

Vector3 Spline::GetLocalPoint(float t) const {
    Vector3 world = GetPoint(t);
    return space_ == SplineSpace::Local ? transform().InverseTransformPoint(world) : world;
}

// The inverse transform can change a vector's length, so the result is scaled back to unit length.
// One no longer than 1e-9 gives zero instead of a division by almost nothing.
Vector3 Spline::GetLocalTangent(float t) const {
    Vector3 world = GetTangent(t);
    if (space_ == SplineSpace::World) return world;
    Vector3 local = transform().InverseTransformVector(world);
    float length = local.magnitude();
    return length > 1e-9f ? local / length : Vector3::zero;
}

// The numbers must match the enum values declared in the header.
ENGINE_REFLECT_ENUM(SplineType, "libs.spline.SplineType", {{"CatmullRom", 0}, {"Bezier", 1}, {"Linear", 2}});
ENGINE_REFLECT_ENUM(SplineSpace, "libs.spline.SplineSpace", {{"Local", 0}, {"World", 1}});

// Registered as properties, not plain fields, so that writes through reflection pass the setters,
// with their clamping and dirty_ marking.
ENGINE_REFLECT(Spline, "libs.spline.Spline") {
    type.Base<engine::Component>();
    type.Property("type", &Spline::type, &Spline::SetType);
    type.Property("closed", &Spline::closed, &Spline::SetClosed);
    type.Property("space", &Spline::space, &Spline::SetSpace);
    type.Property("catmullRomAlpha", &Spline::catmullRomAlpha, &Spline::SetCatmullRomAlpha);
    type.Property("autoControlLength", &Spline::autoControlLength, &Spline::SetAutoControlLength);
    type.Property("lengthSamples", &Spline::lengthSamples, &Spline::SetLengthSamples);
    type.Property("defaultUp", &Spline::defaultUp, &Spline::SetDefaultUp);
    type.Property("controlPoints", &Spline::GetControlPoints, &Spline::SetControlPoints);
    type.Method("SetClosed", &Spline::SetClosed);
    type.Method("ClearControlPoints", &Spline::ClearControlPoints);
}

}  // namespace libs::spline
