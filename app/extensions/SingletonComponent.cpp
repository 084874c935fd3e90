/*
 * Gives a type's registered name or, failing that, its demangled C++ name with dots as separators.
 */
#include "app/extensions/SingletonComponent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace NEL::GameUtils::detail {

std::string FullTypeName(const std::type_info& type) {
    if (const auto* info = engine::reflect::TypeRegistry::Get().Find(std::type_index(type))) return info->name;
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Turns a::b::C into a.b.C, one separator per pass.
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::")) name.replace(at, 2, ".");
    return name;
}

}  // namespace NEL::GameUtils::detail
