#pragma once
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace libs::paint {

// Materials of the "Custom/AlphaMask" shader: the main texture shows where "_MaskTex" is opaque.
class AlphaMaskMaterial {
public:
    static constexpr const char* SHADER = "Custom/AlphaMask";
    // A new run-time material with `mask` (not owned; it must outlive the material's draws) as
    // "_MaskTex". The caller destroys it with Object::Destroy.
    static engine::Material& Create(engine::Texture2D* mask);
};

}  // namespace libs::paint
