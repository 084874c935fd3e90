// Scene and template files: the same bytes are read as both, through the loaders the app uses.
#include "engine/core/Scene.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const bool installed = [] {
        engine::data::SceneLoader::Install();
        engine::data::AssetLoaders::SetDataRoot(fuzz::ScratchDir());
        return true;
    }();
    (void)installed;
    engine::data::AssetLoaders::ClearCache();
    // Saved under the name a template child may include, so self-inclusion is reachable.
    fuzz::WriteScratch("fuzz.template", data, size);
    std::string error;
    auto templ = engine::data::SceneLoader::LoadTemplate("fuzz.template", error);
    if (!templ && error.empty()) __builtin_trap();

    fuzz::WriteScratch("fuzz.scene", data, size);
    engine::Scene scene("Fuzz", "fuzz.scene", -1);
    std::vector<engine::GameObject*> roots;
    engine::data::SceneLoader::LoadScene(scene, "fuzz.scene", roots);
    return 0;
}
