/*
 * Turns a box's size and the object's scale into a Bullet box shape, with setters that mark the
 * shape dirty when a dimension or the centre changes.
 */
#include "engine/physics3d/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics3d/PhysicsWorld.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& value) {
    size_ = value;
    MarkShapeDirty();
}

std::unique_ptr<physics3d::ColliderShape> BoxCollider::BuildShape(Vector3 scale) const {
    // Bullet takes half extents. The absolute value accepts mirrored scales, and the floor keeps a
    // flat or zero-sized box from losing all thickness.
    btVector3 half(std::max(std::abs(size_.x * scale.x) * 0.5f, 1e-4f),
                   std::max(std::abs(size_.y * scale.y) * 0.5f, 1e-4f),
                   std::max(std::abs(size_.z * scale.z) * 0.5f, 1e-4f));
    auto shape = std::make_unique<physics3d::ColliderShape>();
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()})));
    shape->shape = std::move(box);
    return shape;
}

ENGINE_REFLECT(BoxCollider, "engine.BoxCollider") {
    type.Base<Collider>();
    type.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
    type.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

}  // namespace engine
