#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/reflect/Value.h"

namespace engine {
class Component;
class GameObject;
class Routine;
}  // namespace engine

namespace engine::reflect {

class ReadContext;
class CloneContext;

// A data-settable field: read from scene data, copied by Instantiate.
struct FieldInfo {
    std::string name;
    // `self` is the declaring type's pointer (see TypeInfo::Self).
    std::function<void(void* self, const nlohmann::json& value, ReadContext& context)> read;
    std::function<void(const void* source, void* destination, CloneContext& context)> clone;
};

// A bindable operation with no argument or one.
struct MethodInfo {
    std::string name;
    ArgType argType = ArgType::None;
    std::function<void(void* self, const Value& arg)> invoke;
    // Set for operations that return a routine ("start routine by name").
    std::function<Routine(void* self, const Value& arg)> routine;
    // For an object parameter: the class it points at, and whether an object is one.
    std::type_index objectType = typeid(Object);
    std::function<bool(const Object& object)> acceptsObject;
};

// Everything the registry knows of one C++ type, under its qualified name
// ("Zavrin.Modules.AudioHandler.AudioHandler"; several classes share short names).
class TypeInfo {
public:
    std::string name;
    std::string shortName;
    std::type_index type = typeid(void);
    bool isObject = false;
    bool isComponent = false;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Adds the component to an object (only for component types).
    std::function<Component&(GameObject&)> addTo;
    // Creates a stand-alone instance (objects that are not components, and records).
    std::function<std::shared_ptr<void>()> createRecord;
    // Turns an object of this type (or a subtype) into the pointer the field lambdas expect.
    std::function<void*(Object*)> fromObject;

    const TypeInfo* Base() const;
    bool IsA(const TypeInfo& other) const;
    // The field of that name on this type or a base, with the type that declares it.
    const FieldInfo* FindField(const std::string& fieldName, const TypeInfo** declaring = nullptr) const;
    // Operations of that name on this type and its bases, nearest first.
    std::vector<std::pair<const MethodInfo*, const TypeInfo*>> FindMethods(const std::string& methodName) const;
    void* Self(Object* object) const { return fromObject ? fromObject(object) : nullptr; }

    std::optional<std::type_index> baseType;
};

// Named enumeration members, for data files that spell enums by name.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> members;
    bool flags = false;  // bit flags: any union of the members' bits is a value
    std::optional<int> ValueOf(const std::string& member) const;
    const std::string* NameOf(int value) const;
    // Whether data may hold this number: a member's value, or for flags a union of members.
    bool Accepts(long long value) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    TypeInfo& Add(const std::string& qualifiedName, std::type_index type);
    // By qualified name; else by short name when exactly one type has it.
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Of() const {
        return Find(typeid(T));
    }
    // The registered type of an object's dynamic type, or its nearest registered base.
    const TypeInfo* OfObject(const Object& object) const;

    void AddEnum(std::type_index type, EnumInfo info);
    const EnumInfo* FindEnum(std::type_index type) const;
    const EnumInfo* FindEnum(const std::string& name) const;

    std::vector<const TypeInfo*> All() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::multimap<std::string, TypeInfo*> byShortName_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

// Calls the operation `method` on `target` (a GameObject or a component). With a binding's
// argument type the matching overload is chosen; returns false (logging once) when none exists.
bool InvokeMethod(Object& target, const std::string& method, const Value& arg, ArgType argType);
// Starts the routine operation `method` on its behaviour; false when there is none.
bool HasRoutineMethod(const Object& target, const std::string& method);

}  // namespace engine::reflect

#include "engine/reflect/TypeBuilder.h"
