#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace YolBase::Core::Scripts {

// Shuffles the world positions of the listed transforms among them; empty entries are left out
// once, at creation.
class PositionShuffler : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> transforms;
    bool shuffleOnCreate = true;

    void Awake() override;
    void Shuffle();

    // Gives the transforms' world positions, shuffled, back to them in order.
    static void ShufflePositions(const std::vector<engine::Transform*>& targets);

private:
    std::vector<engine::Ref<engine::Transform>> _transforms;
};

}  // namespace YolBase::Core::Scripts
