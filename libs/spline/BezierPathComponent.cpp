/*
 * Keeps one BezierPath and converts its answers to world space when the space is Local. A path is
 * an immutable value here, so each option setter builds a new one from the current anchors and
 * options through Rebuild. Queries go to the path first and are transformed afterwards, which
 * keeps distances in the path's own units.
 */
#include "libs/spline/BezierPathComponent.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace libs::spline {

using engine::Vector3;

void BezierPathComponent::SetPath(BezierPath path) {
    // autoControlLength_ is left alone, so a later setter call rebuilds the handles with this
    // component's fraction, whatever the given path was built with.
    path_ = std::move(path);
}

// Takes the anchors by value because most setters pass in path_'s own list, which the assignment
// replaces.
void BezierPathComponent::Rebuild(std::vector<Vector3> anchors, bool closed, PathSpace space) {
    path_ = BezierPath(anchors, closed, space, autoControlLength_);
}

void BezierPathComponent::SetAnchors(const std::vector<Vector3>& anchors) {
    Rebuild(anchors, path_.closed(), path_.space());
}

void BezierPathComponent::SetClosed(bool closed) {
    Rebuild(path_.anchors(), closed, path_.space());
}

void BezierPathComponent::SetPathSpace(PathSpace space) {
    // The stored anchors are already flattened, so going from XY to XYZ does not bring back their
    // z values; set the anchors again for that.
    Rebuild(path_.anchors(), path_.closed(), space);
}

void BezierPathComponent::SetAutoControlLength(float fraction) {
    // Must be stored first, as Rebuild reads it.
    autoControlLength_ = fraction;
    Rebuild(path_.anchors(), path_.closed(), path_.space());
}

Vector3 BezierPathComponent::GetPointAtDistance(float distance, EndMode end) const {
    Vector3 point = path_.GetPointAtDistance(distance, end);
    return space == SplineSpace::Local ? transform().TransformPoint(point) : point;
}

Vector3 BezierPathComponent::GetDirectionAtDistance(float distance, EndMode end) const {
    Vector3 direction = path_.GetDirectionAtDistance(distance, end);
    return space == SplineSpace::Local ? transform().TransformDirection(direction) : direction;
}

engine::Quaternion BezierPathComponent::GetRotationAtDistance(float distance, EndMode end) const {
    engine::Quaternion rotation = path_.GetRotationAtDistance(distance, end);
    // The object's rotation goes on the left, so the path's rotation is applied first, within the
    // object's frame.
    return space == SplineSpace::Local ? transform().rotation() * rotation : rotation;
}

Vector3 BezierPathComponent::GetPointAtTime(float t, EndMode end) const {
    // Goes through this class's own distance query, so the transform to world space is applied
    // exactly once.
    return GetPointAtDistance(t * path_.length(), end);
}

ENGINE_REFLECT(BezierPathComponent, "libs.spline.BezierPathComponent") {
    type.Base<engine::Component>();
    type.Property("closed", &BezierPathComponent::closed, &BezierPathComponent::SetClosed);
    type.Property("pathSpace", &BezierPathComponent::pathSpace, &BezierPathComponent::SetPathSpace);
    type.Property("autoControlLength", &BezierPathComponent::autoControlLength,
                  &BezierPathComponent::SetAutoControlLength);
    type.Property("anchors", &BezierPathComponent::anchors, &BezierPathComponent::SetAnchors);
    type.Field("space", &BezierPathComponent::space);
}

}  // namespace libs::spline
