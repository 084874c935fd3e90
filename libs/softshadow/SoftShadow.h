#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/MaskableGraphic.h"

namespace libs::softshadow {

// A soft drop shadow for the UI graphic on the same object ("libs.softshadow.SoftShadow"): a
// copy of that graphic's shape, moved `distance` canvas units towards `angle`, tinted
// `shadowColor` and blurred over `size` canvas units. The blur is layered copies spread over a
// disc, so it follows any shape the graphic draws, sprites' alpha included.
// The canvas draws an object's graphics in component order. Placed before its source (as scene
// data can), the shadow draws only itself; added after it, it draws the source again over the
// shadow so the shadow still ends up beneath.
class SoftShadow : public engine::MaskableGraphic {
public:
    SoftShadow();

    // The graphic whose shape is copied; unset means the first other graphic on this object.
    engine::Ref<engine::Graphic> source;
    // Blur width, canvas units; 0 is a hard-edged copy.
    float size = 10.0f;
    // Offset length, canvas units.
    float distance = 5.0f;
    // Offset direction, degrees counter-clockwise from +x; -45 is down and to the right.
    float angle = -45.0f;
    // Colour of the shadow; alpha is its strength where fully covered.
    engine::Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

    engine::Graphic* sourceGraphic() const;
    engine::Vector2 offset() const;

    engine::Texture* mainTexture() const override;
    engine::Material* materialForRendering() const override;
    void PopulateBatches(std::vector<engine::UIDrawBatch>& out) const override;

private:
    bool DrawnAfterSource(const engine::Graphic& src) const;
};

}  // namespace libs::softshadow
