/*
 * Finds the enabled sorting group that an object falls under, and offers the group's layer by name
 * as well as by id. Only the id is stored; SortingLayer converts the name at each read and write.
 */
#include "engine/render/SortingGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::string SortingGroup::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID);
}

void SortingGroup::SetSortingLayerName(const std::string& layerName) {
    sortingLayerID = SortingLayer::NameToID(layerName);
}

SortingGroup* SortingGroup::Of(const GameObject& object) {
    // Starts at the object itself, so its own group wins over a parent's. A disabled group is
    // passed over and the search continues upward.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            if (auto* group = dynamic_cast<SortingGroup*>(component.get())) {
                if (group->enabled()) return group;
            }
        }
    }
    return nullptr;
}

ENGINE_REFLECT(SortingGroup, "engine.SortingGroup") {
    type.Base<Behaviour>();
    type.Field("sortingLayerID", &SortingGroup::sortingLayerID);
    type.Property("sortingLayerName", &SortingGroup::sortingLayerName, &SortingGroup::SetSortingLayerName);
    type.Field("sortingOrder", &SortingGroup::sortingOrder);
}

}  // namespace engine
