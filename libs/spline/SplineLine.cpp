/*
 * Samples a spline into a list of points and hands it to a sink callback each frame. Awake fills
 * in a missing spline and sink; LateUpdate then calls Refresh, which rebuilds points_ from the
 * current curve.
 */
#include "libs/spline/SplineLine.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace libs::spline {

namespace {
SplineLine::SinkFactory& DefaultFactory() {
    // A function-local static is created on first use, so a factory can be installed even during
    // static initialisation.
    static SplineLine::SinkFactory factory;
    return factory;
}
}  // namespace

void SplineLine::SetDefaultSinkFactory(SinkFactory factory) {
    DefaultFactory() = std::move(factory);
}

void SplineLine::Awake() {
    if (!spline.IsAssigned()) spline = GetComponent<Spline>();
    // A factory installed after this point does not reach a line already awake.
    if (!sink && DefaultFactory()) sink = DefaultFactory()(*this);
}

void SplineLine::LateUpdate() {
    Refresh();
}

void SplineLine::Refresh() {
    points_.clear();
    Spline* source = spline.get();
    if (source) {
        const SegmentedCurve& curve = source->curve();
        int perSegment = std::max(1, pointsPerSegment);
        int segments = curve.segmentCount();
        if (segments == 0) {
            if (!curve.empty()) points_.push_back(curve.Point(0.0f));
        } else {
            // Each piece gives its start but not its end, which the next piece supplies; the last
            // end is added afterwards. Three pieces at 16 make 49 points.
            points_.reserve(size_t(segments) * perSegment + 1);
            for (const CubicSegment& segment : curve.segments()) {
                for (int k = 0; k < perSegment; ++k)
                    points_.push_back(segment.Point(float(k) / float(perSegment)));
            }
            points_.push_back(curve.segments().back().p3);
        }
        if (!worldSpace) {
            for (engine::Vector3& point : points_) point = transform().InverseTransformPoint(point);
        }
    }
    // Also called with an empty list when the spline is gone, so the receiver learns there is
    // nothing to draw.
    if (sink) sink(points_);
}

ENGINE_REFLECT(SplineLine, "libs.spline.SplineLine") {
    type.Base<engine::Behaviour>();
    type.Field("spline", &SplineLine::spline);
    type.Field("pointsPerSegment", &SplineLine::pointsPerSegment);
    type.Field("worldSpace", &SplineLine::worldSpace);
    type.Method("Refresh", &SplineLine::Refresh);
}

}  // namespace libs::spline
