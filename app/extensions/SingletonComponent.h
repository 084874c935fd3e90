#pragma once
#include <string>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace NEL::GameUtils {

namespace detail {
// The type's registered qualified name, else its C++ name.
std::string FullTypeName(const std::type_info& type);
}  // namespace detail

// Base of most managers: creating one makes it Instance with no duplicate check (the last one
// created wins). Destroying one clears Instance only when Instance is that one, so a newer live
// manager stays reachable.
template <class T>
class SingletonComponent : public engine::Behaviour {
public:
    static T* Instance() { return instance_.get(); }
    engine::Transform* Transform = nullptr;

    void Awake() override { OnCreate(); }
    void OnDestroy() override { OnRelease(); }

protected:
    // The creation step: registers this component and caches its transform.
    virtual void OnCreate() {
        instance_ = engine::Ref<T>(static_cast<T*>(this));
        Transform = &transform();
    }
    // The destruction step.
    virtual void OnRelease() {
        if (instance_.get() == this) instance_.Reset();
    }

private:
    static inline engine::Ref<T> instance_;
};

// A singleton that survives scene changes: the first instance wins; asking for Instance when
// none lives creates one on a new object named after the type.
template <class T>
class PersistentSingletonComponent : public engine::Behaviour {
public:
    static T* Instance() {
        if (!_instance) {
            std::string name = detail::FullTypeName(typeid(T));
            engine::Log::Info(engine::Format("Creating singleton instance of {0}", name));
            engine::GameObject& object = engine::GameObject::Create(name);
            object.AddComponent<T>();
        }
        return _instance.get();
    }

    void Awake() override { OnCreate(); }

protected:
    virtual void OnCreate() {
        if (_instance && _instance.get() != this) {
            engine::Object::Destroy(&gameObject());
            return;
        }
        _instance = engine::Ref<T>(static_cast<T*>(this));
        engine::Object::DontDestroyOnLoad(gameObject());
    }

    static inline engine::Ref<T> _instance;
};

}  // namespace NEL::GameUtils
