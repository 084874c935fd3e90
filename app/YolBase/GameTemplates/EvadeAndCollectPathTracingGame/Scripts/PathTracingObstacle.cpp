/*
 * Passes each InvokeHit call on to the listeners of HitAction, and registers InvokeHit by name so
 * that data can call it; HitAction itself is not registered.
 */
#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/PathTracingObstacle.h"

#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

void PathTracingObstacle::InvokeHit() {
    HitAction.Invoke();
}

ENGINE_REFLECT(PathTracingObstacle,
               "YolBase.GameTemplates.EvadeAndCollectPathTracingGame.Scripts.PathTracingObstacle") {
    type.Base<engine::Behaviour>();
    type.Method("InvokeHit", &PathTracingObstacle::InvokeHit);
}

}  // namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
