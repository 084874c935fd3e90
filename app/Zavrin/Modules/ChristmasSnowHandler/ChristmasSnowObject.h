#pragma once
#include "engine/core/Behaviour.h"

namespace Zavrin::Modules::ChristmasSnowHandler {

class ChristmasSnowHandler;

// The snow effect's object: when it starts it follows the scene's snow switch (if any) and
// shows itself only while snow is on. It keeps listening while inactive, so the switch can
// bring it back; it stops listening when destroyed.
class ChristmasSnowObject : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    void EnableSnow();
    void DisableSnow();

private:
    engine::Ref<ChristmasSnowHandler> handler_;
    int enabledListener_ = -1;
    int disabledListener_ = -1;
};

}  // namespace Zavrin::Modules::ChristmasSnowHandler
