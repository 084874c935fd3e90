#pragma once
#include "app/tracing/Geometry.h"

namespace TraceCurve {

// A straight stroke from Start to End.
class Line : public Geometry {
public:
    Type CurveType() const override { return Type::Line; }
};

}  // namespace TraceCurve
