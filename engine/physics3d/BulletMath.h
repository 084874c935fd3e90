#pragma once
// Internal to engine/physics3d: conversions between engine math and Bullet. Bullet's math is
// handedness-agnostic, so components map one to one (left-handed, y up; see engine/math/Units.h).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::physics3d {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vector3 position, Quaternion rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// A world placement without scale; compared exactly, so any change is seen.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    bool SameAs(const Pose& o) const {
        return position.x == o.position.x && position.y == o.position.y && position.z == o.position.z &&
               rotation.x == o.rotation.x && rotation.y == o.rotation.y && rotation.z == o.rotation.z &&
               rotation.w == o.rotation.w;
    }
    btTransform ToBt() const { return physics3d::ToBt(position, rotation); }
};

inline bool SameVector(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace engine::physics3d
