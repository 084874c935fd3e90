#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Collision2D;
class Collider;
class Collision;
class ControllerColliderHit;

// Base of every component. The engine calls the hooks below at the points ARCHITECTURE's
// lifecycle pins; they are public so that any module can deliver its messages, but only the
// engine should call them. A component is created only through GameObject::AddComponent (or by
// scene data); its constructor runs before it is attached, so set-up belongs in Awake.
class Component : public Object {
public:
    Component();
    ~Component() override;

    // Components come from pools by size: the frame walks them in creation order, and neighbours
    // in memory are what keeps that walk in the cache. (Sanitizer builds use the plain heap, so
    // use-after-free is still caught.)
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* pointer, std::size_t size) noexcept;
    static void operator delete(void* pointer, std::size_t size, std::align_val_t alignment) noexcept;

    GameObject& gameObject() const;
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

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
    template <class T>
    bool TryGetComponent(T*& out) const;

    // Lifecycle hooks, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnRectTransformDimensionsChange() {}

    // Contact messages, raised after the physics step, never inside the physics library.
    virtual void OnCollisionEnter2D(Collision2D& collision) {}
    virtual void OnCollisionStay2D(Collision2D& collision) {}
    virtual void OnCollisionExit2D(Collision2D& collision) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnCollisionStay(Collision& collision) {}
    virtual void OnCollisionExit(Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnControllerColliderHit(ControllerColliderHit& hit) {}
    // Mouse messages on objects with a collider (the platform's legacy mouse events).
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}

    // True for Behaviours that are enabled, and always for plain components.
    virtual bool IsEnabledSelf() const { return true; }
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // The registered qualified type name ("" for unregistered types).
    std::string TypeName() const;

protected:
    // Engine hook: the object has just become active in the hierarchy. Runs on every activation,
    // whether or not this component is enabled, before this activation's Awake and OnEnable.
    virtual void OnActivatedInHierarchy() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class Transform;
    enum Hooks : uint8_t { HOOK_UPDATE = 1, HOOK_LATE_UPDATE = 2, HOOK_FIXED_UPDATE = 4 };
    GameObject* gameObject_ = nullptr;
    int listIndex_ = -1;   // slot in the runtime's frame list
    uint64_t serial_ = 0;  // registration order: the order of calls within each hook list
    uint8_t hooks_ = HOOK_UPDATE | HOOK_LATE_UPDATE | HOOK_FIXED_UPDATE;  // cleared once a base hook runs
    uint8_t listed_ = 0;  // hook lists this component is in (the same bits as hooks_)
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace engine
