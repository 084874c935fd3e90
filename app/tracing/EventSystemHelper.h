#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class EventSystem;
}

namespace TraceCurve {

// Makes sure the scene's event system reads the pointer through the standard pointer-and-touch
// module: drops the newer input package's module (found by type name) and adds the standard one
// when none is present.
class EventSystemHelper : public engine::Behaviour {
public:
    static constexpr const char* NEWER_INPUT_MODULE = "InputSystemUIInputModule";

    engine::Ref<engine::EventSystem> eventSystem;

    void Awake() override;
};

}  // namespace TraceCurve
