#pragma once
#include "app/tracing/Geometry.h"

namespace TraceCurve {

// A single tap target, sampled as the two points Start and End; a press on it completes it at once.
class Dot : public Geometry {
public:
    Type CurveType() const override { return Type::Dot; }
};

}  // namespace TraceCurve
