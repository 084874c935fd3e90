/*
 * Turns the chosen axis setting into one or two anchor fits by the base class, then logs the
 * result.
 */
#include "app/Zavrin/Modules/SafeArea/ExtendedSafeArea.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace NEL::GameUtils {

void ExtendedSafeArea::Apply(const engine::Rect& a, float w, float h) {
    // Each test rules out the one setting that excludes its axis, so FullScreen passes both and
    // Width or Height passes one.
    if (safeAreaType != SafeAreaType::Height) FitAxis(0, a, w, h);
    if (safeAreaType != SafeAreaType::Width) FitAxis(1, a, w, h);
    LogApplied(a, w, h);
}

ENGINE_REFLECT_ENUM(ExtendedSafeArea::SafeAreaType, "NEL.GameUtils.ExtendedSafeArea.SafeAreaType",
                    {{"FullScreen", 0}, {"Width", 1}, {"Height", 2}});

ENGINE_REFLECT(ExtendedSafeArea, "NEL.GameUtils.ExtendedSafeArea") {
    type.Base<SafeAreaFitter>();
    type.Field("safeAreaType", &ExtendedSafeArea::safeAreaType);
}

}  // namespace NEL::GameUtils
