#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Setters for clip properties that are neither transform, active nor plain registered fields:
// colours, sprites and other values whose writes have side effects. Modules that own such
// components register them from a static initialiser, keyed "<ShortTypeName>.<property>":
//   AnimationBindings::RegisterSetter<SpriteRenderer, Color>("SpriteRenderer.color",
//       [](SpriteRenderer& r, const Color& c) { r.color = c; });
// A clip curve whose property names a registered key writes through its setter; the key's
// value type decides how the curve's keyframes are read.
class AnimationBindings {
public:
    enum class Kind { Float, Bool, Vector2, Vector3, Vector4, Color, Object };

    struct Setter {
        Kind kind = Kind::Float;
        int components = 1;                         // floats per value (0 for Object)
        std::type_index objectType = typeid(void);  // asset type loaded for Object keys
        // The component of that type on an object, or nullptr.
        std::function<Component*(GameObject&)> find;
        // `values` holds `components` floats; `object` is the key's asset for Object kinds.
        std::function<void(Component&, const float* values, Object* object)> set;
    };

    // V is float, bool, Vector2, Vector3, Vector4, Color, or T* for an Object subtype T (the
    // asset type clip keys name as {"asset": path}). The table keeps `set` for the whole run;
    // register before clips load (static initialisers do). Registering a key twice replaces it.
    template <class C, class V>
    static void RegisterSetter(const std::string& key, std::function<void(C&, const V&)> set);

    // The setter registered under `key`, or nullptr.
    static const Setter* Find(const std::string& key);

private:
    static void Add(const std::string& key, Setter setter);
};

template <class C, class V>
void AnimationBindings::RegisterSetter(const std::string& key, std::function<void(C&, const V&)> set) {
    static_assert(std::is_base_of_v<Component, C>, "the animated target must be a component");
    Setter setter;
    setter.find = [](GameObject& object) -> Component* { return object.GetComponent<C>(); };
    if constexpr (std::is_same_v<V, float>) {
        setter.kind = Kind::Float;
        setter.set = [set](Component& c, const float* v, Object*) { set(static_cast<C&>(c), v[0]); };
    } else if constexpr (std::is_same_v<V, bool>) {
        setter.kind = Kind::Bool;
        setter.set = [set](Component& c, const float* v, Object*) { set(static_cast<C&>(c), v[0] != 0.0f); };
    } else if constexpr (std::is_same_v<V, Vector2>) {
        setter.kind = Kind::Vector2;
        setter.components = 2;
        setter.set = [set](Component& c, const float* v, Object*) {
            set(static_cast<C&>(c), Vector2(v[0], v[1]));
        };
    } else if constexpr (std::is_same_v<V, Vector3>) {
        setter.kind = Kind::Vector3;
        setter.components = 3;
        setter.set = [set](Component& c, const float* v, Object*) {
            set(static_cast<C&>(c), Vector3(v[0], v[1], v[2]));
        };
    } else if constexpr (std::is_same_v<V, Vector4>) {
        setter.kind = Kind::Vector4;
        setter.components = 4;
        setter.set = [set](Component& c, const float* v, Object*) {
            set(static_cast<C&>(c), Vector4(v[0], v[1], v[2], v[3]));
        };
    } else if constexpr (std::is_same_v<V, Color>) {
        setter.kind = Kind::Color;
        setter.components = 4;
        setter.set = [set](Component& c, const float* v, Object*) {
            set(static_cast<C&>(c), Color(v[0], v[1], v[2], v[3]));
        };
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<Object, std::remove_pointer_t<V>>) {
        using Asset = std::remove_pointer_t<V>;
        setter.kind = Kind::Object;
        setter.components = 0;
        setter.objectType = typeid(Asset);
        setter.set = [set](Component& c, const float*, Object* object) {
            set(static_cast<C&>(c), dynamic_cast<Asset*>(object));
        };
    } else {
        static_assert(sizeof(V) == 0, "unsupported animated value type");
    }
    Add(key, std::move(setter));
}

}  // namespace engine
