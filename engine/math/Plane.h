#pragma once
#include <iosfwd>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// The plane of points p with Dot(normal, p) + distance == 0; normal has length 1.
struct Plane {
    Vector3 normal = Vector3::up;
    // Signed distance from the origin to the plane, measured against normal.
    float distance = 0.0f;

    constexpr Plane() = default;
    // The plane through inPoint facing inNormal (normalised here).
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float distance);
    // The plane through a, b and c; seen from the side the normal points to, a, b, c run
    // clockwise (left-handed cross product).
    Plane(Vector3 a, Vector3 b, Vector3 c);

    Plane flipped() const { return {-normal, -distance}; }
    void Flip() { *this = flipped(); }
    // Moves the plane by translation.
    void Translate(Vector3 translation) { distance += Vector3::Dot(normal, translation); }

    // Signed distance from point to the plane, positive on the normal's side.
    constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    // True on the side the normal points to.
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    constexpr bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    constexpr Vector3 ClosestPointOnPlane(Vector3 point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    // Distance along ray to the plane. False when the ray is parallel (enter 0) or the plane
    // lies behind its origin (enter negative: the distance backwards).
    bool Raycast(const Ray& ray, float& enter) const;

    // Writes "(normal:(x, y, z), distance:d)".
    friend std::ostream& operator<<(std::ostream& out, const Plane& plane);
};

}  // namespace engine
