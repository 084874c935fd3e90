#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace YolBase::Core::Scripts {

// Sets the strength of the blur shader, which blurs what is already drawn beneath.
class AIOBlurEffect : public engine::Behaviour {
public:
    static const int BlurIntensity;

    // Sets the integer "_BlurIntensity" of `material` (not retained; null is ignored).
    static void SetBlurValue(engine::Material* material, int value);
};

}  // namespace YolBase::Core::Scripts
