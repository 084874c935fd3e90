/*
 * Turns authored strokes into world-space points, then measures those points as ranges along the
 * whole shape. A pending flag makes Update resample once, while a direct call to UpdateSegments
 * does it at once. Build reads only the finished samples, so its ranges go stale after a resample
 * and must be built again. Both keep stroke order, so an index means the same stroke in either
 * list.
 */
#include "app/tracing/GeometryContainer.h"

#include "app/tracing/Curve.h"
#include "app/tracing/Dot.h"
#include "app/tracing/GeometryRange.h"
#include "app/tracing/Line.h"
#include "app/tracing/MathHelper.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace TraceCurve {

using engine::Vector3;

// A direct UpdateSegments call does not clear the flag, so a rebuild already pending still runs
// here.
void GeometryContainer::Update() {
    if (!UpdateSegmentsData) return;
    UpdateSegmentsData = false;
    UpdateSegments();
}

void GeometryContainer::UpdateSegments() {
    const engine::Quaternion rotation = transform().rotation();
    // Near-zero scale axes are replaced by a tiny value, so no axis collapses entirely.
    const Vector3 scale = MathHelper::GetNonZeroVector(transform().localScale());
    const Vector3 position = transform().position();
    auto place = [&](Vector3 p) { return MathHelper::TransformPoint(p, rotation, scale, position); };

    // Filled apart and moved in at the end, so SegmentsData keeps the old points until the new
    // list is complete.
    std::vector<GeometryData> segments;
    for (const engine::Ref<Geometry>& entry : Objects) {
        Geometry* geometry = entry.get();
        if (!geometry) continue;
        GeometryData data;
        data.Object = geometry;
        switch (geometry->CurveType()) {
            case Geometry::Type::Curve: {
                const auto& curve = static_cast<const Curve&>(*geometry);
                // Placing the four control points first gives the same curve as placing every
                // sample, with far fewer transforms.
                const Vector3 s = place(curve.Start), st = place(curve.StartTangent),
                              et = place(curve.EndTangent), e = place(curve.End);
                // Counted from the local control points, so the container's scale does not change
                // the number of samples.
                const int n = MathHelper::GetCurveSegmentsCount(curve);
                data.Points.reserve(size_t(n) + 1);
                // Both ends are included: n = 16 gives 17 points, at t = 0, 1/16 and so on up to
                // 1.
                for (int i = 0; i <= n; ++i)
                    data.Points.push_back(
                        MathHelper::CalculateCubicBezierPoint(float(i) / float(n), s, st, et, e));
                data.Points.front() = s;
                data.Points.back() = e;
                break;
            }
            case Geometry::Type::Line:
            case Geometry::Type::Dot:
                data.Points = {place(geometry->Start), place(geometry->End)};
                break;
            case Geometry::Type::None:
                // This continues the outer loop, so the stroke gets no entry and later strokes
                // take lower indices.
                continue;
        }
        segments.push_back(std::move(data));
    }
    SegmentsData = std::move(segments);
}

// Each range starts where the one before ended: strokes of length 3 and 4 give 0 to 3 and 3 to 7.
// A stroke whose points coincide gets an empty range, and no strokes give an empty list.
std::vector<GeometryRange> GeometryRange::Build(const std::vector<GeometryData>& segments) {
    std::vector<GeometryRange> ranges;
    ranges.reserve(segments.size());
    float start = 0.0f;
    for (const GeometryData& data : segments) {
        float length = 0.0f;
        for (size_t i = 1; i < data.Points.size(); ++i)
            length += MathHelper::Distance2D(data.Points[i - 1], data.Points[i]);
        ranges.push_back({start, start + length, data.Object});
        start += length;
    }
    return ranges;
}

// These values must stay equal to those of Geometry::Type.
ENGINE_REFLECT_ENUM(Geometry::Type, "TraceCurve.Geometry.Type",
                    {{"None", 0}, {"Line", 1}, {"Curve", 2}, {"Dot", 3}});

ENGINE_REFLECT(Geometry, "TraceCurve.Geometry") {
    using T = Geometry;
    type.Base<engine::Behaviour>();
    type.Field("Name", &T::Name);
    type.Field("ShouldContinue", &T::ShouldContinue);
    type.Field("Start", &T::Start);
    type.Field("End", &T::End);
}

ENGINE_REFLECT(Line, "TraceCurve.Line") {
    type.Base<Geometry>();
}
ENGINE_REFLECT(Dot, "TraceCurve.Dot") {
    type.Base<Geometry>();
}
ENGINE_REFLECT(Curve, "TraceCurve.Curve") {
    type.Base<Geometry>();
    type.Field("StartTangent", &Curve::StartTangent);
    type.Field("EndTangent", &Curve::EndTangent);
}

ENGINE_REFLECT(GeometryData, "TraceCurve.GeometryData") {
    type.Field("Object", &GeometryData::Object);
    type.Field("Points", &GeometryData::Points);
}

ENGINE_REFLECT(GeometryContainer, "TraceCurve.GeometryContainer") {
    using T = GeometryContainer;
    type.Base<engine::Behaviour>();
    type.Field("Objects", &T::Objects);
    type.Field("SegmentsData", &T::SegmentsData);
    type.Field("UpdateSegmentsData", &T::UpdateSegmentsData);
    type.Method("UpdateSegments", &T::UpdateSegments);
}

}  // namespace TraceCurve
