#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace engine {

// Surface response shared by colliders: friction (0 = ice) and bounciness (0 = no bounce,
// 1 = full bounce). An asset, loaded from a JSON file {"friction": 0.4, "bounciness": 0}
// referenced as {"asset": "path"}, or made at run time with NewObject. Colliders that use it
// pick up a changed value before the next step or query.
class PhysicsMaterial2D : public Object {
public:
    static constexpr float DEFAULT_FRICTION = 0.4f;
    static constexpr float DEFAULT_BOUNCINESS = 0.0f;

    PhysicsMaterial2D() = default;
    explicit PhysicsMaterial2D(std::string materialName) { name = std::move(materialName); }

    float friction() const { return friction_; }
    void SetFriction(float value);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float value);
    // Bumped by every change, so colliders know to refresh their fixtures.
    uint32_t version() const { return version_; }

private:
    float friction_ = DEFAULT_FRICTION;
    float bounciness_ = DEFAULT_BOUNCINESS;
    uint32_t version_ = 0;
};

}  // namespace engine
