#pragma once
#include "engine/ui/ILayoutController.h"

namespace engine {

// A controller that places its object's children (layout groups).
class ILayoutGroup : public ILayoutController {};

}  // namespace engine
