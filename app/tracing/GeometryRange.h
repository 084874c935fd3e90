#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace TraceCurve {

class Geometry;
struct GeometryData;

// Where one stroke lies on the length of the whole shape: x-y arc lengths in world units.
struct GeometryRange {
    float Start = 0.0f;  // length of all earlier strokes
    float End = 0.0f;    // Start plus this stroke's own length
    engine::Ref<TraceCurve::Geometry> Geometry;

    // One range per sampled stroke, in order; the first starts at 0.
    static std::vector<GeometryRange> Build(const std::vector<GeometryData>& segments);
};

}  // namespace TraceCurve
