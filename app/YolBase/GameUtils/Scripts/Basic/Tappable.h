#pragma once
#include "app/YolBase/GameUtils/Scripts/Basic/Entity.h"
#include "engine/event/Event.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"

namespace YolBase::GameUtils::Scripts {

// An entity that reports taps: a press on its touch collider released less than 0.2 s (game
// time) later, wherever the release is. It does not take the engine's click events;
// OnPointerClick runs only when code calls it.
class Tappable : public Entity, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr float TAP_MAX_SECONDS = 0.2f;

    engine::Event<> onTap;
    bool isTappable = true;

    void SetIsTappable(bool value) { isTappable = value; }
    // A setter, despite its name.
    void IsTappable(bool value) { isTappable = value; }

    // Raises onTap unconditionally.
    virtual void OnPointerClick(engine::PointerEventData& eventData);
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    double _pointerDownTime = 0.0;  // Time::timeAsDouble of the last press
};

}  // namespace YolBase::GameUtils::Scripts
