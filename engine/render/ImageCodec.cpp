/*
 * Converts between PNG or JPEG bytes and Image, in memory or through files. DecodeImage picks a
 * decoder by the leading bytes, and ReadImageFile loads a file and passes it there. Both decoders
 * check the claimed size before allocating pixels and deliver rows bottom first, as Image stores
 * them. EncodePng reverses that order, and WritePngFile puts its output in place through a
 * temporary file. Failures come back as an empty optional or false, with a message when the caller
 * passed an error string.
 */
#include "engine/render/ImageCodec.h"

#include <spng.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/Format.h"

namespace engine {

namespace {

// Bounds on a single PNG chunk and on all cached ancillary chunks, so a hostile file cannot make the
// decoder buffer gigabytes of metadata.
constexpr size_t PNG_CHUNK_LIMIT = 16 * 1024 * 1024;
constexpr size_t PNG_CHUNK_CACHE_LIMIT = 64 * 1024 * 1024;
// Caps the bytes ReadImageFile will gather and the input DecodeJpeg will accept.
constexpr size_t MAX_FILE_BYTES = 512u * 1024 * 1024;

// Lets a failing branch record its message and return in one statement. T must be named by the
// caller, since the arguments do not reveal the result type.
template <class T>
std::optional<T> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

bool CheckSize(uint64_t width, uint64_t height, const char* kind, std::string* error) {
    if (width == 0 || height == 0) {
        if (error) *error = Format("{0} has an empty size {1}x{2}", kind, width, height);
        return false;
    }
    // Both sides are tested before the product, and 64-bit arithmetic keeps it from wrapping. An
    // 8192x8192 image has 67,108,864 pixels, exactly the limit, and passes.
    if (width > Image::MAX_SIDE || height > Image::MAX_SIDE ||
        width * height > static_cast<uint64_t>(Image::MAX_PIXELS)) {
        if (error)
            *error = Format("{0} size {1}x{2} exceeds the limit of {3} pixels a side and {4} pixels", kind,
                            width, height, Image::MAX_SIDE, Image::MAX_PIXELS);
        return false;
    }
    return true;
}

// PNG stores its top row first while Image starts at the bottom. Rows are swapped in place from
// both ends, so with five rows 0 trades with 4, 1 with 3, and row 2 stays.
void FlipRows(Image& image) {
    const size_t rowBytes = static_cast<size_t>(image.Width()) * image.BytesPerPixel();
    std::vector<uint8_t> scratch(rowBytes);
    uint8_t* bytes = image.Bytes();
    for (int top = 0, bottom = image.Height() - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = bytes + top * rowBytes;
        uint8_t* b = bytes + bottom * rowBytes;
        std::memcpy(scratch.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, scratch.data(), rowBytes);
    }
}

struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngDeleter>;

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> signature) {
    // The length test comes first, because std::equal would otherwise read past a short buffer.
    if (bytes.size() < signature.size()) return false;
    return std::equal(signature.begin(), signature.end(), bytes.begin());
}

struct TurboJpegDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpegHandle = std::unique_ptr<void, TurboJpegDeleter>;

// The library's last message for `handle`; never null, so it can always be formatted.
std::string TurboJpegError(tjhandle handle) {
    const char* text = tjGetErrorStr2(handle);
    return text && *text ? text : "unknown decoder error";
}

}  // namespace

std::optional<Image> ImageCodec::DecodePng(std::span<const uint8_t> bytes, std::string* error) {
    // Read the claimed size from the raw header first, so an oversized file is refused with its
    // size in the message before the decoder sees it.
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        // PNG integers are big-endian: the bytes 00 00 04 00 read as 1024.
        auto be32 = [&](size_t at) {
            return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) |
                   (uint32_t(bytes[at + 2]) << 8) | uint32_t(bytes[at + 3]);
        };
        if (!CheckSize(be32(16), be32(20), "PNG", error)) return std::nullopt;
    }
    SpngContext ctx(spng_ctx_new(0));
    if (!ctx) return Fail<Image>(error, "PNG decoder could not start");
    // The limits have to be in place before any chunk is parsed.
    spng_set_chunk_limits(ctx.get(), PNG_CHUNK_LIMIT, PNG_CHUNK_CACHE_LIMIT);
    spng_set_image_limits(ctx.get(), Image::MAX_SIDE, Image::MAX_SIDE);
    if (int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) {
        return Fail<Image>(error, Format("PNG is unreadable: {0}", spng_strerror(rc)));
    }
    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr)) {
        return Fail<Image>(error, Format("PNG header is invalid: {0}", spng_strerror(rc)));
    }
    if (!CheckSize(ihdr.width, ihdr.height, "PNG", error)) return std::nullopt;

    spng_trns trns{};
    // A non-zero result is not a failure here; it is also what a PNG without transparency data
    // returns.
    const bool hasTrns = spng_get_trns(ctx.get(), &trns) == 0;
    // Only grey of at most 8 bits without transparency fits one byte per pixel. Deeper grey, or
    // grey with a transparent value, is decoded to RGBA.
    const bool grey = ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE && ihdr.bit_depth <= 8 && !hasTrns;
    const int format = grey ? SPNG_FMT_G8 : SPNG_FMT_RGBA8;

    size_t size = 0;
    if (int rc = spng_decoded_image_size(ctx.get(), format, &size)) {
        return Fail<Image>(error, Format("PNG cannot be decoded: {0}", spng_strerror(rc)));
    }
    Image image(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height),
                grey ? ImageFormat::R8 : ImageFormat::RGBA32);
    // The decoder writes straight into the image's storage, so its size must equal that storage to
    // the byte.
    if (size != image.ByteCount()) return Fail<Image>(error, "PNG decoded size does not match its header");
    // The flag turns the file's transparency data into alpha values.
    if (int rc = spng_decode_image(ctx.get(), image.Bytes(), size, format, SPNG_DECODE_TRNS)) {
        return Fail<Image>(error, Format("PNG data is corrupt: {0}", spng_strerror(rc)));
    }
    FlipRows(image);
    return image;
}

std::optional<Image> ImageCodec::DecodeJpeg(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty()) return Fail<Image>(error, "JPEG data is empty");
    if (bytes.size() > MAX_FILE_BYTES) return Fail<Image>(error, "JPEG is too large a file");
    TurboJpegHandle handle(tjInitDecompress());
    if (!handle) return Fail<Image>(error, "JPEG decoder could not start");
    const auto length = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), length, &width, &height, &subsampling, &colorspace) !=
        0) {
        return Fail<Image>(error, Format("JPEG header is invalid: {0}", TurboJpegError(handle.get())));
    }
    // Negative sizes become 0 and are refused as empty; cast directly to unsigned they would turn
    // into enormous numbers.
    if (!CheckSize(static_cast<uint64_t>(std::max(width, 0)), static_cast<uint64_t>(std::max(height, 0)),
                   "JPEG", error))
        return std::nullopt;

    // Bottom-up rows match Image's layout directly. A warning (cut-off data, a bad marker) stops the
    // decode so a damaged file is refused instead of shown half grey; the scan limit keeps a
    // progressive file with thousands of scans from pinning a core.
    Image image(width, height, ImageFormat::RGBA32);
    const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    // The row pitch is four bytes per pixel with no padding, matching how Image packs its rows.
    // The size check above keeps width * 4 small enough for an int.
    if (tjDecompress2(handle.get(), bytes.data(), length, image.Bytes(), width, width * 4, height, TJPF_RGBA,
                      flags) != 0) {
        return Fail<Image>(error, Format("JPEG data is corrupt: {0}", TurboJpegError(handle.get())));
    }
    return image;
}

std::optional<Image> ImageCodec::DecodeImage(std::span<const uint8_t> bytes, std::string* error) {
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return DecodePng(bytes, error);
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return DecodeJpeg(bytes, error);
    // Empty data fails both signature tests, so it gets its own message here.
    if (bytes.empty()) return Fail<Image>(error, "image data is empty");
    return Fail<Image>(error, "image data is neither PNG nor JPEG");
}

std::optional<std::vector<uint8_t>> ImageCodec::EncodePng(const Image& image, std::string* error, bool fast) {
    using Bytes = std::vector<uint8_t>;
    if (image.Empty()) return Fail<Bytes>(error, "cannot encode an empty image as PNG");
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return Fail<Bytes>(error, "PNG encoder could not start");
    // Makes the encoder collect its output in memory, to be fetched with spng_get_png_buffer once
    // the last row is in.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);

    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(image.Width());
    ihdr.height = static_cast<uint32_t>(image.Height());
    ihdr.bit_depth = 8;
    // An R8 image is written as 8-bit grey without transparency, which DecodePng reads back as R8.
    ihdr.color_type =
        image.Format() == ImageFormat::R8 ? SPNG_COLOR_TYPE_GRAYSCALE : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    // Level 1 with the "up" filter alone is several times faster than the defaults (choosing among
    // filters per row costs most), and generated art and screenshots, smooth down their columns,
    // still compress well (bench_render BM_PngEncode2048).
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, fast ? 1 : 6);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, fast ? SPNG_FILTER_CHOICE_UP : SPNG_FILTER_CHOICE_ALL);

    // Progressive mode starts the image without pixels and takes them row by row below, so no
    // flipped copy is needed. Finalize ends the file after the last row.
    if (int rc = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                                   SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE)) {
        return Fail<Bytes>(error, Format("PNG encoding failed: {0}", spng_strerror(rc)));
    }
    const size_t rowBytes = static_cast<size_t>(image.Width()) * image.BytesPerPixel();
    // Walks from the highest row down, because PNG expects the top row first.
    for (int y = image.Height() - 1; y >= 0; --y) {
        int rc = spng_encode_row(ctx.get(), image.Bytes() + y * rowBytes, rowBytes);
        // The library reports the end of the image on the last row, which is success there. At an
        // earlier row the same code counts as a failure.
        if (rc != 0 && !(rc == SPNG_EOI && y == 0)) {
            return Fail<Bytes>(error, Format("PNG encoding failed: {0}", spng_strerror(rc)));
        }
    }
    size_t length = 0;
    int rc = 0;
    // The finished buffer now belongs to this function and comes from malloc, so it is released
    // with std::free after the copy below.
    std::unique_ptr<void, void (*)(void*)> buffer(spng_get_png_buffer(ctx.get(), &length, &rc), std::free);
    if (!buffer) return Fail<Bytes>(error, Format("PNG encoding failed: {0}", spng_strerror(rc)));
    const auto* begin = static_cast<const uint8_t*>(buffer.get());
    return Bytes(begin, begin + length);
}

std::optional<Image> ImageCodec::ReadImageFile(const std::string& path, std::string* error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return Fail<Image>(error, Format("cannot open image file {0}: {1}", path, std::strerror(errno)));
    std::vector<uint8_t> bytes;
    uint8_t chunk[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // Tested before appending, so the vector does not grow past the limit. Reading in chunks
        // needs no file size in advance.
        if (bytes.size() + got > MAX_FILE_BYTES)
            return Fail<Image>(error, Format("image file {0} is too large", path));
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    if (std::ferror(file.get())) return Fail<Image>(error, Format("cannot read image file {0}", path));
    std::string reason;
    // The decoder's message goes into a local string first, so the path can be put in front of it.
    auto image = DecodeImage(bytes, &reason);
    if (!image) return Fail<Image>(error, Format("{0}: {1}", path, reason));
    return image;
}

bool ImageCodec::WritePngFile(const std::string& path, const Image& image, std::string* error) {
    auto bytes = EncodePng(image, error);
    if (!bytes) return false;
    static std::atomic<int> counter{0};
    // The process id and counter keep simultaneous writers from sharing a temporary file. It sits
    // beside the target, so the rename stays within one file system.
    const std::string temporary = Format("{0}.tmp-{1}-{2}", path, static_cast<long>(getpid()), counter++);
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        if (error) *error = Format("cannot write {0}: {1}", path, std::strerror(errno));
        return false;
    }
    // In the lines below each call stands before && ok, so it runs even after an earlier failure;
    // otherwise the file could be left open.
    bool ok = std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
    ok = std::fflush(file) == 0 && ok;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    // The rename replaces an existing file in one step, so readers find either the old image or
    // the whole new one. On failure the temporary is removed and the old file stays.
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (error) *error = Format("cannot write {0}: {1}", path, std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
