/*
 * Collects the clips a controller plays and registers the loaders for controller files. Requests
 * for the base type pick the class to build from the file extension, while requests for a concrete
 * class are sent back to AssetLoaders as base requests and checked by cast. Reading an override
 * file loads its base through the same route, so loads can nest.
 */
#include "engine/anim/RuntimeAnimatorController.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/data/AssetLoaders.h"

namespace engine {

std::vector<AnimationClip*> RuntimeAnimatorController::animationClips() const {
    std::vector<AnimationClip*> clips;
    const AnimatorController* machines = controller();
    if (!machines) return clips;
    for (auto& layer : machines->layers()) {
        for (auto& state : layer.states) {
            AnimationClip* clip = ResolveClip(state.clip.get());
            // Several states may share a clip, or different originals may resolve to one
            // replacement; the search keeps the first occurrence. Slots without a clip are left
            // out.
            if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.push_back(clip);
        }
    }
    return clips;
}

namespace {
const char* const OVERRIDE_EXTENSION = ".overrideController";

std::shared_ptr<Object> LoadByExtension(const std::string& path, std::string& error) {
    // Override files name their base; a chain that comes back to a file being read is an error.
    static std::set<std::string> reading;
    // Insertion fails when the path is already being read further up the call stack: A naming B as
    // base and B naming A stops at the second A.
    if (!reading.insert(path).second) {
        error = path + " refers to itself";
        return nullptr;
    }
    std::shared_ptr<Object> asset;
    if (std::filesystem::path(path).extension() == OVERRIDE_EXTENSION) {
        asset = AnimatorOverrideController::LoadFile(path, error);
    } else {
        asset = AnimatorController::LoadFile(path, error);
    }
    // Also done after a failed load, since a leftover path would make the next attempt look like a
    // loop.
    reading.erase(path);
    return asset;
}

// Fields typed as a subtype load through the base entry, so one file is one asset whatever
// type a field asks for.
template <class T>
std::shared_ptr<Object> LoadAs(const std::string& path, const std::string& subAsset, std::string& error) {
    std::string reference = subAsset.empty() ? path : path + "#" + subAsset;
    std::shared_ptr<Object> asset =
        data::AssetLoaders::Load(reference, typeid(RuntimeAnimatorController), error);
    // The file can load correctly and still be the other kind, such as an override file asked for
    // as an AnimatorController.
    if (asset && !dynamic_cast<T*>(asset.get())) {
        error = path + " is not the controller type the field asks for";
        return nullptr;
    }
    return asset;
}

// The lambda runs during static initialisation for its registrations; the constant only gives it
// something to initialise.
const bool loadersRegistered = [] {
    auto any = [](const std::string& path, const std::string&, std::string& error) {
        return LoadByExtension(path, error);
    };
    data::AssetLoaders::Register(typeid(RuntimeAnimatorController), any);
    data::AssetLoaders::Register(typeid(AnimatorController), &LoadAs<AnimatorController>);
    data::AssetLoaders::Register(typeid(AnimatorOverrideController), &LoadAs<AnimatorOverrideController>);
    data::AssetLoaders::RegisterExtension(".controller", any);
    data::AssetLoaders::RegisterExtension(OVERRIDE_EXTENSION, any);
    return true;
}();
}  // namespace

}  // namespace engine
