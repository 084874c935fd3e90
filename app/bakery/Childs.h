#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Bakery {

// A list of alternatives shown by array position (not sibling index): the educational step shows
// the child at the ordered cake's index.
struct Childs {
    std::vector<engine::Ref<engine::Transform>> childs;
};

}  // namespace Bakery
