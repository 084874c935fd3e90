#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ContactFilter2D.h"

namespace YolBase::GameUtils::Scripts {

// Base of the 2D touch kit. An entity has two colliders: its own touch collider (box, circle
// or polygon), which receives pointer events, and a solid copy of it on the child "Interaction
// Collider" on the layer "Interaction Layer", used only for overlap tests between entities.
// Partners match by `tagToCompare` (ordinal string equality), not by the engine's object tags.
//
// Overlap convention: a query of one entity's interaction collider with its contact filter
// yields the other interaction colliders in the physics engine's order; the entity owning a
// hit sits on the hit collider's parent object.
class Entity : public engine::Behaviour {
public:
    static inline const std::string InteractionColliderName = "Interaction Collider";
    static inline const std::string InteractionLayerName = "Interaction Layer";

    std::string tagToCompare;
    engine::Transform* thisTransform = nullptr;

    void Awake() override { OnCreated(); }

    // Enables or disables both colliders: with both off the entity gets no pointer events and
    // takes part in no overlap test.
    virtual void SetColliderActive(bool value);
    void SetTagToCompare(const std::string& tagName) { tagToCompare = tagName; }
    // Destroys the entity's object with its children (deferred to the frame end).
    void SelfDestroy();
    // Finds, or builds from the touch collider, the interaction collider. An entity without a
    // touch collider, or with a kind the kit cannot copy (capsule, edge, composite), logs an
    // error and gets none.
    void AddInteractionCollider();
    // The first 2D collider on this object or an active descendant, in hierarchy order, whose
    // object is named "Interaction Collider" (disabled colliders count); searched every call.
    engine::Collider2D* GetInteractionCollider() const;
    engine::Collider2D* GetTouchCollider() const { return _touchCollider2D.get(); }
    // Layer mask on (the interaction layer), triggers out, no depth or angle limits.
    const engine::ContactFilter2D& ContactFilter2D() const { return _contactFilter2D; }

    // The interaction colliders of other entities that overlap this one's now, in the physics
    // engine's order; empty without an interaction collider (or with it switched off).
    std::vector<engine::Collider2D*> OverlappingInteractionColliders() const;
    // The component T on the parent object of a hit, the kit's owner convention; null when none.
    template <class T>
    static T* OwnerOfHit(const engine::Collider2D& hit);

protected:
    // The creation step; overrides run the base step first.
    virtual void OnCreated();

    engine::Ref<engine::Collider2D> _touchCollider2D;
    engine::Ref<engine::Collider2D> _interactionCollider2D;
    int _interactionLayer = 0;

private:
    engine::ContactFilter2D _contactFilter2D;
};

template <class T>
T* Entity::OwnerOfHit(const engine::Collider2D& hit) {
    engine::Transform* parent = hit.transform().parent();
    if (!parent) return nullptr;
    return parent->gameObject().template GetComponent<T>();
}

}  // namespace YolBase::GameUtils::Scripts
