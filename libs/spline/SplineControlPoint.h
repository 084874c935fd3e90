#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace libs::spline {

// One control point of a Spline, a data record ("libs.spline.SplineControlPoint"). Positions,
// ups and handles are in the spline's space (see SplineSpace), in its units.
struct SplineControlPoint {
    // Where the point is; while `transform` is alive it is overwritten with that transform's
    // position on every query, so a point whose transform dies stays where it was last seen.
    engine::Vector3 position;
    // Optional: the point follows this transform (its world position, re-read on every query
    // of the spline). Not owned; may die at any time.
    engine::Ref<engine::Transform> transform;
    // The point anchors the spline's up direction: between anchors the up turns evenly.
    bool orientationAnchor = false;
    // The up direction of an anchor; a point with a transform uses the transform's up instead.
    engine::Vector3 up{0.0f, 1.0f, 0.0f};
    // Bezier splines only: handles placed automatically (as BezierPath does), or the two
    // offsets below from the point, towards the previous and the next point.
    bool autoHandles = true;
    engine::Vector3 handleIn;
    engine::Vector3 handleOut;
};

}  // namespace libs::spline
