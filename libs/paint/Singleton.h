#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace libs::paint {

// An app-wide component: Instance() finds the live one or creates an object named T::OBJECT_NAME
// that survives scene loads. A second instance made some other way destroys itself in Awake.
// The held Ref reads as null once the object is gone, so the next call creates a fresh one.
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T& Instance() {
        if (T* live = instance_.get()) return *live;
        engine::GameObject& object = engine::GameObject::Create(T::OBJECT_NAME);
        engine::Object::DontDestroyOnLoad(object);
        return object.AddComponent<T>();
    }
    static bool HasInstance() { return instance_.get() != nullptr; }
    // Forgets the instance (statics reset between test runs).
    static void ResetInstance() { instance_ = nullptr; }

    void Awake() override {
        T* live = instance_.get();
        if (live && live != static_cast<T*>(this)) {
            engine::Object::Destroy(this);
            return;
        }
        instance_ = static_cast<T*>(this);
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace libs::paint
