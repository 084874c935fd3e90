/*
 * Registers the data fields of a spline control point with the reflection registry, so that code
 * working through reflection can reach them by the string names given here.
 */
#include "libs/spline/SplineControlPoint.h"

#include "engine/reflect/TypeRegistry.h"

namespace libs::spline {

ENGINE_REFLECT(SplineControlPoint, "libs.spline.SplineControlPoint") {
    type.Field("position", &SplineControlPoint::position);
    type.Field("transform", &SplineControlPoint::transform);
    type.Field("orientationAnchor", &SplineControlPoint::orientationAnchor);
    type.Field("up", &SplineControlPoint::up);
    type.Field("autoHandles", &SplineControlPoint::autoHandles);
    type.Field("handleIn", &SplineControlPoint::handleIn);
    type.Field("handleOut", &SplineControlPoint::handleOut);
}

}  // namespace libs::spline
