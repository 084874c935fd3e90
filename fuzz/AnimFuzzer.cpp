// Animator clip and controller files; FUZZ_CONTROLLER picks the reader.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/AssetLoaders.h"
#include "fuzz/FuzzSupport.h"

// Writes the input to a scratch file and loads it as a controller or a clip. The cache is cleared
// first because each input reuses the same file name, and a failed load that gives no error
// message traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    engine::data::AssetLoaders::SetDataRoot(fuzz::ScratchDir());
    engine::data::AssetLoaders::ClearCache();
    std::string error;
#if FUZZ_CONTROLLER
    fuzz::WriteScratch("fuzz.controller", data, size);
    auto asset = engine::AnimatorController::LoadFile("fuzz.controller", error);
#else
    fuzz::WriteScratch("fuzz.anim", data, size);
    auto asset = engine::AnimationClip::LoadFile("fuzz.anim", error);
#endif
    if (!asset && error.empty()) __builtin_trap();
    return 0;
}
