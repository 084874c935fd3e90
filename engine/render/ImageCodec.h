#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// PNG and JPEG files to and from Images. Files store rows top-down and Images bottom-up, so every
// call flips rows. No call throws: a failure returns nothing and, when `error` is given, a
// one-line reason (the caller decides whether to log it). Headers larger than Image::MAX_SIDE or
// Image::MAX_PIXELS are refused before any pixel memory is allocated.
class ImageCodec {
public:
    // 8-bit grey PNGs decode to R8; every other PNG (palette, grey with alpha, 16-bit, RGB) to RGBA32.
    static std::optional<Image> DecodePng(std::span<const uint8_t> bytes, std::string* error = nullptr);
    static std::optional<Image> DecodeJpeg(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // Picks the decoder from the file signature.
    static std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);

    // RGBA32 encodes as 8-bit RGBA, R8 as 8-bit grey. `fast` trades file size for speed (screenshots,
    // generated art); off, it compresses harder.
    static std::optional<std::vector<uint8_t>> EncodePng(const Image& image, std::string* error = nullptr,
                                                         bool fast = true);

    // Whole-file helpers. WritePngFile writes a temporary file beside `path` and renames it, so the
    // file is either complete or untouched.
    static std::optional<Image> ReadImageFile(const std::string& path, std::string* error = nullptr);
    static bool WritePngFile(const std::string& path, const Image& image, std::string* error = nullptr);
};

}  // namespace engine
