/*
 * Permutes world positions among a set of transforms. Awake copies the non-empty entries of the
 * public list into a private one, and Shuffle works from that copy, so later edits to the public
 * list change nothing until Awake runs again.
 */
#include "app/YolBase/Core/Scripts/PositionShuffler.h"

#include "app/extensions/CustomExtensions.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::Scripts {

void PositionShuffler::Awake() {
    _transforms.clear();
    for (auto& entry : transforms)
        if (entry) _transforms.push_back(entry);
    if (shuffleOnCreate) Shuffle();
}

void PositionShuffler::Shuffle() {
    std::vector<engine::Transform*> targets;
    // Tested a second time because an entry's object can be destroyed after Awake.
    for (auto& entry : _transforms)
        if (entry) targets.push_back(entry.get());
    ShufflePositions(targets);
}

void PositionShuffler::ShufflePositions(const std::vector<engine::Transform*>& targets) {
    std::vector<engine::Vector3> positions;
    positions.reserve(targets.size());
    // Every position is read before the first is written, so no target receives a position that
    // has already been handed out.
    for (auto* target : targets) positions.push_back(target->position());
    ::CustomExtensions::Shuffle(positions);
    for (size_t i = 0; i < targets.size(); ++i) targets[i]->SetPosition(positions[i]);
}

ENGINE_REFLECT(PositionShuffler, "YolBase.Core.Scripts.PositionShuffler") {
    using T = PositionShuffler;
    type.Base<engine::Behaviour>();
    type.Field("transforms", &T::transforms);
    type.Field("shuffleOnCreate", &T::shuffleOnCreate);
    type.Method("Shuffle", &T::Shuffle);
}

}  // namespace YolBase::Core::Scripts
