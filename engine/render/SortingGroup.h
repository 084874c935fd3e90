#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

// Makes the renderers below this object sort as one unit: the group takes its place among the
// other 2D renderers by its own sorting layer, order and distance, and its renderers sort among
// themselves inside it. Groups nest. Sprite masks inside a group affect only that group's sprites.
class SortingGroup : public Behaviour {
public:
    int sortingLayerID = 0;
    int sortingOrder = 0;
    std::string sortingLayerName() const;
    void SetSortingLayerName(const std::string& layerName);

    // The nearest enabled group on `object` or its ancestors, or null.
    static SortingGroup* Of(const GameObject& object);
};

}  // namespace engine
