/*
 * Ties each object to an anchor shared with its Refs, passes destroy requests to the Runtime, and
 * moves root objects into the persistent scene. The anchor points at the object until its
 * destructor clears it, which is how a Ref learns that its target is gone.
 */
#include "engine/core/Object.h"

#include <functional>
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace detail {
std::shared_ptr<Anchor> AnchorOf(const Object* object) { return object->anchor_; }

void ThrowDeadRef(bool assigned, const char* typeName) {
    if (assigned) {
        throw MissingReferenceError(std::string("The object of type ") + typeName +
                                    " has been destroyed but you are still trying to access it.");
    }
    throw NullReferenceError(std::string("Object reference of type ") + typeName + " is not set.");
}
}  // namespace detail

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), instanceId_(Runtime::Get().NextInstanceId()) {
    anchor_->object = this;
}

// The base destructor runs after the derived ones, so Refs still read as live during those. The
// anchor itself lasts as long as a Ref shares it.
Object::~Object() { anchor_->object = nullptr; }

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    Runtime::Get().RequestDestroy(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    Runtime::Get().DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object& object) {
    GameObject* target = dynamic_cast<GameObject*>(&object);
    if (!target) {
        if (auto* component = dynamic_cast<Component*>(&object)) target = &component->gameObject();
    }
    // An object that is neither a GameObject nor a Component, such as an asset, is ignored.
    if (!target) return;
    Transform& root = target->transform().root();
    if (&root != &target->transform()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Scene& persistent = Runtime::Get().persistentScene();
    if (target->scene() == &persistent) return;
    ObjectContainer* from = target->container();
    if (!from) return;
    // Move the whole subtree's ownership.
    std::vector<GameObject*> subtree;
    // The subtree is listed before ownership changes. Its objects are owned individually, so
    // moving only the root would leave the descendants in the old container, to be destroyed with
    // it.
    std::function<void(GameObject&)> collect = [&](GameObject& at) {
        subtree.push_back(&at);
        for (Transform* child : at.transform().children()) collect(child->gameObject());
    };
    collect(*target);
    from->RemoveRoot(target);
    // Each object must be owned by `from`: Release returns null otherwise, and Adopt dereferences
    // what it gets.
    for (GameObject* moved : subtree) persistent.Adopt(from->Release(moved));
    persistent.AddRoot(target);
    // The moved objects may use assets their scene file loaded: keep those for the run.
    if (auto* scene = dynamic_cast<Scene*>(from)) {
        persistent.keptAssets.insert(persistent.keptAssets.end(), scene->keptAssets.begin(), scene->keptAssets.end());
    }
}

}  // namespace engine
