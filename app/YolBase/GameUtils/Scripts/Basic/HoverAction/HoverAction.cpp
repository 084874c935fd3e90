/*
 * Registers the abstract base of the hover tools for reflection, so that derived tools can name it
 * as base.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/HoverAction.h"

#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts::Basic::HoverAction {

ENGINE_REFLECT(HoverAction, "YolBase.GameUtils.Scripts.Basic.HoverAction.HoverAction") {
    type.Base<engine::Behaviour>();
}

}  // namespace YolBase::GameUtils::Scripts::Basic::HoverAction
