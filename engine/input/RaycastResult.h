#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class BaseRaycaster;

// One hit of a pointer raycast. Which of several hits is "best" is decided by
// EventSystem::RaycastComparer (camera depth, priorities, sorting layer and order, depth,
// distance). Refs read null once the hit object or its raycaster is destroyed.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    // Along the pointer ray from its origin (the camera's near plane) to the hit, world units;
    // 0 for overlay UI.
    float distance = 0.0f;
    // Order inside the module's own list, used as the last tie-breaker.
    float index = 0.0f;
    // Drawing depth inside one canvas: higher draws later, on top.
    int depth = 0;
    // Sorting layer id (see SortingLayer) and order of the hit's renderer or canvas.
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    // Screen pixels, origin bottom-left (see engine/math/Units.h).
    Vector2 screenPosition;
    int displayIndex = 0;

    bool isValid() const { return gameObject.get() != nullptr && module.IsAssigned(); }
    void Clear() { *this = RaycastResult(); }
};

}  // namespace engine
