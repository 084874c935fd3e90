#pragma once
#include "app/tracing/Geometry.h"

namespace TraceCurve {

// The cubic Bezier stroke Start, StartTangent, EndTangent, End. The tangents are absolute control
// points in the container's local space, not directions.
class Curve : public Geometry {
public:
    engine::Vector3 StartTangent{0.0f, -1.0f, 0.0f};
    engine::Vector3 EndTangent{0.0f, 1.0f, 0.0f};

    Type CurveType() const override { return Type::Curve; }
};

}  // namespace TraceCurve
