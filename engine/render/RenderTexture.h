#pragma once
#include "engine/render/RasterTarget.h"
#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat {
    ARGB32,  // four 8-bit channels (an RGBA32 image)
    R8,      // one 8-bit channel (masks)
    Default = ARGB32,
};

// A texture cameras, command lists and blits draw into: a colour buffer of its format and, when
// `depth` is above 0, a depth buffer (and stencil with 24 bits or more). Buffers are made by
// Create, or on first use; Release frees them (the texture keeps its settings and can be made
// again). Size and format changes take effect at the next Create.
class RenderTexture : public Texture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);

    // The target that reads like the screen for Texture2D::ReadPixels; null means the last frame.
    // Main thread only.
    static Ref<RenderTexture> active;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void SetSize(int width, int height);
    int depth = 0;  // bits of depth buffer: 0, 16 or 24
    RenderTextureFormat format = RenderTextureFormat::ARGB32;

    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    // The colour buffer (empty until created).
    const Image& image() const override { return target_.ColorBuffer(); }
    // The buffers to draw into, created on first use.
    RasterTarget& target();

    // A texture for short-lived work, owned by the runtime until ReleaseTemporary destroys it.
    static RenderTexture& GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(RenderTexture& texture);

private:
    int width_ = 256;
    int height_ = 256;
    bool created_ = false;
    RasterTarget target_;
};

}  // namespace engine
