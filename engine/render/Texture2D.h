#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureImportSettings.h"

namespace engine {

enum class TextureFormat {
    RGBA32,  // four bytes per texel, straight alpha
    R8,      // one byte per texel (masks); reads back as (v, v, v, v), see Image
};

// A texture with CPU pixels (rows from the bottom, index x + y * width; engine/math/Units.h).
// Set* calls change the pixels at once; Apply regenerates the mip levels (when the texture has
// them), so call it after a batch of writes as on the platform. Pixel reads and writes need
// isReadable; a texture loaded with "readable": false refuses them with a logged error.
class Texture2D : public Texture {
public:
    Texture2D() = default;
    // Pixels start transparent black. Sides are clamped to 0..Image::MAX_SIDE.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
    // Takes the pixels of an image (its format decides the texture's).
    explicit Texture2D(Image pixels, bool mipChain = false);

    int width() const override { return pixels_.Width(); }
    int height() const override { return pixels_.Height(); }
    const Image& image() const override { return pixels_; }
    TextureFormat format() const;
    int mipmapCount() const { return pixels_.MipCount(); }
    bool hasMipMaps() const { return mipChain_; }
    bool isReadable() const { return readable_; }
    // Bumped by Apply, LoadImage, Reinitialize and ReadPixels, so caches built from the pixels
    // know to refresh.
    uint64_t updateCount() const { return updateCount_; }
    // The import settings of a loaded texture (defaults for one made by code).
    const TextureImportSettings& importSettings() const { return settings_; }

    // Texel reads. Coordinates outside the texture clamp or repeat by wrapMode, as on the platform.
    Color GetPixel(int x, int y, int mipLevel = 0) const;
    // Bilinear read at uv (0..1 from the bottom-left).
    Color GetPixelBilinear(float u, float v) const;
    // Row 0 first. The block forms read [x, x + blockWidth) x [y, y + blockHeight), clipped.
    std::vector<Color> GetPixels(int mipLevel = 0) const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color32> GetPixels32() const;

    // Writes outside the texture are ignored. The whole-texture forms need exactly
    // width * height colours (else an error is logged and nothing changes).
    void SetPixel(int x, int y, Color color);
    void SetPixels(std::span<const Color> colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    void SetPixels32(std::span<const Color32> colors);
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors);
    // Regenerates mips (when the texture has them and updateMipmaps is set); makeNoLongerReadable
    // turns later pixel access off.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // New size (and format, mip chain); the pixels become transparent black. False for a bad size.
    bool Reinitialize(int width, int height);
    bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);
    bool Resize(int width, int height) { return Reinitialize(width, height); }

    // Replaces size and pixels with a PNG or JPEG file's. A broken or oversized image logs an
    // error, leaves the texture unchanged and returns false.
    bool LoadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);
    // The pixels as PNG; empty (with an error logged) on failure.
    std::vector<uint8_t> EncodeToPNG() const;

    // Copies `source` (pixels of RenderTexture::active, or of the last finished frame when none is
    // active; origin bottom-left) to (destX, destY) here.
    void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps = true);

    // Direct pixel access for engine code (painting, collider generation); call Apply afterwards.
    Image& pixels() { return pixels_; }

    // A shared 4x4 white texture (the unset-texture colour), alive for the whole run.
    static Texture2D& whiteTexture();

    // Reads a PNG or JPEG with its settings file (path relative to the data folder, or absolute);
    // nullptr with `error` set when the file is missing or broken.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& path, std::string& error);

private:
    bool CheckReadable(const char* operation) const;
    void Changed();

    Image pixels_;
    TextureImportSettings settings_;
    bool mipChain_ = false;
    bool readable_ = true;
    uint64_t updateCount_ = 0;
};

}  // namespace engine
