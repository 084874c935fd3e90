/*
 * Keeps the run-time catalogue of types and enums, and calls operations on objects by name. The
 * map by qualified name owns the TypeInfo records; the maps by C++ type and by short name only
 * point into it. Lookups on a TypeInfo walk from the type through its bases, and each step goes
 * back through the global registry. InvokeMethod ties this together: it finds the target's type
 * with OfObject, gathers overloads with FindMethods, picks one by argument kind and calls it with
 * a pointer adjusted to the declaring type.
 */
#include "engine/reflect/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <set>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine::reflect {

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(const std::string& qualifiedName, std::type_index type) {
    // A name that is already known keeps its record, so pointers handed out earlier stay valid and
    // fields or methods already added are kept.
    auto& slot = byName_[qualifiedName];
    if (!slot) slot = std::make_unique<TypeInfo>();
    TypeInfo& info = *slot;
    info.name = qualifiedName;
    // The short name is the part after the last dot: "A.B.C" gives "C", and a name without a dot
    // is its own short name.
    size_t dot = qualifiedName.rfind('.');
    info.shortName = dot == std::string::npos ? qualifiedName : qualifiedName.substr(dot + 1);
    info.type = type;
    byType_[type] = &info;
    byShortName_.emplace(info.shortName, &info);
    return info;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second.get();
    auto range = byShortName_.equal_range(name);
    // A short name counts only when exactly one entry has it. With "A.Door" and "B.Door"
    // registered, "Door" finds nothing rather than an arbitrary one of the two.
    if (range.first != range.second && std::next(range.first) == range.second) return range.first->second;
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::OfObject(const Object& object) const {
    // typeid on the reference gives the dynamic type, so a registered class is found here without
    // the scan below.
    if (const TypeInfo* exact = Find(typeid(object))) return exact;
    // An unregistered subtype: the most derived registered type it is, found by trying casts.
    const TypeInfo* best = nullptr;
    for (auto& [name, info] : byName_) {
        // Types without a cast cannot be tested and are skipped. The const_cast is there because
        // fromObject takes a non-const pointer.
        if (!info->fromObject || !info->fromObject(const_cast<Object*>(&object))) continue;
        // A match replaces the current best only when it derives from it, so the result narrows
        // down the hierarchy whatever the name order. Between unrelated matches the first by name
        // stays.
        if (!best || info->IsA(*best)) best = info.get();
    }
    return best;
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) { enums_[type] = std::move(info); }

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

// Needs the full registered name; unlike types, enums have no fallback to a short name.
const EnumInfo* TypeRegistry::FindEnum(const std::string& name) const {
    for (auto& [type, info] : enums_) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (auto& [name, info] : byName_) all.push_back(info.get());
    return all;
}

std::optional<int> EnumInfo::ValueOf(const std::string& member) const {
    for (auto& [memberName, value] : members) {
        if (memberName == member) return value;
    }
    return std::nullopt;
}

// When several members share a value, the one listed first gives the name. The pointer refers into
// `members`, so it lasts only as long as that list is unchanged.
const std::string* EnumInfo::NameOf(int value) const {
    for (auto& [memberName, memberValue] : members) {
        if (memberValue == value) return &memberName;
    }
    return nullptr;
}

bool EnumInfo::Accepts(long long value) const {
    if (flags) {
        // With members 1, 2 and 4 the mask is 7: 5 passes, 8 has a bit outside the mask and fails.
        // Zero passes even when no member is zero, and negative numbers fail.
        unsigned long long bits = 0;
        for (auto& member : members) bits |= static_cast<unsigned int>(member.second);
        return value >= 0 && (static_cast<unsigned long long>(value) & ~bits) == 0;
    }
    for (auto& member : members) {
        if (member.second == value) return true;
    }
    return false;
}

const TypeInfo* TypeInfo::Base() const {
    if (!baseType) return nullptr;
    // Resolved on each call, so a base may be registered after its subtypes. A base that is not
    // registered gives null, which ends the walks in IsA, FindField and FindMethods.
    return TypeRegistry::Get().Find(*baseType);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* at = this; at; at = at->Base()) {
        if (at == &other) return true;
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName, const TypeInfo** declaring) const {
    for (const TypeInfo* at = this; at; at = at->Base()) {
        for (auto& field : at->fields) {
            if (field.name == fieldName) {
                // Callers need the declaring type because the field's functions expect that type's
                // pointer. It is left untouched when no field is found.
                if (declaring) *declaring = at;
                return &field;
            }
        }
    }
    return nullptr;
}

std::vector<std::pair<const MethodInfo*, const TypeInfo*>> TypeInfo::FindMethods(const std::string& methodName) const {
    std::vector<std::pair<const MethodInfo*, const TypeInfo*>> found;
    for (const TypeInfo* at = this; at; at = at->Base()) {
        // Overloads and redeclared operations are all kept. Those of one type stay in the order
        // they were added, which settles ties in InvokeMethod.
        for (auto& method : at->methods) {
            if (method.name == methodName) found.emplace_back(&method, at);
        }
    }
    return found;
}

namespace {
// Int, float and enum may stand in for each other; bool, string and object match only their own
// kind.
bool Compatible(ArgType wanted, ArgType offered) {
    if (wanted == offered) return true;
    auto numeric = [](ArgType t) { return t == ArgType::Int || t == ArgType::Float || t == ArgType::Enum; };
    return numeric(wanted) && numeric(offered);
}

// A class's registered name, else its C++ name.
std::string ClassName(std::type_index type) {
    if (const TypeInfo* info = TypeRegistry::Get().Find(type)) return info->name;
    int status = 0;
    char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : type.name();
    // The demangler allocates its result with malloc, so it has to be released with free; a null
    // pointer is fine there.
    std::free(plain);
    return name;
}

bool Accepts(const MethodInfo& method, const Object& object) {
    return !method.acceptsObject || method.acceptsObject(object);
}
}  // namespace

bool InvokeMethod(Object& target, const std::string& method, const Value& arg, ArgType argType) {
    const TypeInfo* type = TypeRegistry::Get().OfObject(target);
    if (!type) {
        Log::Warning("No registered type for the target of operation \"" + method + "\".");
        return false;
    }
    auto candidates = type->FindMethods(method);
    // The binding's declared kind wins over the value's own, since an enum travels as an int and
    // the value alone cannot tell them apart.
    const ArgType offered = argType != ArgType::None ? argType : ArgTypeOf(arg);
    const auto* objectRef = std::get_if<Ref<Object>>(&arg);
    const Object* object = objectRef ? objectRef->get() : nullptr;
    const MethodInfo* chosen = nullptr;
    const TypeInfo* declaring = nullptr;
    // Exact argument kind first (for an object, an overload that takes its class), then a
    // compatible number, then any one-argument overload.
    for (int pass = 0; pass < 3 && !chosen; ++pass) {
        for (auto& [candidate, owner] : candidates) {
            bool match = pass == 0
                             ? candidate->argType == offered && (!object || Accepts(*candidate, *object))
                         : pass == 1 ? Compatible(candidate->argType, offered)
                                     : (offered == ArgType::None) == (candidate->argType == ArgType::None);
            // Candidates come nearest type first, so within one pass a subtype's operation beats
            // its base's. An int offered to a float-only operation matches in the second pass; a
            // bool offered to it matches only in the third. An argument never selects an operation
            // without a parameter, nor the reverse.
            if (match) {
                chosen = candidate;
                declaring = owner;
                break;
            }
        }
    }
    if (!chosen) {
        Log::Warning("No operation \"" + method + "\" on " + type->name + ".");
        return false;
    }
    // A call with an argument the parameter cannot hold would get a null and fail silently.
    const bool wrongKind = chosen->argType == ArgType::Object && !objectRef && arg.index() != 0;
    if (chosen->argType == ArgType::Object && (wrongKind || (object && !Accepts(*chosen, *object)))) {
        std::string given = "a " + std::string(ArgTypeName(ArgTypeOf(arg)));
        if (object) given = ClassName(typeid(*object)) + " \"" + object->name + "\"";
        Log::Error("Operation \"" + method + "\" of " + type->name + " takes " +
                   ClassName(chosen->objectType) + ", not " + given + "; it is not called.");
        return false;
    }
    // The pointer is cast for the type that declares the operation, not the target's own type,
    // because a base subobject may lie at a different address.
    chosen->invoke(declaring->Self(&target), arg);
    return true;
}

// Gives one entry per overload that takes an object, nearest type first, so a class can appear
// twice. It is empty for a null target or an unregistered type.
std::vector<std::type_index> ObjectParameterTypes(const Object* target, const std::string& method) {
    std::vector<std::type_index> types;
    const TypeInfo* type = target ? TypeRegistry::Get().OfObject(*target) : nullptr;
    if (!type) return types;
    for (auto& [candidate, owner] : type->FindMethods(method)) {
        if (candidate->argType == ArgType::Object) types.push_back(candidate->objectType);
    }
    return types;
}

// Answers true whenever it cannot tell: null target, unknown type or unknown operation. False
// means that overloads exist and none takes an argument.
bool TakesArgument(Object* target, const std::string& method) {
    const TypeInfo* type = target ? TypeRegistry::Get().OfObject(*target) : nullptr;
    if (!type) return true;
    auto candidates = type->FindMethods(method);
    if (candidates.empty()) return true;
    for (auto& [candidate, owner] : candidates) {
        if (candidate->argType != ArgType::None) return true;
    }
    return false;
}

// Only checks that an overload has its `routine` function set; nothing is started here.
bool HasRoutineMethod(const Object& target, const std::string& method) {
    const TypeInfo* type = TypeRegistry::Get().OfObject(target);
    if (!type) return false;
    for (auto& [candidate, owner] : type->FindMethods(method)) {
        if (candidate->routine) return true;
    }
    return false;
}

}  // namespace engine::reflect

namespace engine {
// An unregistered subtype reports the name of its nearest registered base, and the text is empty
// when there is none.
std::string Component::TypeName() const {
    const reflect::TypeInfo* type = reflect::TypeRegistry::Get().OfObject(*this);
    return type ? type->name : std::string();
}
}  // namespace engine
