/*
 * Gives an entity its second collider and answers which other entities it overlaps. The creation
 * step stores the touch collider, the transform and a filter for the interaction layer, then looks
 * for a ready interaction collider and builds a child with a copied shape when there is none.
 * Later overlap queries depend on that collider and filter, so they return nothing before creation
 * has run.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/Entity.h"

#include <functional>

#include "app/extensions/Collider2DExtension.h"
#include "engine/base/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts {

void Entity::OnCreated() {
    // The touch collider and the transform must be stored before AddInteractionCollider, which
    // reads both to copy the shape and place the child.
    _touchCollider2D = engine::Ref<engine::Collider2D>(GetComponent<engine::Collider2D>());
    thisTransform = &transform();
    _interactionLayer = engine::LayerMask::GetMask({InteractionLayerName});
    _contactFilter2D = engine::ContactFilter2D();
    _contactFilter2D.useTriggers = false;
    _contactFilter2D.SetLayerMask(_interactionLayer);
    AddInteractionCollider();
}

void Entity::SetColliderActive(bool value) {
    // Each collider is checked on its own, because an entity may lack a touch collider or have one
    // that could not be copied.
    if (engine::Collider2D* touch = _touchCollider2D.get()) touch->SetEnabled(value);
    if (engine::Collider2D* interaction = _interactionCollider2D.get()) interaction->SetEnabled(value);
}

void Entity::SelfDestroy() {
    engine::Object::Destroy(&gameObject());
}

void Entity::AddInteractionCollider() {
    _interactionCollider2D = engine::Ref<engine::Collider2D>(GetInteractionCollider());
    // A collider that already exists is reused, so running the creation step again does not add a
    // second child.
    if (_interactionCollider2D) return;

    // Only the kinds the shape copy understands; anything else would give a wrong overlap area.
    engine::Collider2D* touch = _touchCollider2D.get();
    // A dynamic_cast of null gives null, so a missing touch collider fails this test too; the
    // error text below tells the two cases apart.
    const bool copyable = dynamic_cast<engine::BoxCollider2D*>(touch) ||
                          dynamic_cast<engine::CircleCollider2D*>(touch) ||
                          dynamic_cast<engine::PolygonCollider2D*>(touch);
    if (!copyable) {
        engine::Log::Error(gameObject().name + ": " +
                           (touch ? "the touch collider " + touch->TypeName() + " cannot be copied"
                                  : std::string("no touch collider")) +
                           "; no interaction collider is made (box, circle or polygon only)");
        return;
    }

    engine::GameObject& child = engine::GameObject::Create(InteractionColliderName);
    child.layer = engine::LayerMask::NameToLayer(InteractionLayerName);
    if (child.layer < 0) {
        engine::Log::Error("The physics layer \"" + InteractionLayerName +
                           "\" is missing from the project settings");
        // A negative number is not a valid layer, so the child is put on layer 0 and the build
        // goes on.
        child.layer = 0;
    }
    engine::Transform& childTransform = child.transform();
    childTransform.SetParent(thisTransform, false);
    childTransform.SetLocalPosition({0, 0, 0});
    // Taking the parent's world rotation, with zero local position and unit local scale, makes the
    // child's space coincide with the parent's, so the copied shape lies exactly over the
    // original.
    childTransform.SetRotation(thisTransform->rotation());
    childTransform.SetLocalScale({1, 1, 1});

    engine::Collider2D* copy = nullptr;
    if (dynamic_cast<engine::BoxCollider2D*>(touch))
        copy = &child.AddComponent<engine::BoxCollider2D>();
    else if (dynamic_cast<engine::CircleCollider2D*>(touch))
        copy = &child.AddComponent<engine::CircleCollider2D>();
    else
        copy = &child.AddComponent<engine::PolygonCollider2D>();
    Library::Extensions::Collider2DExtension::CopyFrom(*copy, *touch);
    _interactionCollider2D = engine::Ref<engine::Collider2D>(copy);
}

engine::Collider2D* Entity::GetInteractionCollider() const {
    engine::Collider2D* found = nullptr;
    // A depth-first search held in a std::function so that it can call itself. An object with the
    // right name but no collider is not a match, and its children are still searched. Inactive
    // children are skipped with their whole subtree; the entity's own object is visited without
    // that check.
    std::function<bool(engine::GameObject&)> visit = [&](engine::GameObject& object) {
        if (object.name == InteractionColliderName) {
            if (auto* collider = object.GetComponent<engine::Collider2D>()) {
                found = collider;
                return true;
            }
        }
        for (engine::Transform* child : object.transform().children()) {
            if (!child->gameObject().activeInHierarchy()) continue;
            if (visit(child->gameObject())) return true;
        }
        return false;
    };
    visit(gameObject());
    return found;
}

std::vector<engine::Collider2D*> Entity::OverlappingInteractionColliders() const {
    std::vector<engine::Collider2D*> hits;
    engine::Collider2D* own = _interactionCollider2D.get();
    if (!own || !own->isActiveAndEnabled()) return hits;
    engine::Physics2D::OverlapCollider(*own, _contactFilter2D, hits);
    return hits;
}

ENGINE_REFLECT(Entity, "YolBase.GameUtils.Scripts.Entity") {
    type.Base<engine::Behaviour>();
    type.Field("tagToCompare", &Entity::tagToCompare);
    type.Method("SetColliderActive", &Entity::SetColliderActive);
    type.Method("SetTagToCompare", &Entity::SetTagToCompare);
    type.Method("SelfDestroy", &Entity::SelfDestroy);
    type.Method("AddInteractionCollider", &Entity::AddInteractionCollider);
}

}  // namespace YolBase::GameUtils::Scripts
