#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/RuntimeAnimatorController.h"

namespace engine {

// A controller that runs another controller's state machines with some clip slots replaced.
// Changing an override takes effect on the next animator update of every animator running it;
// installing the override controller on an animator restarts its layers (see Animator).
class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    AnimatorOverrideController() = default;
    // `controller` is weak: the caller (or the loaded file) keeps it alive.
    explicit AnimatorOverrideController(const Ref<RuntimeAnimatorController>& controller);

    const Ref<RuntimeAnimatorController>& runtimeAnimatorController() const { return base_; }
    void SetRuntimeAnimatorController(const Ref<RuntimeAnimatorController>& controller);

    // Plays `replacement` wherever the base plays `original`; a null replacement removes the
    // override. Both are weak references to clips kept alive elsewhere.
    void SetOverride(AnimationClip& original, const Ref<AnimationClip>& replacement);
    // The same by the name of a base clip; false (logged) when the base has no clip of that name.
    bool SetOverride(const std::string& originalName, const Ref<AnimationClip>& replacement);
    // The replacement of `original`, or nullptr.
    AnimationClip* GetOverride(const AnimationClip& original) const;
    // Every base clip with its replacement (nullptr where none), in the base's state order.
    std::vector<std::pair<AnimationClip*, AnimationClip*>> GetOverrides() const;
    void ApplyOverrides(const std::vector<std::pair<AnimationClip*, AnimationClip*>>& overrides);
    int overridesCount() const;

    const AnimatorController* controller() const override;
    AnimationClip* ResolveClip(AnimationClip* original) const override;

    // Reads {"controller": {"asset": "anim/Base.controller"},
    //        "overrides": [{"original": "Idle", "override": {"asset": "anim/Idle2.anim"}}]}
    // where "original" names a clip of the base controller; nullptr with `error` when malformed.
    static std::shared_ptr<AnimatorOverrideController> FromJson(const nlohmann::json& document,
                                                                const std::string& name, std::string& error);
    static std::shared_ptr<AnimatorOverrideController> LoadFile(const std::string& path, std::string& error);

    // Assets the file refers to (the base controller, replacement clips), kept alive with it.
    std::vector<std::shared_ptr<Object>> dependencies;

private:
    struct Entry {
        Ref<AnimationClip> original;
        Ref<AnimationClip> replacement;
    };
    AnimationClip* FindBaseClip(const std::string& name) const;
    Ref<RuntimeAnimatorController> base_;
    std::vector<Entry> overrides_;
};

}  // namespace engine
