/*
 * Makes the two curtain animation callbacks bindable by name and puts their shared static flag
 * back to false on a statics reset, so a finished curtain is not carried over.
 */
#include "app/Zavrin/SceneTransitionEventHandler.h"

#include "engine/base/Statics.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin {

ENGINE_STATICS_RESET(SceneTransitionEventHandler) { SceneTransitionEventHandler::IsLoadAnimationComplete = false; }

ENGINE_REFLECT(SceneTransitionEventHandler, "Zavrin.SceneTransitionEventHandler") {
    type.Base<engine::Behaviour>();
    type.Method("OnLoadingAnimationStart", &SceneTransitionEventHandler::OnLoadingAnimationStart);
    type.Method("OnLoadingAnimationComplete", &SceneTransitionEventHandler::OnLoadingAnimationComplete);
}

}  // namespace Zavrin
