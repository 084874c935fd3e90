#include "app/extensions/CustomExtensions.h"

#include <filesystem>

#include "engine/base/Error.h"
#include "engine/base/Format.h"
#include "engine/core/Component.h"

namespace Library::Extensions {

void CustomExtensions::ThrowException(const engine::Object& object, const std::string& message,
                                      const std::string& caller, const std::string& path) {
    std::string objectPath = object.name;
    if (auto* gameObject = dynamic_cast<const engine::GameObject*>(&object)) {
        objectPath = gameObject->HierarchyPath();
    } else if (auto* component = dynamic_cast<const engine::Component*>(&object)) {
        objectPath = component->gameObject().HierarchyPath();
    }
    std::string file = std::filesystem::path(path).stem().string();
    throw engine::Error(engine::Format("{0} at {1} => {2} => {3}", message, objectPath, file, caller));
}

}  // namespace Library::Extensions
