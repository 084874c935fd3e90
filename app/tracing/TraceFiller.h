#pragma once
#include <optional>
#include <vector>

#include "app/tracing/GeometryRange.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace TraceCurve {

class GeometryContainer;
class TracePainter;

// Sets the traced state of a shape without a finger: redraws the mask from nothing up to a
// fraction of the shape's length, or up to the start of a stroke, and places the brush there.
class TraceFiller : public engine::Behaviour {
public:
    static constexpr float Eps = 0.005f;  // world units of length

    engine::Ref<TraceCurve::TracePainter> TracePainter;
    engine::Ref<TraceCurve::GeometryContainer> GeometryContainer;

    // Rebuilds the ranges from the container (the canvas scaler calls it after every rescale).
    void Init();
    void UpdateProgress(float progress);
    // Redraws up to `progress` (0..1) of the total length; `geometry` and `point` get the stroke
    // and point reached, for TraceInput::SetProgress.
    void UpdateProgress(float progress, int& geometry, int& point);
    // Redraws every stroke before `geometry` and puts the brush on its first point.
    void UpdateGeometryProgress(int geometry);

    int LastGeometryIndex() const;
    engine::Vector3 CurrentPoint() const;
    engine::Vector3 NextPoint() const;
    int GeometryIndex() const { return geometryIndex; }
    int PointIndex() const { return pointIndex; }

private:
    void Gather(int stroke, int reachedPoint, const std::optional<engine::Vector2>& partial);
    void Draw(std::vector<engine::Vector2>& positions, const std::optional<engine::Vector2>& position);

    std::vector<GeometryRange> geometryRanges;
    bool inited = false;
    int geometryIndex = 0;
    int pointIndex = 0;
};

}  // namespace TraceCurve
