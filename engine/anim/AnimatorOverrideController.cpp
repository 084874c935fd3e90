/*
 * Keeps a list of clip replacements on top of a base controller and decides, clip by clip, what
 * plays. The state machines always come from the base, while clip lookups try this list first and
 * pass a miss down the chain of bases. Base and entries are weak references, so loading from JSON
 * also stores the loaded assets in `dependencies`. The base has to be in place before overrides
 * are set by name, because names are looked up in its states.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/Codec.h"

namespace engine {

using nlohmann::json;
using reflect::FieldError;

AnimatorOverrideController::AnimatorOverrideController(const Ref<RuntimeAnimatorController>& controller)
    : base_(controller) {}

void AnimatorOverrideController::SetRuntimeAnimatorController(
    const Ref<RuntimeAnimatorController>& controller) {
    // Follows the candidate down through nested override controllers; an ordinary controller ends
    // the walk. Reaching this object would close a loop in which controller() and ResolveClip call
    // each other's base without end, so the old base is kept. If A overrides B, giving B the base
    // A visits A, then B, and is refused. A null controller skips the walk and clears the base.
    for (const RuntimeAnimatorController* at = controller.get(); at;) {
        if (at == this) {
            Log::Error("Override controller \"" + name + "\" cannot override itself.");
            return;
        }
        auto* over = dynamic_cast<const AnimatorOverrideController*>(at);
        at = over ? over->base_.get() : nullptr;
    }
    base_ = controller;
}

void AnimatorOverrideController::SetOverride(AnimationClip& original, const Ref<AnimationClip>& replacement) {
    // Entries are matched by clip address, not name, and an existing one is updated in place, so
    // an original has at most one entry.
    for (auto it = overrides_.begin(); it != overrides_.end(); ++it) {
        if (it->original.get() != &original) continue;
        if (replacement)
            it->replacement = replacement;
        else
            overrides_.erase(it);
        // Must follow the erase directly: erasing invalidates the iterator the loop would advance.
        return;
    }
    if (replacement) overrides_.push_back({Ref<AnimationClip>(original), replacement});
}

bool AnimatorOverrideController::SetOverride(const std::string& originalName,
                                             const Ref<AnimationClip>& replacement) {
    // The search covers the clips written in the innermost controller's states, so in a chain of
    // overrides the name is that of the original clip, not of a replacement made further down.
    AnimationClip* original = FindBaseClip(originalName);
    if (!original) {
        Log::Error("Override controller \"" + name + "\": the base controller has no clip \"" + originalName +
                   "\".");
        return false;
    }
    SetOverride(*original, replacement);
    return true;
}

AnimationClip* AnimatorOverrideController::GetOverride(const AnimationClip& original) const {
    for (auto& entry : overrides_) {
        // A replacement that has been destroyed reads as null here, the same as no entry, so
        // ResolveClip falls back to the base.
        if (entry.original.get() == &original) return entry.replacement.get();
    }
    return nullptr;
}

std::vector<std::pair<AnimationClip*, AnimationClip*>> AnimatorOverrideController::GetOverrides() const {
    std::vector<std::pair<AnimationClip*, AnimationClip*>> list;
    if (!base_) return list;
    for (AnimationClip* clip : base_->animationClips()) list.emplace_back(clip, GetOverride(*clip));
    return list;
}

void AnimatorOverrideController::ApplyOverrides(
    const std::vector<std::pair<AnimationClip*, AnimationClip*>>& overrides) {
    for (auto& [original, replacement] : overrides) {
        // A null replacement removes that clip's override, so an edited GetOverrides list can be
        // passed straight back. Clips absent from the list keep their current override.
        if (original) SetOverride(*original, Ref<AnimationClip>(replacement));
    }
}

int AnimatorOverrideController::overridesCount() const {
    return base_ ? int(base_->animationClips().size()) : 0;
}

const AnimatorController* AnimatorOverrideController::controller() const {
    return base_ ? base_->controller() : nullptr;
}

// The outermost override wins. If the inner controller maps Idle to Idle2 and this one maps Idle
// to Idle3, the result is Idle3; without the entry here it is Idle2. A replacement found here is
// returned without another lookup, so swapping two clips for each other cannot loop.
AnimationClip* AnimatorOverrideController::ResolveClip(AnimationClip* original) const {
    if (!original) return nullptr;
    if (AnimationClip* replacement = GetOverride(*original)) return replacement;
    return base_ ? base_->ResolveClip(original) : original;
}

AnimationClip* AnimatorOverrideController::FindBaseClip(const std::string& clipName) const {
    if (!base_) return nullptr;
    const AnimatorController* machines = base_->controller();
    if (!machines) return nullptr;
    // Layers and then states are searched in order, so the first of several clips sharing a name
    // is the one returned.
    for (auto& layer : machines->layers()) {
        for (auto& state : layer.states) {
            if (state.clip && state.clip->name == clipName) return state.clip.get();
        }
    }
    return nullptr;
}

namespace {
// Throws on a malformed reference or a failed load, so a result is never null and FromJson can
// report both through its single catch.
std::shared_ptr<Object> LoadAsset(const json& value, std::type_index type, std::string& error) {
    if (!value.is_object() || !value.contains("asset") || !value["asset"].is_string()) {
        throw FieldError("expected {\"asset\": path}");
    }
    std::shared_ptr<Object> asset = data::AssetLoaders::Load(value["asset"].get<std::string>(), type, error);
    if (!asset) throw FieldError(error);
    return asset;
}
}  // namespace

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::FromJson(const json& document,
                                                                                 const std::string& name,
                                                                                 std::string& error) {
    auto result = std::make_shared<AnimatorOverrideController>();
    result->name = name;
    // Moved forward before each step so the catch can say where reading stopped; a fault in the
    // third entry is reported under "overrides[2]".
    std::string where = name;
    try {
        if (!document.is_object()) throw FieldError("an override controller is a JSON object");
        anim::CheckKeys(document, {"controller", "overrides"}, name);
        if (!document.contains("controller"))
            throw FieldError("an override controller needs a \"controller\"");
        where = name + ": controller";
        std::string loadError;
        auto base = std::dynamic_pointer_cast<RuntimeAnimatorController>(
            LoadAsset(document["controller"], typeid(RuntimeAnimatorController), loadError));
        if (!base) throw FieldError("not a controller");
        // The base reference below is weak, so without this the controller would lose its last
        // local owner when `base` goes out of scope.
        result->dependencies.push_back(base);
        // Set directly, without the loop check of the setter: `result` was just created, so no
        // other controller can have it as its base yet.
        result->base_ = Ref<RuntimeAnimatorController>(base.get());
        if (document.contains("overrides")) {
            const json& list = document["overrides"];
            if (!list.is_array()) throw FieldError("\"overrides\" must be a list");
            for (size_t i = 0; i < list.size(); ++i) {
                where = name + ": overrides[" + std::to_string(i) + "]";
                const json& item = list[i];
                if (!item.is_object())
                    throw FieldError("an override is {\"original\": name, \"override\": clip}");
                anim::CheckKeys(item, {"original", "override"}, where);
                std::string original = anim::StringOr(item, "original", "", where);
                // Looked up before the null test, so a misspelled original is an error even when
                // its override is null. A later entry for the same original replaces the earlier
                // one.
                AnimationClip* slot = result->FindBaseClip(original);
                if (!slot) throw FieldError("the base controller has no clip \"" + original + "\"");
                if (!item.contains("override") || item["override"].is_null()) continue;
                auto clip = std::dynamic_pointer_cast<AnimationClip>(
                    LoadAsset(item["override"], typeid(AnimationClip), loadError));
                if (!clip) throw FieldError("not an animation clip");
                result->dependencies.push_back(clip);
                result->SetOverride(*slot, Ref<AnimationClip>(clip.get()));
            }
        }
    } catch (const std::exception& e) {
        error = where + ": " + e.what();
        return nullptr;
    }
    return result;
}

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::LoadFile(const std::string& path,
                                                                                 std::string& error) {
    json document;
    if (!anim::ReadJsonFile(path, document, error)) return nullptr;
    // The name is the file name without folder or extension: "anim/Fast.overrideController"
    // becomes "Fast".
    auto result = FromJson(document, std::filesystem::path(path).stem().string(), error);
    if (!result) error = path + ": " + error;
    return result;
}

}  // namespace engine
