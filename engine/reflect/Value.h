#pragma once
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine::reflect {

// The argument of a bindable operation: nothing, or one bool, int, float, string or object.
// Enumerations travel as int.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

// What a binding passes to its operation; `Enum` is an int that names an enumeration member.
enum class ArgType { None, Bool, Int, Float, String, Enum, Object };

ArgType ArgTypeOf(const Value& value);
const char* ArgTypeName(ArgType type);
bool ParseArgType(const std::string& text, ArgType& out);

// Converts an event argument into a Value where the kinds allow it.
template <class T>
constexpr bool IsValueConvertible =
    std::is_same_v<std::decay_t<T>, bool> || std::is_arithmetic_v<std::decay_t<T>> || std::is_enum_v<std::decay_t<T>> ||
    std::is_convertible_v<std::decay_t<T>, std::string> ||
    std::is_base_of_v<Object, std::remove_pointer_t<std::decay_t<T>>>;

template <class T>
Value ToValue(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) return Value(v);
    else if constexpr (std::is_enum_v<D>) return Value(int(v));
    else if constexpr (std::is_integral_v<D>) return Value(int(v));
    else if constexpr (std::is_floating_point_v<D>) return Value(float(v));
    else if constexpr (std::is_convertible_v<D, std::string>) return Value(std::string(v));
    else if constexpr (std::is_pointer_v<D>) return Value(Ref<Object>(static_cast<Object*>(v)));
    else if constexpr (std::is_base_of_v<Object, D>) return Value(Ref<Object>(const_cast<Object*>(static_cast<const Object*>(&v))));
    else return Value();
}

}  // namespace engine::reflect
