/*
 * Implements a bottom-up pixel buffer that keeps its data in one of two vectors, chosen by format.
 * The constructor clamps the sides and fills that vector, so pixel access, copying and resampling
 * can derive every index from width and height. Resampling and mip building work on raw bytes
 * channel by channel, which lets one loop serve both formats. Mip levels are separate images that
 * pixel writes do not touch, so GenerateMips has to run again after a change.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

int ClampSide(int side) {
    return std::clamp(side, 0, Image::MAX_SIDE);
}

}  // namespace

Image::Image(int width, int height, ImageFormat format, Color32 fill)
    : width(ClampSide(width)), height(ClampSide(height)), format(format) {
    // The parameters hide the members here, so this-> is needed to get the clamped sides; the raw
    // arguments could be negative or huge.
    const size_t count = static_cast<size_t>(this->width) * this->height;
    if (format == ImageFormat::RGBA32) {
        rgba.assign(count, fill);
    } else {
        r8.assign(count, fill.r);
    }
}

Color32 Image::GetPixelUnchecked(int x, int y) const {
    const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * width;
    if (format == ImageFormat::RGBA32) return rgba[i];
    const uint8_t v = r8[i];
    return {v, v, v, v};
}

Color32 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    return GetPixelUnchecked(x, y);
}

void Image::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * width;
    if (format == ImageFormat::RGBA32) {
        rgba[i] = color;
    } else {
        r8[i] = color.r;
    }
}

void Image::Fill(Color32 color) {
    if (format == ImageFormat::RGBA32) {
        std::fill(rgba.begin(), rgba.end(), color);
    } else {
        std::fill(r8.begin(), r8.end(), color.r);
    }
}

// Gives both formats one byte view. For RGBA32 it relies on Color32 being four packed bytes, which
// the image decoders fill directly.
uint8_t* Image::Bytes() {
    return format == ImageFormat::RGBA32 ? reinterpret_cast<uint8_t*>(rgba.data()) : r8.data();
}

const uint8_t* Image::Bytes() const {
    return format == ImageFormat::RGBA32 ? reinterpret_cast<const uint8_t*>(rgba.data()) : r8.data();
}

void Image::CopyRegion(const Image& source, int srcX, int srcY, int regionWidth, int regionHeight, int dstX,
                       int dstY) {
    // Clip the region against the source, then against the destination, moving both origins together.
    if (srcX < 0) {
        // A negative origin shortens the region and shifts the other side by the same amount. With
        // srcX = -3, width 10 and dstX = 5, the copy becomes 7 pixels from 0 to 8.
        regionWidth += srcX;
        dstX -= srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        regionHeight += srcY;
        dstY -= srcY;
        srcY = 0;
    }
    if (dstX < 0) {
        regionWidth += dstX;
        srcX -= dstX;
        dstX = 0;
    }
    if (dstY < 0) {
        regionHeight += dstY;
        srcY -= dstY;
        dstY = 0;
    }
    // The far edges come last, because the steps above may have raised either origin. A region
    // that misses an image ends up zero or negative here and copies nothing.
    regionWidth = std::min({regionWidth, source.width - srcX, width - dstX});
    regionHeight = std::min({regionHeight, source.height - srcY, height - dstY});
    if (regionWidth <= 0 || regionHeight <= 0) return;

    // Equal formats need no conversion, so whole rows are copied as bytes.
    if (source.format == format) {
        const int bpp = BytesPerPixel();
        for (int row = 0; row < regionHeight; ++row) {
            const uint8_t* from =
                source.Bytes() + (static_cast<size_t>(srcY + row) * source.width + srcX) * bpp;
            uint8_t* to = Bytes() + (static_cast<size_t>(dstY + row) * width + dstX) * bpp;
            std::memmove(to, from, static_cast<size_t>(regionWidth) * bpp);
        }
        return;
    }
    for (int row = 0; row < regionHeight; ++row) {
        for (int col = 0; col < regionWidth; ++col) {
            // Clipping has already put the source coordinates in range, so the unchecked read is
            // allowed.
            SetPixel(dstX + col, dstY + row, source.GetPixelUnchecked(srcX + col, srcY + row));
        }
    }
}

Image Image::Converted(ImageFormat target) const {
    Image out(width, height, target);
    // Only the base level is copied; the result starts without mips.
    out.CopyRegion(*this, 0, 0, width, height, 0, 0);
    return out;
}

Image Image::Resized(int newWidth, int newHeight) const {
    Image out(newWidth, newHeight, format);
    // Stops before the scale factors would divide by a zero side.
    if (out.Empty() || Empty()) return out;
    const int channels = BytesPerPixel();
    const uint8_t* src = Bytes();
    uint8_t* dst = out.Bytes();
    // Pixel centres map onto pixel centres, so a same-size resize is an exact copy.
    const float sx = static_cast<float>(width) / out.width;
    const float sy = static_cast<float>(height) / out.height;
    for (int y = 0; y < out.height; ++y) {
        // The half-pixel shift lines up centres. Shrinking 4 rows to 2 gives sy = 2, so output row
        // 0 samples at 0.5 * 2 - 0.5 = 0.5, halfway between rows 0 and 1. Enlarging can push this
        // below 0 at the edge, hence the clamp.
        const float fy = std::max(0.0f, (y + 0.5f) * sy - 0.5f);
        const int y0 = std::min(static_cast<int>(fy), height - 1);
        const int y1 = std::min(y0 + 1, height - 1);
        const float ty = fy - y0;
        for (int x = 0; x < out.width; ++x) {
            const float fx = std::max(0.0f, (x + 0.5f) * sx - 0.5f);
            const int x0 = std::min(static_cast<int>(fx), width - 1);
            const int x1 = std::min(x0 + 1, width - 1);
            const float tx = fx - x0;
            for (int c = 0; c < channels; ++c) {
                auto at = [&](int px, int py) {
                    return static_cast<float>(src[(static_cast<size_t>(py) * width + px) * channels + c]);
                };
                // Rows run upwards, so y1 is the higher row and forms the top of the blend.
                const float top = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
                const float bottom = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
                const float v = bottom + (top - bottom) * ty;
                // Adding 0.5 before the cast rounds to nearest: 99.6 becomes 100.1 and is stored
                // as 100.
                dst[(static_cast<size_t>(y) * out.width + x) * channels + c] =
                    static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
            }
        }
    }
    return out;
}

void Image::GenerateMips() {
    mips.clear();
    const Image* above = this;
    const int channels = BytesPerPixel();
    while (above->width > 1 || above->height > 1) {
        // Sides halve rounding down but never below 1, so 5x3 goes to 2x1 and then 1x1.
        const int w = std::max(1, above->width / 2);
        const int h = std::max(1, above->height / 2);
        Image level(w, h, format);
        const uint8_t* src = above->Bytes();
        uint8_t* dst = level.Bytes();
        for (int y = 0; y < h; ++y) {
            const int y0 = std::min(2 * y, above->height - 1);
            // Once a side has shrunk to 1, the second sample clamps back onto the first.
            const int y1 = std::min(2 * y + 1, above->height - 1);
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(2 * x, above->width - 1);
                const int x1 = std::min(2 * x + 1, above->width - 1);
                for (int c = 0; c < channels; ++c) {
                    auto at = [&](int px, int py) {
                        return static_cast<int>(
                            src[(static_cast<size_t>(py) * above->width + px) * channels + c]);
                    };
                    // Adding 2 before dividing by 4 rounds to nearest: samples 1, 2, 2, 2 sum to 7
                    // and give 2, where plain division would give 1.
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    dst[(static_cast<size_t>(y) * w + x) * channels + c] =
                        static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        mips.push_back(std::move(level));
        // Growing the vector can move its elements, so the pointer is taken again after each push.
        above = &mips.back();
    }
}

const Image& Image::Mip(int level) const {
    if (level <= 0 || mips.empty()) return *this;
    // Level 1 is stored at index 0. With three stored levels, a request for level 9 is cut to 3
    // and returns index 2.
    return mips[std::min(static_cast<size_t>(level), mips.size()) - 1];
}

}  // namespace engine
