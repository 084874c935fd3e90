#pragma once
#include <iosfwd>

#include "engine/base/Error.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 transform acting on column vectors (M * v), stored column-major. Spaces and clip
// conventions are those of engine/math/Units.h.
struct Matrix4x4 {
    // m[column * 4 + row], the layout GLM and most graphics code expect.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Default-constructed matrices are the identity.
    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : m{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
            column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w} {}

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    // Entry at (row, column), each 0..3; out of range throws ArgumentOutOfRangeError.
    constexpr float& operator()(int row, int column) { return (*this)[Index(row, column)]; }
    constexpr float operator()(int row, int column) const { return (*this)[Index(row, column)]; }
    // Column-major index 0..15 (row + column * 4); out of range throws ArgumentOutOfRangeError.
    constexpr float& operator[](int index) {
        return index >= 0 && index < 16 ? m[index] : throw ArgumentOutOfRangeError("Invalid matrix index");
    }
    constexpr float operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

    constexpr Vector4 GetColumn(int index) const {
        return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
    }
    constexpr Vector4 GetRow(int index) const {
        return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
    }
    constexpr void SetColumn(int index, Vector4 column) {
        for (int row = 0; row < 4; ++row) (*this)(row, index) = column[row];
    }
    constexpr void SetRow(int index, Vector4 row) {
        for (int column = 0; column < 4; ++column) (*this)(index, column) = row[column];
    }
    // The translation column.
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // The inverse; a singular matrix gives the zero matrix, never NaN.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const { return *this == identity; }
    // The length of each basis column, x negated when the basis is mirrored.
    Vector3 lossyScale() const;
    // The rotation part with scale and skew removed; the identity when too degenerate to tell.
    Quaternion rotation() const;
    void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale) {
        *this = TRS(position, rotation, scale);
    }

    // Transforms a point with the perspective divide (skipped when w is 0).
    Vector3 MultiplyPoint(Vector3 point) const;
    // Transforms a point by an affine matrix (no divide; the bottom row is ignored).
    constexpr Vector3 MultiplyPoint3x4(Vector3 point) const {
        return {m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12],
                m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13],
                m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14]};
    }
    // Transforms a direction: rotation and scale, no translation.
    constexpr Vector3 MultiplyVector(Vector3 vector) const {
        return {m[0] * vector.x + m[4] * vector.y + m[8] * vector.z,
                m[1] * vector.x + m[5] * vector.y + m[9] * vector.z,
                m[2] * vector.x + m[6] * vector.y + m[10] * vector.z};
    }

    // Scale first, then rotation, then translation.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // The inverse of TRS(position, rotation, scale) where a zero scale component inverts to 0,
    // so points flattened on that axis stay finite.
    static Matrix4x4 InverseTRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 translation);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    // Clip space for a view space where the camera looks along +z: x in [left, right] and y in
    // [bottom, top] map to [-1, 1], view z = zNear to depth -1 and z = zFar to +1. An empty
    // box logs an error and gives the identity.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The same for a perspective camera: fieldOfView is vertical, in degrees; aspect is width
    // over height; clip w is the view z. Degenerate arguments log an error and give the identity.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float zNear, float zFar);

    friend Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
    friend constexpr Vector4 operator*(const Matrix4x4& lhs, Vector4 vector) {
        const float* m = lhs.m;
        return {m[0] * vector.x + m[4] * vector.y + m[8] * vector.z + m[12] * vector.w,
                m[1] * vector.x + m[5] * vector.y + m[9] * vector.z + m[13] * vector.w,
                m[2] * vector.x + m[6] * vector.y + m[10] * vector.z + m[14] * vector.w,
                m[3] * vector.x + m[7] * vector.y + m[11] * vector.z + m[15] * vector.w};
    }
    // Approximate, column by column as Vector4 compares.
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int column = 0; column < 4; ++column)
            if (a.GetColumn(column) != b.GetColumn(column)) return false;
        return true;
    }
    friend constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
    // Writes four rows, each "a b c d" on its own line.
    friend std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

private:
    static constexpr int Index(int row, int column) {
        return row >= 0 && row < 4 && column >= 0 && column < 4
                   ? row + column * 4
                   : throw ArgumentOutOfRangeError("Invalid matrix row or column");
    }
};

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{Vector4::zero, Vector4::zero, Vector4::zero, Vector4::zero};

}  // namespace engine
