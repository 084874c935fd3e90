/*
 * Paints a shape up to a requested point. A progress fraction becomes a length along all strokes,
 * which is resolved to a stroke, a point in it and an interpolated end position; Gather then
 * replays the strokes from the first one as runs, and Draw hands each run to the painter. Each
 * update clears and repaints, so progress can go down as well as up. The ranges are cached, so
 * Init must run again after the container's segments change.
 */
#include "app/tracing/TraceFiller.h"

#include <algorithm>
#include <cmath>

#include "app/tracing/Geometry.h"
#include "app/tracing/GeometryContainer.h"
#include "app/tracing/MathHelper.h"
#include "app/tracing/TracePainter.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace TraceCurve {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float RAD_TO_DEG = 57.29577951308232f;
}

void TraceFiller::Init() {
    geometryRanges = GeometryContainer ? GeometryRange::Build(GeometryContainer->SegmentsData)
                                       : std::vector<GeometryRange>{};
}

// Gives -1 when there is no container or it holds no strokes.
int TraceFiller::LastGeometryIndex() const {
    return GeometryContainer ? int(GeometryContainer->SegmentsData.size()) - 1 : -1;
}

Vector3 TraceFiller::CurrentPoint() const {
    if (!GeometryContainer) return {};
    const auto& segments = GeometryContainer->SegmentsData;
    if (geometryIndex < 0 || geometryIndex >= int(segments.size())) return {};
    const auto& points = segments[size_t(geometryIndex)].Points;
    if (points.empty()) return {};
    // Clamping keeps the index valid if the stroke was re-sampled with fewer points.
    return points[size_t(std::clamp(pointIndex, 0, int(points.size()) - 1))];
}

// Looks one point ahead for the brush angle. At a stroke's end it takes the next stroke's second
// point, so a stroke that begins where this one ends still gives a direction. At the end of the
// last stroke it returns that stroke's final point.
Vector3 TraceFiller::NextPoint() const {
    if (!GeometryContainer) return {};
    const auto& segments = GeometryContainer->SegmentsData;
    if (geometryIndex < 0 || geometryIndex >= int(segments.size())) return {};
    const auto& points = segments[size_t(geometryIndex)].Points;
    if (pointIndex >= 0 && pointIndex + 1 < int(points.size())) return points[size_t(pointIndex) + 1];
    if (geometryIndex + 1 < int(segments.size())) {
        const auto& next = segments[size_t(geometryIndex) + 1].Points;
        return next.size() >= 2 ? next[1] : (next.empty() ? Vector3{} : next[0]);
    }
    const auto& last = segments.back().Points;
    return last.empty() ? Vector3{} : last.back();
}

void TraceFiller::UpdateProgress(float progress) {
    int geometry = 0, point = 0;
    UpdateProgress(progress, geometry, point);
}

void TraceFiller::UpdateProgress(float progress, int& geometry, int& point) {
    if (!inited) {
        inited = true;
        Init();
    }
    pointIndex = 0;
    geometry = 0;
    point = 0;
    // Without ranges both outputs stay 0 and the existing paint is left alone.
    if (geometryRanges.empty() || !GeometryContainer) return;
    const auto& segments = GeometryContainer->SegmentsData;
    const float total = geometryRanges.back().End;
    // A non-finite progress counts as 0. With a total of 10, progress 0.25 gives L = 2.5.
    const float L = std::clamp(std::isfinite(progress) ? progress : 0.0f, 0.0f, 1.0f) * total;

    // The ranges are half-open, so L equal to the total matches none of them; starting from the
    // last stroke covers progress 1.
    int stroke = int(geometryRanges.size()) - 1;
    for (size_t i = 0; i < geometryRanges.size(); ++i) {
        if (geometryRanges[i].Start <= L && L < geometryRanges[i].End) {
            stroke = int(i);
            break;
        }
    }
    stroke = std::min(stroke, int(segments.size()) - 1);

    int reached = 0;
    std::optional<Vector2> partial;
    const auto& points = segments[size_t(stroke)].Points;
    // Running length at point j, counted from the start of the whole shape so that it compares
    // directly with L.
    float h = geometryRanges[size_t(stroke)].Start;
    for (size_t j = 0; j + 1 < points.size(); ++j) {
        const float l = MathHelper::Distance2D(points[j], points[j + 1]);
        // For a stroke starting at 0 with points 4 apart, L = 6 fails the first segment and
        // matches the second, where h is 4: f is 0.5 and reached is 1. L = 0 matches nothing, so
        // only the stroke's first point is drawn.
        if (L > h && L - Eps <= h + l) {
            // A zero-length segment contributes its start point instead of dividing by zero.
            const float f = l > 0.0f ? std::min((L - h) / l, 1.0f) : 0.0f;
            const Vector3 p = points[j] + (points[j + 1] - points[j]) * f;
            partial = Vector2{p.x, p.y};
            reached = int(j);
        }
        h += l;
    }
    geometry = stroke;
    point = reached;
    // Set before Gather, because Draw reads both through CurrentPoint and NextPoint to turn the
    // brush.
    geometryIndex = stroke;
    pointIndex = reached;
    if (TracePainter) TracePainter->Clear();
    Gather(stroke, reached, partial);
}

void TraceFiller::UpdateGeometryProgress(int geometry) {
    if (!inited) {
        inited = true;
        Init();
    }
    if (!GeometryContainer || GeometryContainer->SegmentsData.empty()) return;
    // An index out of range selects the nearest existing stroke.
    geometry = std::clamp(geometry, 0, int(GeometryContainer->SegmentsData.size()) - 1);
    geometryIndex = geometry;
    pointIndex = 0;
    if (TracePainter) TracePainter->Clear();
    // Asks for the earlier strokes and then just the first point of the chosen one, with no
    // interpolated end.
    Gather(geometry, 0, std::nullopt);
}

// Collects points into runs and draws a run whenever the next stroke does not continue it. If B
// continues A but C does not, the painter gets A and B as one run, then C. The partial position
// goes only to the last run.
void TraceFiller::Gather(int stroke, int reachedPoint, const std::optional<Vector2>& partial) {
    const auto& segments = GeometryContainer->SegmentsData;
    std::vector<Vector2> positions;
    for (int s = 0; s <= stroke && s < int(segments.size()); ++s) {
        const GeometryData& data = segments[size_t(s)];
        Geometry* geometry = data.Object.get();
        // A continuous run never crosses a stroke that starts afresh.
        if (!geometry || !geometry->ShouldContinue) {
            Draw(positions, std::nullopt);
            positions.clear();
        }
        if (s == stroke) {
            // Copies the points up to the reached one; Draw then appends the interpolated position
            // after them.
            for (int j = 0; j <= reachedPoint && j < int(data.Points.size()); ++j)
                positions.push_back({data.Points[size_t(j)].x, data.Points[size_t(j)].y});
            break;
        }
        for (const Vector3& p : data.Points) positions.push_back({p.x, p.y});
        if (geometry && geometry == segments[size_t(stroke)].Object.get()) break;
    }
    Draw(positions, partial);
}

// Puts the brush at the end of the run and queues the run. With several runs the last one decides
// where the brush rests.
void TraceFiller::Draw(std::vector<Vector2>& positions, const std::optional<Vector2>& position) {
    if (position) positions.push_back(*position);
    if (positions.empty() || !TracePainter) return;
    if (engine::Transform* brush = TracePainter->BrushObject.get()) {
        const Vector3 now = brush->position();
        // Only x and y follow the run; the brush keeps its depth.
        brush->SetPosition({positions.back().x, positions.back().y, now.z});
        if (TracePainter->SetBrushAngleFollowPath()) {
            const Vector3 c = CurrentPoint(), n = NextPoint();
            Vector3 euler = brush->localEulerAngles();
            // The angle runs from the next point back to the current one: moving from (0, 0) to
            // (1, 0) gives 180 degrees plus the offset.
            euler.z = std::atan2(c.y - n.y, c.x - n.x) * RAD_TO_DEG + TracePainter->BrushAngleOffset();
            brush->SetLocalEulerAngles(euler);
        }
    }
    // The painter gets a copy, so whatever it does with the run cannot alter the caller's list.
    std::vector<Vector2> run = positions;
    TracePainter->AddToRenderQueue(run);
}

ENGINE_REFLECT(TraceFiller, "TraceCurve.TraceFiller") {
    using T = TraceFiller;
    type.Base<engine::Behaviour>();
    type.Field("TracePainter", &T::TracePainter);
    type.Field("GeometryContainer", &T::GeometryContainer);
    type.Method("Init", &T::Init);
    type.Method("UpdateGeometryProgress", &T::UpdateGeometryProgress);
}

}  // namespace TraceCurve
