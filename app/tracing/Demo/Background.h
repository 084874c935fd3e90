#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace TraceCurve::Demo {

// Names the backdrop of a demo shape, which the demo's background switch shows or hides.
class Background : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> BackgroundObject;
};

}  // namespace TraceCurve::Demo
