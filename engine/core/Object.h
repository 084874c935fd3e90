#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Component;
class Transform;
struct Vector3;
struct Quaternion;

// Base of everything a Ref can point at: game objects, components and assets.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    int GetInstanceID() const { return instanceId_; }
    // True from Destroy until the object is really gone at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Deferred destruction: the object (a GameObject with its subtree, a component, or a
    // run-time asset) is destroyed at the end of this frame, or at the first frame end at least
    // `delaySeconds` of game time later. Until then it stays readable. Destroying twice is harmless.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    static void Destroy(Object& object, float delaySeconds = 0.0f) { Destroy(&object, delaySeconds); }
    template <class T>
    static void Destroy(const Ref<T>& object, float delaySeconds = 0.0f) {
        Destroy(static_cast<Object*>(object.get()), delaySeconds);
    }
    // Destroys at once, with OnDisable and OnDestroy; only for the cases that need it.
    static void DestroyImmediate(Object* object);
    template <class T>
    static void DestroyImmediate(const Ref<T>& object) {
        DestroyImmediate(static_cast<Object*>(object.get()));
    }
    // Moves a root object (and its subtree) to the persistent scene that survives scene loads.
    static void DontDestroyOnLoad(Object& object);

    // Clones a template or a live object through the type registry. The clone's root is named
    // "<name>(Clone)"; references inside the cloned tree point at the clones. With a parent the
    // clone is attached before any Awake runs; worldPositionStays keeps the original's world
    // placement instead of its local one.
    static GameObject& Instantiate(const GameObject& original);
    static GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
    static GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    // Clones the component's whole object and returns the clone's matching component.
    template <class T>
    static T& Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false);

    // Objects of a type in loaded scenes, in hierarchy order (scenes in load order, then the
    // persistent scene; roots in order, depth first; components in the order they were added).
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend std::shared_ptr<detail::Anchor> detail::AnchorOf(const Object*);
    friend class Runtime;
    std::shared_ptr<detail::Anchor> anchor_;
    int instanceId_;
    bool destroyRequested_ = false;
};

// A run-time object created by code (a texture, a material copy...) and owned by the runtime
// until destroyed. Returns a reference valid until Destroy runs.
template <class T, class... Args>
T& NewObject(Args&&... args);

}  // namespace engine
