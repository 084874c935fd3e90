#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// A capsule filling `size` (local units): round ends across the narrow side, along
// `direction`. When the size is wider than long along the direction it is a circle.
class CapsuleCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(const Vector2& value);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D value);

protected:
    void BuildParts(const Affine2D& toBody, std::vector<ShapePart2D>& out) const override;
    void ApplyDefaultSize(const Rect& localRect) override;

private:
    Vector2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
