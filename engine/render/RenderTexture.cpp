/*
 * Keeps the wanted settings apart from the buffers in use: the constructor and SetSize only record
 * a size, and Create turns the settings into a RasterTarget. Drawing code reaches the buffers
 * through target(), which allocates them on demand but, once they exist, hands them back as they
 * are, so a later SetSize shows only after another Create.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

Ref<RenderTexture> RenderTexture::active;

ENGINE_STATICS_RESET(RenderTexture) {
    RenderTexture::active.Reset();
}

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat textureFormat)
    : depth(depthBits), format(textureFormat) {
    SetSize(width, height);
}

void RenderTexture::SetSize(int width, int height) {
    width_ = std::clamp(width, 1, Image::MAX_SIDE);
    height_ = std::clamp(height, 1, Image::MAX_SIDE);
    // Logs only when clamping changed the request: a width of 0 is stored as 1 and reported.
    if (width != width_ || height != height_) {
        Log::Error("RenderTexture: size " + std::to_string(width) + "x" + std::to_string(height) +
                   " clamped to " + std::to_string(width_) + "x" + std::to_string(height_));
    }
}

bool RenderTexture::Create() {
    const ImageFormat imageFormat = format == RenderTextureFormat::R8 ? ImageFormat::R8 : ImageFormat::RGBA32;
    // Matching buffers are kept with their pixels, so repeated calls cost little; a new size or
    // colour format falls through and replaces the target, contents included.
    if (created_ && target_.Width() == width_ && target_.Height() == height_ &&
        target_.ColorBuffer().Format() == imageFormat && target_.HasDepth() == (depth > 0)) {
        return true;
    }
    target_ = RasterTarget(width_, height_, imageFormat, depth > 0, depth >= 24);
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    target_ = RasterTarget();
    created_ = false;
}

RasterTarget& RenderTexture::target() {
    if (!created_) Create();
    return target_;
}

RenderTexture& RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
    RenderTexture& texture = NewObject<RenderTexture>(width, height, depth, format);
    texture.name = "TempBuffer";
    texture.Create();
    return texture;
}

void RenderTexture::ReleaseTemporary(RenderTexture& texture) {
    // Cleared before the texture goes, so that active does not refer to a destroyed target; a
    // different active texture stays set.
    if (active.get() == &texture) active.Reset();
    Object::Destroy(&texture);
}

ENGINE_REFLECT_ENUM(RenderTextureFormat, "engine.RenderTextureFormat",
                    {{"ARGB32", 0}, {"R8", 1}, {"Default", 0}});
ENGINE_REFLECT(RenderTexture, "engine.RenderTexture") {
    type.Base<Texture>();
}

}  // namespace engine
