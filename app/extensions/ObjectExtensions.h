#pragma once
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Object.h"

namespace Library::Extensions {

class ObjectExtensions {
public:
    // A development-time log that does nothing in the app.
    static void LogInEditor(const engine::Object&, const std::string&,
                            engine::LogType = engine::LogType::Info) {}
};

}  // namespace Library::Extensions
