#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/RaycastResult.h"
#include "engine/math/Vector2.h"

namespace engine {

class EventSystem;
class PointerEventData;

// Turns the polled primary pointer (engine/input/Input.h, touch 0, which the window's mouse
// also drives) into pointer events, called by its EventSystem once per frame:
// - enter and exit as the pointer crosses objects, pressed or not (once it has moved or touched);
// - press: pointer-down to the nearest down handler, which (else the nearest click handler)
//   becomes the press target; the drag target (nearest drag handler) is fixed here and gets
//   initialize-potential-drag;
// - held: on frames the pointer moved, begin-drag once it is pixelDragThreshold or more from the
//   press (the press target gets pointer-up then if it is not the drag target, and no click
//   follows), then drag;
// - release: pointer-up to the press target wherever the pointer is, click if released over
//   the press target with no drag, drop to the object under the release, end-drag.
class PointerInputModule : public Behaviour {
public:
    PointerInputModule();
    ~PointerInputModule() override;

    // Two presses of one target closer than this (unscaled seconds) count as a double click.
    static constexpr float MULTI_CLICK_SECONDS = 0.3f;

    // One frame of pointer processing; the event system calls it at frame step 6.
    void Process();
    // The primary pointer's live data, owned by this module (nullptr before the pointer was seen).
    PointerEventData* pointerData() const;
    bool IsPointerOverGameObject() const;

    void Awake() override;
    void OnDisable() override;

private:
    EventSystem* eventSystem() const;
    void UpdateHover(GameObject* over);
    void Press(GameObject* over);
    void Release(GameObject* over);
    void Drag();
    void Abandon();

    std::unique_ptr<PointerEventData> pointer_;
    std::vector<RaycastResult> hits_;
    bool live_ = false;
    bool held_ = false;
    bool haveLastMouse_ = false;
    Vector2 lastMouse_;
};

}  // namespace engine
