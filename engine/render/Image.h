#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

enum class ImageFormat {
    RGBA32,  // four bytes per pixel, straight (not premultiplied) alpha
    R8,      // one byte per pixel: masks, glyph coverage, trace targets
};

// A CPU pixel buffer. Rows run from the bottom (row 0 is the lowest row, see engine/math/Units.h);
// pixel (x, y) is at index x + y * width. Reading an R8 pixel as a colour gives (v, v, v, v), so
// the one channel serves both as a red mask and as coverage; writing a colour to R8 keeps its r.
// Mip levels are a snapshot: after changing pixels, call GenerateMips again.
class Image {
public:
    // Largest accepted side and pixel count; decoders refuse bigger headers before allocating.
    static constexpr int MAX_SIDE = 8192;
    static constexpr int64_t MAX_PIXELS = 64 * 1024 * 1024;

    Image() = default;
    // Sides are clamped to 0..MAX_SIDE; pixels start as `fill` (transparent black by default).
    Image(int width, int height, ImageFormat format = ImageFormat::RGBA32, Color32 fill = {0, 0, 0, 0});

    int Width() const { return width; }
    int Height() const { return height; }
    ImageFormat Format() const { return format; }
    bool Empty() const { return width == 0 || height == 0; }
    int BytesPerPixel() const { return format == ImageFormat::RGBA32 ? 4 : 1; }

    // Out-of-range coordinates read transparent black and ignore writes.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    // Unchecked access for hot loops; the caller keeps x and y in range.
    Color32 GetPixelUnchecked(int x, int y) const;

    void Fill(Color32 color);
    // Copies `width` x `height` pixels from (srcX, srcY) in `source` to (dstX, dstY) here, clipped to
    // both images; formats convert as GetPixel/SetPixel do. `source` may be this image only if the
    // regions do not overlap.
    void CopyRegion(const Image& source, int srcX, int srcY, int regionWidth, int regionHeight, int dstX,
                    int dstY);
    // A bilinear resample to a new size (no mips). Sides are clamped like the constructor's.
    Image Resized(int newWidth, int newHeight) const;
    // The same pixels in another format (RGBA32 to R8 keeps r; R8 to RGBA32 gives (v, v, v, v)).
    Image Converted(ImageFormat target) const;

    // Builds levels 1.. down to 1x1, each a 2x2 box filter of the one above (odd sides clamp).
    void GenerateMips();
    void ClearMips() { mips.clear(); }
    // Level 0 is this image; levels past the last give the last. Valid until the image changes size
    // or GenerateMips/ClearMips runs.
    const Image& Mip(int level) const;
    int MipCount() const { return 1 + static_cast<int>(mips.size()); }

    // Raw storage: RGBA32 images use Pixels32, R8 images Pixels8 (the other span is empty).
    std::span<Color32> Pixels32() { return rgba; }
    std::span<const Color32> Pixels32() const { return rgba; }
    std::span<uint8_t> Pixels8() { return r8; }
    std::span<const uint8_t> Pixels8() const { return r8; }
    // The bytes of either format, row 0 first.
    uint8_t* Bytes();
    const uint8_t* Bytes() const;
    size_t ByteCount() const { return static_cast<size_t>(width) * height * BytesPerPixel(); }

private:
    int width = 0;
    int height = 0;
    ImageFormat format = ImageFormat::RGBA32;
    std::vector<Color32> rgba;
    std::vector<uint8_t> r8;
    std::vector<Image> mips;  // levels 1..n
};

}  // namespace engine
