/*
 * Owns game objects through a map keyed by address, beside an ordered list of non-owning root
 * pointers. Adopt and Release change ownership only, so moving a tree also takes RemoveRoot and
 * AddRoot.
 */
#include "engine/core/ObjectContainer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

ObjectContainer::~ObjectContainer() {
    // Children first so that no object outlives its parent's bookkeeping.
    roots_.clear();
    owned_.clear();
}

GameObject& ObjectContainer::CreateObject(const std::string& name) {
    // The constructor is private and open to this class as a friend, which std::make_unique is
    // not.
    std::unique_ptr<GameObject> object(new GameObject(name));
    GameObject& ref = *object;
    ref.dormant_ = dormant_;
    Adopt(std::move(object));
    AddRoot(&ref);
    if (!dormant_) Runtime::Get().RefreshActive(ref);
    return ref;
}

void ObjectContainer::Adopt(std::unique_ptr<GameObject> object) {
    object->container_ = this;
    // Moving never wakes an object: a tree built dormant stays so until it is woken.
    if (dormant_) object->dormant_ = true;
    const GameObject* key = object.get();
    owned_.emplace(key, std::move(object));
}

std::unique_ptr<GameObject> ObjectContainer::Release(GameObject* object) {
    auto it = owned_.find(object);
    if (it == owned_.end()) return nullptr;
    std::unique_ptr<GameObject> released = std::move(it->second);
    owned_.erase(it);
    released->container_ = nullptr;
    return released;
}

void ObjectContainer::AddRoot(GameObject* object, int index) {
    // A repeated add is ignored and keeps the existing position, even when another index is given.
    if (std::find(roots_.begin(), roots_.end(), object) != roots_.end()) return;
    // With three roots, index 1 inserts before the second, while -1 or 3 appends.
    if (index < 0 || index >= int(roots_.size())) roots_.push_back(object);
    else roots_.insert(roots_.begin() + index, object);
}

void ObjectContainer::RemoveRoot(GameObject* object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

}  // namespace engine
