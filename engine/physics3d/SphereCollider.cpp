/*
 * Builds a Bullet sphere from the radius and world scale. The setters only mark the shape dirty,
 * and the centre reaches the world through ShapeCenter, not the shape.
 */
#include "engine/physics3d/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics3d/PhysicsWorld.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float value) {
    radius_ = value;
    MarkShapeDirty();
}

std::unique_ptr<physics3d::ColliderShape> SphereCollider::BuildShape(Vector3 scale) const {
    float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    auto shape = std::make_unique<physics3d::ColliderShape>();
    // Radius 0.5 under scale (1, -3, 2) gives 1.5. A zero radius or scale still yields a tiny
    // sphere, never a degenerate one.
    shape->shape = std::make_unique<btSphereShape>(std::max(std::abs(radius_) * largest, 1e-4f));
    return shape;
}

ENGINE_REFLECT(SphereCollider, "engine.SphereCollider") {
    type.Base<Collider>();
    type.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
    type.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

}  // namespace engine
