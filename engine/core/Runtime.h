#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class GameObject;
class Component;
class Behaviour;
class Scene;
class ObjectContainer;

// The engine's per-run object state: who is alive, which components get frame calls, which
// Start calls are pending and what is queued for destruction. The frame loop drives it phase
// by phase; game code reaches it through GameObject, Object and SceneManager, never directly.
class Runtime {
public:
    static Runtime& Get();
    // Destroys every object and scene at once and starts a fresh run (tests and shutdown).
    static void Reset();

    // --- objects -------------------------------------------------------------------------
    void RegisterComponent(Component& component);
    void UnregisterComponent(Component& component);
    // Lifecycle of a component just added to an object (Awake, OnEnable, Start queued).
    void OnComponentAdded(Component& component);
    // Recomputes activeInHierarchy below `object` and runs Awake/OnEnable/OnDisable as it changes.
    void RefreshActive(GameObject& object);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    // Puts the component in, or takes it out of, the Update, LateUpdate and FixedUpdate lists:
    // a list holds the components that override its hook and are started, active and enabled.
    void SyncHookLists(Component& component);
    // Wakes a built tree (a loaded scene, an instantiated template): every Awake and OnEnable of
    // the tree runs now, parents before children, components in order.
    void WakeTree(GameObject& root);

    void RequestDestroy(Object* object, float delaySeconds);
    void DestroyNow(Object* object);
    void DestroyContainerObjects(ObjectContainer& container);
    // Owns a run-time object created by code until it is destroyed.
    Object& Own(std::unique_ptr<Object> object);

    // --- frame phases --------------------------------------------------------------------
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Destroys what is due at the end of this frame (and what those destructions queue).
    void ProcessDestroyQueue();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();

    // --- scenes ----------------------------------------------------------------------------
    Scene& persistentScene();
    Scene& activeScene();
    void SetActiveScene(std::unique_ptr<Scene> scene);  // replaces the current one (no events)
    // Installs a new active scene and hands back the old one.
    std::unique_ptr<Scene> ReplaceActiveScene(std::unique_ptr<Scene> scene);
    // Loaded scenes in load order, the persistent scene last.
    std::vector<Scene*> LoadedScenes();

    // Calls f(GameObject&) for every object of the loaded scenes in hierarchy order.
    void ForEachObject(const std::function<void(GameObject&)>& f, bool includeInactive);

    int NextInstanceId() { return ++lastInstanceId_; }
    // Hooks the routine scheduler installs so that lifecycle changes stop routines at once.
    std::function<void(Behaviour&)> stopRoutinesOf;

private:
    Runtime();
    ~Runtime();
    void Awaken(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void DeactivateTree(GameObject& object);
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CallOnDestroy(GameObject& object);
    void ReleaseTree(GameObject& object);
    // A dense list per frame hook, sorted by registration serial. Leaving a list leaves a hole
    // (a null component that keeps its serial, so the order holds and a return reuses it); holes
    // are swept out between walks. The serials sit apart, so a walk reads only the pointers.
    struct HookList {
        std::vector<Component*> components;
        std::vector<uint64_t> serials;  // components[i]'s serial, ascending
        size_t holes = 0;
        int walks = 0;        // walks under way (they may nest); no sweep while any is
        uint64_t shifts = 0;  // counts insertions before the end, which move entries under a walk
        // The first index whose serial is not below `serial`.
        size_t Find(uint64_t serial) const;
    };
    enum HookSlot { SLOT_UPDATE, SLOT_LATE_UPDATE, SLOT_FIXED_UPDATE, SLOT_COUNT };
    void InsertInHookList(HookList& list, Component& component);
    void RemoveFromHookList(HookList& list, Component& component);
    template <void (Component::*Hook)()>
    void WalkHookList(HookList& list, const char* context);
    void CompactFrameList();

    struct PendingDestroy {
        Ref<Object> target;
        double dueTime;  // Time::timeAsDouble at which it is due
    };
    std::vector<Component*> frameList_;  // every registered component, for broadcasts
    size_t frameListHoles_ = 0;
    HookList hookLists_[SLOT_COUNT];
    std::vector<Ref<Component>> pendingStart_;
    std::vector<PendingDestroy> destroyQueue_;
    std::unordered_map<const Object*, std::unique_ptr<Object>> owned_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    int lastInstanceId_ = 0;
    static Runtime* instance_;
};

// Logs an exception caught at an engine entry point, naming the callback and the object.
void LogCallbackException(const char* context, const Object* where, const char* message);

// Runs a callback at an engine entry point: an exception is logged with its context and
// swallowed, so no failure stops the frame. Whatever the callback changed before it threw stays.
template <class F>
bool Guarded(const char* context, const Object* where, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        LogCallbackException(context, where, e.what());
    } catch (...) {
        LogCallbackException(context, where, "unknown exception");
    }
    return false;
}

}  // namespace engine
