#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class ObjectContainer;

// A node of a scene: name, tag, layer, active flag, one Transform (component 0) and ordered
// components. Objects are owned by their scene (or, for templates, by the template asset).
class GameObject final : public Object {
public:
    // Creates an object at the root of the active scene (Awake runs for components added later).
    static GameObject& Create(const std::string& name = "New Game Object");
    // Creates an object whose transform is a RectTransform-like subtype (UI objects).
    template <class TransformType>
    static GameObject& CreateWith(const std::string& name);

    ~GameObject() override;

    std::string tag = "Untagged";
    int layer = 0;  // physics layer index 0..31

    Transform& transform() const { return *transform_; }
    Scene* scene() const;
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake (first time) and OnEnable down the subtree, parents before children;
    // deactivation runs OnDisable and stops the routines hosted there.
    void SetActive(bool active);
    bool CompareTag(const std::string& value) const { return tag == value; }
    // The scene or template that owns this object.
    ObjectContainer* container() const { return container_; }
    // True for objects that belong to a template asset: they never run lifecycle hooks.
    bool IsDormant() const { return dormant_; }

    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T>
    T& AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Adds an already constructed component (the type registry uses this).
    Component& AddComponentInstance(std::unique_ptr<Component> component);
    // Swaps the transform for a subtype instance, keeping hierarchy and local placement.
    Transform& ReplaceTransform(std::unique_ptr<Transform> replacement);

    // The first object with that name in loaded scenes; a "a/b" path walks from a root.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static GameObject* FindGameObjectWithTag(const std::string& tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // The hierarchy path of the object: names of its ancestors and itself, root first, joined by "/".
    std::string HierarchyPath() const;

private:
    friend class Runtime;
    friend class Transform;
    friend class ObjectContainer;
    explicit GameObject(const std::string& name);
    void Attach(Component& component);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    ObjectContainer* container_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dormant_ = false;
    bool destroying_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.inl"
