/*
 * Drives components through Awake, OnEnable, Start, the frame hooks, OnDisable and OnDestroy, and
 * frees objects once they are destroyed. Enabling a component queues its Start; RunPendingStarts
 * marks it started, and only then can SyncHookLists place it in the lists the frame phases walk.
 * Activation changes spread down a tree through RefreshActive, which destruction reuses to switch
 * a tree off before its memory goes. Callbacks can change the very lists being processed, so flags
 * are set before calling out, objects are held by Ref, and lists are copied or read by index.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <functional>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

Runtime* Runtime::instance_ = nullptr;

// Builds the instance on first use; it lives until Reset deletes it and puts a fresh one in its
// place.
Runtime& Runtime::Get() {
    if (!instance_) instance_ = new Runtime();
    return *instance_;
}

Runtime::Runtime() = default;

Runtime::~Runtime() {
    // Containers free their objects without lifecycle calls; Reset runs those first.
    active_.reset();
    persistent_.reset();
    owned_.clear();
}

void Runtime::Reset() {
    if (instance_) {
        Runtime& runtime = *instance_;
        // OnDisable and OnDestroy run here, while the Runtime is still whole. LoadedScenes creates
        // an empty active scene if there is none, so the loop has at least one scene.
        for (Scene* scene : runtime.LoadedScenes()) runtime.DestroyContainerObjects(*scene);
        // Destroys and Starts that those callbacks queued are dropped, not carried into the next
        // run.
        runtime.destroyQueue_.clear();
        runtime.pendingStart_.clear();
        // The hook is a member and dies with the instance, so it is copied out first. Without this
        // the new run would no longer stop routines on lifecycle changes.
        auto hook = runtime.stopRoutinesOf;
        // instance_ still points here during the delete, so a destructor that calls Get reaches
        // this Runtime instead of creating another.
        delete instance_;
        instance_ = nullptr;
        Get().stopRoutinesOf = hook;
    }
}

// Builds one line from the parts it can find. A component of type Mover whose path is Player,
// throwing "bad index" in Start, gives "Exception in Start on Player (Mover): bad index".
void LogCallbackException(const char* context, const Object* where, const char* message) {
    std::string location;
    if (const auto* component = dynamic_cast<const Component*>(where)) {
        // This runs inside Guarded's catch handler, so a throw from the lookup would escape into
        // the frame. It is swallowed, and the message keeps whatever part of the location was
        // already set.
        try {
            location = component->gameObject().HierarchyPath();
            std::string type = component->TypeName();
            if (!type.empty()) location += " (" + type + ")";
        } catch (...) {
        }
    } else if (const auto* object = dynamic_cast<const GameObject*>(where)) {
        location = object->HierarchyPath();
    } else if (where) {
        location = where->name;
    }
    std::string text = std::string("Exception in ") + context;
    if (!location.empty()) text += " on " + location;
    text += ": ";
    text += message;
    Log::Error(text);
}

// --- components ------------------------------------------------------------------------------

namespace {
// Never restarts, so a component kept from an earlier run cannot share a serial with a new one.
uint64_t lastSerial = 0;

// Indexed by HookSlot, so the order must match that enum: slot 0 is Update with bit 1, slot 2 is
// FixedUpdate with bit 4.
constexpr uint8_t HOOK_BITS[] = {1, 2, 4};  // Component::HOOK_UPDATE, HOOK_LATE_UPDATE, HOOK_FIXED_UPDATE
}  // namespace

void Runtime::RegisterComponent(Component& component) {
    // Sweeps only when there are more than 64 holes and they exceed a quarter of the list, so the
    // cost is spread over many registrations. With 65 holes, a list of 259 entries is swept (260 >
    // 259) and one of 260 is not.
    if (frameListHoles_ > 64 && frameListHoles_ * 4 > frameList_.size()) CompactFrameList();
    component.serial_ = ++lastSerial;
    // The index lets UnregisterComponent blank the entry without a search; CompactFrameList must
    // keep it up to date.
    component.listIndex_ = int(frameList_.size());
    frameList_.push_back(&component);
}

// Can be called twice: listed_ is cleared and listIndex_ becomes -1, so a second call changes
// nothing.
void Runtime::UnregisterComponent(Component& component) {
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (component.listed_ & HOOK_BITS[slot]) RemoveFromHookList(hookLists_[slot], component);
    }
    component.listed_ = 0;
    if (component.listIndex_ < 0) return;
    // A template that outlives a reset still carries an index into the previous run's list.
    size_t index = size_t(component.listIndex_);
    component.listIndex_ = -1;
    // The pointer comparison keeps a stale index from blanking an entry that belongs to another
    // component.
    if (index >= frameList_.size() || frameList_[index] != &component) return;
    // The entry is blanked rather than erased, so the indices stored in the other components stay
    // right.
    frameList_[index] = nullptr;
    ++frameListHoles_;
}

void Runtime::CompactFrameList() {
    std::vector<Component*> compact;
    compact.reserve(frameList_.size() - frameListHoles_);
    for (Component* component : frameList_) {
        if (!component) continue;
        component->listIndex_ = int(compact.size());
        compact.push_back(component);
    }
    frameList_ = std::move(compact);
    frameListHoles_ = 0;
}

void Runtime::SyncHookLists(Component& component) {
    const GameObject* object = component.gameObject_;
    // Started is part of the test, so no frame hook runs before Start. enabledCalled_ is too, so a
    // component whose OnEnable has yet to be reached stays out even if its object is already
    // active.
    const bool live = component.started_ && component.enabledCalled_ && object &&
                      object->activeInHierarchy_ && component.IsEnabledSelf();
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const uint8_t bit = HOOK_BITS[slot];
        const bool want = live && (component.hooks_ & bit);
        const bool listed = component.listed_ & bit;
        // listed_ records the current membership, which makes repeated calls cheap and lets
        // callers sync after any change without checking first.
        if (want == listed) continue;
        if (want) {
            InsertInHookList(hookLists_[slot], component);
            component.listed_ |= bit;
        } else {
            RemoveFromHookList(hookLists_[slot], component);
            component.listed_ &= uint8_t(~bit);
        }
    }
}

// Binary search, valid because serials stay ascending even where the component is a hole. Returns
// the size of the list when every serial is lower.
size_t Runtime::HookList::Find(uint64_t serial) const {
    return size_t(std::lower_bound(serials.begin(), serials.end(), serial) - serials.begin());
}

void Runtime::InsertInHookList(HookList& list, Component& component) {
    // The common case: a newer component goes at the end, which moves no entry, so shifts stays as
    // it is.
    if (list.serials.empty() || list.serials.back() < component.serial_) {
        list.components.push_back(&component);
        list.serials.push_back(component.serial_);
        return;
    }
    const size_t at = list.Find(component.serial_);
    // The component was listed before and its entry has not been swept, so it takes back its old
    // place. The hole count drops only if the entry was really blank.
    if (at < list.serials.size() && list.serials[at] == component.serial_) {
        if (!list.components[at]) --list.holes;
        list.components[at] = &component;
        return;
    }
    list.components.insert(list.components.begin() + ptrdiff_t(at), &component);
    list.serials.insert(list.serials.begin() + ptrdiff_t(at), component.serial_);
    // A walk under way finds its entry again by serial: one joining behind it waits for the next
    // walk, one joining ahead of it is called in this one.
    ++list.shifts;
}

void Runtime::RemoveFromHookList(HookList& list, Component& component) {
    const size_t at = list.Find(component.serial_);
    // The component may have no entry, or one that is already blank; counting a hole then would
    // make holes exceed the real number.
    if (at == list.serials.size() || list.components[at] != &component) return;
    // The serial stays behind so that Find still works and a walk standing on this entry can find
    // its place again.
    list.components[at] = nullptr;
    ++list.holes;
}

void Runtime::Awaken(Component& component) {
    // Awake runs once in a component's life, however often its object is activated. The flag is
    // set before the call, so an Awake that toggles activation does not start a second one.
    if (component.awoken_) return;
    component.awoken_ = true;
    Guarded("Awake", &component, [&] { component.Awake(); });
}

void Runtime::EnableComponent(Component& component) {
    if (component.enabledCalled_) return;
    component.enabledCalled_ = true;
    // For a component that has already started, this puts it back in its frame lists before
    // OnEnable runs. For a new one it changes nothing until RunPendingStarts sets started_.
    SyncHookLists(component);
    Guarded("OnEnable", &component, [&] { component.OnEnable(); });
    // startQueued_ prevents a second entry when a component is disabled and enabled again before
    // its Start has run.
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        pendingStart_.emplace_back(&component);
    }
}

void Runtime::DisableComponent(Component& component) {
    // OnDisable is paired with OnEnable: a component that was never enabled, or is already
    // disabled, gets no call.
    if (!component.enabledCalled_) return;
    component.enabledCalled_ = false;
    SyncHookLists(component);
    Guarded("OnDisable", &component, [&] { component.OnDisable(); });
}

void Runtime::OnComponentAdded(Component& component) {
    GameObject& object = *component.gameObject_;
    // On an inactive object nothing runs now; RefreshActive calls Awake when the object first
    // becomes active.
    if (!object.activeInHierarchy_) return;
    Ref<Component> alive(&component);
    Awaken(component);
    // Awake may have destroyed the component, deactivated the object or disabled the component, so
    // all three are checked again.
    if (alive && object.activeInHierarchy_ && component.IsEnabledSelf()) EnableComponent(component);
}

void Runtime::OnBehaviourEnabledChanged(Behaviour& behaviour) {
    // Done before the early return, so the lists match the flag even when the object is inactive.
    SyncHookLists(behaviour);
    GameObject* object = behaviour.gameObject_;
    if (!object || !object->activeInHierarchy_) return;
    if (behaviour.enabled()) {
        Awaken(behaviour);
        EnableComponent(behaviour);
    } else {
        DisableComponent(behaviour);
    }
}

namespace {
bool ComputeActive(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    // A root has no parent to hold it back and counts as having an active one.
    bool parentActive = parent ? parent->gameObject().activeInHierarchy() : true;
    return parentActive && object.activeSelf() && !object.IsDormant();
}
}  // namespace

void Runtime::RefreshActive(GameObject& object) {
    // destroying_ forces the result to false, which is how DestroyGameObjectNow switches off a
    // tree whose activeSelf is still true.
    bool now = ComputeActive(object) && !object.destroying_;
    // Stops the recursion at the first object whose state does not change, because the objects
    // below depend on it only through activeInHierarchy_.
    if (now == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = now;
    // The whole object is synced before any callback, so on deactivation no component here gets a
    // frame hook after a sibling's OnDisable has begun.
    for (auto& component : object.components_) SyncHookLists(*component);
    Ref<GameObject> alive(&object);
    if (now) {
        for (size_t i = 0; i < object.components_.size() && alive; ++i) {
            Component& component = *object.components_[i];
            Guarded("OnActivatedInHierarchy", &component, [&] { component.OnActivatedInHierarchy(); });
            // If the callback switched the object off, a nested RefreshActive has already disabled
            // its components and handled the children, so going on would enable them again.
            if (!alive || !object.activeInHierarchy_) return;
            Awaken(component);
            if (!alive || !object.activeInHierarchy_) return;
            if (component.IsEnabledSelf()) EnableComponent(component);
            if (!alive || !object.activeInHierarchy_) return;
        }
    } else {
        // Size and entry are read afresh each step, since OnDisable may add or remove components.
        for (size_t i = 0; i < object.components_.size() && alive; ++i) {
            Component& component = *object.components_[i];
            if (auto* behaviour = dynamic_cast<Behaviour*>(&component); behaviour && stopRoutinesOf) {
                stopRoutinesOf(*behaviour);
            }
            DisableComponent(component);
        }
    }
    if (!alive) return;
    // Copied as Refs because callbacks below may reparent or destroy children, which changes the
    // live list.
    std::vector<Ref<Transform>> children(object.transform().children().begin(),
                                         object.transform().children().end());
    for (auto& child : children) {
        if (child && alive) RefreshActive(child->gameObject());
    }
}

void Runtime::WakeTree(GameObject& root) {
    std::function<void(GameObject&)> clear = [&](GameObject& at) {
        at.dormant_ = false;
        for (Transform* child : at.transform().children()) clear(child->gameObject());
    };
    // The marks are cleared through the whole tree first. RefreshActive computes each child as it
    // goes down, and one still dormant would stay inactive.
    clear(root);
    RefreshActive(root);
}

// --- destruction -----------------------------------------------------------------------------

void Runtime::RequestDestroy(Object* object, float delaySeconds) {
    if (!object) return;
    // Only an immediate request sets the flag; an object with a delayed one is not marked while it
    // waits.
    if (delaySeconds <= 0.0f) object->destroyRequested_ = true;
    // A negative delay counts as zero. At time 10, a delay of 2.5 falls due at 12.5 and a delay of
    // -1 at 10.
    destroyQueue_.push_back({Ref<Object>(object), Time::timeAsDouble + double(std::max(0.0f, delaySeconds))});
}

void Runtime::ProcessDestroyQueue() {
    // Repeats until a pass finds nothing due, so an object destroyed from an OnDestroy goes in the
    // same call.
    for (;;) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& entry : destroyQueue_) {
            if (Time::Reached(Time::timeAsDouble, entry.dueTime))
                due.push_back(std::move(entry));
            else
                later.push_back(std::move(entry));
        }
        // The queue is put back before any destruction, because callbacks append new requests to
        // it.
        destroyQueue_ = std::move(later);
        if (due.empty()) return;
        for (auto& entry : due) {
            // The Ref is empty if the target died earlier, for example through its parent or a
            // duplicate request.
            if (Object* target = entry.target.get()) DestroyNow(target);
        }
    }
}

void Runtime::DestroyNow(Object* object) {
    if (!object) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("Destroying the transform component is not allowed; destroy the GameObject instead.");
            return;
        }
        DestroyComponentNow(*component);
    } else {
        // Frees an object handed to Own; for one that is not in the map the erase does nothing.
        owned_.erase(object);
    }
}

void Runtime::CallOnDestroy(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        // OnDestroy is paired with Awake, so a component that never woke is skipped.
        if (component.awoken_) Guarded("OnDestroy", &component, [&] { component.OnDestroy(); });
    }
    std::vector<Ref<Transform>> children(object.transform().children().begin(),
                                         object.transform().children().end());
    for (auto& child : children) {
        if (child) CallOnDestroy(child->gameObject());
    }
}

// Takes the tree out of its container and frees it without further lifecycle calls; CallOnDestroy
// must have run before.
void Runtime::ReleaseTree(GameObject& object) {
    std::vector<GameObject*> order;
    std::function<void(GameObject&)> collect = [&](GameObject& at) {
        order.push_back(&at);
        for (Transform* child : at.transform().children()) collect(child->gameObject());
    };
    collect(object);
    // Children go first so no object outlives its parent's bookkeeping.
    std::vector<std::unique_ptr<GameObject>> doomed;
    // collect lists parents before children, so the reverse puts children first: A with children B
    // and C, and D under B, is listed A, B, D, C and released C, D, B, A.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* at = *it;
        if (at->container_) {
            if (!at->transform().parent()) at->container_->RemoveRoot(at);
            doomed.push_back(at->container_->Release(at));
        }
    }
    for (auto& ptr : doomed) {
        // The children were freed just before, so the list holds dead pointers that the object's
        // destructor must not follow.
        if (ptr) ptr->transform().children_.clear();
        ptr.reset();
    }
}

void Runtime::DestroyGameObjectNow(GameObject& object) {
    // Stops re-entry when a callback destroys the same object, or one below it, while teardown is
    // under way.
    if (object.destroying_) return;
    Ref<GameObject> alive(&object);
    std::function<void(GameObject&)> mark = [&](GameObject& at) {
        at.destroying_ = true;
        for (Transform* child : at.transform().children()) mark(child->gameObject());
    };
    // The whole tree is marked before the first callback, so none of its objects can be activated
    // again or destroyed separately.
    mark(object);
    // Deactivation first (OnDisable, routines stop), then OnDestroy, then the memory.
    if (object.activeInHierarchy_) RefreshActive(object);
    std::function<void(GameObject&)> stopAll = [&](GameObject& at) {
        for (auto& component : at.components_) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && stopRoutinesOf) {
                stopRoutinesOf(*behaviour);
            }
        }
        for (Transform* child : at.transform().children()) stopAll(child->gameObject());
    };
    // RefreshActive does not visit objects that were already inactive, so routines are stopped
    // again over the whole tree, including those started from OnDisable.
    stopAll(object);
    CallOnDestroy(object);
    if (!alive) return;
    Transform& transform = object.transform();
    if (Transform* parent = transform.parent()) {
        auto& siblings = parent->children_;
        // Unlinks the object from a parent that lives on and would otherwise keep a pointer to
        // freed memory.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &transform), siblings.end());
        transform.parent_ = nullptr;
    }
    ReleaseTree(object);
}

void Runtime::DestroyComponentNow(Component& component) {
    GameObject* object = component.gameObject_;
    // Inside an object being destroyed the component is left to that teardown, which calls
    // OnDestroy and frees it.
    if (!object || object->destroying_) return;
    Ref<Component> alive(&component);
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component); behaviour && stopRoutinesOf)
        stopRoutinesOf(*behaviour);
    DisableComponent(component);
    if (alive && component.awoken_) Guarded("OnDestroy", &component, [&] { component.OnDestroy(); });
    if (!alive) return;
    auto& list = object->components_;
    // Searched only now, because the callbacks above may have changed the component list.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            UnregisterComponent(component);
            // Ownership moves out before the erase, so the destructor runs when the object's list
            // no longer contains the component.
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            doomed.reset();
            return;
        }
    }
}

void Runtime::DestroyContainerObjects(ObjectContainer& container) {
    // Destroying a root removes it from the container's list, so the walk uses a copy. A root
    // destroyed by an earlier one's callback is skipped.
    std::vector<Ref<GameObject>> roots(container.roots().begin(), container.roots().end());
    for (auto& root : roots) {
        if (root) DestroyGameObjectNow(*root);
    }
}

Object& Runtime::Own(std::unique_ptr<Object> object) {
    // Taken before the move, since the map key and the returned reference both need the address
    // afterwards.
    Object& ref = *object;
    owned_.emplace(&ref, std::move(object));
    return ref;
}

// --- frame phases --------------------------------------------------------------------------

void Runtime::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        // The swap leaves pendingStart_ free to grow during the batch; Starts queued there run in
        // the next round of this same call.
        batch.swap(pendingStart_);
        for (auto& entry : batch) {
            Component* component = entry.get();
            if (!component) continue;
            component->startQueued_ = false;
            if (component->started_) continue;
            // A component that is not active and enabled now is queued again when it is.
            if (!component->isActiveAndEnabled() || !component->enabledCalled_) continue;
            // Set before the call, so a Start that throws is not repeated and the component still
            // gets its frame hooks.
            component->started_ = true;
            SyncHookLists(*component);
            Guarded("Start", component, [&] { component->Start(); });
        }
    }
}

template <void (Component::*Hook)()>
void Runtime::WalkHookList(HookList& list, const char* context) {
    auto& components = list.components;
    // Sweeps when at least one entry in eight is a hole: 1 of 8 is swept, 1 of 9 waits. A nested
    // walk must not sweep, since the outer one would lose its index.
    if (list.walks == 0 && list.holes > 0 && list.holes * 8 >= components.size()) {
        size_t kept = 0;
        for (size_t i = 0; i < components.size(); ++i) {
            if (!components[i]) continue;
            components[kept] = components[i];
            list.serials[kept] = list.serials[i];
            ++kept;
        }
        components.resize(kept);
        list.serials.resize(kept);
        list.holes = 0;
    }
    // The list changes under the walk (a hook enables, disables or destroys): entries are read by
    // index every step, leaving only blanks an entry, appending keeps the others in place, and
    // after an insertion before the end the walk finds its entry again by serial. The index stays
    // in a register, so the steady walk is a load and a call per component.
    struct Depth {
        int& walks;
        explicit Depth(int& count) : walks(++count) {}
        ~Depth() { --walks; }
    } depth(list.walks);
    uint64_t shifts = list.shifts;
    for (size_t index = 0; index < components.size(); ++index) {
        Component* component = components[index];
        if (!component) continue;
        const uint64_t serial = component->serial_;  // read first: the hook may destroy it
        Guarded(context, component, [&] { (component->*Hook)(); });
        if (list.shifts != shifts) [[unlikely]] {
            shifts = list.shifts;
            // With serials 3, 5, 9 and the walk on 9, inserting 4 moves 9 from index 2 to 3; the
            // walk resumes after it and 4 waits. With the walk on 3, the new 4 comes next.
            index = list.Find(serial);
        }
    }
}

void Runtime::RunFixedUpdate() {
    WalkHookList<&Component::FixedUpdate>(hookLists_[SLOT_FIXED_UPDATE], "FixedUpdate");
}

void Runtime::RunUpdate() {
    WalkHookList<&Component::Update>(hookLists_[SLOT_UPDATE], "Update");
}

void Runtime::RunLateUpdate() {
    WalkHookList<&Component::LateUpdate>(hookLists_[SLOT_LATE_UPDATE], "LateUpdate");
}

namespace {
template <class F>
void Broadcast(std::vector<Component*>& list, F&& f) {
    // The targets are fixed before the first call: components added by a callback are left out,
    // destroyed ones are skipped, and one disabled meanwhile still gets its call.
    std::vector<Ref<Component>> targets;
    for (Component* component : list) {
        if (component && component->awoken() && component->isActiveAndEnabled())
            targets.emplace_back(component);
    }
    for (auto& target : targets) {
        if (Component* component = target.get()) f(*component);
    }
}
}  // namespace

void Runtime::BroadcastApplicationPause(bool paused) {
    Broadcast(frameList_, [&](Component& c) {
        Guarded("OnApplicationPause", &c, [&] { c.OnApplicationPause(paused); });
    });
}

void Runtime::BroadcastApplicationFocus(bool focused) {
    Broadcast(frameList_, [&](Component& c) {
        Guarded("OnApplicationFocus", &c, [&] { c.OnApplicationFocus(focused); });
    });
}

void Runtime::BroadcastApplicationQuit() {
    Broadcast(frameList_,
              [&](Component& c) { Guarded("OnApplicationQuit", &c, [&] { c.OnApplicationQuit(); }); });
}

// --- scenes ----------------------------------------------------------------------------------

Scene& Runtime::persistentScene() {
    // Created on first use, so LoadedScenes lists it only once something has asked for it.
    if (!persistent_) persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
    persistent_->loaded_ = true;
    return *persistent_;
}

Scene& Runtime::activeScene() {
    // There is always a scene to return: an empty one is made at startup or after SetActiveScene
    // was given null.
    if (!active_) {
        active_ = std::make_unique<Scene>("Untitled", "", -1);
        active_->loaded_ = true;
    }
    return *active_;
}

void Runtime::SetActiveScene(std::unique_ptr<Scene> scene) {
    // The old scene is freed here without OnDisable or OnDestroy; run DestroyContainerObjects
    // first where those are needed.
    active_ = std::move(scene);
    if (active_) active_->loaded_ = true;
}

std::unique_ptr<Scene> Runtime::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
    // Makes sure active_ is set, so the old scene can be dereferenced and returned. The new scene
    // must not be null, unlike in SetActiveScene.
    activeScene();
    std::unique_ptr<Scene> old = std::move(active_);
    old->loaded_ = false;
    active_ = std::move(scene);
    active_->loaded_ = true;
    return old;
}

std::vector<Scene*> Runtime::LoadedScenes() {
    std::vector<Scene*> scenes;
    scenes.push_back(&activeScene());
    if (persistent_) scenes.push_back(persistent_.get());
    return scenes;
}

void Runtime::ForEachObject(const std::function<void(GameObject&)>& f, bool includeInactive) {
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        // Skipping an inactive object skips everything below it, as its descendants are inactive
        // too.
        if (!includeInactive && !object.activeInHierarchy()) return;
        f(object);
        const auto& children = object.transform().children();
        // The size is read each step, so children that f appends are visited. f must leave the
        // object it was given alive, because its children are read afterwards.
        for (size_t i = 0; i < children.size(); ++i) walk(children[i]->gameObject());
    };
    for (Scene* scene : LoadedScenes()) {
        const auto& roots = scene->roots();
        for (size_t i = 0; i < roots.size(); ++i) walk(*roots[i]);
    }
}

}  // namespace engine
