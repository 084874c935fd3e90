/*
 * Keeps one list of touching colliders, fed by both trigger and collision callbacks, and answers
 * queries from it. Enter callbacks add and exit callbacks remove, while references to destroyed
 * colliders are swept out along the way, as they may never get an exit.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/CollisionDetection.h"

#include <algorithm>

#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolCore3d {

bool CollisionDetection::DetectCollision(engine::Collider* targetCollider) {
    // Querying also cleans the list, which is why this method is not const.
    PruneDead();
    if (!targetCollider) return false;
    return std::any_of(_touchingColliders.begin(), _touchingColliders.end(),
                       [&](const engine::Ref<engine::Collider>& c) { return c.get() == targetCollider; });
}

void CollisionDetection::OnTriggerEnter(engine::Collider& other) { Add(&other); }
void CollisionDetection::OnTriggerExit(engine::Collider& other) { Remove(&other); }
void CollisionDetection::OnCollisionEnter(engine::Collision& collision) { Add(collision.collider()); }
void CollisionDetection::OnCollisionExit(engine::Collision& collision) { Remove(collision.collider()); }

void CollisionDetection::Add(engine::Collider* collider) {
    PruneDead();
    // Null needs its own test, since DetectCollision answers false for it and it would be added. A
    // collider already listed is not added again, so a single exit removes it.
    if (!collider || DetectCollision(collider)) return;
    _touchingColliders.emplace_back(collider);
}

void CollisionDetection::Remove(engine::Collider* collider) {
    // Drops dead references in the same pass; a null argument removes only those.
    std::erase_if(_touchingColliders,
                  [&](const engine::Ref<engine::Collider>& c) { return !c || c.get() == collider; });
}

void CollisionDetection::PruneDead() {
    std::erase_if(_touchingColliders, [](const engine::Ref<engine::Collider>& c) { return !c; });
}

ENGINE_REFLECT(CollisionDetection, "YolCore3d.CollisionDetection") {
    type.Base<engine::Behaviour>();
}

}  // namespace YolCore3d
