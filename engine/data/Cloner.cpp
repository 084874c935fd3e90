/*
 * Copies object trees and implements Object::Instantiate on top of that. CloneTree first builds
 * all objects and components while recording original-to-clone pairs, then copies the fields, so
 * references within the tree can be redirected. Instantiate does this in a dormant scratch
 * container, moves the result to its target, places it, and wakes it last.
 */
#include "engine/data/Cloner.h"

#include <functional>

#include "engine/base/Log.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::data {
namespace {

// Goes depth first and adds each object and component to context.map and the component pairs to
// `pairs`; the registered fields are left for the second pass.
GameObject& CloneStructure(const GameObject& original, ObjectContainer& into, reflect::CloneContext& context,
                           std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& clone = into.CreateObject(original.name);
    clone.tag = original.tag;
    clone.layer = original.layer;
    clone.SetActive(original.activeSelf());
    const reflect::TypeRegistry& registry = reflect::TypeRegistry::Get();
    // A transform subtype (a rect transform) is rebuilt first so children attach to it.
    const Transform& originalTransform = original.transform();
    if (typeid(originalTransform) != typeid(Transform)) {
        const reflect::TypeInfo* type = registry.OfObject(originalTransform);
        if (type && type->addTo) type->addTo(clone);
    }
    // Follows any replacement of the transform above, so the placement lands on the one the clone
    // keeps.
    clone.transform().CopyPlacement(originalTransform);
    context.map[&original] = &clone;
    context.map[&originalTransform] = &clone.transform();
    pairs.emplace_back(&originalTransform, &clone.transform());
    const auto& components = original.components();
    // Starts at 1 because slot 0 is the transform, which was handled above.
    for (size_t i = 1; i < components.size(); ++i) {
        const Component& component = *components[i];
        const reflect::TypeInfo* type = registry.OfObject(component);
        if (!type || !type->addTo) {
            Log::Error("Instantiate: cannot copy a component of an unregistered type on " + original.HierarchyPath());
            // The clone goes on without this component, and no mapping for it is recorded.
            continue;
        }
        Component& copy = type->addTo(clone);
        if (auto* behaviour = dynamic_cast<const Behaviour*>(&component)) {
            static_cast<Behaviour&>(copy).SetEnabled(behaviour->enabled());
        }
        context.map[&component] = &copy;
        pairs.emplace_back(&component, &copy);
    }
    for (Transform* child : originalTransform.children()) {
        GameObject& childClone = CloneStructure(child->gameObject(), into, context, pairs);
        // Local values were already copied, so keeping the world placement here would change them.
        childClone.transform().SetParent(&clone.transform(), false);
    }
    return clone;
}

// Walks from the concrete type up through its bases, since each TypeInfo lists its own fields.
// Self supplies the address that the fields of that level work on.
void CopyFields(const Component& source, Component& destination, reflect::CloneContext& context) {
    const reflect::TypeInfo* type = reflect::TypeRegistry::Get().OfObject(source);
    for (const reflect::TypeInfo* at = type; at; at = at->Base()) {
        void* to = at->Self(&destination);
        const void* from = at->Self(const_cast<Component*>(&source));
        if (!to || !from) continue;
        for (auto& field : at->fields) field.clone(from, to, context);
    }
}

}  // namespace

GameObject& Cloner::CloneTree(const GameObject& original, ObjectContainer& into, reflect::CloneContext& context) {
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject& root = CloneStructure(original, into, context, pairs);
    // Must wait until the map is complete: a field in the first object may point to one in the
    // last.
    for (auto& [source, destination] : pairs) CopyFields(*source, *destination, context);
    return root;
}

void Cloner::MoveTree(GameObject& root, ObjectContainer& from, ObjectContainer& to) {
    // The whole subtree is listed before ownership changes hands, parents ahead of children.
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& at) {
        subtree.push_back(&at);
        for (Transform* child : at.transform().children()) collect(child->gameObject());
    };
    collect(root);
    from.RemoveRoot(&root);
    for (GameObject* object : subtree) to.Adopt(from.Release(object));
    to.AddRoot(&root);
}

}  // namespace engine::data

namespace engine {
namespace {
GameObject& InstantiateImpl(const GameObject& original, Transform* parent, bool worldPositionStays,
                            const Vector3* position, const Quaternion* rotation) {
    // Dormant, so nothing wakes while fields are still being filled in.
    ObjectContainer scratch(true);
    reflect::CloneContext context;
    GameObject& root = data::Cloner::CloneTree(original, scratch, context);
    root.name = original.name + "(Clone)";
    for (auto& component : root.components()) component->name = root.name;
    // The clone joins the parent's container; without a parent, or if that has none, it goes to
    // the active scene.
    ObjectContainer* target = parent ? parent->gameObject().container() : nullptr;
    if (!target) target = &Runtime::Get().activeScene();
    data::Cloner::MoveTree(root, scratch, *target);
    Transform& transform = root.transform();
    const Transform& source = original.transform();
    if (parent) {
        if (worldPositionStays) {
            // Placed at the root as the original sits in the world, then attached as SetParent
            // keeps placement: world position, rotation and scale all survive.
            transform.SetPositionAndRotation(source.position(), source.rotation());
            transform.SetLocalScale(source.lossyScale());
            transform.SetParent(parent, true);
        } else {
            transform.SetParent(parent, false);
        }
    } else if (source.parent()) {
        // The original's local values were relative to its parent, so a clone without one takes
        // the world position and rotation instead. Its scale stays the copied local scale.
        transform.SetPositionAndRotation(source.position(), source.rotation());
    }
    // Applied after parenting, so the given placement is in world space even under a parent.
    if (position && rotation) transform.SetPositionAndRotation(*position, *rotation);
    // Waking comes last, so the callbacks find the final parent and placement. In a dormant target
    // the clone stays asleep.
    if (!target->dormant()) Runtime::Get().WakeTree(root);
    return root;
}
}  // namespace

GameObject& Object::Instantiate(const GameObject& original) { return InstantiateImpl(original, nullptr, false, nullptr, nullptr); }

GameObject& Object::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return InstantiateImpl(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject& Object::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    return InstantiateImpl(original, parent, false, &position, &rotation);
}

}  // namespace engine
