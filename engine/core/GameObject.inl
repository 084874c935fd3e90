#pragma once
// Template bodies of GameObject, Component and Object; included at the end of GameObject.h.
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

template <class TransformType>
GameObject& GameObject::CreateWith(const std::string& name) {
    GameObject& object = Create(name);
    object.ReplaceTransform(std::make_unique<TransformType>());
    return object;
}

template <class T>
T& GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* existing = dynamic_cast<T*>(transform_)) return *existing;
        return static_cast<T&>(ReplaceTransform(std::make_unique<T>()));
    } else {
        return static_cast<T&>(AddComponentInstance(std::make_unique<T>()));
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

namespace detail {
template <class T>
void CollectInChildren(const GameObject& object, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    if (!includeInactive && !object.activeInHierarchy() && !object.IsDormant()) return;
    if (!includeInactive && object.IsDormant() && !object.activeSelf()) return;
    for (auto& component : object.components()) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            out.push_back(match);
            if (firstOnly) return;
        }
    }
    for (Transform* child : object.transform().children()) {
        CollectInChildren(child->gameObject(), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    detail::CollectInChildren<T>(*this, includeInactive, found, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    detail::CollectInChildren<T>(*this, includeInactive, found, false);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* at = transform_; at; at = at->parent()) {
        const GameObject& object = at->gameObject();
        if (!includeInactive && !object.activeInHierarchy() && !object.IsDormant()) continue;
        if (auto* match = object.GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject().GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject().GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject().GetComponentInParent<T>(includeInactive);
}
template <class T>
bool Component::TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    Runtime::Get().ForEachObject(
        [&](GameObject& object) {
            if (!found) found = object.GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    Runtime::Get().ForEachObject(
        [&](GameObject& object) {
            for (auto* match : object.GetComponents<T>()) found.push_back(match);
        },
        includeInactive);
    return found;
}

template <class T>
T& Object::Instantiate(const T& original, Transform* parent, bool worldPositionStays) {
    const GameObject& source = original.gameObject();
    GameObject& clone = Instantiate(source, parent, worldPositionStays);
    // The clone's components stand in the same order as the original's.
    const auto& from = source.components();
    for (size_t i = 0; i < from.size(); ++i) {
        if (from[i].get() == static_cast<const Component*>(&original)) {
            return static_cast<T&>(*clone.components()[i]);
        }
    }
    return *clone.GetComponent<T>();
}

template <class T, class... Args>
T& NewObject(Args&&... args) {
    return static_cast<T&>(Runtime::Get().Own(std::make_unique<T>(std::forward<Args>(args)...)));
}

}  // namespace engine
