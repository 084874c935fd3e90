#pragma once
#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

// A 2D affine map p' = col0 * p.x + col1 * p.y + translation. Colliders use it to carry their
// local shape (collider space, world units before scale) into the space of the body they
// belong to; scale, negative scale and skew of the hierarchy all live in col0 and col1.
struct Affine2D {
    Vector2 col0{1.0f, 0.0f};
    Vector2 col1{0.0f, 1.0f};
    Vector2 translation{0.0f, 0.0f};

    Vector2 Apply(Vector2 p) const { return col0 * p.x + col1 * p.y + translation; }
    Vector2 ApplyVector(Vector2 v) const { return col0 * v.x + col1 * v.y; }
    // Lengths of the mapped unit axes (the absolute scale along local x and y).
    float ScaleX() const { return col0.magnitude(); }
    float ScaleY() const { return col1.magnitude(); }
    // Negative when the map mirrors (an odd number of negative scale components).
    float Determinant() const { return col0.x * col1.y - col1.x * col0.y; }

    bool NearlyEquals(const Affine2D& other, float tolerance) const {
        auto close = [tolerance](Vector2 a, Vector2 b) {
            return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
        };
        return close(col0, other.col0) && close(col1, other.col1) && close(translation, other.translation);
    }
};

}  // namespace engine
