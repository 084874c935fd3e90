/*
 * Registers the type by name with SelectionButtonHandler as its base, adding no fields.
 */
#include "app/main_app/SubSelectionButtonHandler.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REFLECT(YolBase::MainApp::SubSelectionButtonHandler, "YolBase.MainApp.SubSelectionButtonHandler") {
    type.Base<YolBase::MainApp::SelectionButtonHandler>();
}
