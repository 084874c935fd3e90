#pragma once
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace TraceCurve {

class Curve;

// Pure vector helpers of the tracing code. Distances are world units unless said otherwise.
class MathHelper {
public:
    static constexpr float NON_ZERO = 0.000001f;

    // rotation x (point x scale) + position, the product component-wise.
    static engine::Vector3 TransformPoint(engine::Vector3 point, engine::Quaternion rotation,
                                          engine::Vector3 scale, engine::Vector3 position);
    // Components within 0.000001 of zero become +-0.000001 (by their sign, +0 for 0), so a zero
    // scale never collapses a shape.
    static engine::Vector3 GetNonZeroVector(engine::Vector3 point);
    static float GetNonZeroValue(float value);
    // Half the sum of the squared distances |ST-S|, |ET-ST|, |ST-E|, |S-E| of the local points,
    // clamped to 16..64 and truncated.
    static int GetCurveSegmentsCount(const Curve& curve);
    static engine::Vector3 CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                     engine::Vector3 p2, engine::Vector3 p3);
    // Two points on the line through a perpendicular to b->a, on either side of a; both a when a == b.
    static std::array<engine::Vector2, 2> GetPerpendiculars(engine::Vector2 a, engine::Vector2 b);
    // Strictly on one side of the line a-b (false on the line itself).
    static bool HalfSpace(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);
    // Signed projection length of point - linePoint on lineDir; 0 when lineDir is (near) zero.
    static float NearestPointOnLine(engine::Vector3 linePoint, engine::Vector3 lineDir,
                                    engine::Vector3 point);
    // The point of the segment nearest `point`; `start` for a segment shorter than 0.00001.
    static engine::Vector3 NearestPointOnFiniteLine(engine::Vector3 start, engine::Vector3 end,
                                                    engine::Vector3 point);
    // The x-y distance, ignoring z.
    static float Distance2D(engine::Vector3 a, engine::Vector3 b);
};

}  // namespace TraceCurve
