/*
 * Turns a C++ type's members into type-erased closures that data loading, cloning and event
 * bindings can call with only a void pointer. ENGINE_REFLECT defines a describe function and a
 * static flag whose initialiser calls Register, so registration happens during static
 * initialisation. The describe body chains TypeBuilder calls, which append entries to one
 * TypeInfo: field closures go through Codec, and method closures convert their Value argument with
 * FromValue. Enumerations skip the builder and go straight to the registry.
 */
#pragma once
// Registration of a type's fields and operations; included by TypeRegistry.h.
#include <string>
#include <type_traits>

#include "engine/base/Error.h"
#include "engine/reflect/Codec.h"
#include "engine/routine/Routine.h"

namespace engine::reflect {

// Only the Ref specialisation has a Target, so code must test value in an `if constexpr` before
// naming Target.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// The binding argument kind an operation parameter takes.
template <class A>
constexpr ArgType ArgTypeFor() {
    using D = std::remove_cv_t<std::remove_reference_t<A>>;
    // The bool test must precede the integral one, since bool is itself an integral type and would
    // otherwise be reported as Int. References and const are stripped first, so `const
    // std::string&` gives String. Whatever matches nothing falls through to Object, and
    // FromValue's static_assert stops the types it can't convert.
    if constexpr (std::is_same_v<D, bool>) return ArgType::Bool;
    else if constexpr (std::is_enum_v<D>) return ArgType::Enum;
    else if constexpr (std::is_integral_v<D>) return ArgType::Int;
    else if constexpr (std::is_floating_point_v<D>) return ArgType::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, const char*>) return ArgType::String;
    else return ArgType::Object;
}

// The class an object parameter (T*, Ref<T> or T&) points at.
template <class A>
auto ObjectParameterTargetOf() {
    using D = std::remove_cv_t<std::remove_reference_t<A>>;
    // Each branch returns an empty type_identity tag, so the class travels in the return type and
    // no object of it is ever built. For a class T, the parameters `const T*`, `Ref<T>` and `T&`
    // all give T.
    if constexpr (std::is_pointer_v<D>)
        return std::type_identity<std::remove_cv_t<std::remove_pointer_t<D>>>{};
    else if constexpr (IsRef<D>::value)
        return std::type_identity<typename IsRef<D>::Target>{};
    else
        return std::type_identity<D>{};
}
template <class A>
using ObjectParameterTarget = typename decltype(ObjectParameterTargetOf<A>())::type;

// Converts a binding's argument to an operation's parameter type.
template <class A>
auto FromValue(const Value& value) {
    using D = std::remove_cv_t<std::remove_reference_t<A>>;
    // Gives any numeric alternative as a double, which holds a 32-bit int or a float without loss.
    // A value of another kind, such as a string, counts as 0 and raises no error.
    auto number = [&]() -> double {
        if (auto* i = std::get_if<int>(&value)) return *i;
        if (auto* f = std::get_if<float>(&value)) return *f;
        if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
        return 0;
    };
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&value)) return *b;
        // Any nonzero number is true, so 0.5 gives true; a cast to int first would have made it
        // false.
        return number() != 0;
    } else if constexpr (std::is_enum_v<D>) {
        return static_cast<D>(int(number()));
    } else if constexpr (std::is_arithmetic_v<D>) {
        // For an integral parameter the cast drops the fraction, so 2.9 arrives as 2.
        return static_cast<D>(number());
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&value)) return *s;
        return std::string();
    } else if constexpr (std::is_pointer_v<D>) {
        using Target = std::remove_cv_t<std::remove_pointer_t<D>>;
        // The operation receives a null pointer when the value holds no reference, when the
        // reference is empty, or when the object isn't a Target. The dynamic_cast also reaches
        // classes unrelated to Object by inheritance, such as an interface that the object
        // implements.
        Object* object = nullptr;
        if (auto* ref = std::get_if<Ref<Object>>(&value)) object = ref->get();
        return static_cast<D>(dynamic_cast<Target*>(object));
    } else if constexpr (IsRef<D>::value) {
        using Target = typename IsRef<D>::Target;
        Object* object = nullptr;
        if (auto* ref = std::get_if<Ref<Object>>(&value)) object = ref->get();
        return D(dynamic_cast<Target*>(object));
    } else if constexpr (std::is_base_of_v<Object, D>) {
        // A reference parameter can't express a missing object, so an empty reference or an object
        // of another class throws here, before the operation is entered.
        Object* object = nullptr;
        if (auto* ref = std::get_if<Ref<Object>>(&value)) object = ref->get();
        D* typed = dynamic_cast<D*>(object);
        if (!typed) throw NullReferenceError("binding argument is not set");
        // The auto return type would copy the object if it were returned directly. The
        // reference_wrapper keeps its identity and converts implicitly to the reference parameter.
        return std::ref(*typed);
    } else {
        // The condition depends on D, so it fails only when this branch is instantiated, not
        // whenever the header is parsed.
        static_assert(sizeof(D) == 0, "unsupported operation parameter type");
    }
}

// Holds a reference to the TypeInfo, which must outlive the builder. The stored closures capture
// only member pointers and default values, never the builder, so the builder itself can be
// temporary.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Declares the registered base whose fields and operations this type inherits.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B> needs B to be a base of the type");
        // Stores only the type's identity and looks nothing up, so this call doesn't need the base
        // to be registered yet. A second call replaces the first base.
        info_.baseType = std::type_index(typeid(B));
        return *this;
    }

    template <class M>
    TypeBuilder& Field(const char* name, M T::*member) {
        FieldInfo field;
        field.name = name;
        // The cast from void pointer makes no base-class adjustment, so `self` must be the address
        // of the T itself. The codec reads straight into the member, which lets it keep parts of
        // the current value that the data omits.
        field.read = [member](void* self, const nlohmann::json& value, ReadContext& context) {
            Codec<M>::Read(value, static_cast<T*>(self)->*member, context);
        };
        field.clone = [member](const void* source, void* destination, CloneContext& context) {
            Codec<M>::Clone(static_cast<const T*>(source)->*member, static_cast<T*>(destination)->*member, context);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    // A field reached through a getter and a setter (values with side effects).
    template <class V>
    TypeBuilder& Property(const char* name, V (T::*getter)() const, void (T::*setter)(const V&)) {
        return PropertyImpl<V>(name, getter, setter);
    }
    template <class V>
    TypeBuilder& Property(const char* name, V (T::*getter)() const, void (T::*setter)(V)) {
        return PropertyImpl<V>(name, getter, setter);
    }

    template <class R>
    TypeBuilder& Method(const char* name, R (T::*fn)()) {
        return AddMethod<R>(name, ArgType::None, [fn](void* self, const Value&) { return (static_cast<T*>(self)->*fn)(); });
    }
    template <class R>
    TypeBuilder& Method(const char* name, R (T::*fn)() const) {
        return AddMethod<R>(name, ArgType::None, [fn](void* self, const Value&) { return (static_cast<T*>(self)->*fn)(); });
    }
    template <class R, class A>
    TypeBuilder& Method(const char* name, R (T::*fn)(A)) {
        return AddMethod<R, A>(name, ArgTypeFor<A>(), [fn](void* self, const Value& arg) {
            return (static_cast<T*>(self)->*fn)(FromValue<A>(arg));
        });
    }
    template <class R, class A>
    TypeBuilder& Method(const char* name, R (T::*fn)(A) const) {
        return AddMethod<R, A>(name, ArgTypeFor<A>(), [fn](void* self, const Value& arg) {
            return (static_cast<T*>(self)->*fn)(FromValue<A>(arg));
        });
    }
    // An operation with a default second argument, bound with its first one only.
    template <class R, class A, class B>
    TypeBuilder& Method(const char* name, R (T::*fn)(A, B), std::remove_cv_t<std::remove_reference_t<B>> second) {
        // `second` is captured by value and passed on every call. Its declared type takes no part
        // in deduction, so a literal 1 can serve as the default for a float parameter.
        return AddMethod<R, A>(name, ArgTypeFor<A>(), [fn, second](void* self, const Value& arg) {
            return (static_cast<T*>(self)->*fn)(FromValue<A>(arg), second);
        });
    }

    TypeInfo& info() { return info_; }

private:
    template <class V, class G, class S>
    TypeBuilder& PropertyImpl(const char* name, G getter, S setter) {
        FieldInfo field;
        field.name = name;
        field.read = [setter](void* self, const nlohmann::json& value, ReadContext& context) {
            // Reads into a local first, so the setter runs only once the whole value has been read
            // without a throw. Unlike in Field, the codec starts from V{} and not the current
            // value, so components it leaves alone take their defaults.
            V v{};
            Codec<V>::Read(value, v, context);
            (static_cast<T*>(self)->*setter)(v);
        };
        field.clone = [getter, setter](const void* source, void* destination, CloneContext& context) {
            V v{};
            // Cloning through the codec, rather than handing the getter's result straight to the
            // setter, lets references inside the value be remapped to their clones.
            Codec<V>::Clone((static_cast<const T*>(source)->*getter)(), v, context);
            (static_cast<T*>(destination)->*setter)(v);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    template <class R, class A = void, class F>
    TypeBuilder& AddMethod(const char* name, ArgType argType, F call) {
        MethodInfo method;
        method.name = name;
        method.argType = argType;
        // A is void for operations without a parameter; the guard is needed because ArgTypeFor
        // would classify void as Object.
        if constexpr (!std::is_void_v<A>) {
            if constexpr (ArgTypeFor<A>() == ArgType::Object) {
                using Target = ObjectParameterTarget<A>;
                method.objectType = typeid(Target);
                // When Target is Object itself the cast would succeed for every object, so
                // acceptsObject is left unset.
                if constexpr (!std::is_base_of_v<Target, Object>) {
                    method.acceptsObject = [](const Object& object) {
                        return dynamic_cast<const Target*>(&object) != nullptr;
                    };
                }
            }
        }
        // An operation returning Routine gets two closures: `routine` hands the Routine to its
        // caller, while `invoke` discards it as it does any other result. Each closure holds its
        // own copy of `call`.
        if constexpr (std::is_same_v<R, Routine>) {
            method.routine = [call](void* self, const Value& arg) -> Routine { return call(self, arg); };
            method.invoke = [call](void* self, const Value& arg) { (void)call(self, arg); };
        } else {
            method.invoke = [call](void* self, const Value& arg) { (void)call(self, arg); };
        }
        // Names aren't checked for duplicates, so overloads registered under one name are all
        // kept, in registration order.
        info_.methods.push_back(std::move(method));
        return *this;
    }

    TypeInfo& info_;
};

// Fills the registry entry of T (its kind flags, factory and object cast) and runs `describe`.
template <class T>
bool Register(const char* qualifiedName, void (*describe)(TypeBuilder<T>&));

// The constant true result exists so that the call can initialise a static flag at namespace
// scope. TypeRegistry must be declared before this point, because its name doesn't depend on E and
// is looked up when the template is parsed.
template <class E>
bool RegisterEnum(const char* qualifiedName, std::vector<std::pair<std::string, int>> members,
                  bool flags = false) {
    EnumInfo info;
    info.name = qualifiedName;
    info.members = std::move(members);
    info.flags = flags;
    TypeRegistry::Get().AddEnum(typeid(E), std::move(info));
    return true;
}

}  // namespace engine::reflect

#define ENGINE_REFLECT_CAT2(a, b) a##b
#define ENGINE_REFLECT_CAT(a, b) ENGINE_REFLECT_CAT2(a, b)

// Registers a type under its qualified data name; the body describes fields and operations:
//   ENGINE_REFLECT(Game::Card, "Game.Card") { type.Base<engine::Behaviour>().Field("speed", &Game::Card::speed); }
#define ENGINE_REFLECT(Type, QualifiedName)                                                           \
    static void ENGINE_REFLECT_CAT(ReflectDescribe_, __LINE__)(::engine::reflect::TypeBuilder<Type> & type); \
    static const bool ENGINE_REFLECT_CAT(reflectRegistered_, __LINE__) =                                 \
        ::engine::reflect::Register<Type>(QualifiedName, &ENGINE_REFLECT_CAT(ReflectDescribe_, __LINE__)); \
    static void ENGINE_REFLECT_CAT(ReflectDescribe_, __LINE__)([[maybe_unused]] ::engine::reflect::TypeBuilder<Type> & type)

// Registers enumeration member names: ENGINE_REFLECT_ENUM(GameScenes, "GameScenes", {{"HomeScene", 1}});
#define ENGINE_REFLECT_ENUM(Type, QualifiedName, ...)                   \
    static const bool ENGINE_REFLECT_CAT(reflectEnumRegistered_, __LINE__) = \
        ::engine::reflect::RegisterEnum<Type>(QualifiedName, __VA_ARGS__)
// The same for bit flags, whose data values may be any union of the members:
// ENGINE_REFLECT_FLAGS(RigidbodyConstraints2D, "engine.RigidbodyConstraints2D", {{"FreezePositionX", 1},
// ...});
#define ENGINE_REFLECT_FLAGS(Type, QualifiedName, ...)                        \
    static const bool ENGINE_REFLECT_CAT(reflectFlagsRegistered_, __LINE__) = \
        ::engine::reflect::RegisterEnum<Type>(QualifiedName, __VA_ARGS__, true)

#include "engine/reflect/Register.inl"
