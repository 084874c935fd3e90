#pragma once
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"

namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

// An obstacle of the evade-and-collect game: scene data calls InvokeHit on its contact with the
// character, and the game's handler listens on HitAction.
class PathTracingObstacle : public engine::Behaviour {
public:
    engine::Event<> HitAction;

    void InvokeHit();
};

}  // namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
