/*
 * Maps argument values to their kinds and the kinds to and from text, and carries out scene
 * bindings. InvokeBinding chooses which value a binding sends and hands it to InvokeMethod, which
 * selects the overload.
 */
#include "engine/reflect/Value.h"

#include "engine/event/Event.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::reflect {

ArgType ArgTypeOf(const Value& value) {
    // The case numbers are positions in the Value variant, so reordering its alternatives means
    // changing them too. Enum is never returned, because enumerations are stored as int.
    switch (value.index()) {
        case 1: return ArgType::Bool;
        case 2: return ArgType::Int;
        case 3: return ArgType::Float;
        case 4: return ArgType::String;
        case 5: return ArgType::Object;
        default: return ArgType::None;
    }
}

const char* ArgTypeName(ArgType type) {
    switch (type) {
        case ArgType::Bool: return "bool";
        case ArgType::Int: return "int";
        case ArgType::Float: return "float";
        case ArgType::String: return "string";
        case ArgType::Enum: return "enum";
        case ArgType::Object: return "object";
        default: return "void";
    }
}

// Matching is exact and case-sensitive, and `out` is unchanged on failure. Both "void" and "none"
// mean no argument.
bool ParseArgType(const std::string& text, ArgType& out) {
    static const std::pair<const char*, ArgType> names[] = {
        {"void", ArgType::None},     {"none", ArgType::None},  {"bool", ArgType::Bool},
        {"int", ArgType::Int},       {"float", ArgType::Float}, {"string", ArgType::String},
        {"enum", ArgType::Enum},     {"object", ArgType::Object}};
    for (auto& [name, type] : names) {
        if (text == name) {
            out = type;
            return true;
        }
    }
    return false;
}

}  // namespace engine::reflect

namespace engine::detail {

void InvokeBinding(const SceneBinding& binding, const reflect::Value* dynamicArg) {
    Object* target = binding.target.get();
    if (!target) return;  // a destroyed (or never set) target is skipped
    switch (binding.mode) {
        case BindMode::Void:
            // An empty value of kind None can match only operations without a parameter.
            reflect::InvokeMethod(*target, binding.method, reflect::Value(), reflect::ArgType::None);
            break;
        case BindMode::Constant:
            reflect::InvokeMethod(*target, binding.method, binding.arg, binding.argType);
            break;
        case BindMode::Dynamic: {
            // Without an event argument this falls back to an empty value. The binding's declared
            // kind, when set, still decides which overload is sought.
            reflect::Value arg = dynamicArg ? *dynamicArg : reflect::Value();
            reflect::InvokeMethod(*target, binding.method, arg,
                                  binding.argType != reflect::ArgType::None ? binding.argType : reflect::ArgTypeOf(arg));
            break;
        }
    }
}

}  // namespace engine::detail
