#pragma once
#include <functional>
#include <string>

namespace engine {

// Registry of resets for the statics that live for a whole run. A class with such statics
// registers a reset once (usually from a static initialiser); tests call ResetAll to start
// from a clean run. The product never calls ResetAll.
class Statics {
public:
    static void Register(const std::string& name, std::function<void()> reset);
    static void ResetAll();
};

// Registers a reset at static-initialisation time: ENGINE_STATICS_RESET(MyClass) { MyClass::x = 0; }
#define ENGINE_STATICS_CONCAT2(a, b) a##b
#define ENGINE_STATICS_CONCAT(a, b) ENGINE_STATICS_CONCAT2(a, b)
#define ENGINE_STATICS_RESET(Name)                                                             \
    static void ENGINE_STATICS_CONCAT(StaticsReset_, __LINE__)();                              \
    static const bool ENGINE_STATICS_CONCAT(staticsRegistered_, __LINE__) =                    \
        (::engine::Statics::Register(#Name, &ENGINE_STATICS_CONCAT(StaticsReset_, __LINE__)),  \
         true);                                                                                \
    static void ENGINE_STATICS_CONCAT(StaticsReset_, __LINE__)()

}  // namespace engine
