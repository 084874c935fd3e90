#pragma once
#include "app/tracing/TraceBrushMoverBase.h"

namespace TraceCurve {

// Carries the brush in a straight line. Each frame moves it by the whole carry vector x frame time
// x Speed, so a carry lasts 1 / Speed seconds whatever its length.
class TraceBrushMover : public TraceBrushMoverBase {
public:
    float Speed = 1.0f;  // carries per second; at or below 0 the carry is refused and the brush jumps
    engine::Vector3 direction;
    float totalDistance = 0.0f;  // world units, 3D

    void StartMove(const GeometryData& geometryFrom, engine::Vector3 positionFrom,
                   const GeometryData& geometryTo, engine::Vector3 positionTo) override;
    void Move() override;

private:
    void Arrive();
};

}  // namespace TraceCurve
