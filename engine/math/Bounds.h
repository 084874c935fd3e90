#pragma once
#include <iosfwd>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box by its center and half-size, in world space unless stated otherwise.
struct Bounds {
    Vector3 center = Vector3::zero;
    // Half the size on each axis; never negative when built through this API.
    Vector3 extents = Vector3::zero;

    constexpr Bounds() = default;
    // size is the full edge length on each axis.
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void SetSize(Vector3 value) { extents = value * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    // Moving one corner keeps the other where it is.
    constexpr void SetMin(Vector3 value) { SetMinMax(value, max()); }
    constexpr void SetMax(Vector3 value) { SetMinMax(min(), value); }
    constexpr void SetMinMax(Vector3 minCorner, Vector3 maxCorner) {
        extents = (maxCorner - minCorner) * 0.5f;
        center = minCorner + extents;
    }

    // Faces included.
    constexpr bool Contains(Vector3 point) const {
        Vector3 lo = min(), hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    // Touching faces count as intersecting.
    constexpr bool Intersects(const Bounds& other) const {
        Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
        return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
               lo.z <= otherHi.z && hi.z >= otherLo.z;
    }
    // Grows the box to hold point.
    constexpr void Encapsulate(Vector3 point) {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    constexpr void Encapsulate(const Bounds& other) {
        Encapsulate(other.center - other.extents);
        Encapsulate(other.center + other.extents);
    }
    // Grows the size (not the extents) by amount on every axis.
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }
    // point itself when inside, else the nearest point on the surface.
    constexpr Vector3 ClosestPoint(Vector3 point) const {
        return Vector3::Min(Vector3::Max(point, min()), max());
    }
    // Squared distance from point to the box; 0 inside.
    constexpr float SqrDistance(Vector3 point) const { return (point - ClosestPoint(point)).sqrMagnitude(); }
    // Whether the ray hits the box; distance is where it enters, 0 when the origin
    // is inside or the ray misses.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float ignored = 0.0f;
        return IntersectRay(ray, ignored);
    }

    // Approximate, as Vector3 compares.
    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
    friend constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
    // Writes "Center: (x, y, z), Extents: (x, y, z)".
    friend std::ostream& operator<<(std::ostream& out, const Bounds& bounds);
};

}  // namespace engine
