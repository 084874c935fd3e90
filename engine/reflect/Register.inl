#pragma once
// Register<T>: needs the full GameObject and Routine types, so it is included last.
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace engine::reflect {

template <class T>
bool Register(const char* qualifiedName, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeRegistry::Get().Add(qualifiedName, typeid(T));
    if constexpr (std::is_base_of_v<Object, T>) {
        info.isObject = true;
        info.fromObject = [](Object* object) -> void* { return static_cast<void*>(dynamic_cast<T*>(object)); };
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.addTo = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
        }
    } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> &&
                         !std::is_base_of_v<GameObject, T>) {
        info.createRecord = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
    TypeBuilder<T> builder(info);
    describe(builder);
    return true;
}

}  // namespace engine::reflect
