#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AnimationClip;
class AnimatorController;

// What an Animator runs: a controller asset, or an override controller that swaps some of a
// controller's clips. Loaded from ".controller" and ".overrideController" JSON files.
class RuntimeAnimatorController : public Object {
public:
    // The state machines, parameters and layers (nullptr when an override has no base).
    virtual const AnimatorController* controller() const = 0;
    // The clip that plays in a slot whose controller clip is `original` (itself without an override).
    virtual AnimationClip* ResolveClip(AnimationClip* original) const { return original; }
    // Every clip the states play, after overrides, each once, in state order.
    std::vector<AnimationClip*> animationClips() const;
};

}  // namespace engine
