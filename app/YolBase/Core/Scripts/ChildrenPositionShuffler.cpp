/*
 * Collects the direct children once in Awake, stores references to them in the order GetChildren
 * gave, and then passes the list to PositionShuffler, which does the mixing.
 */
#include "app/YolBase/Core/Scripts/ChildrenPositionShuffler.h"

#include "app/YolBase/Core/Scripts/PositionShuffler.h"
#include "app/extensions/TransformExtension.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::Scripts {

void ChildrenPositionShuffler::Awake() {
    // With the flag off, the stored list stays empty as well.
    if (!shuffleOnCreate) return;
    auto children = NEL::GameUtils::TransformExtension::GetChildren(transform(), true);
    _childrenTransforms.clear();
    for (auto* child : children) _childrenTransforms.emplace_back(child);
    PositionShuffler::ShufflePositions(children);
}

ENGINE_REFLECT(ChildrenPositionShuffler, "YolBase.Core.Scripts.ChildrenPositionShuffler") {
    type.Base<engine::Behaviour>();
    type.Field("shuffleOnCreate", &ChildrenPositionShuffler::shuffleOnCreate);
}

}  // namespace YolBase::Core::Scripts
