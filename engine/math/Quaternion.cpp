/*
 * Converts rotations between quaternions, Euler degrees, angle and axis, and directions, and
 * interpolates between them. Euler and eulerAngles agree on the order z, then x, then y.
 * Trigonometry runs in double and is narrowed to float at the end. LookRotation converts an
 * orthonormal basis, or hands over to FromToRotation when up is no help; RotateTowards measures
 * with Angle and moves with SlerpUnclamped. Since q and -q are the same rotation, the blends and
 * Angle choose the shorter way.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {

constexpr double DEG2RAD = 3.14159265358979323846 / 180.0;
constexpr double RAD2DEG = 180.0 / 3.14159265358979323846;

// Degrees into [0, 360) as a float, so rounding never yields 360 itself.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -30 needs a full turn added to become 330.
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

// Rotation matrix (row, column) of a unit quaternion given as columns right, up, forward.
Quaternion FromOrthonormalBasis(Vector3 right, Vector3 up, Vector3 forward) {
    double m00 = right.x, m01 = up.x, m02 = forward.x;
    double m10 = right.y, m11 = up.y, m12 = forward.y;
    double m20 = right.z, m21 = up.z, m22 = forward.z;
    // For a unit quaternion the trace is 4w² - 1, so a positive one means |w| is above 0.5.
    // Otherwise the largest diagonal entry marks the largest of x, y and z: a half turn about y
    // has the diagonal -1, 1, -1, so s is 4 and qy is 1.
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Divide by the largest of the four candidates to stay away from cancellation.
    if (trace > 0.0) {
        double s = 0.5 / std::sqrt(trace + 1.0);
        qw = 0.25 / s;
        qx = (m21 - m12) * s;
        qy = (m02 - m20) * s;
        qz = (m10 - m01) * s;
    } else if (m00 > m11 && m00 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                      static_cast<float>(qw))
        .normalized();
}

}  // namespace

Quaternion Quaternion::normalized() const {
    float length = std::sqrt(Dot(*this, *this));
    // Too short to carry a direction, and a zero length would divide by zero.
    if (length < 1e-20f) return identity;
    return {x / length, y / length, z / length, w / length};
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // The rotation matrix R = Ry * Rx * Rz, entries (row, column).
    double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double r01 = 2.0 * (qx * qy - qw * qz);
    double r02 = 2.0 * (qx * qz + qw * qy);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double r12 = 2.0 * (qy * qz - qw * qx);
    double cosX = std::sqrt(r10 * r10 + r11 * r11);
    // cosX is not negative, so x stays within -90 to 90 degrees before wrapping.
    double ax = std::atan2(-r12, cosX);
    // At x = 90 or -90 the y and z turns share an axis and only their combination is known, so z
    // is set to 0 and y takes it all: Euler(90, 30, 10) reads back as about (90, 20, 0).
    double az = cosX > 1e-5 ? std::atan2(r10, r11) : 0.0;
    // y from what is left once Rz and Rx are undone: well conditioned even near gimbal lock,
    // so the three angles always rebuild this rotation.
    double sx = std::sin(ax), cx = std::cos(ax), sz = std::sin(az), cz = std::cos(az);
    double m00 = r00 * cz - r01 * sz;
    double m02 = r00 * sz * sx + r01 * cz * sx + r02 * cx;
    double ay = std::atan2(m02, m00);
    return {WrapDegrees(ax * RAD2DEG), WrapDegrees(ay * RAD2DEG), WrapDegrees(az * RAD2DEG)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    // Rounding can leave w just past 1, which would make sqrt and acos return NaN. A negative w is
    // kept, so angles run up to 360.
    double qw = Mathf::Clamp(static_cast<double>(q.w), -1.0, 1.0);
    double s = std::sqrt(1.0 - qw * qw);
    angle = static_cast<float>(2.0 * std::acos(qw) * RAD2DEG);
    // With almost no turn, or a full one, the axis is undefined, so right is reported.
    if (s < 1e-6) {
        axis = Vector3::right;
        return;
    }
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    double hx = x * DEG2RAD * 0.5, hy = y * DEG2RAD * 0.5, hz = z * DEG2RAD * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // Expanded product Ry * Rx * Rz.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    double length = std::sqrt(static_cast<double>(axis.x) * axis.x + static_cast<double>(axis.y) * axis.y +
                              static_cast<double>(axis.z) * axis.z);
    if (length < 1e-12) return identity;
    double half = angle * DEG2RAD * 0.5;
    // Dividing by length here normalises the axis, so the caller need not.
    double s = std::sin(half) / length;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    Vector3 from = fromDirection.normalized();
    Vector3 to = toDirection.normalized();
    if (from == Vector3::zero || to == Vector3::zero) return identity;
    float cosine = Vector3::Dot(from, to);
    if (cosine >= 1.0f - 1e-6f) return identity;
    if (cosine <= -1.0f + 1e-6f) {
        // Opposite directions have a vanishing cross product, and any perpendicular axis will do.
        // right fails when from lies along x, hence the second try with up.
        Vector3 axis = Vector3::Cross(Vector3::right, from);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, from);
        return AngleAxis(180.0f, axis);
    }
    // Half-way quaternion: its vector part is the cross product scaled by 1 / (2 cos(θ/2)).
    Vector3 cross = Vector3::Cross(from, to);
    float s = std::sqrt((1.0f + cosine) * 2.0f);
    return Quaternion(cross.x / s, cross.y / s, cross.z / s, s * 0.5f).normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    Vector3 r = Vector3::Cross(upwards, f);
    // upwards is zero or nearly parallel to forward and fixes no right direction, so the shortest
    // turn from +z is used instead.
    if (r.sqrMagnitude() < 1e-10f) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    // Already unit length, since f and r are perpendicular units. The up axis is tilted to fit
    // while forward is kept.
    Vector3 u = Vector3::Cross(f, r);
    return FromOrthonormalBasis(r, u, f);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    double cosine = Dot(a, b);
    // b and -b are the same rotation; negating b takes the shorter arc.
    if (cosine < 0.0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    double wa, wb;
    // Near-equal inputs would divide by a sine close to 0. This branch also catches a cosine
    // rounded above 1, which acos cannot take.
    if (cosine > 0.9995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(cosine);
        double sine = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sine;
        wb = std::sin(t * theta) / sine;
    }
    return Quaternion(static_cast<float>(a.x * wa + b.x * wb), static_cast<float>(a.y * wa + b.y * wb),
                      static_cast<float>(a.z * wa + b.z * wb), static_cast<float>(a.w * wa + b.w * wb))
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // The same short-way flip as in SlerpUnclamped, but with straight-line weights, so the turning
    // speed varies with t.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t, wb = t * sign;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    float t = Mathf::Min(1.0f, maxDegreesDelta / angle);
    if (t >= 1.0f) return to;
    // Matters for a negative maxDegreesDelta, which turns away from the goal: when 60 degrees
    // apart, t stops at -2, where the result is 180 degrees from it.
    t = Mathf::Max(t, 1.0f - 180.0f / angle);
    return SlerpUnclamped(from, to, t);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The turn from a to b; atan2 keeps small angles precise where acos(dot) would not.
    Quaternion delta = Inverse(a.normalized()) * b.normalized();
    double vector =
        std::sqrt(static_cast<double>(delta.x) * delta.x + static_cast<double>(delta.y) * delta.y +
                  static_cast<double>(delta.z) * delta.z);
    // fabs treats delta and its negation alike, which keeps the result in [0, 180].
    return static_cast<float>(2.0 * std::atan2(vector, std::fabs(static_cast<double>(delta.w))) * RAD2DEG);
}

Quaternion Quaternion::Inverse(Quaternion rotation) {
    float sqrLength = Dot(rotation, rotation);
    if (sqrLength <= 0.0f) return identity;
    // Dividing the conjugate by the squared length inverts quaternions that are not unit length
    // too.
    return {-rotation.x / sqrLength, -rotation.y / sqrLength, -rotation.z / sqrLength,
            rotation.w / sqrLength};
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
