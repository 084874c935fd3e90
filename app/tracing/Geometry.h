#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace TraceCurve {

// One stroke of a traced shape, placed by scene data under a GeometryContainer. Points are in the
// container's local space; the container samples them into world points (GeometryContainer.h).
class Geometry : public engine::Behaviour {
public:
    enum class Type { None = 0, Line = 1, Curve = 2, Dot = 3 };

    std::string Name;  // for scene authors only
    // The stroke goes on from the previous stroke's end without lifting the finger; otherwise the
    // drag ends there and the brush is carried (or jumps) to this stroke's start.
    bool ShouldContinue = false;
    engine::Vector3 Start{-1.0f, 0.0f, 0.0f};
    engine::Vector3 End{1.0f, 0.0f, 0.0f};

    virtual Type CurveType() const { return Type::None; }
};

}  // namespace TraceCurve
