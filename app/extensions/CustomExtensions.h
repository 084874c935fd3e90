#pragma once
#include <functional>
#include <version>
#if __cpp_lib_source_location
#include <source_location>
#endif
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"

// The global shuffle: Fisher-Yates from the end, drawing from the app's one random generator.
class CustomExtensions {
public:
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int n = int(list.size()); n >= 2; --n) {
            int k = engine::Random::Range(0, n);
            std::swap(list[size_t(k)], list[size_t(n - 1)]);
        }
    }
};

namespace Library::Extensions {

namespace detail {
// The bare member name in a compiler's function signature ("void ns::C::Run(int) const" ->
// "Run"): no return type, scope, template arguments or parameters.
std::string MemberName(std::string_view functionSignature);
}  // namespace detail

class CustomExtensions {
public:
    // The object's component of type T; when it has none, adds one and runs `initializer` on it.
    template <class T>
    static T& GetOrAddComponent(engine::GameObject& object,
                                const std::function<void(T&)>& initializer = nullptr) {
        if (T* existing = object.GetComponent<T>()) return *existing;
        T& added = object.AddComponent<T>();
        if (initializer) initializer(added);
        return added;
    }

    // Raises an engine::Error "{0} at {1} => {2} => {3}": the message, the object's hierarchy path,
    // the calling file's name without folder and extension, and the calling member.
    [[noreturn]] static void ThrowException(const engine::Object& object, const std::string& message,
                                            const std::string& caller, const std::string& path);
#if __cpp_lib_source_location
    [[noreturn]] static void ThrowException(const engine::Object& object, const std::string& message,
                                            std::source_location where = std::source_location::current()) {
        ThrowException(object, message, detail::MemberName(where.function_name()), where.file_name());
    }
#else
    // clang 14 with this standard library has no std::source_location; the builtins name the
    // caller, though inside a lambda that is "operator()" rather than the enclosing member.
    [[noreturn]] static void ThrowException(const engine::Object& object, const std::string& message,
                                            const char* caller = __builtin_FUNCTION(),
                                            const char* file = __builtin_FILE()) {
        ThrowException(object, message, detail::MemberName(caller), std::string(file));
    }
#endif
};

}  // namespace Library::Extensions
