/*
 * Gives scene events a common set of calls for painting and for carrying a sprite from one
 * renderer to another. Events first choose the paint surface and brush setter, unless the data has
 * already filled them in, and the painting calls then act on whichever is current. Those calls
 * pass the references on unchecked, because the shared helpers log and return when one is null.
 */
#include "app/bakery/CakePaintStep.h"

#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushSetter.h"
#include "app/bakery/CakeStepHelpers.h"
#include "engine/reflect/TypeRegistry.h"
#include "libs/paint/PaintManager.h"

namespace Bakery {

namespace helpers = CakeStepHelpers;

// Replaces the earlier pick, even with null when the renderer shows no sprite.
void CakePaintStep::GetSelectedSprite(engine::SpriteRenderer& renderer) {
    currentSelectedSprite = renderer.sprite;
}

void CakePaintStep::SetSelectedSprite(engine::SpriteRenderer& renderer) {
    // The pick is not used up, so it can be put on several renderers in turn; with no live pick
    // the renderer keeps its picture.
    if (engine::Sprite* sprite = currentSelectedSprite.get()) renderer.SetSprite(sprite);
}

// Only changes the target of later calls; the surface set before keeps its painting and its touch
// setting.
void CakePaintStep::SetCurrentPaintManager(libs::paint::PaintManager* paintManager) {
    currentPaintManager = paintManager;
}

void CakePaintStep::SetCurrentBrushSetter(YolBase::Core::GameTemplates::Coloring::BrushSetter* brushSetter) {
    currentBrushSetter = brushSetter;
}

void CakePaintStep::SetBrushTexture(engine::Object* source) {
    helpers::SetBrushTexture(currentBrushSetter.get(), source);
}

void CakePaintStep::ClearPaintedTexture() {
    helpers::ClearPaintedTexture(currentPaintManager.get());
}

void CakePaintStep::EnablePainting() {
    helpers::SetPainting(currentPaintManager.get(), true);
}

void CakePaintStep::DisablePainting() {
    helpers::SetPainting(currentPaintManager.get(), false);
}

ENGINE_REFLECT(CakePaintStep, "Bakery.CakePaintStep") {
    using T = CakePaintStep;
    type.Base<engine::Behaviour>();
    type.Field("currentPaintManager", &T::currentPaintManager);
    type.Field("currentBrushSetter", &T::currentBrushSetter);
    type.Method("GetSelectedSprite", &T::GetSelectedSprite);
    type.Method("SetSelectedSprite", &T::SetSelectedSprite);
    type.Method("SetCurrentPaintManager", &T::SetCurrentPaintManager);
    type.Method("SetCurrentBrushSetter", &T::SetCurrentBrushSetter);
    type.Method("SetBrushTexture", &T::SetBrushTexture);
    type.Method("ClearPaintedTexture", &T::ClearPaintedTexture);
    type.Method("EnablePainting", &T::EnablePainting);
    type.Method("DisablePainting", &T::DisablePainting);
}

}  // namespace Bakery
