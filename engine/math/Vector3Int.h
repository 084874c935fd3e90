/*
 * Provides an integer counterpart of Vector3 with exact arithmetic and equality, plus a hash so it
 * can key unordered containers. Float vectors enter through the three rounding functions, each
 * applied per component, and leave through the implicit conversion to Vector3. Lengths are summed
 * in int and become float only for the square root. Arithmetic is plain int, so results must stay
 * within its range.
 */
#pragma once
#include <cmath>
#include <cstddef>
#include <functional>
#include <iosfwd>

#include "engine/base/Error.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 3D integer vector: voxel cells, tile coordinates. Converts implicitly to Vector3 and from
// Vector2Int (z = 0); the other ways go through RoundToInt, FloorToInt or CeilToInt.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x, int y, int z = 0) : x(x), y(y), z(z) {}
    constexpr Vector3Int(Vector2Int v) : x(v.x), y(v.y), z(0) {}
    // Floats hold integers exactly only up to 2^24, so larger components may be rounded: 16777217
    // becomes 16777216.
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    // Drops z.
    explicit constexpr operator Vector2Int() const { return {x, y}; }

    // Only declared here, since the type is still incomplete inside its own body; the inline
    // constexpr definitions follow the struct.
    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    static const Vector3Int forward;
    static const Vector3Int back;

    // 0 is x, 1 is y, 2 is z; any other index throws ArgumentOutOfRangeError.
    constexpr int& operator[](int index) {
        return index == 0   ? x
               : index == 1 ? y
               : index == 2 ? z
                            : throw ArgumentOutOfRangeError("Invalid Vector3Int index");
    }
    // Reuses the index checks of the overload above. Returning by value means the cast never lets
    // a caller write to a const vector.
    constexpr int operator[](int index) const { return const_cast<Vector3Int&>(*this)[index]; }
    constexpr void Set(int newX, int newY, int newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    // The sum must fit in an int: with 32 bits, a single component of 46341 is already too large,
    // as its square is 2147488281.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    // Keeps each component within [min, max] of the same component.
    constexpr void Clamp(Vector3Int min, Vector3Int max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
        z = Mathf::Clamp(z, min.z, max.z);
    }

    // Subtracts in int before measuring, so the difference and its squared length must both fit.
    static float Distance(Vector3Int a, Vector3Int b) { return (a - b).magnitude(); }
    // Works per component, so the result may equal neither argument: (1, 5, 0) and (3, 2, 0) give
    // (1, 2, 0).
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Halves round to even, as Mathf::RoundToInt.
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
    // Rounds towards negative infinity, unlike a cast: -0.5 becomes -1, not 0. Cells of size 1
    // therefore stay equally wide on both sides of the origin.
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(Vector3 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }

    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a) { return {-a.x, -a.y, -a.z}; }
    // Multiplies per component, the same as Scale; it is not a dot product.
    friend constexpr Vector3Int operator*(Vector3Int a, Vector3Int b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // The factor is an int, so a float argument is truncated first: 1.5f scales by 1. Convert to
    // Vector3 to scale by a fraction.
    friend constexpr Vector3Int operator*(Vector3Int a, int d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3Int operator*(int d, Vector3Int a) { return {a.x * d, a.y * d, a.z * d}; }
    // Integer division, truncating towards zero.
    friend constexpr Vector3Int operator/(Vector3Int a, int d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Vector3Int& operator+=(Vector3Int b) { return *this = *this + b; }
    constexpr Vector3Int& operator-=(Vector3Int b) { return *this = *this - b; }
    constexpr Vector3Int& operator*=(int d) { return *this = *this * d; }
    // Exact, unlike the approximate comparison of Vector3, so equal vectors have equal hashes, as
    // unordered containers require.
    friend constexpr bool operator==(Vector3Int a, Vector3Int b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator!=(Vector3Int a, Vector3Int b) { return !(a == b); }
    // Writes "(x, y, z)".
    friend std::ostream& operator<<(std::ostream& out, Vector3Int v);
};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

}  // namespace engine

template <>
struct std::hash<engine::Vector3Int> {
    // Multiplying before mixing in the next component makes the order count; a plain xor would
    // give (1, 2, 3) and (3, 2, 1) the same hash. The arithmetic is unsigned, so overflow wraps
    // harmlessly.
    std::size_t operator()(engine::Vector3Int v) const noexcept {
        std::size_t h = std::hash<int>()(v.x);
        h = h * 1000003u ^ std::hash<int>()(v.y);
        return h * 1000003u ^ std::hash<int>()(v.z);
    }
};
