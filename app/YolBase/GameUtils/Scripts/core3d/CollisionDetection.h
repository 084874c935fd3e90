#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace YolCore3d {

// The 3D colliders touching this object now, by trigger or collision contact, without
// duplicates, in order of first contact. A partner destroyed mid-contact drops out.
class CollisionDetection : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Collider>> _touchingColliders;

    // Whether `targetCollider` is touching now; null is never touching.
    bool DetectCollision(engine::Collider* targetCollider);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionExit(engine::Collision& collision) override;

private:
    void Add(engine::Collider* collider);
    void Remove(engine::Collider* collider);
    void PruneDead();
};

}  // namespace YolCore3d
