/*
 * Resolves the shader property name to an id once, during static initialisation, and writes
 * integer blur strengths to a material through that id.
 */
#include "app/YolBase/Core/Scripts/AIOBlurEffect.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ShaderProperties.h"

namespace YolBase::Core::Scripts {

const int AIOBlurEffect::BlurIntensity = engine::PropertyToID("_BlurIntensity");

void AIOBlurEffect::SetBlurValue(engine::Material* material, int value) {
    if (material) material->SetInt(BlurIntensity, value);
}

ENGINE_REFLECT(AIOBlurEffect, "YolBase.Core.Scripts.AIOBlurEffect") {
    type.Base<engine::Behaviour>();
}

}  // namespace YolBase::Core::Scripts
