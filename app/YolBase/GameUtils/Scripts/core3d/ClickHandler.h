#pragma once
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"

namespace YolCore3d {

// A click on a 3D object. With MaxClickTime above 0 a press released within that many seconds
// (game time) counts, wherever the release is; otherwise the engine's click does.
class ClickHandler : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
public:
    float MaxClickTime = 0.0f;  // seconds; 0 or less: a plain click
    engine::Event<> ClickEvent;
    float _clickStartTime = 0.0f;  // game time of the press

    void OnPointerDown(engine::PointerEventData& eventData) final;
    void OnPointerUp(engine::PointerEventData& eventData) final;
    void OnPointerClick(engine::PointerEventData& eventData) final;
};

}  // namespace YolCore3d
