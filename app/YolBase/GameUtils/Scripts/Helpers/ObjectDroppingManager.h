#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"

namespace ObjectDropping {

// A staggered drop-in of template copies from 20 units above their drop locations.
class ObjectDroppingManager : public engine::Behaviour {
public:
    struct GameData {
        engine::Ref<engine::Transform> DropLocation;
        engine::Ref<engine::GameObject> Template;
        engine::Ref<engine::AudioClip> AudioClip;
        int Count = 0;
        // Deactivates each copy when it lands.
        bool AutoHide = false;
    };

    std::vector<GameData> _gameData;
    // Seconds per drop; copy j of an entry starts _dropDuration x 0.5 x j seconds later.
    float _dropDuration = 0.0f;
    engine::Event<> OnComplete;
    // Never lowered: a later Drop waits at least as long as the longest earlier one, and a
    // value set in scene data is a floor.
    float _waitTime = 0.0f;

    // Spawns at the drop location's local position raised by 20 (as a world position) and moves
    // each copy's local position to the location's world position; the two agree when the
    // manager and the locations' parent sit at the origin unrotated, as the games set them up.
    // OnComplete follows after _waitTime seconds of game time.
    void Drop();
};

}  // namespace ObjectDropping
