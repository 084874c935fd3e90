#pragma once
#include "engine/ui/ILayoutController.h"

namespace engine {

// A controller that sets its own object's size (content size fitter); on one object these run
// before the controllers that place children.
class ILayoutSelfController : public ILayoutController {};

}  // namespace engine
