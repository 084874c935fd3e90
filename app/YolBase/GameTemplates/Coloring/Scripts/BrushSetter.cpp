/*
 * Translates a BrushData into settings of the paint library. ApplyBrush decides whether the
 * surface's own brush or the controller's shared one is written, and sets the paint mode and
 * pattern use to match. Start launches a routine that finds the surface and then calls
 * InitializeBrush. The sharing flag sits on the controller, not on the surface, so the latest call
 * decides it for all surfaces.
 */
#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushSetter.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"
#include "libs/paint/PaintController.h"

namespace YolBase::Core::GameTemplates::Coloring {

using libs::paint::PaintController;
using libs::paint::PaintManager;
using libs::paint::PaintMode;
using libs::paint::PaintToolType;

void BrushSetter::ApplyBrush(const Coloring::BrushData& data, PaintManager* surface, bool bucket) {
    if (!surface || surface->currentToolType() != PaintToolType::Brush) return;
    PaintController& controller = PaintController::Instance();
    libs::paint::PaintTool& tool = surface->GetTool(PaintToolType::Brush);
    if (data.UsePattern) {
        // Colour and size go to the surface's own brush here, so sharing has to be off for them to
        // count. The bucket flag plays no part in this branch.
        controller.useSharedSettings = false;
        surface->SetPaintMode(PaintMode::Additive);
        surface->brush().SetColor(data.BrushColor, true, true);
        surface->brush().size = data.BrushSize;
        tool.usePattern = true;
        tool.patternTexture = data.PatternTexture;
        tool.patternScale = data.PatternScale;
        return;
    }
    controller.useSharedSettings = !bucket;
    // A bucket takes over only the colour; the brush size in the data is left unapplied.
    if (bucket) {
        surface->brush().SetColor(data.BrushColor, true, true);
    } else {
        controller.brush().SetColor(data.BrushColor, true, true);
        controller.brush().size = data.BrushSize;
    }
    surface->SetPaintMode(PaintMode::Default);
    // Switches off a pattern that an earlier call may have left on the tool.
    tool.usePattern = false;
}

void BrushSetter::InitializeBrush() {
    ApplyBrush(BrushData, _paintManager.get(), IsBucketColoring);
}

void BrushSetter::Start() {
    StartRoutine(WaitForSurface());
}

// The loop condition stores each lookup in _paintManager, so the member is set once the loop ends.
// A surface that is already there gets its brush without waiting a frame.
engine::Routine BrushSetter::WaitForSurface() {
    while (!(_paintManager = GetComponent<PaintManager>()).get()) co_await engine::NextFrame;
    InitializeBrush();
}

ENGINE_REFLECT(BrushData, "YolBase.Core.GameTemplates.Coloring.BrushData") {
    using T = Coloring::BrushData;
    type.Field("BrushColor", &T::BrushColor);
    type.Field("BrushSize", &T::BrushSize);
    type.Field("UsePattern", &T::UsePattern);
    type.Field("PatternTexture", &T::PatternTexture);
    type.Field("PatternScale", &T::PatternScale);
    type.Field("UseGradient", &T::UseGradient);
    type.Field("GradientSize", &T::GradientSize);
    type.Field("GradientColor", &T::GradientColor);
    type.Field("GradientBrushTexture", &T::GradientBrushTexture);
}

ENGINE_REFLECT(BrushSetter, "YolBase.Core.GameTemplates.Coloring.BrushSetter") {
    type.Base<engine::Behaviour>();
    type.Field("IsBucketColoring", &BrushSetter::IsBucketColoring);
    type.Field("BrushData", &BrushSetter::BrushData);
    type.Method("InitializeBrush", &BrushSetter::InitializeBrush);
}

}  // namespace YolBase::Core::GameTemplates::Coloring
