#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

// A box of `size` (local units, before scale) centred at the offset.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(const Vector2& value);

protected:
    void BuildParts(const Affine2D& toBody, std::vector<ShapePart2D>& out) const override;
    void ApplyDefaultSize(const Rect& localRect) override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
