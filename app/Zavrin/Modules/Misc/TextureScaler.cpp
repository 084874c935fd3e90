/*
 * Stretches a texture by drawing it into a temporary render target of the new size and reading the
 * pixels back into the same texture object, so existing references to it see the resized picture.
 */
#include "app/Zavrin/Modules/Misc/TextureScaler.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Zavrin::Modules::Misc {

void TextureScaler::scale(engine::Texture2D& texture, int width, int height, engine::FilterMode mode) {
    if (width < 1 || height < 1 || width > engine::Image::MAX_SIDE || height > engine::Image::MAX_SIDE) {
        engine::Log::Error("TextureScaler: refused size " + std::to_string(width) + " x " +
                           std::to_string(height));
        return;
    }
    texture.filterMode = mode;
    texture.Apply(true);
    engine::RenderTexture& target = engine::RenderTexture::GetTemporary(width, height, 32);
    // Saved before the draw and put back before the target is released, so the active target is
    // not left pointing at a released one.
    engine::Ref<engine::RenderTexture> previous = engine::RenderTexture::active;
    target.target().ClearDepth();
    target.target().ClearColor(engine::Color32(0, 0, 0, 0));
    engine::Graphics::Blit(&texture, &target);
    // Resizing must follow the blit, which still needs the old picture; from here the scaled copy
    // exists only in the target.
    texture.Reinitialize(width, height);
    texture.ReadPixels(engine::Rect(0, 0, float(width), float(height)), 0, 0, true);
    texture.Apply(true);
    engine::RenderTexture::active = previous;
    engine::RenderTexture::ReleaseTemporary(target);
}

}  // namespace Zavrin::Modules::Misc
