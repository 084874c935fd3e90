#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
template <class T>
std::string ToDisplayString(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, const char*>) {
        // C libraries hand out null for "no message"; that must print, not crash.
        return value ? std::string(value) : std::string("(null)");
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}
std::string FormatIndexed(std::string_view pattern, const std::vector<std::string>& args);
}  // namespace detail

// Positional formatting in the system's own style: "{0} at {1}". A placeholder without an
// argument is left as written; "{{" and "}}" stand for braces.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return detail::FormatIndexed(pattern, {detail::ToDisplayString(args)...});
}

}  // namespace engine
