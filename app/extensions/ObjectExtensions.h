#pragma once
#include <source_location>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Object.h"

namespace Library::Extensions {

class ObjectExtensions {
public:
    // A development-time log that does nothing in the app.
    static void LogInEditor(const engine::Object&, const std::string&, engine::LogType = engine::LogType::Info,
                            std::source_location = std::source_location::current()) {}
};

}  // namespace Library::Extensions
