#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Color32.h"
#include "engine/render/Texture2D.h"

namespace YolBase::Core::GameTemplates::Coloring {

// An RGBA copy of a texture keeping only the pixels within a tolerance of a colour: pixel p stays
// when c.k - t < p.k < c.k + t for all four channels (strict both sides); every other pixel is
// transparent black. The copy is a run-time texture owned by this filter until Dispose.
class FilterTexture {
public:
    FilterTexture(const engine::Texture2D& texture, engine::Color32 color, int tolerance);
    ~FilterTexture();
    FilterTexture(const FilterTexture&) = delete;
    FilterTexture& operator=(const FilterTexture&) = delete;

    // Null once disposed.
    engine::Texture2D* GetTexture() const { return textureCopy_.get(); }
    // Destroys the copy (harmless twice).
    void Dispose();

    // The filter's rule for one pixel.
    static bool Keeps(engine::Color32 pixel, engine::Color32 color, int tolerance);

private:
    engine::Ref<engine::Texture2D> textureCopy_;
};

}  // namespace YolBase::Core::GameTemplates::Coloring
