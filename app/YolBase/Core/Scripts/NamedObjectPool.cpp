/*
 * Moves objects into and out of a map keyed by name, changing their parent on the way. The map
 * holds Refs, which turn empty when an object is destroyed elsewhere, so both methods allow for an
 * entry without an object.
 */
#include "app/YolBase/Core/Scripts/NamedObjectPool.h"

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::Scripts {

bool NamedObjectPool::PutObject(const std::string& objectName, engine::GameObject* object) {
    if (!object) {
        engine::Log::Error("NamedObjectPool: no object given for \"" + objectName + "\".");
        return false;
    }
    auto found = _pool.find(objectName);
    if (found != _pool.end()) {
        // A live object keeps its key; overwriting the entry would leave that object inactive
        // under the pool with no way to fetch it.
        if (found->second) return false;
        _pool.erase(found);  // its object was destroyed: the key is free again
    }
    _pool[objectName] = engine::Ref<engine::GameObject>(object);
    object->transform().SetParent(&transform(), true);
    object->SetActive(false);
    return true;
}

engine::GameObject* NamedObjectPool::GetObject(const std::string& name) {
    auto found = _pool.find(name);
    if (found == _pool.end()) return nullptr;
    engine::GameObject* object = found->second.get();
    // The pointer is read first because erasing invalidates the iterator. The entry goes even when
    // its object is gone.
    _pool.erase(found);
    if (object) object->transform().SetParent(nullptr, true);
    return object;
}

ENGINE_REFLECT(NamedObjectPool, "YolBase.Core.Scripts.NamedObjectPool") {
    type.Base<engine::Behaviour>();
}

}  // namespace YolBase::Core::Scripts
