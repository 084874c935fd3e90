#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/IPointerClickHandler.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

// Forwards pointer clicks on its object to code. Clicks reach it only while its own 2D
// collider is enabled.
class ClickHandler : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    // Receives this object; code sets it, none by default.
    std::function<void(engine::GameObject*)> OnClick;
    engine::Ref<engine::Collider2D> _collider2D;

    void Awake() override;
    void EnableClick();
    void DisableClick();
    void OnPointerClick(engine::PointerEventData& eventData) override;
};
