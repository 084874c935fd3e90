#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace YolBase::Core::Scripts {

// At creation, shuffles the world positions of its object's direct children (inactive ones too).
class ChildrenPositionShuffler : public engine::Behaviour {
public:
    bool shuffleOnCreate = true;

    void Awake() override;

private:
    std::vector<engine::Ref<engine::Transform>> _childrenTransforms;
};

}  // namespace YolBase::Core::Scripts
