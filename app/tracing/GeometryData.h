#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace TraceCurve {

class Geometry;

// One sampled stroke: world points in tracing order (at least two).
struct GeometryData {
    engine::Ref<Geometry> Object;
    std::vector<engine::Vector3> Points;
};

}  // namespace TraceCurve
