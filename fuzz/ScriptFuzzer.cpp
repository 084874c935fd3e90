// An input script, loaded from its file as the headless app does.
#include "engine/host/ScriptPlayer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string path = fuzz::WriteScratch("script.json", data, size);
    engine::ScriptPlayer player;
    std::string error;
    if (!player.LoadFile(path, error) && error.empty()) __builtin_trap();
    return 0;
}
