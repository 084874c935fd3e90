#pragma once
// A raycaster over screen rectangles, so pointer tests need neither physics nor UI.
#include <optional>
#include <vector>

#include "engine/input/BaseRaycaster.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Rect.h"

namespace fake {

class FakeRaycaster : public engine::BaseRaycaster {
public:
    struct Target {
        engine::Ref<engine::GameObject> object;
        engine::Rect screenRect;
        int sortingLayer = 0;
        int sortingOrder = 0;
        float distance = 10.0f;
        int depth = 0;
    };
    std::vector<Target> targets;
    std::optional<float> cameraDepth = 0.0f;
    int priority = INT_MIN;

    // Hits `object` wherever the pointer is inside `rect` (screen pixels); a later target lies
    // above earlier ones, as a later sibling draws over an earlier one.
    Target& Add(engine::GameObject& object, engine::Rect rect) {
        targets.push_back({&object, rect});
        targets.back().depth = int(targets.size());
        return targets.back();
    }

    void Raycast(engine::PointerEventData& data, std::vector<engine::RaycastResult>& results) override {
        int index = 0;
        for (auto& target : targets) {
            engine::GameObject* object = target.object.get();
            if (!object || !object->activeInHierarchy() || !target.screenRect.Contains(data.position))
                continue;
            engine::RaycastResult hit;
            hit.gameObject = object;
            hit.module = this;
            hit.distance = target.distance;
            hit.depth = target.depth;
            hit.sortingLayer = target.sortingLayer;
            hit.sortingOrder = target.sortingOrder;
            hit.screenPosition = data.position;
            hit.index = float(index++);
            results.push_back(hit);
        }
    }
    engine::Camera* eventCamera() const override { return nullptr; }
    std::optional<float> eventCameraDepth() const override { return cameraDepth; }
    int sortOrderPriority() const override { return priority; }
};

}  // namespace fake
