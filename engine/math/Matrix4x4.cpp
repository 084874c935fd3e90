/*
 * Builds, combines, inverts and takes apart 4x4 transforms held column by column. TRS and
 * InverseTRS share RotationColumns, which turns a quaternion into three basis columns; lossyScale
 * and rotation read such columns back and both charge a mirrored basis to x. The general inverse
 * and determinant go through GLM in double precision, while InverseTRS works directly from the
 * parts.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <ostream>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Both sides index column first, so the copy needs no transpose. Double keeps small determinants
// alive: scales of 1e-20 on three axes give 1e-60, below the range of float.
glm::dmat4 ToGlm(const Matrix4x4& matrix) {
    glm::dmat4 result;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) result[column][row] = matrix.m[column * 4 + row];
    return result;
}

// Rotation part of a unit quaternion, columns right, up, forward.
void RotationColumns(Quaternion q, Vector3& right, Vector3& up, Vector3& forward) {
    // The formulas below hold only for unit length; q is a copy, so the caller's value is
    // untouched. A 90 degree turn about y gives right (0, 0, -1) and forward (1, 0, 0).
    q.Normalize();
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    right = {1.0f - (yy + zz), xy + wz, xz - wy};
    up = {xy - wz, 1.0f - (xx + zz), yz + wx};
    forward = {xz + wy, yz - wx, 1.0f - (xx + yy)};
}

float InverseOrZero(float value) {
    return value == 0.0f ? 0.0f : 1.0f / value;
}

}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
    glm::dmat4 source = ToGlm(*this);
    double det = glm::determinant(source);
    if (det == 0.0 || !std::isfinite(det)) return zero;
    glm::dmat4 inverted = glm::inverse(source);
    Matrix4x4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float value = static_cast<float>(inverted[column][row]);
            // An entry can be finite in double yet overflow float; the whole result is then zero
            // rather than partly infinite.
            if (!std::isfinite(value)) return zero;
            result.m[column * 4 + row] = value;
        }
    }
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) result(row, column) = (*this)(column, row);
    return result;
}

float Matrix4x4::determinant() const {
    return static_cast<float>(glm::determinant(ToGlm(*this)));
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
    Vector3 scale{c0.magnitude(), c1.magnitude(), c2.magnitude()};
    // A negative triple product shows that the basis is mirrored, but not on which axis. x takes
    // the sign, so a scale of (1, -2, 3) reads back as (-1, 2, 3).
    if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f) scale.x = -scale.x;
    return scale;
}

Quaternion Matrix4x4::rotation() const {
    Vector3 c0 = Vector3(m[0], m[1], m[2]).normalized();
    Vector3 c1 = Vector3(m[4], m[5], m[6]).normalized();
    Vector3 c2 = Vector3(m[8], m[9], m[10]).normalized();
    // A flattened axis is rebuilt from the other two (left-handed: right x up = forward).
    if (c2 == Vector3::zero) c2 = Vector3::Cross(c0, c1).normalized();
    // Uses c2 as possibly rebuilt above, so the order matters. c0 needs no repair, since
    // LookRotation derives right itself; with two axes flat the cross product vanishes and the
    // identity results.
    if (c1 == Vector3::zero) c1 = Vector3::Cross(c2, c0).normalized();
    if (c2 == Vector3::zero || c1 == Vector3::zero) return Quaternion::identity;
    return Quaternion::LookRotation(c2, c1);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    Vector4 result = *this * Vector4(point, 1.0f);
    // An affine matrix keeps w at 1; under Perspective w is the view z, so points at z = 0 land
    // here.
    if (result.w == 0.0f) return result;
    return Vector3(result.x, result.y, result.z) / result.w;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Vector3 right, up, forward;
    RotationColumns(rotation, right, up, forward);
    // Scaling the rotation's columns equals R * S, so scale acts along the local axes before the
    // turn.
    return {Vector4(right * scale.x, 0.0f), Vector4(up * scale.y, 0.0f), Vector4(forward * scale.z, 0.0f),
            Vector4(position, 1.0f)};
}

Matrix4x4 Matrix4x4::InverseTRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Vector3 right, up, forward;
    RotationColumns(rotation, right, up, forward);
    Vector3 inverseScale{InverseOrZero(scale.x), InverseOrZero(scale.y), InverseOrZero(scale.z)};
    // S^-1 * R^T: row i of R^T is basis column i, scaled by the inverse scale.
    Matrix4x4 result;
    result.SetRow(0, Vector4(right * inverseScale.x, 0.0f));
    result.SetRow(1, Vector4(up * inverseScale.y, 0.0f));
    result.SetRow(2, Vector4(forward * inverseScale.z, 0.0f));
    result.SetRow(3, Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    // MultiplyVector reads the 3x3 part, so the rows must be set first. With position x 10, scale
    // 2 and no rotation the offset is -5, and 14 maps to 7 - 5 = 2.
    result.SetColumn(3, Vector4(-result.MultiplyVector(position), 1.0f));
    return result;
}

Matrix4x4 Matrix4x4::Translate(Vector3 translation) {
    Matrix4x4 result;
    result.SetColumn(3, Vector4(translation, 1.0f));
    return result;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) {
    return TRS(Vector3::zero, rotation, Vector3::one);
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    Matrix4x4 result;
    result.m[0] = scale.x;
    result.m[5] = scale.y;
    result.m[10] = scale.z;
    return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Only equal bounds are rejected; swapped ones mirror that axis.
    if (left == right || bottom == top || zNear == zFar) {
        Log::Error(Format(
            "Matrix4x4.Ortho: empty view box (left {0}, right {1}, bottom {2}, top {3}, near {4}, far {5})",
            left, right, bottom, top, zNear, zFar));
        return identity;
    }
    Matrix4x4 result;
    result(0, 0) = 2.0f / (right - left);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 2) = 2.0f / (zFar - zNear);
    result(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float zNear, float zFar) {
    float tangent = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    if (!(tangent > 0.0f) || !std::isfinite(tangent) || aspect == 0.0f || zNear == zFar) {
        Log::Error(
            Format("Matrix4x4.Perspective: degenerate projection (fov {0}, aspect {1}, near {2}, far {3})",
                   fieldOfView, aspect, zNear, zFar));
        return identity;
    }
    float focal = 1.0f / tangent;
    // Starts from zero because entry (3, 3) must be 0 for clip w to equal view z.
    Matrix4x4 result = zero;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    // depth = (a z + b) / z with -1 at zNear and +1 at zFar.
    result(2, 2) = (zFar + zNear) / (zFar - zNear);
    // For zNear 1 and zFar 3, a is 2 and b is -3: z = 1 gives -1, z = 2 gives 0.5 and z = 3 gives
    // 1.
    result(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    result(3, 2) = 1.0f;
    return result;
}

// The product applies rhs to a vector first, then lhs. Summing into a separate result keeps a = a
// * b correct.
Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    Matrix4x4 result = Matrix4x4::zero;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += lhs.m[k * 4 + row] * rhs.m[column * 4 + k];
            result.m[column * 4 + row] = sum;
        }
    }
    return result;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    for (int row = 0; row < 4; ++row) {
        out << matrix(row, 0) << ' ' << matrix(row, 1) << ' ' << matrix(row, 2) << ' ' << matrix(row, 3)
            << '\n';
    }
    return out;
}

}  // namespace engine
