#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// A call raised by a clip when its playback passes `time`. The animator calls the registered
// operation `functionName` on every component of its object that has one, passing the
// parameter that matches the operation's argument kind (none, bool/int/enum from
// intParameter, float, string or object). Registered as the data record "engine.AnimationEvent".
struct AnimationEvent {
    float time = 0.0f;  // seconds from the start of the clip
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
    Ref<Object> objectReferenceParameter;  // weak: an asset or object owned elsewhere
};

}  // namespace engine
