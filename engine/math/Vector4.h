/*
 * Provides a four-component float vector whose operations treat w like the other components, so it
 * counts in lengths, dot products and comparisons. Most operations are built from the
 * componentwise operators and Dot, and the compound assignments reuse the binary operators.
 * Normalizing, projecting and moving towards a target each handle vectors too short to divide by.
 */
#pragma once
#include <cmath>
#include <iosfwd>

#include "engine/base/Error.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4D vector: homogeneous points, clip-space positions, shader parameters. Converts
// implicitly to and from Vector3 (w = 0 / w dropped), so Matrix4x4 * Vector3 transforms a
// direction; use MultiplyPoint for points.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // z and w default to 0, so two or three floats are enough.
    constexpr Vector4(float x, float y, float z = 0.0f, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // Sets w explicitly, for example 1 for a homogeneous point, where the conversion above would
    // give 0.
    constexpr Vector4(Vector3 v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}
    // Drops w without dividing by it. Because the conversion also exists the other way, an
    // expression such as Vector4 + Vector3 is ambiguous; convert one side explicitly.
    constexpr operator Vector3() const { return {x, y, z}; }

    static const Vector4 zero;
    static const Vector4 one;
    static const Vector4 positiveInfinity;
    static const Vector4 negativeInfinity;

    // 0..3 are x, y, z, w; any other index throws ArgumentOutOfRangeError.
    constexpr float& operator[](int index) {
        return index == 0   ? x
               : index == 1 ? y
               : index == 2 ? z
               : index == 3 ? w
                            : throw ArgumentOutOfRangeError("Invalid Vector4 index");
    }
    // Goes through the overload above for its index checks and returns a copy, so a const vector
    // cannot be changed through it.
    constexpr float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }
    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // This direction with length 1, or zero when the length is below 1e-5.
    Vector4 normalized() const {
        float length = magnitude();
        // The threshold avoids dividing by zero or by a length so small that the direction is
        // mostly rounding error. Callers must expect zero rather than a unit vector here.
        return length > 1e-5f ? *this / length : zero;
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t is free, so 1.5 goes half the distance beyond b, where Lerp would stop at b. Rounding in a
    // + (b - a) can leave the result at t = 1 slightly off b.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 toTarget = target - current;
        float sqrDistance = toTarget.sqrMagnitude();
        // Compares squares, so the root is taken only when a step is needed. With target 10 away,
        // a delta of 12 returns target itself and a delta of 4 moves 4 along the line. The zero
        // test protects the division below, even for a negative delta, which moves away from
        // target.
        if (sqrDistance == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
    }
    static Vector4 Project(Vector4 a, Vector4 b) {
        float sqr = Dot(b, b);
        // Dividing by the squared length means b need not be normalized: a = (3, 4, 0, 0) on b =
        // (2, 0, 0, 0) gives 6 / 4 = 1.5 times b, or (3, 0, 0, 0). A b too short to divide by
        // gives zero.
        return sqr < Mathf::Epsilon ? zero : b * (Dot(a, b) / sqr);
    }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    constexpr Vector4& operator+=(Vector4 b) { return *this = *this + b; }
    constexpr Vector4& operator-=(Vector4 b) { return *this = *this - b; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // Approximate: equal when the squared distance is below 1e-10.
    friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    // Inherits the tolerance, so equality is not transitive: of three x values spaced 6e-6 apart,
    // neighbours are equal but the outer two differ.
    friend constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }
    // Writes "(x, y, z, w)".
    friend std::ostream& operator<<(std::ostream& out, Vector4 v);
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace engine
