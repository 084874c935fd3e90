#pragma once
#include <iosfwd>

#include "engine/base/Error.h"
#include "engine/math/Vector3.h"

namespace engine {

// A rotation as a unit quaternion. Angles are degrees; Euler angles apply Z, then X, then Y
// (q = Ry * Rx * Rz); see engine/math/Units.h for the handedness.
struct Quaternion {
    // Default-constructed quaternions are the identity, so a fresh rotation field is usable.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static const Quaternion identity;

    // 0..3 are x, y, z, w; any other index throws ArgumentOutOfRangeError.
    constexpr float& operator[](int index) {
        return index == 0   ? x
               : index == 1 ? y
               : index == 2 ? z
               : index == 3 ? w
                            : throw ArgumentOutOfRangeError("Invalid Quaternion index");
    }
    constexpr float operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }
    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    // Euler angles in degrees, each in [0, 360), decomposed in Z, X, Y order. At x = 90 or 270
    // (gimbal lock) z is 0 and y carries the whole turn about the vertical.
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 degrees) { *this = Euler(degrees); }
    // Unit length; a zero quaternion becomes the identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    static Quaternion Normalize(Quaternion q) { return q.normalized(); }
    // angle in degrees [0, 360]; axis of length 1, (1, 0, 0) for a rotation of 0.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    void SetFromToRotation(Vector3 fromDirection, Vector3 toDirection) {
        *this = FromToRotation(fromDirection, toDirection);
    }
    void SetLookRotation(Vector3 view, Vector3 up = Vector3::up) { *this = LookRotation(view, up); }

    // Rotates z degrees about z, then x about x, then y about y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // A turn of angle degrees about axis (any length; a zero axis gives the identity).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // The shortest turn taking fromDirection to toDirection; opposite directions turn 180
    // degrees about some perpendicular axis, a zero vector gives the identity.
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
    // The rotation whose forward (+z) is forward and whose up is as close to upwards as
    // possible. A zero forward gives the identity; forward parallel to upwards gives the
    // shortest turn from +z to forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
    // The short way round; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalized linear blend, the short way round; cheaper than Slerp and not constant speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past to. A negative delta turns
    // away, at most until the two are opposite.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    // The angle in degrees [0, 180] of the turn between a and b.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Inverse(Quaternion rotation);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // lhs * rhs applies rhs first, then lhs.
    friend constexpr Quaternion operator*(Quaternion lhs, Quaternion rhs) {
        return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
    }
    // Rotates point by rotation.
    friend constexpr Vector3 operator*(Quaternion rotation, Vector3 point) {
        Vector3 u{rotation.x, rotation.y, rotation.z};
        Vector3 t = Vector3::Cross(u, point) * 2.0f;
        return point + t * rotation.w + Vector3::Cross(u, t);
    }
    constexpr Quaternion& operator*=(Quaternion rhs) { return *this = *this * rhs; }
    // Approximate: the same rotation with the same sign (dot > 1 - 1e-6).
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - 1e-6f; }
    friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
    // Writes "(x, y, z, w)".
    friend std::ostream& operator<<(std::ostream& out, Quaternion q);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
