#pragma once
#include <map>
#include <string>

#include "app/extensions/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace YolBase::Core::Scripts {

// A sequence's store of finished objects under string keys, handed from one mini-game to a later
// one. Stored objects are inactive children of the pool, so they outlive the mini-game that made
// them and die with the sequence driver.
class NamedObjectPool : public NEL::GameUtils::SingletonComponent<NamedObjectPool> {
public:
    // False, changing nothing, when the key is taken or the object is null. Otherwise the pool
    // keeps the object under the key as its child (world placement kept) and deactivates it.
    bool PutObject(const std::string& objectName, engine::GameObject* object);
    // Null when the key is absent (or its object has been destroyed). Otherwise removes the entry
    // and detaches the object (no parent, world placement kept); it stays inactive for the
    // caller to activate and place.
    engine::GameObject* GetObject(const std::string& name);

    std::map<std::string, engine::Ref<engine::GameObject>> _pool;
};

}  // namespace YolBase::Core::Scripts
