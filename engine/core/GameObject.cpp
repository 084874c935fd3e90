/*
 * Builds game objects around a transform, manages their component list, and finds objects by name,
 * path or tag. Components pass through Attach, which sets the owner and registers them with the
 * Runtime, and they are unregistered before being freed. Slot 0 of the list and transform_ must
 * refer to the same transform, so both change together. The searches return non-owning pointers.
 */
#include "engine/core/GameObject.h"

#include <functional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(const std::string& objectName) {
    name = objectName;
    auto transform = std::make_unique<Transform>();
    // The raw pointer is taken before the move below leaves the unique_ptr empty.
    transform_ = transform.get();
    components_.push_back(std::move(transform));
    Attach(*transform_);
}

GameObject::~GameObject() {
    // Components die in reverse order of creation; the transform last.
    while (!components_.empty()) {
        Runtime::Get().UnregisterComponent(*components_.back());
        components_.pop_back();
    }
}

GameObject& GameObject::Create(const std::string& objectName) {
    return Runtime::Get().activeScene().CreateObject(objectName);
}

// Null when the object has no container, or when its container is not a Scene.
Scene* GameObject::scene() const { return dynamic_cast<Scene*>(container_); }

void GameObject::Attach(Component& component) {
    component.gameObject_ = this;
    component.name = name;
    Runtime::Get().RegisterComponent(component);
}

Component& GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    // The reference stays valid when the list grows, since only the owning pointers move.
    Component& added = *component;
    components_.push_back(std::move(component));
    Attach(added);
    Runtime::Get().OnComponentAdded(added);
    return added;
}

Transform& GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform& fresh = *replacement;
    Transform& old = *transform_;
    fresh.CopyPlacementFrom(old);
    fresh.parent_ = old.parent_;
    fresh.children_ = old.children_;
    for (Transform* child : fresh.children_) child->parent_ = &fresh;
    if (old.parent_) {
        // Overwriting the parent's slot in place keeps the sibling position; removing and
        // appending would put the object last.
        for (auto& slot : old.parent_->children_) {
            if (slot == &old) slot = &fresh;
        }
    }
    // The old transform dies when slot 0 is reassigned, so its links are cut and it is
    // unregistered while still alive. `old` must not be used after that.
    old.children_.clear();
    old.parent_ = nullptr;
    Runtime::Get().UnregisterComponent(old);
    components_[0] = std::move(replacement);
    transform_ = &fresh;
    Attach(fresh);
    fresh.MarkDirty();
    Runtime::Get().OnComponentAdded(fresh);
    return fresh;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Runtime::Get().RefreshActive(*this);
}

std::string GameObject::HierarchyPath() const {
    std::vector<const GameObject*> chain;
    // Collected from the object upwards, then joined backwards: Gun, Arm, Player becomes
    // "Player/Arm/Gun".
    for (const Transform* at = transform_; at; at = at->parent()) chain.push_back(&at->gameObject());
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += "/";
        path += (*it)->name;
    }
    return path;
}

GameObject* GameObject::Find(const std::string& objectName) {
    GameObject* found = nullptr;
    if (objectName.find('/') != std::string::npos) {
        std::string path = objectName;
        if (!path.empty() && path[0] == '/') path.erase(0, 1);
        // "/A/B/C" gives root name "A" and rest "B/C"; "/A" leaves the rest empty, so the root
        // itself is the target.
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        for (Scene* scene : Runtime::Get().LoadedScenes()) {
            for (GameObject* root : scene->roots()) {
                // When a matching root lacks the rest of the path, later roots of the same name
                // are still tried.
                if (found || root->name != rootName || !root->activeInHierarchy()) continue;
                Transform* at = rest.empty() ? &root->transform() : root->transform().Find(rest);
                if (at && at->gameObject().activeInHierarchy()) found = &at->gameObject();
            }
        }
        return found;
    }
    Runtime::Get().ForEachObject(
        [&](GameObject& object) {
            // The callback cannot stop the visit, so !found is what keeps the first match.
            if (!found && object.name == objectName) found = &object;
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& value) {
    GameObject* found = nullptr;
    Runtime::Get().ForEachObject(
        [&](GameObject& object) {
            if (!found && object.tag == value) found = &object;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& value) {
    std::vector<GameObject*> found;
    Runtime::Get().ForEachObject(
        [&](GameObject& object) {
            if (object.tag == value) found.push_back(&object);
        },
        false);
    return found;
}

}  // namespace engine
