/*
 * Builds a filtered copy of a texture, holding only the pixels close to a given colour, and
 * destroys that copy on `Dispose` or destruction.
 */
#include "app/YolBase/GameTemplates/Coloring/Scripts/FilterTexture.h"

#include "engine/core/Object.h"

namespace YolBase::Core::GameTemplates::Coloring {

bool FilterTexture::Keeps(engine::Color32 p, engine::Color32 c, int t) {
    for (int k = 0; k < 4; ++k) {
        const int v = p[k], centre = c[k];
        // Both bounds are strict and alpha counts too: centre 100 with tolerance 10 keeps 91 to
        // 109, and tolerance 0 keeps nothing.
        if (!(centre - t < v && v < centre + t)) return false;
    }
    return true;
}

FilterTexture::FilterTexture(const engine::Texture2D& texture, engine::Color32 color, int tolerance) {
    const engine::Image& source = texture.image();
    engine::Image copy(source.Width(), source.Height());
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            const engine::Color32 p = source.GetPixelUnchecked(x, y);
            if (Keeps(p, color, tolerance)) copy.SetPixel(x, y, p);
        }
    }
    engine::Texture2D& made = engine::NewObject<engine::Texture2D>(std::move(copy));
    made.name = texture.name + " (filtered)";
    made.Apply(false);
    textureCopy_ = &made;
}

FilterTexture::~FilterTexture() {
    Dispose();
}

void FilterTexture::Dispose() {
    if (engine::Texture2D* copy = textureCopy_.get()) engine::Object::Destroy(copy);
    // Clearing the reference makes a repeat call harmless, as when the destructor runs after an
    // explicit `Dispose`.
    textureCopy_ = nullptr;
}

}  // namespace YolBase::Core::GameTemplates::Coloring
