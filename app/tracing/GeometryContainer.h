#pragma once
#include <vector>

#include "app/tracing/Geometry.h"
#include "app/tracing/GeometryData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace TraceCurve {

// The parent of a shape's strokes: samples them into world points under its own transform. Indices
// used by the input, filler and progress code are indices into SegmentsData, which skips missing
// strokes and strokes of kind None.
class GeometryContainer : public engine::Behaviour {
public:
    std::vector<engine::Ref<Geometry>> Objects;  // in tracing order
    std::vector<GeometryData> SegmentsData;      // replaced whole by every rebuild
    bool UpdateSegmentsData = true;              // a rebuild is pending for the next frame

    // Rebuilds SegmentsData now from Objects and the container's current rotation, local scale and
    // position. Moving the container without calling this leaves the points where they were.
    void UpdateSegments();

    void Awake() override { UpdateSegmentsData = true; }
    void Update() override;
};

}  // namespace TraceCurve
