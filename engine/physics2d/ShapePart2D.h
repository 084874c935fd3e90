#pragma once
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// One convex piece of a collider, in the space of the body it belongs to (world units).
// Colliders describe themselves as a list of these; the physics world turns each into a
// Box2D fixture, and bounds are computed from them exactly (without the solver's skin).
struct ShapePart2D {
    enum class Kind { Circle, Polygon, Edge };
    Kind kind = Kind::Polygon;
    // Circle: one centre. Polygon: 3 to 8 convex vertices, counter-clockwise. Edge: two ends.
    std::vector<Vector2> points;
    float radius = 0.0f;  // circles only
};

}  // namespace engine
