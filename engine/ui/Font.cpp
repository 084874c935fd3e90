/*
 * Turns font files into glyph atlases and keeps one white-with-alpha texture per face in step with
 * its atlas. The link between the two is a version number: a face stores the atlas version its
 * texture was built from, and a difference means the texture must be rebuilt. Constructor and
 * destructor keep a shared list of live fonts, which the static refresh calls walk. A static
 * initializer at the end registers the loader for font assets.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Holds non-owning pointers. Being a function-local static, the list exists on first use whatever
// the order of static initialization. The constructor of Default's font calls this, so the list is
// finished before that font and outlives it at exit, when the destructor still erases from it.
std::vector<Font*>& LiveFonts() {
    static std::vector<Font*> fonts;
    return fonts;
}

}  // namespace

// `regular` must not be null, while `bold` may be. No texture is filled here: each face starts
// with the all-ones version, which marks it as never built.
Font::Font(std::unique_ptr<FontAtlas> regular, std::unique_ptr<FontAtlas> bold)
    : regular_(std::make_unique<Face>()) {
    regular_->atlas = std::move(regular);
    regular_->texture.name = "font atlas";
    if (bold) {
        bold_ = std::make_unique<Face>();
        bold_->atlas = std::move(bold);
        bold_->texture.name = "font atlas (bold)";
    }
    name = regular_->atlas->FamilyName();
    LiveFonts().push_back(this);
}

Font::~Font() {
    auto& fonts = LiveFonts();
    fonts.erase(std::remove(fonts.begin(), fonts.end(), this), fonts.end());
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, std::string& error) {
    std::string full = path;
    if (!std::filesystem::path(path).is_absolute()) full = data::AssetLoaders::FullPath(path);
    std::string why;
    std::unique_ptr<FontAtlas> atlas = FontAtlas::Load(full, &why);
    if (!atlas) {
        error = "font " + path + " could not be loaded: " + why;
        return nullptr;
    }
    std::unique_ptr<FontAtlas> bold;
    // Only the default font gets a bold file. If that file fails to load, the font still works
    // without a bold face, since no error is taken from this call.
    if (full == FontAtlas::DEFAULT_FONT_PATH) bold = FontAtlas::Load(FontAtlas::DEFAULT_BOLD_FONT_PATH);
    return std::make_shared<Font>(std::move(atlas), std::move(bold));
}

Font& Font::Default() {
    static std::shared_ptr<Font> font = [] {
        std::string error;
        std::shared_ptr<Font> f = LoadFile(FontAtlas::DEFAULT_FONT_PATH, error);
        if (!f) {
            // Throwing leaves the static uninitialized, so a later call runs the loading again.
            Log::Error(error);
            // No font on this machine: an empty face list would crash every text; fail loudly once.
            throw std::runtime_error(error);
        }
        return f;
    }();
    return *font;
}

FontAtlas& Font::face(bool bold) {
    return bold && bold_ ? *bold_->atlas : *regular_->atlas;
}

Texture2D& Font::texture(bool bold) {
    Face& f = bold && bold_ ? *bold_ : *regular_;
    // Builds only a texture that was never filled. Later atlas changes wait for RefreshTextures,
    // so the returned texture can be behind its atlas until then.
    if (f.version == ~uint64_t(0)) Refresh(f);
    return f.texture;
}

bool Font::NeedsRefresh() const {
    return regular_->version != regular_->atlas->Version() || (bold_ && bold_->version != bold_->atlas->Version());
}

void Font::RefreshTextures() {
    if (regular_->version != regular_->atlas->Version()) Refresh(*regular_);
    if (bold_ && bold_->version != bold_->atlas->Version()) Refresh(*bold_);
}

void Font::Refresh(Face& face) {
    const Image& coverage = face.atlas->AtlasImage();
    // At least 1x1, so an empty atlas still gives a texture, with one transparent pixel. Colour is
    // white even where alpha is 0, so bilinear filtering between texels changes only the alpha.
    Image pixels(std::max(1, coverage.Width()), std::max(1, coverage.Height()), ImageFormat::RGBA32, {255, 255, 255, 0});
    if (!coverage.Empty()) {
        for (int y = 0; y < coverage.Height(); ++y)
            for (int x = 0; x < coverage.Width(); ++x)
                pixels.SetPixel(x, y, {255, 255, 255, coverage.GetPixelUnchecked(x, y).a});
    }
    face.texture.pixels() = std::move(pixels);
    face.texture.Apply(false);
    face.texture.filterMode = FilterMode::Bilinear;
    // Recording the version ends the rebuild; without it the face would be copied again at each
    // refresh.
    face.version = face.atlas->Version();
}

bool Font::AnyNeedsRefresh() {
    for (Font* f : LiveFonts())
        if (f->NeedsRefresh()) return true;
    return false;
}

void Font::RefreshAll() {
    for (Font* f : LiveFonts()) f->RefreshTextures();
}

namespace {
const bool registered = [] {
    auto loader = [](const std::string& path, const std::string&, std::string& error) -> std::shared_ptr<Object> {
        return Font::LoadFile(path, error);
    };
    // The same loader serves requests by type and by either file extension; its second argument is
    // ignored.
    data::AssetLoaders::Register(typeid(Font), loader);
    data::AssetLoaders::RegisterExtension(".ttf", loader);
    data::AssetLoaders::RegisterExtension(".otf", loader);
    return true;
}();
}  // namespace

}  // namespace engine
