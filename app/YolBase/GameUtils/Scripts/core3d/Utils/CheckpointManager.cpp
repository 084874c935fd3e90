/*
 * Tracks which checkpoints have been reached and raises events as that changes. CheckpointReached
 * does the work and NextCheckpointReached delegates to it, so both follow the same rules; the
 * HasReached flags are the shared state, and the resets clear them without raising an event.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/CheckpointManager.h"

#include <algorithm>
#include <string>

#include "engine/base/Error.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolCore3d::Utils {

CheckpointManager::Checkpoint& CheckpointManager::At(int index) {
    // The sign is tested before the cast to size_t, which would turn a negative index into a huge
    // one.
    if (index < 0 || index >= static_cast<int>(Checkpoints.size()))
        throw engine::ArgumentOutOfRangeError("checkpoint " + std::to_string(index) + " of " +
                                              std::to_string(Checkpoints.size()));
    return Checkpoints[static_cast<size_t>(index)];
}

void CheckpointManager::CheckpointReached(int index) {
    Checkpoint& checkpoint = At(index);
    // A repeated call raises nothing until the checkpoint is reset.
    if (checkpoint.HasReached) return;
    // Set before the event, so a listener that reports the same checkpoint again returns early
    // instead of recursing.
    checkpoint.HasReached = true;
    checkpoint.OnReached.Invoke();
    if (std::all_of(Checkpoints.begin(), Checkpoints.end(), [](const Checkpoint& c) { return c.HasReached; }))
        AllCheckpointsReached.Invoke();
}

// Takes the lowest unreached index, even if later ones are already reached, and does nothing once
// none is left.
void CheckpointManager::NextCheckpointReached() {
    for (size_t i = 0; i < Checkpoints.size(); ++i) {
        if (!Checkpoints[i].HasReached) {
            CheckpointReached(static_cast<int>(i));
            return;
        }
    }
}

void CheckpointManager::ResetCheckpoint(int index) { At(index).HasReached = false; }

void CheckpointManager::ResetAllCheckpoints() {
    for (Checkpoint& checkpoint : Checkpoints) checkpoint.HasReached = false;
}

ENGINE_REFLECT(CheckpointManager::Checkpoint, "YolCore3d.Utils.CheckpointManager.Checkpoint") {
    type.Field("HasReached", &CheckpointManager::Checkpoint::HasReached);
    type.Field("OnReached", &CheckpointManager::Checkpoint::OnReached);
}

ENGINE_REFLECT(CheckpointManager, "YolCore3d.Utils.CheckpointManager") {
    using T = CheckpointManager;
    type.Base<engine::Behaviour>();
    type.Field("Checkpoints", &T::Checkpoints);
    type.Field("AllCheckpointsReached", &T::AllCheckpointsReached);
    type.Method("CheckpointReached", &T::CheckpointReached);
    type.Method("NextCheckpointReached", &T::NextCheckpointReached);
    type.Method("ResetCheckpoint", &T::ResetCheckpoint);
    type.Method("ResetAllCheckpoints", &T::ResetAllCheckpoints);
}

}  // namespace YolCore3d::Utils
