#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Zavrin {

// The full-screen touch blocker: one switch, not a counter; the first release frees touch.
class TouchBlockHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> touchBlockPanel;

    void Start() override;
    void BlockTouch(bool value);
    // True exactly when the panel is not shown.
    bool IsTouchEnabled() const;
};

}  // namespace Zavrin
