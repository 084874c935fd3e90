#pragma once
#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/render/Sampler.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

// Base of every texture a material can bind (Texture2D, RenderTexture): a size, the sampler
// settings and the pixels shaders read. Sizes are texels; texture space is that of
// engine/math/Units.h (rows from the bottom, uv 0..1 from the bottom-left).
class Texture : public Object {
public:
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // The pixels shaders sample (with mip levels when the texture has them); valid until the
    // texture is resized, reinitialised or destroyed.
    virtual const Image& image() const = 0;

    // How a shader sees this texture during one draw (the image pointer is not kept).
    TextureBinding Binding() const { return {&image(), {filterMode, wrapMode}}; }
    Vector2 texelSize() const {
        return {width() > 0 ? 1.0f / width() : 0.0f, height() > 0 ? 1.0f / height() : 0.0f};
    }
};

}  // namespace engine
