/*
 * Provides exact integer arithmetic on pairs, with explicit rounding from Vector2 and implicit
 * widening back to it. Operators return new values, and the compound assignments are built on
 * them. Exact equality and the hash at the end use the same two components, which lets the type
 * serve as an unordered container key.
 */
#pragma once
#include <cmath>
#include <cstddef>
#include <functional>
#include <iosfwd>

#include "engine/base/Error.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// A 2D integer vector: grid cells, pixel coordinates. Converts implicitly to Vector2; the
// other way goes through RoundToInt, FloorToInt or CeilToInt.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}
    // Float holds every integer exactly only up to 16,777,216 in magnitude; larger components may
    // be rounded.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    // Only declared here because the type is still incomplete; the constexpr definitions follow
    // the struct.
    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    // 0 is x, 1 is y; any other index throws ArgumentOutOfRangeError.
    constexpr int& operator[](int index) {
        return index == 0 ? x : (index == 1 ? y : throw ArgumentOutOfRangeError("Invalid Vector2Int index"));
    }
    // Reuses the checked overload above. The cast is harmless to const objects because the element
    // is only read and returned by value.
    constexpr int operator[](int index) const { return const_cast<Vector2Int&>(*this)[index]; }
    constexpr void Set(int newX, int newY) {
        x = newX;
        y = newY;
    }

    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    // The sum is computed in int, also for magnitude and Distance, so it must fit: (30000, 30000)
    // gives 1,800,000,000, which does, while (40000, 40000) would overflow.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    // Keeps each component within [min, max] of the same component.
    constexpr void Clamp(Vector2Int min, Vector2Int max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
    }

    static float Distance(Vector2Int a, Vector2Int b) { return (a - b).magnitude(); }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    // Halves round to even, as Mathf::RoundToInt.
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
    // Rounds towards negative infinity, so -0.5 lands in cell -1 rather than sharing cell 0 with
    // 0.5.
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a) { return {-a.x, -a.y}; }
    friend constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2Int operator*(Vector2Int a, int d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2Int operator*(int d, Vector2Int a) { return {a.x * d, a.y * d}; }
    // Integer division, truncating towards zero.
    friend constexpr Vector2Int operator/(Vector2Int a, int d) { return {a.x / d, a.y / d}; }
    constexpr Vector2Int& operator+=(Vector2Int b) { return *this = *this + b; }
    constexpr Vector2Int& operator-=(Vector2Int b) { return *this = *this - b; }
    constexpr Vector2Int& operator*=(int d) { return *this = *this * d; }
    // Exact, unlike the approximate comparison of Vector2; equal vectors therefore produce equal
    // hashes.
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2Int a, Vector2Int b) { return !(a == b); }
    // Writes "(x, y)".
    friend std::ostream& operator<<(std::ostream& out, Vector2Int v);
};

// Being inline, these definitions can appear in each source file that includes the header and
// still name one object.
inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

}  // namespace engine

// Grid cells as keys of unordered containers.
template <>
struct std::hash<engine::Vector2Int> {
    std::size_t operator()(engine::Vector2Int v) const noexcept {
        // Packs x into the upper 32 bits and y into the lower. Going through unsigned stops a
        // negative y from sign-extending over x: (1, -1) packs to 0x1FFFFFFFF, keeping the 1
        // intact. With 32-bit ints, different cells thus give different packed values before
        // hashing.
        return std::hash<long long>()((static_cast<long long>(v.x) << 32) ^ static_cast<unsigned>(v.y));
    }
};
