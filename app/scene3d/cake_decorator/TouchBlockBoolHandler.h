/*
 * Keeps one flag in step with the presses and releases the engine reports, for other code to poll.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"

namespace cakeMaker {

// Whether a pointer is down on its element.
class TouchBlockBoolHandler : public engine::Behaviour,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler {
public:
    // Holds the latest event, not a count of pointers; false until the first press.
    bool isOnTouchBlock = false;
    void OnPointerDown(engine::PointerEventData&) override { isOnTouchBlock = true; }
    void OnPointerUp(engine::PointerEventData&) override { isOnTouchBlock = false; }
};

}  // namespace cakeMaker
