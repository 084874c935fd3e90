/*
 * Holds the ray test and text output of Bounds; the ray test narrows one interval of ray distances
 * axis by axis.
 */
#include "engine/math/Bounds.h"

#include <ostream>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    distance = 0.0f;
    // Slabs: the ray is inside the box between the largest entry and the smallest exit.
    Vector3 lo = min(), hi = max();
    float enter = Mathf::NegativeInfinity;
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float origin = ray.origin[axis];
        float direction = ray.direction[axis];
        // A ray parallel to this slab never crosses its faces, and dividing by zero could give NaN
        // for an origin on a face.
        if (direction == 0.0f) {
            if (origin < lo[axis] || origin > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - origin) / direction;
        float t1 = (hi[axis] - origin) / direction;
        if (t0 > t1) std::swap(t0, t1);
        enter = Mathf::Max(enter, t0);
        exit = Mathf::Min(exit, t1);
        if (enter > exit) return false;
    }
    // The whole box lies behind the origin.
    if (exit < 0.0f) return false;
    // From x = -5 towards +x, a box spanning -1..1 gives enter 4, exit 6 and distance 4.
    distance = Mathf::Max(enter, 0.0f);
    return true;
}

std::ostream& operator<<(std::ostream& out, const Bounds& bounds) {
    return out << "Center: " << bounds.center << ", Extents: " << bounds.extents;
}

}  // namespace engine
