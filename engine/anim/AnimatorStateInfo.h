#pragma once
#include <string>

namespace engine {

// What a layer's current state is doing, as Animator::GetCurrentAnimatorStateInfo and the
// state behaviour calls report it. Hashes come from Animator::StringToHash.
struct AnimatorStateInfo {
    int shortNameHash = 0;  // of the state's name, "Open"
    int fullPathHash = 0;   // of "<layer name>.<state name>", "Base Layer.Open"
    int tagHash = 0;
    // Loops completed plus the fraction of the current one: keeps growing past 1 while the
    // state stays current, looping or not.
    float normalizedTime = 0.0f;
    float length = 0.0f;           // seconds one loop takes at the state's speed
    float speed = 1.0f;            // the state's own speed
    float speedMultiplier = 1.0f;  // the state's speed parameter, 1 without one
    bool loop = false;

    // True when `name` is the state's name or its "<layer>.<state>" path.
    bool IsName(const std::string& name) const;
    bool IsTag(const std::string& tag) const;
};

}  // namespace engine
