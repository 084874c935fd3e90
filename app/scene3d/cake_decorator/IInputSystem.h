#pragma once
#include <array>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/RaycastHit.h"

namespace engine {
class Camera;
}

namespace cakeMaker {

class IObject;
class InteractiveSystem;

// Routes presses and releases to the interaction objects under the touch. Owned by the
// InteractiveSystem, whose registry it reads in place; every reference it keeps is checked, so
// an object destroyed between a press and its release simply counts as no listener.
class IInputSystem {
public:
    static constexpr int SLOT_COUNT = 10;

    // One pointer's last press and the listener that took it.
    struct PointerEvent {
        engine::Ref<engine::PointerEventData> eventData;
        engine::Ref<IObject> iObject;
    };

    explicit IInputSystem(InteractiveSystem& owner);

    IObject* OnPointerDown(engine::PointerEventData& eventData);
    IObject* OnPointerUp(engine::PointerEventData& eventData);
    // The candidates under a screen point (depth 0): the registered objects hit by the camera
    // ray on "Isolated Layer 4", farthest first unless a "Pallete" collider is among the hits,
    // then the scrolling listener.
    std::vector<engine::Ref<IObject>> OverlappingListeners(engine::Vector3 point);
    void cachePointerEventData(engine::PointerEventData& eventData, IObject* listener);
    // The live listener of the pointer's slot, or nullptr.
    IObject* GetPointerEventListener(int pointerId) const;
    static int SlotOf(int pointerId);

    const PointerEvent& pointerEvent(int slot) const { return pointerEvents[slot]; }

private:
    InteractiveSystem& iSystem;
    std::array<PointerEvent, SLOT_COUNT> pointerEvents;
    engine::Ref<engine::PointerEventData> currentEventData;
    engine::Ref<engine::Camera> camera;
    std::array<engine::RaycastHit, 10> raycastHits;
    engine::Ray ray;
};

}  // namespace cakeMaker
