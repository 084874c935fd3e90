#pragma once
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Library::Extensions {

class TransformExtension {
public:
    // Each object's first T below `parent` (and the parent's own with checkParent), depth first in
    // child order, inactive objects included. `returnComponents` is always set; true when not empty.
    template <class T>
    static bool GetAllComponentsInDeepChildren(engine::Transform& parent, std::vector<T*>& returnComponents,
                                               bool checkParent) {
        returnComponents.clear();
        std::function<void(engine::Transform&)> walk = [&](engine::Transform& at) {
            if (T* found = at.gameObject().GetComponent<T>()) returnComponents.push_back(found);
            for (engine::Transform* child : at.children()) walk(*child);
        };
        if (checkParent) {
            if (T* own = parent.gameObject().GetComponent<T>()) returnComponents.push_back(own);
        }
        for (engine::Transform* child : parent.children()) walk(*child);
        return !returnComponents.empty();
    }
};

}  // namespace Library::Extensions

namespace NEL::GameUtils {

class TransformExtension {
public:
    // Direct children in child order; those whose own active flag is off only with includeInactive.
    static std::vector<engine::Transform*> GetChildren(engine::Transform& transform, bool includeInactive) {
        std::vector<engine::Transform*> children;
        for (engine::Transform* child : transform.children()) {
            if (includeInactive || child->gameObject().activeSelf()) children.push_back(child);
        }
        return children;
    }
};

}  // namespace NEL::GameUtils
