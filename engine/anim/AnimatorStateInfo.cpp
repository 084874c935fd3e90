/*
 * Compares names and tags by hash alone, so a query succeeds for whatever text hashes to a stored
 * value.
 */
#include "engine/anim/AnimatorStateInfo.h"

#include "engine/anim/Animator.h"

namespace engine {

bool AnimatorStateInfo::IsName(const std::string& name) const {
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

bool AnimatorStateInfo::IsTag(const std::string& tag) const {
    return Animator::StringToHash(tag) == tagHash;
}

}  // namespace engine
