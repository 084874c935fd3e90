/*
 * Edits the `CurrentBrushData` of the referenced picture in place or switches its tool, keeping no
 * state of its own. With no picture set, `ChangeColor` logs an error, while the other two handlers
 * return silently.
 */
#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringTest.h"

#include <string>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::GameTemplates::Coloring {

void ColoringTest::ChangeColor(int color) {
    Coloring::ColoringManager* picture = ColoringManager.get();
    if (!picture) {
        engine::Log::Error("ColoringTest on " + gameObject().name + ": ColoringManager is not set");
        return;
    }
    // A reference, so each assignment below changes the picture's own brush at once, with no step
    // to write it back.
    BrushData& brush = picture->CurrentBrushData;
    brush.BrushSize = 0.5f;
    switch (color) {
        case 0:
            brush.BrushColor = {1, 0, 0, 1};
            break;
        case 1:
            brush.BrushColor = {0, 1, 0, 1};
            break;
        case 2:
            brush.BrushColor = {0, 0, 1, 1};
            break;
        default:
            // Leaves before the pattern flag is cleared, so a bad value such as 3 keeps the
            // previous colour and pattern setting.
            throw engine::ArgumentOutOfRangeError(
                "Specified argument was out of the range of valid values. (Parameter 'color') "
                "Actual value was " +
                std::to_string(color) + ".");
    }
    brush.UsePattern = false;
}

void ColoringTest::ChangeBrush(int brush) {
    if (Coloring::ColoringManager* picture = ColoringManager.get()) picture->SetIsBucketColoring(brush == 1);
}

void ColoringTest::UseTexture() {
    Coloring::ColoringManager* picture = ColoringManager.get();
    if (!picture) return;
    picture->CurrentBrushData.BrushColor = {1, 1, 1, 1};
    picture->CurrentBrushData.UsePattern = true;
}

// The registered names are string literals, so renaming a C++ member leaves them unchanged.
ENGINE_REFLECT(ColoringTest, "YolBase.Core.GameTemplates.Coloring.ColoringTest") {
    using T = ColoringTest;
    type.Base<engine::Behaviour>();
    type.Field("ColoringManager", &T::ColoringManager);
    type.Method("ChangeColor", &T::ChangeColor);
    type.Method("ChangeBrush", &T::ChangeBrush);
    type.Method("UseTexture", &T::UseTexture);
}

}  // namespace YolBase::Core::GameTemplates::Coloring
