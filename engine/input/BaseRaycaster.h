#pragma once
#include <climits>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/RaycastResult.h"

namespace engine {

class Camera;
class PointerEventData;

// Something the pointer can hit: UI graphics of a canvas, 2D or 3D colliders seen by a camera.
// A raycaster takes part in pointer events while it is enabled on an active object; the event
// system asks every one and keeps the best hit (see EventSystem::RaycastComparer).
class BaseRaycaster : public Behaviour {
public:
    ~BaseRaycaster() override;

    // Appends the hits under eventData.position (screen pixels), each with `module` set to this.
    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    // The camera whose view is hit-tested; nullptr for screen-space overlay UI.
    virtual Camera* eventCamera() const = 0;
    // Depth of eventCamera() for the best-hit order (a higher depth is drawn later, so it wins).
    // Empty when there is no camera; raycasters with a camera override it, since the input
    // module does not know the camera type.
    virtual std::optional<float> eventCameraDepth() const { return std::nullopt; }
    // Compared before sorting layers: overlay canvases report their sort order here so they sit
    // above everything a camera draws. INT_MIN means "no priority".
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }

    // Raycasters enabled on active objects now, in the order they were created.
    static std::vector<BaseRaycaster*> active();

protected:
    BaseRaycaster();
};

}  // namespace engine
