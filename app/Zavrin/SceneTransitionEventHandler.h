#pragma once
#include "engine/core/Behaviour.h"

namespace Zavrin {

// Receives the curtain animations' start and end events. The flag is true from the end of a
// close animation until the next close animation starts; the reveal does not lower it.
class SceneTransitionEventHandler : public engine::Behaviour {
public:
    static inline bool IsLoadAnimationComplete = false;
    void OnLoadingAnimationStart() { IsLoadAnimationComplete = false; }
    void OnLoadingAnimationComplete() { IsLoadAnimationComplete = true; }
};

}  // namespace Zavrin
