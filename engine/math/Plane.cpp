/*
 * Builds planes and intersects them with rays. The constructors that take points fix the normal
 * first, because distance is measured along its normalised form.
 */
#include "engine/math/Plane.h"

#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

Plane::Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()), distance(0.0f) {
    distance = -Vector3::Dot(normal, inPoint);
}

Plane::Plane(Vector3 inNormal, float distance) : normal(inNormal.normalized()), distance(distance) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(0.0f) {
    distance = -Vector3::Dot(normal, a);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // From height 5 straight down onto y = 0, toPlane is -5 and along is -1, so enter is 5. An
    // origin on the plane gives 0 and false.
    enter = toPlane / along;
    return enter > 0.0f;
}

std::ostream& operator<<(std::ostream& out, const Plane& plane) {
    return out << "(normal:" << plane.normal << ", distance:" << plane.distance << ')';
}

}  // namespace engine
