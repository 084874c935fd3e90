#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A TrueType font for texts: its regular face and, for the default family, its bold face, each
// with a glyph atlas and the texture texts draw from (white, glyph coverage in alpha). Textures
// follow their atlas at RefreshTextures, which the canvas drawing calls before it draws.
class Font : public Object {
public:
    // Loads a font file (absolute, or relative to the data folder). Null with `error` set when the
    // file is missing or not a font.
    static std::shared_ptr<Font> LoadFile(const std::string& path, std::string& error);
    // DejaVu Sans, loaded on first use and alive for the run.
    static Font& Default();

    FontAtlas& face(bool bold);
    // Whether the bold face is a real one (else bold is drawn as a doubled regular glyph).
    bool hasBoldFace() const { return bold_ != nullptr; }
    Texture2D& texture(bool bold);

    // Whether an atlas changed since its texture was last refreshed.
    bool NeedsRefresh() const;
    void RefreshTextures();
    // Every live font's.
    static bool AnyNeedsRefresh();
    static void RefreshAll();

    Font(std::unique_ptr<FontAtlas> regular, std::unique_ptr<FontAtlas> bold);
    ~Font() override;

private:
    struct Face {
        std::unique_ptr<FontAtlas> atlas;
        Texture2D texture;
        uint64_t version = ~uint64_t(0);
    };
    static void Refresh(Face& face);
    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
};

}  // namespace engine
