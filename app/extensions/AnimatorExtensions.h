#pragma once
#include <string>

#include "engine/anim/Animator.h"

namespace Library::Extensions {

class AnimatorExtensions {
public:
    // True when the current state of that layer has this short-name hash.
    static bool IsPlaying(const engine::Animator& animator, int stateHash, int layerIndex) {
        return animator.GetCurrentAnimatorStateInfo(layerIndex).shortNameHash == stateHash;
    }
    static bool IsPlaying(const engine::Animator& animator, const std::string& stateName, int layerIndex) {
        return IsPlaying(animator, engine::Animator::StringToHash(stateName), layerIndex);
    }
};

}  // namespace Library::Extensions
