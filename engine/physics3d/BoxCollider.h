#pragma once
#include "engine/physics3d/Collider.h"

namespace engine {

// A box, `size` (full edge lengths) around `center`, both in the object's local space.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& value);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& value);

protected:
    std::unique_ptr<physics3d::ColliderShape> BuildShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_ = Vector3::zero;
    Vector3 size_ = Vector3::one;
};

}  // namespace engine
