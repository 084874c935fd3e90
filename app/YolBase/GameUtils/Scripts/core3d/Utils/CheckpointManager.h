#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"

namespace YolCore3d::Utils {

// Checkpoints reached in any order; AllCheckpointsReached fires when the last one is reached.
class CheckpointManager : public engine::Behaviour {
public:
    struct Checkpoint {
        bool HasReached = false;
        engine::Event<> OnReached;
    };

    std::vector<Checkpoint> Checkpoints;
    engine::Event<> AllCheckpointsReached;

    // Both throw engine::ArgumentOutOfRangeError for an index outside the list.
    void CheckpointReached(int index);
    void ResetCheckpoint(int index);
    void NextCheckpointReached();
    void ResetAllCheckpoints();

private:
    Checkpoint& At(int index);
};

}  // namespace YolCore3d::Utils
