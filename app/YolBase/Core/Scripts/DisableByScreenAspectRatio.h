#pragma once
#include "engine/core/Behaviour.h"

namespace YolBase::Core::Scripts {

// Hides its object at creation on screens no wider than minScreenRatioToDisable (width / height
// of the main camera): a 4:3 tablet hides it, a 16:9 phone keeps it.
class DisableByScreenAspectRatio : public engine::Behaviour {
public:
    float minScreenRatioToDisable = 1.5f;

    void Awake() override;
};

}  // namespace YolBase::Core::Scripts
