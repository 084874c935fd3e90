/*
 * Makes a new material on each call and binds the mask, which may be null, under PaintManager's
 * mask texture name.
 */
#include "libs/paint/AlphaMaskMaterial.h"

#include "libs/paint/PaintManager.h"

namespace libs::paint {

engine::Material& AlphaMaskMaterial::Create(engine::Texture2D* mask) {
    engine::Material& material = engine::NewObject<engine::Material>(SHADER);
    material.name = "AlphaMask";
    material.SetTexture(PaintManager::MASK_TEXTURE, mask);
    return material;
}

}  // namespace libs::paint
