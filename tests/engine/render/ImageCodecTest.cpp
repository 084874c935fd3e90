/*
 * Checks PNG and JPEG encoding and decoding against data that is built or damaged byte by byte.
 * Images keep row 0 at the bottom while the files store the top row first, so several tests
 * compare against rows read or written directly through libspng and TurboJPEG. Other tests feed in
 * cut, altered, oversized or unrecognised bytes and expect either an image or a filled error
 * string. Small helpers supply what such data needs, such as a matching header checksum after a
 * size is patched.
 */
#include "engine/render/ImageCodec.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <turbojpeg.h>

namespace engine {
namespace {

// Decodes with libspng directly to see the rows as the file stores them (top row first).
std::vector<uint8_t> RawFileRows(const std::vector<uint8_t>& png, uint32_t& width, uint32_t& height) {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_ihdr ihdr{};
    spng_get_ihdr(ctx, &ihdr);
    width = ihdr.width;
    height = ihdr.height;
    size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::vector<uint8_t> out(size);
    spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, 0);
    spng_ctx_free(ctx);
    return out;
}

// Bitwise CRC-32 with the reflected polynomial, as PNG chunks use. The term 0u - (crc & 1u) is a
// mask made without a branch: a low bit of 1 gives 0xFFFFFFFF and keeps the polynomial, a low bit
// of 0 gives 0 and leaves a plain shift.
uint32_t Crc(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Encodes top-down RGB or RGBA rows as a baseline JPEG.
std::vector<uint8_t> EncodeJpeg(const uint8_t* pixels, int width, int height, int channels, int quality) {
    tjhandle handle = tjInitCompress();
    // Starting from null makes the library allocate the output, so it is released with tjFree, and
    // only after the bytes are copied out. If compression fails the result stays empty, which
    // callers can test.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int format = channels == 4 ? TJPF_RGBA : TJPF_RGB;
    std::vector<uint8_t> out;
    if (tjCompress2(handle, pixels, width, width * channels, height, format, &buffer, &size, TJSAMP_420,
                    quality, 0) == 0)
        out.assign(buffer, buffer + size);
    tjFree(buffer);
    tjDestroy(handle);
    return out;
}

// Stores the most significant byte first, as PNG fields need: 100000 is 0x000186A0 and becomes 00
// 01 86 A0. The four bytes from `at` must already exist, since nothing is appended.
void PutBe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = value >> 24;
    bytes[at + 1] = value >> 16;
    bytes[at + 2] = value >> 8;
    bytes[at + 3] = value;
}

TEST(ImageCodec, PngRoundTripKeepsOrientationAndAlpha) {
    Image image(3, 2);
    image.SetPixel(0, 0, {255, 0, 0, 255});  // bottom-left
    image.SetPixel(2, 1, {0, 0, 255, 100});  // top-right, translucent
    std::string error;
    auto png = ImageCodec::EncodePng(image, &error);
    ASSERT_TRUE(png) << error;

    uint32_t w = 0, h = 0;
    std::vector<uint8_t> rows = RawFileRows(*png, w, h);
    ASSERT_EQ(w, 3u);
    ASSERT_EQ(h, 2u);
    // In the file the bottom-left pixel is the first pixel of the last row.
    EXPECT_EQ(rows[(1 * 3 + 0) * 4 + 0], 255);
    EXPECT_EQ(rows[(1 * 3 + 0) * 4 + 3], 255);
    // File row 0 is the top, so image pixel (2, 1) starts at byte (0 * 3 + 2) * 4 = 8, with blue
    // at 10 and alpha at 11.
    EXPECT_EQ(rows[(0 * 3 + 2) * 4 + 2], 255);
    EXPECT_EQ(rows[(0 * 3 + 2) * 4 + 3], 100);

    auto decoded = ImageCodec::DecodePng(*png, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->Format(), ImageFormat::RGBA32);
    EXPECT_EQ(decoded->GetPixel(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(decoded->GetPixel(2, 1), Color32(0, 0, 255, 100));
    EXPECT_EQ(decoded->GetPixel(1, 1), Color32(0, 0, 0, 0));
}

TEST(ImageCodec, GreyPngsRoundTripAsOneChannel) {
    Image mask(2, 2, ImageFormat::R8);
    mask.SetPixel(0, 1, {77, 0, 0, 0});
    auto png = ImageCodec::EncodePng(mask, nullptr, false);
    ASSERT_TRUE(png);
    auto decoded = ImageCodec::DecodeImage(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Format(), ImageFormat::R8);
    EXPECT_EQ(decoded->Pixels8()[0 + 1 * 2], 77);
    EXPECT_EQ(decoded->Pixels8()[0], 0);
}

TEST(ImageCodec, CorruptPngsAreRefusedWithAReason) {
    Image image(16, 16, ImageFormat::RGBA32, {10, 200, 30, 255});
    auto png = ImageCodec::EncodePng(image);
    ASSERT_TRUE(png);

    std::vector<uint8_t> flipped = *png;
    // XOR with a non-zero value changes the byte whatever it was, so the damage is certain.
    flipped[flipped.size() / 2] ^= 0x5A;  // inside the image data: its checksum no longer matches
    std::vector<uint8_t> truncated(png->begin(), png->begin() + png->size() / 2);
    std::vector<uint8_t> signatureOnly(png->begin(), png->begin() + 8);

    for (const auto* bytes : {&flipped, &truncated, &signatureOnly}) {
        // Declared inside the loop so that a message left by one input cannot satisfy the check
        // for the next.
        std::string error;
        EXPECT_FALSE(ImageCodec::DecodePng(*bytes, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ImageCodec, OversizedHeadersAreRefusedBeforeDecoding) {
    auto png = ImageCodec::EncodePng(Image(1, 1));
    ASSERT_TRUE(png);
    std::vector<uint8_t> bomb = *png;
    // The signature takes bytes 0 to 7 and the chunk length 8 to 11. The type starts at 12, the
    // width at 16 and the height at 20, and the checksum sits at 29. It covers type and data, 4 +
    // 13 = 17 bytes from offset 12.
    PutBe32(bomb, 16, 100000);
    PutBe32(bomb, 20, 100000);
    PutBe32(bomb, 29, Crc(bomb.data() + 12, 17));  // a valid header checksum: only the size is wrong

    std::string error;
    EXPECT_FALSE(ImageCodec::DecodePng(bomb, &error));
    EXPECT_NE(error.find("100000x100000"), std::string::npos) << error;
    EXPECT_NE(error.find("exceeds"), std::string::npos) << error;

    // Within the side limit but over the pixel budget is also refused.
    PutBe32(bomb, 16, 8192);
    PutBe32(bomb, 20, 8193);
    // 8192 * 8193 is 67,117,056 pixels, one row more than a square of 8192. The checksum is
    // computed again because it covers both patched fields; with a stale one the file could be
    // refused for the wrong reason.
    PutBe32(bomb, 29, Crc(bomb.data() + 12, 17));
    EXPECT_FALSE(ImageCodec::DecodeImage(bomb, &error));
}

TEST(ImageCodec, JpegDecodesBottomRowFirst) {
    // 16x16: the file's top half red, bottom half blue.
    std::vector<uint8_t> rgb(16 * 16 * 3, 0);
    for (int row = 0; row < 16; ++row) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &rgb[(row * 16 + x) * 3];
            if (row < 8)
                p[0] = 255;
            else
                p[2] = 255;
        }
    }
    std::vector<uint8_t> jpeg = EncodeJpeg(rgb.data(), 16, 16, 3, 95);
    ASSERT_FALSE(jpeg.empty());

    std::string error;
    auto image = ImageCodec::DecodeImage(jpeg, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Width(), 16);
    // Image row y is file row 15 - y, so y 2 reads file row 13 in the blue half and y 13 reads
    // file row 2 in the red half. The limits are loose because JPEG is lossy and the chroma is
    // stored at half resolution.
    const Color32 bottom = image->GetPixel(4, 2);
    const Color32 top = image->GetPixel(4, 13);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 60);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 60);
    EXPECT_EQ(top.a, 255);

    std::vector<uint8_t> broken(jpeg.begin(), jpeg.begin() + 40);
    EXPECT_FALSE(ImageCodec::DecodeJpeg(broken, &error));
    EXPECT_FALSE(error.empty());

    // A Huffman table claiming 16 x 255 symbols would overrun the decoder's 256-entry arrays.
    std::vector<uint8_t> hostile = jpeg;
    const uint8_t marker[] = {0xFF, 0xC4};
    const auto dht = std::search(hostile.begin(), hostile.end(), std::begin(marker), std::end(marker));
    ASSERT_NE(dht, hostile.end());
    // After two marker bytes come two length bytes and one byte for table class and id, so the 16
    // symbol counts start at offset 5.
    std::fill(dht + 5, dht + 5 + 16, 0xFF);
    EXPECT_FALSE(ImageCodec::DecodeImage(hostile, &error));
    EXPECT_NE(error.find("JPEG"), std::string::npos) << error;
}

TEST(ImageCodec, MutatedFilesNeverCrashTheDecoders) {
    // Run under the sanitizers, this is a small fuzz pass: every mutation decodes or fails cleanly.
    Image image(24, 17);
    for (int i = 0; i < 24 * 17; ++i)
        image.SetPixel(i % 24, i / 24, {uint8_t(i * 7), uint8_t(i * 13), 90, 255});
    const std::vector<uint8_t> png = *ImageCodec::EncodePng(image);
    const std::vector<uint8_t> jpeg = EncodeJpeg(image.Bytes(), 24, 17, 4, 80);
    // The fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    std::mt19937 random(3);
    for (const std::vector<uint8_t>* original : {&png, static_cast<const std::vector<uint8_t>*>(&jpeg)}) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = *original;
            // One to four byte writes per round. Every fifth round is also cut to a random length
            // from 0 to one less than the original, so empty input can occur.
            const int edits = 1 + round % 4;
            for (int e = 0; e < edits; ++e) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            if (round % 5 == 0) bytes.resize(random() % bytes.size());
            std::string error;
            auto decoded = ImageCodec::DecodeImage(bytes, &error);
            if (decoded) {
                EXPECT_GT(decoded->Width(), 0);
            } else {
                EXPECT_FALSE(error.empty());
            }
        }
    }
}

TEST(ImageCodec, HostileJpegsAreRefusedWithAReasonOrStayWithinTheCaps) {
    const std::string dir = std::string(BAKERY_SOURCE_DIR) + "/tests/data/hostile/";
    // A file that cannot be opened yields an empty vector, which the assertion in the loop tells
    // apart from a sample the decoder refused.
    auto read = [&](const char* name) {
        std::ifstream in(dir + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    // A Huffman table cut off at the end of the file, and one whose failure has no reason text.
    for (const char* name :
         {"05-jpeg-huffman-precheck-bypass-75B.jpg", "06-jpeg-null-failure-reason-287B.jpg"}) {
        std::string error;
        const std::vector<uint8_t> bytes = read(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_FALSE(ImageCodec::DecodeImage(bytes, &error)) << name;
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind("JPEG ", 0), 0u) << name << ": " << error;
    }
    // 435 bytes claiming 8192 x 8192: within the caps, so the result may be made, but bounded.
    std::string error;
    auto large = ImageCodec::DecodeImage(read("11-jpeg-8192x8192-435B.jpg"), &error);
    if (large) {
        EXPECT_LE(large->Width(), Image::MAX_SIDE);
        // Widened to 64 bits before the multiplication so that the product cannot overflow an int.
        EXPECT_LE(int64_t(large->Width()) * large->Height(), Image::MAX_PIXELS);
    } else {
        EXPECT_EQ(error.rfind("JPEG ", 0), 0u) << error;
    }
}

TEST(ImageCodec, UnknownOrEmptyDataIsRefused) {
    std::string error;
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(ImageCodec::DecodeImage(text, &error));
    EXPECT_NE(error.find("neither PNG nor JPEG"), std::string::npos);
    EXPECT_FALSE(ImageCodec::DecodeImage({}, &error));
    EXPECT_FALSE(ImageCodec::EncodePng(Image(), &error));
}

TEST(ImageCodec, PngFilesAreWrittenWholeOrNotAtAll) {
    // The process id keeps overlapping test runs from sharing a directory, which would upset the
    // count of files below.
    const auto dir = std::filesystem::temp_directory_path() / ("raster_codec_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "out.png").string();
    Image image(5, 4, ImageFormat::RGBA32, {1, 2, 3, 4});
    std::string error;
    ASSERT_TRUE(ImageCodec::WritePngFile(path, image, &error)) << error;
    auto back = ImageCodec::ReadImageFile(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->GetPixel(4, 3), Color32(1, 2, 3, 4));

    const std::string missing = (dir / "no_such_dir" / "out.png").string();
    EXPECT_FALSE(ImageCodec::WritePngFile(missing, image, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ImageCodec::ReadImageFile(missing, &error));
    // Only the finished file is left behind: no temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
