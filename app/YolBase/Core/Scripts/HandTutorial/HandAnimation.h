#pragma once
#include "app/YolBase/Core/Scripts/HandTutorial/HandTutorialType.h"
#include "engine/core/Transform.h"

namespace YolBase::Core::Hand_Tutorial::Scripts {

// One hint step. A tap shows once at fromPositionTransform; a drag loops from it to
// toPositionTransform, `duration` seconds per move, reading both positions anew on every pass.
struct HandAnimation {
    HandTutorialType handTutorialType = HandTutorialType::Tap;
    engine::Ref<engine::Transform> fromPositionTransform;
    engine::Ref<engine::Transform> toPositionTransform;
    float duration = 1.0f;
};

}  // namespace YolBase::Core::Hand_Tutorial::Scripts
