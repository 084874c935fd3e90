#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace libs::paint {
class PaintManager;
}
namespace YolBase::Core::GameTemplates::Coloring {
class BrushSetter;
}

namespace Bakery {

// What every cake step's manager offers scene data: the paint surface and brush it drives, and a
// sprite picked from a palette renderer to put on another. Only a base: data adds the managers.
class CakePaintStep : public engine::Behaviour {
public:
    engine::Ref<libs::paint::PaintManager> currentPaintManager;
    engine::Ref<YolBase::Core::GameTemplates::Coloring::BrushSetter> currentBrushSetter;
    engine::Ref<engine::Sprite> currentSelectedSprite;

    void GetSelectedSprite(engine::SpriteRenderer& renderer);
    // Nothing before a GetSelectedSprite.
    void SetSelectedSprite(engine::SpriteRenderer& renderer);
    void SetCurrentPaintManager(libs::paint::PaintManager* paintManager);
    void SetCurrentBrushSetter(YolBase::Core::GameTemplates::Coloring::BrushSetter* brushSetter);
    // The pattern from a sprite, a sprite renderer's sprite or a texture (a picture file bound in data).
    void SetBrushTexture(engine::Object* source);
    void ClearPaintedTexture();
    void EnablePainting();
    void DisablePainting();

protected:
    CakePaintStep() = default;
};

}  // namespace Bakery
