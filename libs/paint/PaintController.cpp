/*
 * Resets the controller's instance along with the other statics and registers its type, exposing
 * useSharedSettings by name to reflection.
 */
#include "libs/paint/PaintController.h"

#include "engine/base/Statics.h"
#include "engine/reflect/TypeRegistry.h"

namespace libs::paint {

ENGINE_STATICS_RESET(PaintController) {
    PaintController::ResetInstance();
}

ENGINE_REFLECT(PaintController, "libs.paint.PaintController") {
    type.Base<engine::Behaviour>();
    type.Field("useSharedSettings", &PaintController::useSharedSettings);
}

}  // namespace libs::paint
