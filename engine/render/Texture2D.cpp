/*
 * Keeps a texture's pixels in CPU memory and offers reads, writes, decoding, encoding and copies
 * from rendered images. Single-texel and block writes touch only the pixels; Apply then rebuilds
 * the mip levels and raises the update count that caches watch. The GetPixel and SetPixel families
 * ask CheckReadable first, while LoadImage, Reinitialize, ReadPixels and EncodeToPNG work on
 * unreadable textures too. At startup LoadFile is registered as the asset loader for textures, and
 * it combines the decoded image with the settings file beside it.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/platform/Files.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
ImageFormat ToImageFormat(TextureFormat format) {
    return format == TextureFormat::R8 ? ImageFormat::R8 : ImageFormat::RGBA32;
}

// With size 4, repeat turns -1 into 3 and 5 into 1, while clamp turns them into 0 and 3. The
// remainder of a negative value is negative in C++, hence the added size. An empty side returns 0
// early because both the remainder and the clamp need a positive size.
int Wrap(int value, int size, WrapMode mode) {
    if (size <= 0) return 0;
    if (mode == WrapMode::Repeat) {
        const int m = value % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(value, 0, size - 1);
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : pixels_(width, height, ToImageFormat(format)), mipChain_(mipChain) {
    // Builds the levels at once, so the chain exists before the first Apply.
    if (mipChain_) pixels_.GenerateMips();
}

Texture2D::Texture2D(Image pixels, bool mipChain) : pixels_(std::move(pixels)), mipChain_(mipChain) {
    if (mipChain_) pixels_.GenerateMips();
}

// Derived from the pixels instead of being stored, so it stays right when LoadImage brings in an
// image of another format.
TextureFormat Texture2D::format() const {
    return pixels_.Format() == ImageFormat::R8 ? TextureFormat::R8 : TextureFormat::RGBA32;
}

// Each refused call logs an error with the operation and the texture's name; callers then return
// an empty or clear result, or leave the pixels alone.
bool Texture2D::CheckReadable(const char* operation) const {
    if (readable_) return true;
    Log::Error(std::string("Texture2D.") + operation + ": texture '" + name +
               "' is not readable (its settings say \"readable\": false)");
    return false;
}

// The Set methods do not come here, so caches keep their old contents until Apply is called.
void Texture2D::Changed() {
    ++updateCount_;
}

Color Texture2D::GetPixel(int x, int y, int mipLevel) const {
    if (!CheckReadable("GetPixel") || pixels_.Empty()) return Color::clear;
    const Image& level = pixels_.Mip(std::max(0, mipLevel));
    // Coordinates are in texels of the chosen level and wrap by its size: in a level 4 wide, x = 5
    // reads column 3 when clamping and column 1 when repeating.
    return level.GetPixel(Wrap(x, level.Width(), wrapMode), Wrap(y, level.Height(), wrapMode));
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear")) return Color::clear;
    // Filters bilinearly whatever filterMode says; only wrapMode is taken from the texture.
    return Sampler::Sample(pixels_, {u, v}, {FilterMode::Bilinear, wrapMode});
}

std::vector<Color> Texture2D::GetPixels(int mipLevel) const {
    if (!CheckReadable("GetPixels")) return {};
    const Image& level = pixels_.Mip(std::max(0, mipLevel));
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(level.Width()) * level.Height());
    // The loops stay within the level's own size, which the unchecked read depends on.
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0; x < level.Width(); ++x) out.push_back(level.GetPixelUnchecked(x, y));
    return out;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    if (!CheckReadable("GetPixels")) return {};
    // Clipping can make the result smaller than the block asked for: on a texture 4 wide, x = 2
    // with blockWidth 4 returns columns 2 and 3 only. Callers that index by blockWidth must keep
    // the block inside. A block wholly outside gives an empty vector.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width(), x + blockWidth), y1 = std::min(height(), y + blockHeight);
    std::vector<Color> out;
    for (int row = y0; row < y1; ++row)
        for (int column = x0; column < x1; ++column) out.push_back(pixels_.GetPixelUnchecked(column, row));
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    if (pixels_.Format() == ImageFormat::RGBA32)
        return {pixels_.Pixels32().begin(), pixels_.Pixels32().end()};
    std::vector<Color32> out;
    out.reserve(pixels_.Pixels8().size());
    // A single-channel value is spread over all four channels, alpha included.
    for (uint8_t v : pixels_.Pixels8()) out.push_back({v, v, v, v});
    return out;
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (!CheckReadable("SetPixel")) return;
    pixels_.SetPixel(x, y, Color32(color));
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    if (!CheckReadable("SetPixels")) return;
    // Widened before multiplying so that the count is not computed in int. The block overload is
    // looser and accepts surplus colours.
    if (colors.size() != static_cast<size_t>(width()) * height()) {
        Log::Error("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for a " +
                   std::to_string(width()) + "x" + std::to_string(height()) + " texture");
        return;
    }
    SetPixels(0, 0, width(), height(), colors);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
    if (!CheckReadable("SetPixels")) return;
    if (blockWidth <= 0 || blockHeight <= 0) return;
    if (colors.size() < static_cast<size_t>(blockWidth) * blockHeight) {
        Log::Error("Texture2D.SetPixels: too few colours for the block");
        return;
    }
    // The source index advances by the full blockWidth even where texels fall outside the texture,
    // so clipped texels do not shift the others. In a block 2 wide, row 1 column 0 takes colour 2.
    for (int row = 0; row < blockHeight; ++row)
        for (int column = 0; column < blockWidth; ++column)
            pixels_.SetPixel(x + column, y + row,
                             Color32(colors[static_cast<size_t>(row) * blockWidth + column]));
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    if (!CheckReadable("SetPixels32")) return;
    if (colors.size() != static_cast<size_t>(width()) * height()) {
        Log::Error("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours for a " +
                   std::to_string(width()) + "x" + std::to_string(height()) + " texture");
        return;
    }
    // Matching formats are copied in one go; R8 goes through SetPixel texel by texel for the
    // conversion.
    if (pixels_.Format() == ImageFormat::RGBA32) {
        std::copy(colors.begin(), colors.end(), pixels_.Pixels32().begin());
        return;
    }
    SetPixels32(0, 0, width(), height(), colors);
}

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors) {
    if (!CheckReadable("SetPixels32")) return;
    if (blockWidth <= 0 || blockHeight <= 0) return;
    if (colors.size() < static_cast<size_t>(blockWidth) * blockHeight) {
        Log::Error("Texture2D.SetPixels32: too few colours for the block");
        return;
    }
    for (int row = 0; row < blockHeight; ++row)
        for (int column = 0; column < blockWidth; ++column)
            pixels_.SetPixel(x + column, y + row, colors[static_cast<size_t>(row) * blockWidth + column]);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    // With updateMipmaps false the smaller levels keep their old contents, yet the update count
    // still rises.
    if (mipChain_ && updateMipmaps) pixels_.GenerateMips();
    // No method here makes an existing texture readable again, so any reads or writes must come
    // before this.
    if (makeNoLongerReadable) readable_ = false;
    Changed();
}

bool Texture2D::Reinitialize(int width, int height) {
    return Reinitialize(width, height, format(), mipChain_);
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
    // Every check comes before the first assignment, so a refused size leaves pixels, format and
    // mip setting untouched. The area is computed in 64 bits to keep the product from overflowing
    // int.
    if (width <= 0 || height <= 0 || width > Image::MAX_SIDE || height > Image::MAX_SIDE ||
        int64_t(width) * height > Image::MAX_PIXELS) {
        Log::Error("Texture2D.Reinitialize: bad size " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    pixels_ = Image(width, height, ToImageFormat(format));
    mipChain_ = mipChain;
    if (mipChain_) pixels_.GenerateMips();
    Changed();
    return true;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool markNonReadable) {
    std::string error;
    // Decodes into a separate image, so the current pixels survive a failure. On success the size
    // and format are those of the file, while the texture's mip setting stays.
    auto decoded = ImageCodec::DecodeImage(bytes, &error);
    if (!decoded) {
        Log::Error("Texture2D.LoadImage: " + error);
        return false;
    }
    pixels_ = std::move(*decoded);
    if (mipChain_) pixels_.GenerateMips();
    if (markNonReadable) readable_ = false;
    Changed();
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::string error;
    auto bytes = ImageCodec::EncodePng(pixels_, &error);
    if (!bytes) {
        Log::Error("Texture2D.EncodeToPNG: " + error);
        return {};
    }
    // Dereferencing names an existing object, so without the move the encoded bytes would be
    // copied.
    return std::move(*bytes);
}

void Texture2D::ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps) {
    RenderTexture* active = RenderTexture::active.get();
    if (!active && !RenderPass::drawScreen) {
        // A headless run leaves the screen undrawn; a read of it draws the frame first.
        RenderPass::drawScreen = true;
        // Runs a whole frame inside this call; the flag is raised only around it, so later frames
        // go undrawn again.
        RenderPass::RenderFrame();
        RenderPass::drawScreen = false;
    }
    // Chosen after the possible frame above, so a screen read sees the newly drawn image.
    const Image& from = active ? active->image() : Graphics::frame();
    // Fractions are cut toward zero: a source x of 10.7 starts at column 10.
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    const int sw = static_cast<int>(source.width), sh = static_cast<int>(source.height);
    // An overhanging rectangle is reported but not refused; the copy below still runs.
    if (sx < 0 || sy < 0 || sx + sw > from.Width() || sy + sh > from.Height()) {
        Log::Error("Texture2D.ReadPixels: the rectangle reaches outside the " +
                   std::string(active ? "render texture" : "frame") + "; the part inside is read");
    }
    pixels_.CopyRegion(from, sx, sy, sw, sh, destX, destY);
    if (mipChain_ && recalculateMipMaps) pixels_.GenerateMips();
    Changed();
}

Texture2D& Texture2D::whiteTexture() {
    static Texture2D* white = [] {
        // The static owner is created on the first call and keeps the texture alive afterwards.
        // Every caller shares this one instance, so writing to it changes it for all of them.
        static std::unique_ptr<Texture2D> owner =
            std::make_unique<Texture2D>(Image(4, 4, ImageFormat::RGBA32, {255, 255, 255, 255}));
        owner->name = "white";
        return owner.get();
    }();
    return *white;
}

// Failures are returned through `error` and not logged here; messages use the path as the caller
// gave it, not the resolved one.
std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path, std::string& error) {
    const std::string full = data::AssetLoaders::FullPath(path);
    auto bytes = Files::ReadAllBytes(full);
    if (!bytes) {
        error = "image file not found: " + path;
        return nullptr;
    }
    std::string why;
    auto decoded = ImageCodec::DecodeImage(*bytes, &why);
    if (!decoded) {
        error = path + ": " + why;
        return nullptr;
    }
    TextureImportSettings settings = TextureImportSettings::ReadBeside(full);
    // The mip setting goes to the constructor because the levels are built there; the other
    // settings can be assigned afterwards.
    auto texture = std::make_shared<Texture2D>(std::move(*decoded), settings.mipmaps);
    // The name drops folder and extension: "ui/button.png" becomes "button".
    texture->name = std::filesystem::path(path).stem().string();
    texture->settings_ = settings;
    texture->filterMode = settings.filter;
    texture->wrapMode = settings.wrap;
    texture->readable_ = settings.readable;
    return texture;
}

namespace {
// Exists for its initialiser, which registers the loader during static initialisation, so no other
// code has to call it.
const bool registered = [] {
    auto loader = [](const std::string& path, const std::string&,
                     std::string& error) -> std::shared_ptr<Object> {
        return Texture2D::LoadFile(path, error);
    };
    data::AssetLoaders::Register(typeid(Texture2D), loader);
    // Also registered for the base type, so a request for a plain Texture loads an image file as a
    // Texture2D.
    data::AssetLoaders::Register(typeid(Texture), loader);
    for (const char* extension : {".png", ".jpg", ".jpeg"})
        data::AssetLoaders::RegisterExtension(extension, loader);
    return true;
}();
}  // namespace

ENGINE_REFLECT(Texture, "engine.Texture") {}
ENGINE_REFLECT(Texture2D, "engine.Texture2D") {
    type.Base<Texture>();
}

}  // namespace engine
